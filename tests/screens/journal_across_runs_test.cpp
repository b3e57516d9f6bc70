// The transfer journal across runs: a corrected source alters the vouchers Tally holds instead of
// doubling them, unchanged documents are told or skipped, a killed run's request is told the next
// time, and nothing is sent without its row.

#include <gtest/gtest.h>

#include "screens/item_screen.h"
#include "screens/journal_runs_fixture.h"
#include "screens/sales_screen.h"

namespace zentrail {
namespace {

using namespace journal_test;

// A renamed retailer, a corrected date and LEDGER_ID turned off change the keys of the vouchers;
// Tally holds every invoice once, as a clean run of the corrected source leaves it.
TEST_F(JournalAcrossRuns, ACorrectedSourceAltersTheVouchersTallyHolds) {
    TallySimProcess tally({"--company", kCompany});
    Run<ItemScreen>(tally.Port(), journal_);
    auto first = Run<SalesScreen>(tally.Port(), journal_);
    ExpectNothingRefused(first->LastRun(), first->LogText());
    const size_t vouchers = tally.Books()["vouchers"].size();
    ASSERT_EQ(static_cast<long>(vouchers), Sent(first->LastRun().documents));

    Execute(demo_->Path(),
            "UPDATE Retailer SET RtrName = RtrName || ' Traders' WHERE RtrId = "
            "(SELECT RtrId FROM SalesInvoice WHERE SalInvNo = 'SIN0000002');"
            "UPDATE SalesInvoice SET SalInvDate = '2024-04-09 11:00:00' "
            "WHERE SalInvNo = 'SIN0000003';");
    ledgerId_ = false;
    auto corrected = Run<SalesScreen>(tally.Port(), journal_);
    ExpectNothingRefused(corrected->LastRun(), corrected->LogText());
    EXPECT_EQ(tally.Books()["vouchers"].size(), vouchers) << "no document became a second voucher";
    const std::string log = corrected->LogText();
    EXPECT_NE(log.find("(voucher key "), std::string::npos) << log;
    EXPECT_NE(log.find("): its voucher in Tally is altered"), std::string::npos) << log;
    EXPECT_EQ(corrected->LastRun().documents.newVouchers, 0);
    EXPECT_GT(corrected->LastRun().documents.altered, 0);
    EXPECT_NE(log.find("changed since it was sent on "), std::string::npos) << log;

    TallySimProcess clean({"--company", kCompany});
    const std::filesystem::path other = folder_ / "other" / "journal.db";
    Run<ItemScreen>(clean.Port(), other);
    auto once = Run<SalesScreen>(clean.Port(), other);
    ExpectNothingRefused(once->LastRun(), once->LogText());
    EXPECT_EQ(Balances(tally.Books()), Balances(clean.Books()));
}

// A document sent again unchanged is told so; with the check box, it is not sent at all, and
// neither are masters.
TEST_F(JournalAcrossRuns, UnchangedDocumentsAreToldOrSkipped) {
    TallySimProcess tally({"--company", kCompany});
    HttpClient http;
    TallySink toTally(http, tally.Url());
    Run<ItemScreen>(tally.Port(), journal_);
    auto first = Run<SalesScreen>(tally.Port(), journal_);
    const long sent = Sent(first->LastRun().documents);
    ASSERT_GT(sent, 0);

    auto again = Run<SalesScreen>(tally.Port(), journal_);
    long told = 0;
    for (const RunEntry& entry : again->LastRecord().Entries())
        if (entry.kind == EntryKind::Document &&
            (IsAccepted(entry.outcome) || entry.outcome == Outcome::Difference))
            told += entry.message.starts_with("re-sent (") &&
                    entry.message.find(", unchanged)") != std::string::npos;
    EXPECT_EQ(told, sent) << again->LogText();

    // Only what Tally took cleanly is skipped: an invoice sent with a difference goes again and
    // keeps its difference. The first master of each kind goes all the same, and Tally's answers
    // (it holds them) let the rest be skipped; an invoice is skipped once Tally's vouchers, read
    // back, show it under its key.
    CountingSink counting(toTally);
    auto skipping = Run<SalesScreen>(tally.Port(), journal_, &counting, true);
    const RunCounts& run = skipping->LastRun();
    const long differing = first->LastRun().documents.differences;
    ASSERT_GT(differing, 0) << "the demo holds short invoices";
    long masterProbes = 0, documentProbes = 0;
    for (const RunEntry& entry : skipping->LastRecord().Entries()) {
        if (entry.kind == EntryKind::Master && entry.outcome != Outcome::Skipped) {
            ++masterProbes;
            EXPECT_EQ(entry.outcome, Outcome::AlreadyInTally) << entry.name;
        }
        documentProbes += entry.kind == EntryKind::Document && entry.outcome == Outcome::Altered;
    }
    EXPECT_GT(masterProbes, 0);
    EXPECT_LT(masterProbes, run.masters.Total() / 2);
    EXPECT_EQ(documentProbes, 0);
    EXPECT_EQ(counting.delivered, differing + masterProbes + documentProbes);
    EXPECT_EQ(run.documents.differences, differing);
    EXPECT_EQ(run.documents.skipped,
              static_cast<long>(skipping->ssdbgItem.RowCount()) - differing - documentProbes);
    EXPECT_EQ(run.masters.skipped, run.masters.Total() - masterProbes);
    EXPECT_FALSE(run.Clean());
    const std::string closing = observer_.messages.back().text;
    const std::string probes = std::to_string(masterProbes);
    EXPECT_NE(closing.find("\nMasters: " + probes + " sent, " + probes +
                           " accepted, 0 with Tally errors, 0 not sent, " +
                           std::to_string(run.masters.skipped) +
                           " skipped (already in Tally, unchanged)"),
              std::string::npos)
        << closing;
    for (const RunEntry& entry : skipping->LastRecord().Entries())
        if (entry.outcome == Outcome::Skipped) {
            EXPECT_TRUE(entry.message.starts_with(
                entry.kind == EntryKind::Master ? "skipped: already in Tally, unchanged since "
                                                : "skipped: in Tally, unchanged since "))
                << entry.message;
        }
}

// A run killed while Tally has a voucher leaves that one row "sending"; the next run tells it as
// unconfirmed and completes it.
TEST_F(JournalAcrossRuns, ARequestInFlightWhenTheRunWasKilledIsToldUnconfirmed) {
    TallySimProcess tally({"--company", kCompany});
    Run<ItemScreen>(tally.Port(), journal_);
    ASSERT_FALSE(KilledInFlight<SalesScreen>(tally).empty());
    { TransferJournal reader(journal_); }  // reads in what the killed run left
    ASSERT_EQ(Scalar(journal_, "SELECT count(*) FROM requests WHERE state = 'sending'"), 1);
    const std::string number = [&] {
        sqlite3* db = nullptr;
        sqlite3_open_v2(journal_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT number FROM requests WHERE state = 'sending'", -1,
                           &statement, nullptr);
        std::string text = sqlite3_step(statement) == SQLITE_ROW
                               ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))
                               : "";
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return text;
    }();

