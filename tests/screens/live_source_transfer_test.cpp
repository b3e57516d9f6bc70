// A SQLite source in WAL mode that the distributor's system writes, and checkpoints into the
// database file, while an export reads it: the run still reads whole documents and ends as a
// run on a quiet copy of the same data ends.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "screens/screen_registry.h"
#include "screens/screen_test_support.h"
#include "support/demo_database.h"
#include "support/slow_source.h"
#include "support/tally_sim_process.h"
#include "tally/http_client.h"

namespace zentrail {
namespace {

using testing::GeneratedDemo;
using testing::TallySimProcess;

constexpr const char* kCompany = "Zentrail Demo";

// Posts to Tally, then lets `afterEach` act before the next request.
class ActingSink : public RequestSink {
public:
    ActingSink(TallyTransport& tally, std::string url, std::function<void()> afterEach)
        : tally_(tally, std::move(url)), afterEach_(std::move(afterEach)) {}
    ExchangeResult Deliver(const Request& request, const std::atomic<bool>* stop) override {
        ExchangeResult result = tally_.Deliver(request, stop);
        afterEach_();
        return result;
    }
    TallyCheck CheckTally(const std::atomic<bool>* stop) override {
        return tally_.CheckTally(stop);
    }

private:
    TallySink tally_;
    std::function<void()> afterEach_;
};

// The counts a run ends with, as one text to compare.
std::string CountsText(const RunCounts& run) {
    std::string text = "listed " + std::to_string(run.listed);
    for (const auto& [name, counts] :
         {std::pair{"documents", &run.documents}, std::pair{"masters", &run.masters}}) {
        const OutcomeCounts& c = *counts;
        text += std::string(" ") + name + ": " + std::to_string(c.accepted) + " " +
                std::to_string(c.alreadyInTally) + " " + std::to_string(c.tallyErrors) + " " +
                std::to_string(c.differences) + " " + std::to_string(c.notSent) + " " +
                std::to_string(c.unconfirmed) + " " + std::to_string(c.skipped) + " " +
                std::to_string(c.stopped) + " " + std::to_string(c.saved);
    }
    return text + (run.stopped ? " stopped" : "") + (run.failed ? " failed" : "");
}

bool InWalMode(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char header[20] = {};
    return in.read(header, sizeof header) && header[18] == 2 && header[19] == 2;
}

// Exports the sales of the demo range from `database` into a fresh Tally; `afterEach` runs
// after every request. The counts of the run.
RunCounts ExportSales(const std::filesystem::path& database, std::function<void()> afterEach,
                      std::string& log) {
    TallySimProcess sim({"--company", kCompany});
    Configuration config;
    config.strTallyServer = "127.0.0.1";
    config.strTallyPort = std::to_string(sim.Port());
    config.strCompany = kCompany;
    config.strSqlOdbc = database.string();
    config.blnLedgerId = true;
    SourceDatabase db;
    db.OpenConnection(config);
    HttpClient tally;
    ScreenContext context{config, db, tally};
    // Lines read a few documents at a time, so that the writes come between their reads.
    context.lineRanges = {2, 2};
    ActingSink sink(tally, context.TallyUrl(), std::move(afterEach));
    context.sink = &sink;
    std::unique_ptr<TransferScreen> screen = CreateScreen("sales", context);
    testing::RecordingObserver observer;
    screen->SetObserver(&observer);
    screen->Load();
    screen->SetDates({2024, 4, 1}, {2024, 5, 31});
    screen->GetData();
    EXPECT_FALSE(screen->GetDataFailed()) << screen->LogText();
    screen->Export();
    log = screen->LogText();
    return screen->LastRun();
}

TEST(LiveSqliteSource, WrittenAndCheckpointedDuringTheExportTheRunEndsAsOnAQuietCopy) {
    const GeneratedDemo demo(40, 11, "live-source");
    const std::filesystem::path folder = std::filesystem::path(demo.Path()).parent_path() /
                                         ("zentrail-live-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path quiet = folder / "quiet.db", live = folder / "live.db";
    std::filesystem::copy_file(demo.Path(), quiet);
    std::filesystem::copy_file(demo.Path(), live);

    std::string quietLog;
    const RunCounts clean = ExportSales(
        quiet, [] {}, quietLog);
    ASSERT_GT(clean.listed, 5) << quietLog;

    // The distributor's system keeps the file in WAL mode, and is idle as the run opens it.
    testing::Execute(testing::OpenForWriting(live).get(), "PRAGMA journal_mode=WAL");
    ASSERT_TRUE(InWalMode(live));
    // Then, between two requests of the run, it adds lines of documents outside the listing
    // ahead of every other line and rebuilds the file, so that the pages the run reads move,
    // and checkpoints that into the database file.
    testing::SqliteHandle writer(nullptr, sqlite3_close);
    int writes = 0;
    const auto write = [&] {
        if (writes++ == 0) {
            writer = testing::OpenForWriting(live);
            sqlite3_busy_timeout(writer.get(), 10'000);
        }
        const std::string shift = std::to_string(1'000'000L * writes);
        testing::Execute(writer.get(),
                         ("INSERT INTO SalesInvoiceProduct SELECT SalId - " + shift +
                          ", SlNo, PrdId, BaseQty, Uom1Id, PrdUnitMRP, PrdUnitSelRate, "
                          "PrdGrossAmount, PrdSchDiscAmount, PrdSplDiscAmount, PrdCDAmount, "
                          "PrdDBDiscAmount, PrdTaxAmount, PrdNetAmount FROM SalesInvoiceProduct "
                          "WHERE SalId > 0; VACUUM")
                             .c_str());
        int logFrames = -1, checkpointed = -1;
        ASSERT_EQ(sqlite3_wal_checkpoint_v2(writer.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE,
                                            &logFrames, &checkpointed),
                  SQLITE_OK)
            << sqlite3_errmsg(writer.get());
        EXPECT_EQ(logFrames, 0) << "the -wal file is emptied";
    };
    std::string liveLog;
    const RunCounts run = ExportSales(live, write, liveLog);

    EXPECT_EQ(CountsText(run), CountsText(clean)) << liveLog;
    EXPECT_EQ(liveLog.find("malformed"), std::string::npos) << liveLog;
    EXPECT_GT(writes, clean.listed) << "written between the documents";
    // What the writer added is in the file, which stays in WAL mode: nothing of ours changed it.
    const auto added = testing::RawQuery(
        live.string(), "SELECT COUNT(*) FROM SalesInvoiceProduct WHERE SalId < 0");
    EXPECT_NE(added.at(0).at(0).value_or("0"), "0");
    writer.reset();
    EXPECT_TRUE(InWalMode(live));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zentrail
