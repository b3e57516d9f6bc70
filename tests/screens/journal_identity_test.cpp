// Whose documents the journal knows, and when it cannot be trusted: a credit note moved to another
// invoice, a second source or company in one folder, a journal lost or damaged, a request in
// flight when the run was killed, a Tally restored from a backup. Each ends with what Tally holds.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "screens/item_screen.h"
#include "screens/journal_runs_fixture.h"
#include "screens/retailer_credit_note_screen.h"
#include "screens/sales_screen.h"
#include "tally/request_folder.h"

namespace zentrail {
namespace {

using namespace journal_test;

std::string Text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class JournalIdentity : public JournalAcrossRuns {
protected:
    // A sales export that must send nothing and end as `end`.
    std::unique_ptr<SalesScreen> Refused(const TallySimProcess& tally, RunEnd end) {
        HttpClient http;
        TallySink toTally(http, tally.Url());
        CountingSink counting(toTally);
        auto refused = Run<SalesScreen>(tally.Port(), journal_, &counting);
        EXPECT_EQ(counting.delivered, 0);
        EXPECT_EQ(refused->LastRun().end, end);
        EXPECT_FALSE(refused->LastRun().Clean());
        return refused;
    }
};

// A note is one voucher whatever invoices it adjusts: moving its adjustment to another invoice,
// or adding one against an earlier invoice, alters that voucher.
TEST_F(JournalIdentity, ACreditNoteMovedToAnotherInvoiceStaysOneVoucher) {
    TallySimProcess tally({"--company", kCompany});
    auto first = Run<RetailerCreditNoteScreen>(tally.Port(), journal_);
    ExpectNothingRefused(first->LastRun(), first->LogText());
    const std::map<std::string, int> before = VouchersByNumber(tally.Books());
    // Two notes adjusted against one invoice each.
    std::map<std::string, int> rowsOfNote;
    for (size_t row = 0; row < first->ssdbgItem.RowCount(); ++row)
        ++rowsOfNote[first->ssdbgItem.Cell(row, "CrNoteNumber")];
    std::vector<std::string> single;
    for (const auto& [note, rows] : rowsOfNote)
        if (rows == 1 && before.count(note)) single.push_back(note);
    ASSERT_GE(single.size(), 2u);
    const std::string moved = single[0], added = single[1];

    Execute(demo_->Path(),
            "UPDATE SalInvCrNoteAdj SET SALID = (SELECT min(SalId) FROM SalesInvoice WHERE SalId "
            "<> SalInvCrNoteAdj.SALID) WHERE CrNoteNumber = '" +
                moved +
                "';"
                "INSERT INTO SalInvCrNoteAdj(CrNoteNumber, SALID, AdjAmount) SELECT '" +
                added + "', min(SalId), 1 FROM SalesInvoice;");
    auto again = Run<RetailerCreditNoteScreen>(tally.Port(), journal_);
    ExpectNothingRefused(again->LastRun(), again->LogText());
    EXPECT_EQ(VouchersByNumber(tally.Books()), before) << again->LogText();
    for (const std::string& note : {moved, added}) {
        const RunEntry* entry = nullptr;
        for (const RunEntry& each : again->LastRecord().Entries())
            if (each.name == note && each.outcome != Outcome::Skipped) entry = &each;
        ASSERT_NE(entry, nullptr) << note;
        EXPECT_EQ(entry->outcome, Outcome::Altered) << note << ": " << entry->message;
    }
}

// A second source into the same company, and a second company from the same folder: each keeps
// its own vouchers, and the run says the journal holds the other.
TEST_F(JournalIdentity, SourcesAndCompaniesSharingAFolderAreKeptApart) {
    TallySimProcess tally({"--company", kCompany});
    Run<ItemScreen>(tally.Port(), journal_);
    auto first = Run<SalesScreen>(tally.Port(), journal_);
    ExpectNothingRefused(first->LastRun(), first->LogText());
    const size_t firstVouchers = tally.Books()["vouchers"].size();

    GeneratedDemo second(30, 99, "journal-second-source");
    source_ = second.Path();
    Run<ItemScreen>(tally.Port(), journal_);
    auto other = Run<SalesScreen>(tally.Port(), journal_);
    EXPECT_EQ(other->LastRun().documents.altered, 0) << other->LogText();
    EXPECT_EQ(other->LastRun().documents.tallyErrors, 0) << other->LogText();
    // Both demos hold the same first-day invoice of the same retailer: the same voucher key.
    EXPECT_EQ(other->LastRun().documents.notSent, 1) << other->LogText();
    EXPECT_NE(other->LogText().find("Not sent: voucher key "), std::string::npos);
    EXPECT_NE(other->LogText().find("in this company; Tally would alter that voucher"),
              std::string::npos);
    EXPECT_EQ(other->LogText().find("changed since it was sent"), std::string::npos);
    EXPECT_NE(other->LogText().find("This journal also holds runs for source SQLite "),
              std::string::npos)
        << other->LogText();
    EXPECT_EQ(tally.Books()["vouchers"].size(),
              firstVouchers + static_cast<size_t>(Sent(other->LastRun().documents)));

    // The first source again: its own vouchers, unchanged.
    source_.clear();
    auto back = Run<SalesScreen>(tally.Port(), journal_);
    EXPECT_EQ(back->LastRun().documents.newVouchers, 0) << back->LogText();
    EXPECT_EQ(back->LogText().find("changed since it was sent"), std::string::npos);

    // Another company that never received anything gets every voucher as new.
    TallySimProcess branch({"--company", "Zentrail Branch"});
    company_ = "Zentrail Branch";
    Run<ItemScreen>(branch.Port(), journal_);
    auto fresh = Run<SalesScreen>(branch.Port(), journal_);
    ExpectNothingRefused(fresh->LastRun(), fresh->LogText());
    EXPECT_EQ(fresh->LogText().find("changed since it was sent"), std::string::npos);
    EXPECT_EQ(fresh->LogText().find("re-sent ("), std::string::npos);
    EXPECT_NE(fresh->LogText().find("company 'Zentrail Demo'; they are kept apart"),
              std::string::npos);
    EXPECT_EQ(branch.Books()["vouchers"].size(), firstVouchers);
}

// A journal deleted after a killed run: nothing is sent until a new journal is asked for; the
// new journal still tells the killed run's request and never gives its run id again.
TEST_F(JournalIdentity, ALostJournalIsRefusedUntilANewOneIsAsked) {
    TallySimProcess tally({"--company", kCompany});
    Run<ItemScreen>(tally.Port(), journal_);
    const std::string inFlight = KilledInFlight<SalesScreen>(tally);
    ASSERT_FALSE(inFlight.empty());
    std::set<int64_t> logged;
    for (const auto& entry : std::filesystem::directory_iterator(journal_.parent_path()))
        if (const std::string name = entry.path().filename().string();
            name.starts_with("journal.db.run-"))
            logged.insert(std::stoll(name.substr(15)));
    ASSERT_EQ(logged.size(), 1u);
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(journal_.string() + suffix);
    const size_t held = tally.Books()["vouchers"].size();

    auto refused = Refused(tally, RunEnd::JournalLost);
    const std::string log = refused->LogText();
    EXPECT_NE(log.find(journal_.parent_path().string()), std::string::npos) << log;
    EXPECT_NE(log.find("--new-journal"), std::string::npos) << log;
    EXPECT_TRUE(observer_.messages.back().text.starts_with(
        "Nothing was sent: the transfer journal of earlier exports is missing"))
        << observer_.messages.back().text;
    EXPECT_EQ(tally.Books()["vouchers"].size(), held);

    newJournal_ = true;
    auto started = Run<SalesScreen>(tally.Port(), journal_);
    EXPECT_EQ(started->LastRun().documents.unconfirmed, 1) << started->LogText();
    EXPECT_NE(started->LogText().find("Tally may hold it " + inFlight), std::string::npos);
    EXPECT_GT(Scalar(journal_, "SELECT max(id) FROM runs"), *logged.rbegin());
    EXPECT_EQ(
        Scalar(journal_, "SELECT count(*) FROM requests WHERE run_id = " +
                             std::to_string(*logged.rbegin()) + " AND number = '" + inFlight + "'"),
        1)
        << "the killed run's rows stay its own";
    EXPECT_EQ(static_cast<long>(tally.Books()["vouchers"].size()),
              Sent(started->LastRun().documents));
}

// One byte changed in a stored voucher key: the export refuses to send and names the document.
TEST_F(JournalIdentity, ADamagedJournalIsRefused) {
    TallySimProcess tally({"--company", kCompany});
    Run<ItemScreen>(tally.Port(), journal_);
    Run<SalesScreen>(tally.Port(), journal_);
    const size_t held = tally.Books()["vouchers"].size();
    std::string number, key;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(journal_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT number, voucher_key FROM requests WHERE screen = 'sales' AND "
                           "kind = 'document' AND outcome = 'accepted' ORDER BY id LIMIT 1",
                           -1, &statement, nullptr);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
        number = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }
    std::string bytes = Text(journal_);
    const size_t at = bytes.find(key);
    ASSERT_NE(at, std::string::npos);
    bytes[at + key.size() / 2] ^= 1;
    std::ofstream(journal_, std::ios::binary | std::ios::trunc) << bytes;

