// What the journal says Tally may hold of a document, after requests that ended in every way.

#include "screens/journal/transfer_journal.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "screens/journal/body_digest.h"

namespace zentrail {
namespace {

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const JournalScope kScope{"Demo Company", "SQLite 0123abcd", "127.0.0.1:9000"};

class TransferJournalTest : public ::testing::Test {
protected:
    TransferJournalTest()
        : path_(std::filesystem::path(::testing::TempDir()) /
                ("journal-test-" + std::to_string(::getpid())) / "journal.db") {
        std::filesystem::remove_all(path_.parent_path());
    }
    ~TransferJournalTest() override { std::filesystem::remove_all(path_.parent_path()); }

    // Sends one request of document `identity` and completes it with `outcome`.
    static void Sent(TransferJournal& journal, int64_t run, const std::string& identity,
                     const std::string& key, const std::string& body, Outcome outcome) {
        int64_t id = journal.Sending({.runId = run,
                                      .screen = "sales",
                                      .kind = "document",
                                      .identity = identity,
                                      .number = "SIN" + identity,
                                      .date = "2024-04-01",
                                      .key = key,
                                      .bodySha256 = BodyDigest(body)});
        journal.Complete(id, outcome, "", {});
    }

    // Sends one request of document `identity` that gets no reply.
    static void InFlight(TransferJournal& journal, int64_t run, const std::string& identity,
                         const std::string& key, const std::string& body) {
        journal.Sending({.runId = run,
                         .screen = "sales",
                         .kind = "document",
                         .identity = identity,
                         .number = "SIN" + identity,
                         .key = key,
                         .bodySha256 = BodyDigest(body)});
    }

