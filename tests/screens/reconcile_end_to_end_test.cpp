// Reconciling against tally-sim after what happens to a company outside the program: Tally
// restored from a backup, a voucher altered by hand. Judged by what Tally holds.

#include <algorithm>
#include <set>

#include "screens/item_screen.h"
#include "screens/journal_runs_fixture.h"
#include "screens/sales_screen.h"

namespace zentrail {
namespace {

using namespace journal_test;

class ReconcileEndToEnd : public JournalAcrossRuns {
protected:
    std::map<std::string, std::vector<std::string>> ByAgreement(
        const std::vector<ReconcileEntry>& entries) {
        std::map<std::string, std::vector<std::string>> by;
        for (const ReconcileEntry& entry : entries)
            by[AgreementText(entry.agreement)].push_back(entry.document.number);
        return by;
    }
};

TEST_F(ReconcileEndToEnd, ARestoredTallyIsToldAndRefilledWithoutDoubles) {
    const std::string books = (folder_ / "books.db").string();
    int port = 0;
    std::map<std::string, int> before;
    std::string altered;
    {
        TallySimProcess tally({"--company", kCompany, "--books", books});
        port = tally.Port();
        Run<ItemScreen>(port, journal_);
        auto sales = Run<SalesScreen>(port, journal_);
        before = VouchersByNumber(tally.Books());
        const std::vector<ReconcileEntry> entries = sales->Reconcile();
        // Every invoice Tally took is there as the source has it; nothing else is told.
        EXPECT_EQ(ByAgreement(entries).size(), 1U) << Reconciliation::Summary(entries);
        EXPECT_EQ(entries.size(), before.size());
        altered = entries.front().document.number;
    }
    // Restored from a backup taken before the last three invoices, and one altered by hand.
    TallySimProcess restored({"--port", std::to_string(port), "--company", kCompany, "--books",
                              books, "--forget-last-vouchers", "3", "--alter-voucher", altered});
    const nlohmann::json books0 = restored.Books();
    ASSERT_EQ(books0["vouchers"].size(), before.size() - 3);
    auto sales = Listed<SalesScreen>(port, journal_);
    std::vector<ReconcileEntry> entries = sales->Reconcile();
    EXPECT_EQ(restored.Books(), books0) << "reconciling changed the books";
    std::map<std::string, std::vector<std::string>> by = ByAgreement(entries);
    const std::vector<std::string> missing = by["missing in Tally"];
    EXPECT_EQ(missing.size(), 3U) << Reconciliation::Summary(entries);
    EXPECT_EQ(by["different in Tally"], std::vector<std::string>{altered});
    EXPECT_EQ(by["in Tally as in the source"].size(), before.size() - 4);
    EXPECT_EQ(by.size(), 3U) << Reconciliation::Summary(entries);
    for (const ReconcileEntry& entry : entries) {
        if (entry.agreement == Agreement::Different) {
            EXPECT_NE(entry.detail.find(" in Tally, "), std::string::npos) << entry.detail;
        }
    }
    for (const std::string& number : missing) EXPECT_EQ(VouchersByNumber(books0).count(number), 0U);

    // Skipping what is unchanged sends the three again, since Tally's vouchers show them gone,
    // and skips the rest; the hand-altered one is Tally's to keep.
    Run<ItemScreen>(port, journal_, nullptr, true);
    auto skipping = Run<SalesScreen>(port, journal_, nullptr, true);
    for (const RunEntry& entry : skipping->LastRecord().Entries()) {
        if (entry.kind != EntryKind::Document) continue;
        const bool wasMissing =
            std::find(missing.begin(), missing.end(), entry.name) != missing.end();
        EXPECT_EQ(entry.outcome != Outcome::Skipped,
                  wasMissing || entry.outcome == Outcome::Difference)
            << entry.name << ": " << entry.message;
    }
    EXPECT_EQ(VouchersByNumber(restored.Books()), before) << skipping->LogText();
    entries = Listed<SalesScreen>(port, journal_)->Reconcile();
    by = ByAgreement(entries);
    EXPECT_EQ(by["different in Tally"], std::vector<std::string>{altered});
    EXPECT_EQ(by["in Tally as in the source"].size(), before.size() - 1);
}

// The journal lost: the export refuses to go on without it, `journal rebuild` recreates its rows
// from Tally's vouchers, and a renamed party then alters its voucher instead of doubling it.
TEST_F(ReconcileEndToEnd, AJournalRebuiltFromTallyKeepsEveryVoucherOne) {
    TallySimProcess tally({"--company", kCompany});
    Run<ItemScreen>(tally.Port(), journal_);
    auto first = Run<SalesScreen>(tally.Port(), journal_);
    const std::map<std::string, int> before = VouchersByNumber(tally.Books());
    ASSERT_GT(before.size(), 10U);
    std::filesystem::remove(journal_);

    auto refused = Run<SalesScreen>(tally.Port(), journal_);
    EXPECT_EQ(refused->LastRun().end, RunEnd::JournalLost);
    std::vector<TransferScreen::RebuiltRow> rows =
        Listed<SalesScreen>(tally.Port(), journal_)->RebuildJournal();
    std::map<std::string, size_t> results;
    for (const auto& row : rows) ++results[row.result];
    // Every invoice Tally holds is matched; the demo's invoices Tally refused are told.
    EXPECT_EQ(results["rebuilt"], before.size());
    EXPECT_EQ(results["rebuilt"] + results["not in Tally"], rows.size());
    // Run again, it finds its own rows.
    rows = Listed<SalesScreen>(tally.Port(), journal_)->RebuildJournal();
    results.clear();
    for (const auto& row : rows) ++results[row.result];
    EXPECT_EQ(results["already in the journal"], before.size());

    Execute(demo_->Path(),
            "UPDATE Retailer SET RtrName = RtrName || ' Traders' WHERE RtrId = "
            "(SELECT RtrId FROM SalesInvoice WHERE SalInvNo = 'SIN0000002');");
    ledgerId_ = false;
    auto renamed = Run<SalesScreen>(tally.Port(), journal_);
    EXPECT_NE(renamed->LastRun().end, RunEnd::JournalLost) << renamed->LogText();
    EXPECT_EQ(VouchersByNumber(tally.Books()), before) << renamed->LogText();
    EXPECT_EQ(renamed->LastRun().documents.newVouchers, 0);
}

// Sales before Item: the stock items the invoices name are told once, grouped; asked to, the
// export sends nothing; otherwise it goes on and says so.
TEST_F(ReconcileEndToEnd, MastersTallyLacksAreToldBeforeTheFirstRequest) {
    TallySimProcess tally({"--company", kCompany});
    auto sales = Listed<SalesScreen>(tally.Port(), journal_);
    const std::vector<MissingMasters> missing = sales->CheckMasters();
    ASSERT_FALSE(missing.empty());
    EXPECT_EQ(missing.front().kind, NamedKind::StockItem);
    EXPECT_EQ(missing.front().documents, sales->ssdbgItem.RowCount());
    const std::string told = MissingMastersText(missing.front(), "invoices");
    EXPECT_TRUE(told.starts_with(std::to_string(sales->ssdbgItem.RowCount()) + " invoices need " +
                                 std::to_string(missing.front().names.size()) +
                                 " stock items Tally lacks (e.g. '" + missing.front().names[0] +
                                 "'): transfer Item first"))
        << told;
    // Party ledgers and voucher types come with the screen's own masters: not missing.
    for (const MissingMasters& kind : missing) EXPECT_NE(kind.kind, NamedKind::Ledger);

    sales->stopOnMissingMasters = true;
    sales->Export();
    EXPECT_EQ(sales->LastRun().end, RunEnd::MastersMissing);
    EXPECT_TRUE(tally.Books()["vouchers"].empty());
    EXPECT_TRUE(sales->LastHeadline().starts_with("Nothing was sent: " + told))
        << sales->LastHeadline();

    Run<ItemScreen>(tally.Port(), journal_);
    sales = Listed<SalesScreen>(tally.Port(), journal_);
    EXPECT_TRUE(sales->CheckMasters().empty());
}

}  // namespace
}  // namespace zentrail
