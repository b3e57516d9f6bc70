#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

#include "common/csv.h"
#include "common/stop_on_signals.h"

namespace zentrail::cli {

// One CSV line of `fields`, without its end; the first line of a file may carry the byte order
// mark.
inline std::string CsvLine(std::initializer_list<std::string_view> fields, bool first = false) {
    std::string line(first ? kCsvByteOrderMark : "");
    bool more = false;
    for (std::string_view field : fields) {
        line += (more ? "," : "") + CsvField(field);
        more = true;
    }
    return line;
}

inline void PrintCsvLine(std::ostream& out, std::initializer_list<std::string_view> fields,
                         bool first = false) {
    out << CsvLine(fields, first) << "\n";
}

// Prints the lines `line(0)` to `line(count - 1)`, each whole: a stop signal ends the output
// between two lines, so that a reader never gets half a record. The output is flushed either
// way. False when a signal stopped it.
inline bool PrintLinesUntilStopped(std::ostream& out, size_t count,
                                   const std::function<std::string(size_t)>& line,
                                   const StopOnSignals& stop) {
    bool whole = true;
    for (size_t i = 0; i < count && whole; ++i) {
        whole = !stop.Signalled();
        if (whole) out << line(i) << "\n";
    }
    out.flush();
    return whole;
}

}  // namespace zentrail::cli