    auto next = Run<SalesScreen>(tally.Port(), journal_);
    const RunEntry* told = nullptr;
    for (const RunEntry& entry : next->LastRecord().Entries())
        if (entry.outcome == Outcome::Unconfirmed) told = &entry;
    ASSERT_NE(told, nullptr) << next->LogText();
    EXPECT_EQ(told->name, number);
    EXPECT_EQ(next->LastRun().documents.unconfirmed, 1);
    EXPECT_FALSE(next->LastRun().Clean());
    EXPECT_NE(next->LogText().find("by a run that ended before Tally's reply: Tally may hold it " +
                                   number),
              std::string::npos)
        << next->LogText();
    EXPECT_EQ(Scalar(journal_, "SELECT count(*) FROM requests WHERE state = 'sending'"), 0);
}

// A journal that cannot be opened keeps the export from sending anything; one that fills up
// ends the run before the next request, and every request sent has its row.
TEST_F(JournalAcrossRuns, NothingIsSentWithoutItsRow) {
    TallySimProcess tally({"--company", kCompany});
    HttpClient http;
    TallySink toTally(http, tally.Url());
    CountingSink counting(toTally);
    const std::filesystem::path blocker = folder_ / "not-a-folder";
    { std::ofstream(blocker) << "a file"; }
    auto refused = Run<SalesScreen>(tally.Port(), blocker / "journal.db", &counting);
    EXPECT_EQ(counting.delivered, 0);
    EXPECT_TRUE(refused->LastRun().failed);
    EXPECT_EQ(refused->LastRun().documents.notSent,
              static_cast<long>(refused->ssdbgItem.RowCount()));
    EXPECT_NE(refused->LogText().find("the transfer journal " + (blocker / "journal.db").string() +
                                      " cannot be opened"),
              std::string::npos)
        << refused->LogText();

    Run<ItemScreen>(tally.Port(), journal_);
    counting.delivered = 0;
    auto full = Run<SalesScreen>(tally.Port(), journal_, &counting, false, 12000);
    EXPECT_TRUE(full->LastRun().failed) << full->LogText();
    EXPECT_GT(counting.delivered, 0);
    EXPECT_GT(full->LastRun().documents.notSent, 0) << "the run ended before them";
    EXPECT_NE(full->LogText().find("the transfer journal " + journal_.string()), std::string::npos)
        << full->LogText();
    EXPECT_EQ(Scalar(journal_,
                     "SELECT count(*) FROM requests WHERE run_id = (SELECT max(id) FROM "
                     "runs)"),
              counting.delivered);
}

}  // namespace
// The one outcome of `screen`'s master named in the run: the entry that is not "skipped".
const RunEntry* MasterEntry(const TransferScreen& screen, Outcome outcome) {
    for (const RunEntry& entry : screen.LastRecord().Entries())
        if (entry.kind == EntryKind::Master && entry.outcome == outcome) return &entry;
    return nullptr;
}