    auto refused = Refused(tally, RunEnd::JournalDamaged);
    EXPECT_NE(refused->LogText().find("document " + number), std::string::npos)
        << refused->LogText();
    EXPECT_NE(refused->LogText().find(journal_.string()), std::string::npos);
    EXPECT_EQ(tally.Books()["vouchers"].size(), held);
    EXPECT_FALSE(TransferJournal(journal_).Check().empty());
}

// A request in flight when the run was killed, then its retailer renamed: `pending` and saved
// requests keep the key Tally may hold it under, as a posting export does.
TEST_F(JournalIdentity, ARequestInFlightKeepsItsKeyForEveryCommand) {
    TallySimProcess tally({"--company", kCompany});
    Run<ItemScreen>(tally.Port(), journal_);
    const std::string inFlight = KilledInFlight<SalesScreen>(tally);
    ASSERT_FALSE(inFlight.empty());
    // The key it went with.
    std::string key;
    {
        TransferJournal journal(journal_);
        for (const JournalRow& row : journal.Latest("sales", std::nullopt, std::nullopt))
            if (row.number == inFlight) key = row.key;
    }
    ASSERT_FALSE(key.empty());
    Execute(demo_->Path(),
            "UPDATE Retailer SET RtrName = RtrName || ' Traders' WHERE RtrId = (SELECT RtrId "
            "FROM SalesInvoice WHERE SalInvNo = '" +
                inFlight + "');");

    config_ = ConfigFor(tally.Port());
    ScreenContext context{config_, db_, tally_, folder_};
    context.journalPath = journal_;
    SalesScreen pendingScreen(context);
    pendingScreen.Load();
    pendingScreen.SetDates({2024, 4, 1}, {2024, 5, 31});
    pendingScreen.GetData();
    std::string why;
    for (const PendingDocument& document : pendingScreen.PendingDocuments())
        if (document.document.number == inFlight) why = document.why;
    EXPECT_TRUE(why.starts_with("Sent again: the request of ")) << why;

    const std::filesystem::path saved = folder_ / "saved";
    RequestFolderSink files(saved, TextEncoding::Utf8, nullptr);
    Run<SalesScreen>(tally.Port(), journal_, &files);
    std::string request;
    for (const auto& entry : std::filesystem::directory_iterator(saved))
        if (entry.path().filename().string().find("-voucher-" + inFlight) != std::string::npos)
            request = Text(entry.path());
    ASSERT_FALSE(request.empty());
    EXPECT_NE(request.find("REMOTEID=\"" + key + "\""), std::string::npos) << request;

    // Posted, it alters the voucher Tally took before the kill, never a second one.
    auto posted = Run<SalesScreen>(tally.Port(), journal_);
    EXPECT_EQ(VouchersByNumber(tally.Books())[inFlight], 1) << posted->LogText();
}

// Tally restored from a backup at the same address: the first request that could be skipped is
// sent, Tally creates it, and nothing is skipped in that run.
TEST_F(JournalIdentity, SkipUnchangedIntoARestoredTallySkipsNothing) {
    int port = 0;
    size_t vouchers = 0;
    {
        TallySimProcess tally({"--company", kCompany});
        port = tally.Port();
        Run<ItemScreen>(port, journal_);
        Run<SalesScreen>(port, journal_);
        vouchers = tally.Books()["vouchers"].size();
    }
    TallySimProcess restored({"--port", std::to_string(port), "--company", kCompany});
    ASSERT_EQ(restored.Port(), port);
    Run<ItemScreen>(port, journal_, nullptr, true);
    auto run = Run<SalesScreen>(port, journal_, nullptr, true);
    EXPECT_EQ(run->LastRun().documents.skipped, 0) << run->LogText();
    EXPECT_EQ(run->LastRun().masters.skipped, 0);
    EXPECT_NE(run->LogText().find("Nothing is skipped in this run: Tally did not hold "),
              std::string::npos)
        << run->LogText();
    EXPECT_EQ(restored.Books()["vouchers"].size(), vouchers);
}

}  // namespace
}  // namespace zentrail
