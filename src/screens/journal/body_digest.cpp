#include "screens/journal/body_digest.h"

#include "common/platform.h"

namespace zentrail {

std::string BodyDigest(std::string_view body) {
    const std::array<unsigned char, 32> digest = platform::Sha256(body);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(digest.size() * 2);
    for (unsigned char byte : digest) {
        text += kHex[byte >> 4];
        text += kHex[byte & 0x0f];
    }
    return text;
}

}  // namespace zentrail
