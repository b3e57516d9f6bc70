#pragma once
// Runs of a screen against tally-sim that keep a journal, and what tests read of the results.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <thread>

#include "screens/screen_test_support.h"
#include "screens/transfer_screen.h"
#include "support/demo_database.h"
#include "support/tally_sim_process.h"
#include "tally/http_client.h"
#include "tally/request_sink.h"

namespace zentrail::journal_test {

using testing::GeneratedDemo;
using testing::RecordingObserver;
using testing::TallySimProcess;

constexpr const char* kCompany = "Zentrail Demo";

// Passes requests on to Tally and counts them.
class CountingSink : public RequestSink {
public:
    explicit CountingSink(RequestSink& next) : next_(next) {}
    ExchangeResult Deliver(const Request& request, const std::atomic<bool>* stop) override {
        ++delivered;
        return next_.Deliver(request, stop);
    }
    int delivered = 0;

private:
    RequestSink& next_;
};

// Passes masters on; the first voucher never gets an answer, and `marker` tells it is waiting.
class HangingSink : public RequestSink {
public:
    HangingSink(RequestSink& next, std::filesystem::path marker)
        : next_(next), marker_(std::move(marker)) {}
    ExchangeResult Deliver(const Request& request, const std::atomic<bool>* stop) override {
        if (request.form == RequestForm::Master) return next_.Deliver(request, stop);
        std::ofstream(marker_) << request.document;
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }

private:
    RequestSink& next_;
    std::filesystem::path marker_;
};

// One query's single number from a SQLite file.
inline long long Scalar(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    long long value = -1;
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

inline void Execute(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// How many vouchers Tally holds of each number.
inline std::map<std::string, int> VouchersByNumber(const nlohmann::json& books) {
    std::map<std::string, int> count;
    for (const auto& voucher : books["vouchers"]) ++count[voucher["number"].get<std::string>()];
    return count;
}

// Net balance of every ledger that has one.
inline std::map<std::string, double> Balances(const nlohmann::json& books) {
    std::map<std::string, double> balances;
    for (const auto& line : books["trialBalance"]["ledgers"]) {
        double net = line["debit"].get<double>() - line["credit"].get<double>();
        if (std::abs(net) > 0.005) balances[line["ledger"].get<std::string>()] = net;
    }
    return balances;
}

class JournalAcrossRuns : public ::testing::Test {
protected:
    JournalAcrossRuns() {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder_ = std::filesystem::path(::testing::TempDir()) /
                  ("journal-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::create_directories(folder_);
        demo_ = std::make_unique<GeneratedDemo>(40, 7, "journal-" + name);
        journal_ = folder_ / "runs" / "journal.db";
    }
    ~JournalAcrossRuns() override { std::filesystem::remove_all(folder_); }

    Configuration ConfigFor(int port) const {
        Configuration config;
        config.strTallyServer = "127.0.0.1";
        config.strTallyPort = std::to_string(port);
        config.strCompany = company_;
        config.strSqlOdbc = source_.empty() ? demo_->Path() : source_;
        config.blnLedgerId = ledgerId_;
        return config;
    }

    // Get Data and Export of a screen over the demo range, keeping `journal`.
    template <class Screen>
    std::unique_ptr<Screen> Run(int port, const std::filesystem::path& journal,
                                RequestSink* sink = nullptr, bool skipUnchanged = false,
                                std::optional<size_t> capacity = std::nullopt) {
        auto screen = Listed<Screen>(port, journal, sink, skipUnchanged, capacity);
        screen->Export();
        return screen;
    }
    // Get Data of a screen over the demo range, keeping `journal`, ready to export.
    template <class Screen>
    std::unique_ptr<Screen> Listed(int port, const std::filesystem::path& journal,
                                   RequestSink* sink = nullptr, bool skipUnchanged = false,
                                   std::optional<size_t> capacity = std::nullopt) {
        config_ = ConfigFor(port);
        db_.OpenConnection(config_);
        ScreenContext context{config_, db_, tally_, folder_};
        context.journalPath = journal;
        context.sink = sink;
        context.journalCapacity = capacity;
        auto screen = std::make_unique<Screen>(context);
        screen->SetObserver(&observer_);
        screen->Load();
        screen->SetDates({2024, 4, 1}, {2024, 5, 31});
        screen->skipUnchanged = skipUnchanged;
        screen->updateMasters = updateMasters_;
        screen->newJournal = newJournal_;
        screen->GetData();
        EXPECT_FALSE(screen->GetDataFailed()) << screen->LogText();
        return screen;
    }

    // A sales export killed while Tally has its first voucher: the journal keeps that one row
    // "sending". Gives the voucher's document number.
    template <class Screen>
    std::string KilledInFlight(const TallySimProcess& tally) {
        const std::filesystem::path marker = folder_ / "hanging";
        std::filesystem::remove(marker);
        const pid_t child = ::fork();
        if (child == 0) {
            HttpClient http;
            TallySink toTally(http, tally.Url());
            HangingSink hanging(toTally, marker);
            Run<Screen>(tally.Port(), journal_, &hanging);
            ::_exit(0);
        }
        EXPECT_GE(child, 0);
        if (child < 0) return "";
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!std::filesystem::exists(marker) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        std::string number;
        std::getline(std::ifstream(marker), number);
        return number;
    }

    static long Sent(const OutcomeCounts& counts) {
        return counts.Taken() + counts.newVouchers + counts.differences;
    }
    static void ExpectNothingRefused(const RunCounts& run, const std::string& log) {
        EXPECT_EQ(run.documents.tallyErrors + run.documents.notSent + run.documents.unconfirmed +
                      run.masters.tallyErrors + run.masters.notSent + run.masters.unconfirmed,
                  0)
            << log;
    }

    std::filesystem::path folder_;
    std::filesystem::path journal_;
    std::unique_ptr<GeneratedDemo> demo_;
    bool ledgerId_ = true;
    bool updateMasters_ = false;
    bool newJournal_ = false;
    std::string company_ = kCompany;
    std::string source_{};  // the demo's file when empty
    Configuration config_;
    SourceDatabase db_;
    HttpClient tally_;
    RecordingObserver observer_;
};

}  // namespace zentrail::journal_test
