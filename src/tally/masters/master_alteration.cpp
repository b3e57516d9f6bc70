#include "tally/masters/master_alteration.h"

namespace zentrail {

std::string AsAlteration(std::string_view request) {
    constexpr std::string_view kMessage = "<TALLYMESSAGE";
    constexpr std::string_view kAction = " ACTION=\"Alter\"";
    std::string altered;
    altered.reserve(request.size() + 64);
    size_t from = 0;
    for (size_t at; (at = request.find(kMessage, from)) != std::string_view::npos;) {
        // The master is the element that opens next after the message's own tag.
        const size_t messageEnd = request.find('>', at);
        const size_t open = messageEnd == std::string_view::npos ? std::string_view::npos
                                                                 : request.find('<', messageEnd);
        const size_t close =
            open == std::string_view::npos ? std::string_view::npos : request.find('>', open);
        if (close == std::string_view::npos || request[open + 1] == '/') break;
        const size_t end = request[close - 1] == '/' ? close - 1 : close;
        altered.append(request.substr(from, end - from)).append(kAction);
        from = end;
    }
    altered.append(request.substr(from));
    return altered;
}

}  // namespace zentrail