    std::filesystem::path path_;
};

TEST(BodyDigest, IsTheSha256OfTheBytes) {
    EXPECT_EQ(BodyDigest(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(BodyDigest("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Longer than one 64-byte block.
    EXPECT_EQ(BodyDigest("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(OutcomeToken, EveryOutcomeReadsBack) {
    for (Outcome outcome :
         {Outcome::Accepted, Outcome::Altered, Outcome::AlreadyInTally, Outcome::KeptByTally,
          Outcome::NewVoucher, Outcome::TallyError, Outcome::Difference, Outcome::NotSent,
          Outcome::Unconfirmed, Outcome::Skipped, Outcome::Stopped, Outcome::Saved,
          Outcome::NotInSource})
        EXPECT_EQ(OutcomeFromToken(OutcomeToken(outcome)), outcome) << OutcomeToken(outcome);
    EXPECT_EQ(OutcomeFromToken("sending"), std::nullopt);
}

// Held is the last request that may have reached Tally: a later refusal does not hide an
// earlier acceptance, and an unanswered request counts as held.
TEST_F(TransferJournalTest, HeldIsTheLastRequestTallyMayHold) {
    TransferJournal journal(path_);
    const int64_t run = journal.BeginRun("sales", "2024-04-01", "2024-05-31", kScope);
    Sent(journal, run, "1", "K1", "first", Outcome::Accepted);
    Sent(journal, run, "1", "K1", "second", Outcome::TallyError);
    Sent(journal, run, "2", "K2", "a", Outcome::Accepted);
    Sent(journal, run, "2", "K2", "b", Outcome::Unconfirmed);
    Sent(journal, run, "3", "K3", "x", Outcome::NotSent);
    Sent(journal, run, "4", "K4", "y", Outcome::Difference);
    EXPECT_TRUE(journal.Held("sales", "document", kScope).empty())
        << "the run's rows are in its log";
    journal.EndRun();

    const HeldRequests held = journal.Held("sales", "document", kScope);
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held.at("1").bodySha256, BodyDigest("first"));
    EXPECT_EQ(held.at("1").outcome, Outcome::Accepted);
    EXPECT_EQ(held.at("2").outcome, Outcome::Unconfirmed);
    EXPECT_EQ(held.at("2").bodySha256, BodyDigest("b"));
    EXPECT_EQ(held.at("4").key, "K4");
    EXPECT_TRUE(journal.Held("purchase", "document", kScope).empty());
    EXPECT_TRUE(journal.Held("sales", "master", kScope).empty());
}

// A row left "sending" is completed as unconfirmed once, by the next run of its screen.
TEST_F(TransferJournalTest, UnfinishedRowsAreClosedOnceForTheirScreen) {
    {
        TransferJournal journal(path_);
        const int64_t run = journal.BeginRun("sales", "2024-04-01", "2024-04-30", kScope);
        Sent(journal, run, "1", "K1", "body", Outcome::Accepted);
        InFlight(journal, run, "2", "K2", "two");
    }
    TransferJournal journal(path_);
    EXPECT_TRUE(journal.CloseUnfinished("purchase", kScope, "gone").empty());
    const std::vector<JournalRow> closed = journal.CloseUnfinished("sales", kScope, "gone");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].number, "SIN2");
    EXPECT_EQ(closed[0].outcome, Outcome::Unconfirmed);
    EXPECT_TRUE(journal.CloseUnfinished("sales", kScope, "gone").empty());
    EXPECT_EQ(journal.Held("sales", "document", kScope).at("2").outcome, Outcome::Unconfirmed);
    const std::vector<JournalRow> latest = journal.Latest("sales", std::nullopt, std::nullopt);
    ASSERT_EQ(latest.size(), 2u);
    EXPECT_EQ(latest[1].message, "gone");
}

// The log of a killed run is read in by the next journal opened beside it; a line the kill cut
// short is no request, since nothing leaves before its line is written.
TEST_F(TransferJournalTest, AKilledRunsLogIsReadInAndItsCutLineIgnored) {
    { TransferJournal create(path_); }
    std::ofstream(path_.string() + ".run-7")
        << R"({"seq":1,"run":7,"screen":"sales","kind":"document","identity":"9","number":"SIN9",)"
        << R"("date":"2024-04-02","key":"K9","sha256":"ab","started":"2024-04-02 10:00:00"})"
        << "\n"
        << R"({"done":1,"outcome":"accepted","message":"","created":1,"altered":0,"errors":0,)"
        << R"("ended":"2024-04-02 10:00:01"})"
        << "\n"
        << R"({"seq":2,"run":7,"screen":"sales","kind":"document","identity":"10","number":"SIN10",)"
        << R"("date":"2024-04-02","key":"K10","sha256":"cd","started":"2024-04-02 10:00:01"})"
        << "\n"
        << R"({"seq":3,"run":7,"screen":"sales","kind":"docu)";
    TransferJournal journal(path_);
    EXPECT_FALSE(std::filesystem::exists(path_.string() + ".run-7"));
    const std::vector<JournalRow> rows = journal.Latest("sales", std::nullopt, std::nullopt);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].number, "SIN9");
    EXPECT_EQ(rows[0].outcome, Outcome::Accepted);
    EXPECT_EQ(rows[0].counters.created, 1);
    EXPECT_EQ(rows[1].number, "SIN10");
    EXPECT_EQ(rows[1].state, "sending");
    // Its rows become the next run's scope's, and its id stays taken.
    EXPECT_EQ(journal.BeginRun("sales", "2024-04-01", "2024-04-30", kScope), 8);
    EXPECT_EQ(journal.CloseUnfinished("sales", kScope, "gone").size(), 1u);
    EXPECT_EQ(journal.Held("sales", "document", kScope).at("9").key, "K9");
}

// Rows of another source or company never choose a key; the run is told they are there.
TEST_F(TransferJournalTest, ScopesAreKeptApart) {
    TransferJournal journal(path_);
    Sent(journal, journal.BeginRun("sales", "2024-04-01", "2024-04-30", kScope), "2", "K2", "a",
         Outcome::Accepted);
    journal.EndRun();
    const JournalScope otherSource{kScope.company, "SQL Server DMS2/Branch", kScope.tally};
    const JournalScope otherCompany{"Branch Company", kScope.source, kScope.tally};
    for (const JournalScope& other : {otherSource, otherCompany}) {
        EXPECT_TRUE(journal.Held("sales", "document", other).empty()) << other.source;
        EXPECT_EQ(journal.OtherScopes("sales", other),
                  std::vector<std::string>{"source SQLite 0123abcd / company 'Demo Company'"});
    }
    Sent(journal, journal.BeginRun("sales", "2024-04-01", "2024-04-30", otherSource), "2", "X2",
         "b", Outcome::Accepted);
    journal.EndRun();
    EXPECT_EQ(journal.Held("sales", "document", kScope).at("2").key, "K2");
    EXPECT_EQ(journal.Held("sales", "document", otherSource).at("2").key, "X2");
    EXPECT_TRUE(journal.OtherScopes("purchase", kScope).empty());
    EXPECT_EQ(journal.LastTally(kScope.company).first, "127.0.0.1:9000");
}

// A run id is never given twice in a folder: not after the journal is lost beside the log of a
// killed run, and a log whose run id the journal gave to another run is stored as a run of its
// own, never into that run's rows.
TEST_F(TransferJournalTest, RunIdsNeverCollide) {
    const std::filesystem::path kept = path_.parent_path() / "kept-log";
    {
        TransferJournal journal(path_);
        Sent(journal, journal.BeginRun("sales", "2024-04-01", "2024-04-30", kScope), "1", "K1", "a",
             Outcome::Accepted);
        journal.EndRun();
        const int64_t run = journal.BeginRun("sales", "2024-04-01", "2024-04-30", kScope);
        ASSERT_EQ(run, 2);
        InFlight(journal, run, "2", "K2", "two");
        // What a kill would leave: the log of run 2 with its request in flight.
        std::filesystem::copy_file(path_.string() + ".run-2", kept);
    }
    // The journal is lost; the log is not.
    std::filesystem::remove(path_);
    std::filesystem::copy_file(kept, path_.string() + ".run-2");
    {
        TransferJournal journal(path_);
        EXPECT_EQ(journal.BeginRun("sales", "2024-04-01", "2024-04-30", kScope), 3);
        const std::vector<JournalRow> unfinished = journal.CloseUnfinished("sales", kScope, "gone");
        ASSERT_EQ(unfinished.size(), 1u);
        EXPECT_EQ(unfinished[0].key, "K2");
        Sent(journal, 3, "3", "K3", "c", Outcome::Accepted);
    }
    // A log of another run 2 (another token), as a second folder's copy would leave: a run of
    // its own.
    std::string other = FileText(kept);
    other.replace(other.find("\"token\":\"") + 9, 1, "x");
    std::ofstream(path_.string() + ".run-2", std::ios::binary) << other;
    TransferJournal journal(path_);
    const std::vector<JournalRow> latest = journal.Latest("sales", std::nullopt, std::nullopt);
    ASSERT_EQ(latest.size(), 2u);  // run 1 went with the lost journal
    EXPECT_EQ(latest[0].identity, "3");
    EXPECT_EQ(latest[0].runId, 3);
    EXPECT_EQ(latest[1].identity, "2");
    EXPECT_EQ(latest[1].runId, 4);
    EXPECT_EQ(latest[1].state, "sending");
    EXPECT_EQ(journal.BeginRun("sales", "2024-04-01", "2024-04-30", kScope), 5);
}

// One byte changed inside a stored key reads back whole to SQLite; the row's checksum refuses
// it, naming the file, the document and what to do.
TEST_F(TransferJournalTest, ARowThatDoesNotReadAsWrittenIsRefused) {
    {
        TransferJournal journal(path_);
        Sent(journal, journal.BeginRun("sales", "2024-04-01", "2024-04-30", kScope), "7",
             "KEY-SALES-00007", "body", Outcome::Accepted);
    }
    std::string bytes = FileText(path_);
    size_t at = bytes.find("KEY-SALES-00007");
    ASSERT_NE(at, std::string::npos);
    bytes[at + 14] = '8';
    ASSERT_EQ(bytes.find("KEY-SALES-00007"), std::string::npos);
    std::ofstream(path_, std::ios::binary) << bytes;

    TransferJournal journal(path_);
    try {
        journal.Held("sales", "document", kScope);
        FAIL() << "the damaged row was used";
    } catch (const JournalDamaged& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find(path_.string()), std::string::npos) << text;
        EXPECT_NE(text.find("document SIN7 (7)"), std::string::npos) << text;
        EXPECT_NE(text.find("--new-journal"), std::string::npos) << text;
    }
    const std::vector<std::string> damage = journal.Check();
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_NE(damage[0].find("SIN7"), std::string::npos) << damage[0];
}

// A file that is no journal, or a journal cut short, is refused as damage, never recreated.
TEST_F(TransferJournalTest, AFileCutShortOrNoDatabaseIsRefusedAsDamage) {
    {
        TransferJournal journal(path_);
        const int64_t run = journal.BeginRun("sales", "2024-04-01", "2024-04-30", kScope);
        for (int document = 1; document <= 400; ++document)
            Sent(journal, run, std::to_string(document), "KEY-" + std::to_string(document),
                 std::string(200, 'x') + std::to_string(document), Outcome::Accepted);
    }
    const std::string whole = FileText(path_);
    ASSERT_GT(whole.size(), 16384u);
    for (const std::string& bytes :
         {whole.substr(0, whole.size() / 2), std::string(whole.size(), 'z')}) {
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes;
        try {
            TransferJournal journal(path_);
            journal.Held("sales", "document", kScope);
            FAIL() << "read as whole";
        } catch (const JournalDamaged& e) {
            EXPECT_NE(std::string(e.what()).find(" is damaged: "), std::string::npos) << e.what();
        }
        EXPECT_EQ(FileText(path_), bytes) << "the damaged file is left as it was";
    }
}

// A journal of the version before scopes: its rows are this scope's until the first run claims
// them, and a credit note is known by its number alone.
TEST_F(TransferJournalTest, AnEarlierJournalIsUpgradedAndClaimed) {
    std::filesystem::create_directories(path_.parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, R"(
CREATE TABLE runs(id INTEGER PRIMARY KEY, screen TEXT NOT NULL, started TEXT NOT NULL,
    date_from TEXT NOT NULL, date_to TEXT NOT NULL);
CREATE TABLE requests(id INTEGER PRIMARY KEY, run_id INTEGER NOT NULL REFERENCES runs(id),
    run_seq INTEGER NOT NULL, screen TEXT NOT NULL, kind TEXT NOT NULL, identity TEXT NOT NULL,
    number TEXT NOT NULL, date TEXT NOT NULL, voucher_key TEXT NOT NULL,
    body_sha256 TEXT NOT NULL, state TEXT NOT NULL, outcome TEXT, message TEXT, created REAL,
    altered REAL, combined REAL, cancelled REAL, errors REAL, exceptions REAL,
    started TEXT NOT NULL, ended TEXT);
CREATE UNIQUE INDEX requests_of_run ON requests(run_id, run_seq);
CREATE INDEX requests_of_identity ON requests(screen, kind, identity);
INSERT INTO runs VALUES(1, 'creditnote', '2024-05-01 10:00:00', '2024-04-01', '2024-04-30');
INSERT INTO requests(run_id, run_seq, screen, kind, identity, number, date, voucher_key,
    body_sha256, state, outcome, started) VALUES(1, 1, 'creditnote', 'document',
    'CNR0000004/SIN0001', 'CNR0000004', '2024-04-03', 'KEY-CN4', 'ab', 'completed', 'accepted',
    '2024-05-01 10:00:01');
)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    TransferJournal journal(path_);
    EXPECT_EQ(journal.Held("creditnote", "document", kScope).at("CNR0000004").key, "KEY-CN4");
    EXPECT_EQ(journal.BeginRun("creditnote", "2024-04-01", "2024-04-30", kScope), 2);
    journal.EndRun();
    EXPECT_EQ(journal.Held("creditnote", "document", kScope).at("CNR0000004").key, "KEY-CN4");
    const JournalScope otherSource{kScope.company, "SQLite feedbeef", kScope.tally};
    EXPECT_TRUE(journal.Held("creditnote", "document", otherSource).empty());
    EXPECT_TRUE(journal.Check().empty());
}

TEST_F(TransferJournalTest, AJournalThatCannotBeOpenedNamesItsFile) {
    std::filesystem::create_directories(path_.parent_path());
    const std::filesystem::path blocked = path_.parent_path() / "file";
    { std::ofstream(blocked) << "x"; }
    try {
        TransferJournal journal(blocked / "journal.db");
        FAIL() << "opened";
    } catch (const JournalError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with(
            "the transfer journal " + (blocked / "journal.db").string() + " cannot be opened: "))
            << e.what();
    }
}

}  // namespace
}  // namespace zentrail
