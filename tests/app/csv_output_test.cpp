// The CSV output of getdata and pending: a stop signal ends it between two lines.

#include "app/csv_output.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <string>

namespace zentrail::cli {
namespace {

TEST(CsvOutput, AStopSignalEndsTheOutputBetweenTwoLines) {
    const StopOnSignals stop([](const std::string&) {});
    std::ostringstream out;
    // The signal comes while the fourth line is made: it is still printed whole, then no more.
    const bool whole = PrintLinesUntilStopped(
        out, 10,
        [](size_t at) {
            if (at == 3) std::raise(SIGINT);
            return "line," + std::to_string(at);
        },
        stop);
    EXPECT_FALSE(whole);
    EXPECT_EQ(out.str(), "line,0\nline,1\nline,2\nline,3\n");
}

TEST(CsvOutput, WithoutASignalEveryLineIsPrinted) {
    const StopOnSignals stop([](const std::string&) {});
    std::ostringstream out;
    EXPECT_TRUE(PrintLinesUntilStopped(
        out, 3,
        [](size_t at) {
            return CsvLine({"a,b", std::to_string(at)}, at == 0);
        },
        stop));
    EXPECT_EQ(out.str(), "\xEF\xBB\xBF\"a,b\",0\n\"a,b\",1\n\"a,b\",2\n");
}

}  // namespace
}  // namespace zentrail::cli