std::string GstinIn(const nlohmann::json& books, const std::string& ledger) {
    for (const auto& master : books["masters"])
        if (master["kind"] == "Ledger" && master["name"] == ledger)
            return master["gst"]["gstin"].get<std::string>();
    return "(no such ledger)";
}

// A retailer's GSTIN corrected in the source: Tally answers "already exists" and keeps the old
// one, and the run says so; with the masters updated, Tally takes the new one.
TEST_F(JournalAcrossRuns, AMasterChangedInTheSourceIsKeptByTallyUntilUpdated) {
    TallySimProcess tally({"--company", kCompany});
    Run<ItemScreen>(tally.Port(), journal_);
    Run<SalesScreen>(tally.Port(), journal_);
    Execute(demo_->Path(),
            "UPDATE UdcDetails SET ColumnValue = '33ZZZZZ9999Z1Z5' WHERE MasterRecordId = "
            "(SELECT RtrId FROM SalesInvoice WHERE SalInvNo = 'SIN0000002') AND UdcMasterId = "
            "(SELECT UdcMasterId FROM UdcMaster WHERE MasterId = 2 AND ColumnName = 'GSTIN');");

    auto kept = Run<SalesScreen>(tally.Port(), journal_);
    EXPECT_EQ(kept->LastRun().masters.keptByTally, 1) << kept->LogText();
    EXPECT_EQ(kept->LastRun().masters.altered, 0);
    EXPECT_FALSE(kept->LastRun().Clean());
    const RunEntry* entry = MasterEntry(*kept, Outcome::KeptByTally);
    ASSERT_NE(entry, nullptr);
    const std::string ledger = entry->name;
    EXPECT_TRUE(
        entry->message.starts_with("Tally keeps its own copy: changed in the source since "))
        << entry->message;
    EXPECT_EQ(kept->LogText().find("the master in Tally is altered"), std::string::npos);
    const std::string before = GstinIn(tally.Books(), ledger);
    EXPECT_NE(before, "33ZZZZZ9999Z1Z5");

    // Until Tally takes it, every run says so again.
    auto again = Run<SalesScreen>(tally.Port(), journal_);
    EXPECT_EQ(again->LastRun().masters.keptByTally, 1);

    updateMasters_ = true;
    auto updated = Run<SalesScreen>(tally.Port(), journal_);
    EXPECT_EQ(updated->LastRun().masters.keptByTally, 0) << updated->LogText();
    EXPECT_EQ(updated->LastRun().masters.altered, 1) << updated->LogText();
    entry = MasterEntry(*updated, Outcome::Altered);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, ledger);
    EXPECT_NE(entry->message.find(": the master in Tally is altered"), std::string::npos);
    EXPECT_EQ(GstinIn(tally.Books(), ledger), "33ZZZZZ9999Z1Z5");

    updateMasters_ = false;
    auto settled = Run<SalesScreen>(tally.Port(), journal_);
    EXPECT_EQ(settled->LastRun().masters.keptByTally + settled->LastRun().masters.altered, 0);
    // Nothing reads as changed once Tally holds what the source has.
    EXPECT_EQ(settled->LogText().find("changed since"), std::string::npos) << settled->LogText();
}

