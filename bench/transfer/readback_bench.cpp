// Reading a year of vouchers back from tally-sim: the time ReadVouchers takes over HTTP and the
// peak memory of this process while it does. The simulator is filled first with N vouchers
// spread evenly over 2024-04-01 to 2025-03-31, a few hundred a request.
//
//   readback_bench [--vouchers N]     (default 100000)

#include <cstdio>
#include <string>

#include "child_run.h"
#include "tally/http_client.h"
#include "tally/readback/voucher_reader.h"
#include "tools/tally_sim/sim_requests.h"
#include "transfer_bench_support.h"

namespace zentrail::bench {
namespace {

namespace rq = zentrail::testing::sim_requests;

// The day `index` of the year from 2024-04-01, as YYYYMMDD.
std::string DayOfYear(long index) {
    static const int kDays[] = {30, 31, 30, 31, 31, 30, 31, 30, 31, 31, 28, 31};
    int year = 2024, month = 4;
    long day = index;
    for (int at = 0; day >= kDays[at]; ++at) {
        day -= kDays[at];
        if (++month == 13) month = 1, ++year;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02ld", year % 10000, month % 100, day % 100 + 1);
    return text;
}

void Fill(const std::string& url, long vouchers) {
    HttpClient http;
    http.Post(url, rq::Envelope(rq::DemoMasters()));
    constexpr long kPerRequest = 400;
    for (long first = 0; first < vouchers; first += kPerRequest) {
        std::string payload;
        for (long n = first; n < std::min(vouchers, first + kPerRequest); ++n) {
            const std::string number = "SIN" + std::to_string(n);
            payload += rq::Replaced(rq::DemoSale("key-" + number, number), "<DATE>20240401</DATE>",
                                    "<DATE>" + DayOfYear(n * 365 / vouchers) + "</DATE>");
        }
        const HttpResult result = http.Post(url, rq::Envelope(payload));
        if (result.status != HttpResult::Status::Ok ||
            result.body.find("<ERRORS>0</ERRORS>") == std::string::npos)
            throw std::runtime_error("tally-sim did not take the vouchers: " + result.description +
                                     result.body.substr(0, 400));
    }
}

int Main(int argc, char** argv) {
    const long vouchers = NumberOption(argc, argv, "--vouchers", 100000);
    ServerProcess sim = Simulator();
    const std::string url = sim->Url();
    std::printf("Filling tally-sim with %ld vouchers ...\n", vouchers);
    std::fflush(stdout);
    Fill(url, vouchers);
    const long before = OwnPeakKiB();
    HttpClient http;
    const auto start = Clock::now();
    const VoucherReadBack read = ReadVouchers(http, url, kCompany, "20240401", "20250331", nullptr);
    const double seconds = Seconds(Clock::now() - start);
    if (read.status != CollectionReply::Status::Read ||
        static_cast<long>(read.vouchers.size()) != vouchers) {
        std::printf("FAILED: %s (%s), %zu vouchers read\n", CollectionStatusText(read.status),
                    read.description.c_str(), read.vouchers.size());
        return 1;
    }
    std::printf(
        "Read back %zu vouchers of a year: %.2f s, peak memory %.1f MiB (%.1f MiB before)\n",
        read.vouchers.size(), seconds, OwnPeakKiB() / 1024.0, before / 1024.0);
    return 0;
}

}  // namespace
}  // namespace zentrail::bench

int main(int argc, char** argv) {
    try {
        return zentrail::bench::Main(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "readback_bench: %s\n", e.what());
        return 2;
    }
}