// An invoice deleted from the source stays in Tally: the next export of its range says so. A
// Tally that lost what the journal says it holds (restored from a backup) creates the vouchers
// anew under their keys, and the run says that too.
TEST_F(JournalAcrossRuns, WhatTallyHoldsOtherwiseThanTheJournalIsTold) {
    {
        TallySimProcess tally({"--company", kCompany});
        Run<ItemScreen>(tally.Port(), journal_);
        Run<SalesScreen>(tally.Port(), journal_);
        Execute(demo_->Path(), "DELETE FROM SalesInvoice WHERE SalInvNo = 'SIN0000004';");
        auto after = Run<SalesScreen>(tally.Port(), journal_);
        const RunCounts& run = after->LastRun();
        EXPECT_EQ(run.documents.notInSource, 1);
        EXPECT_FALSE(run.Clean());
        EXPECT_NE(after->LogText().find("SIN0000004 (sent "), std::string::npos);
        EXPECT_NE(after->LogText().find(") is in Tally but no longer in the source: cancel it in "
                                        "Tally if it was deleted"),
                  std::string::npos)
            << after->LogText();
        EXPECT_EQ(tally.Books()["vouchers"].size(), after->ssdbgItem.RowCount() + 1)
            << "nothing is deleted in Tally";
        EXPECT_EQ(run.documents.newVouchers, 0);

        // `pending` lists it too.
        std::vector<PendingDocument> pending = after->PendingDocuments();
        ASSERT_EQ(pending.size(), 1u);
        EXPECT_EQ(pending[0].document.number, "SIN0000004");
        EXPECT_NE(pending[0].why.find("is in Tally but no longer in the source"),
                  std::string::npos);
    }
    TallySimProcess restored({"--company", kCompany});
    Run<ItemScreen>(restored.Port(), journal_);
    auto anew = Run<SalesScreen>(restored.Port(), journal_);
    const RunCounts& run = anew->LastRun();
    // Cancelled invoices are cancelled again; every other one is created anew, and told.
    EXPECT_GT(run.documents.newVouchers, run.listed / 2) << anew->LogText();
    EXPECT_EQ(run.documents.newVouchers + run.documents.accepted, run.listed);
    EXPECT_EQ(run.documents.altered, 0);
    EXPECT_NE(anew->LogText().find("accepted, but Tally created a new voucher: its earlier "
                                   "voucher "),
              std::string::npos);
    EXPECT_TRUE(observer_.messages.back().text.starts_with(
        std::to_string(run.documents.newVouchers) + " of " + std::to_string(run.listed) +
        " invoices were created anew in Tally"))
        << observer_.messages.back().text;
}

}  // namespace zentrail
