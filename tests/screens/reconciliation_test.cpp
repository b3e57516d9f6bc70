// Reconciling a screen's documents with what Tally holds: every way the two can disagree,
// judged on one small set of documents and vouchers.

#include "screens/reconciliation.h"

#include <gtest/gtest.h>

#include <map>

namespace zentrail {
namespace {

const std::string kOurs = "6178b2bd-1d64-4c89-9c2a-";

// A listed document whose request makes one Sales voucher; `escapedParty` as the request and
// the journal write it.
BuiltDocument Built(const std::string& number, const std::string& escapedParty, double amount) {
    BuiltDocument built;
    built.document.identity = number;
    built.document.number = number;
    built.key = kOurs + "20240412-Sales-" + escapedParty + "-" + number;
    built.request =
        "<ENVELOPE><BODY><IMPORTDATA><REQUESTDATA><TALLYMESSAGE>"
        "<VOUCHER REMOTEID=\"" +
        built.key +
        "\" VCHTYPE=\"Sales\" ACTION=\"Create\">"
        "<DATE>20240412</DATE><VOUCHERTYPENAME>Sales</VOUCHERTYPENAME>"
        "<VOUCHERNUMBER>" +
        number +
        "</VOUCHERNUMBER>"
        "<PARTYLEDGERNAME>" +
        escapedParty +
        "</PARTYLEDGERNAME><ISCANCELLED>No</ISCANCELLED>"
        "<ALLLEDGERENTRIES.LIST><LEDGERNAME>Sales</LEDGERNAME><AMOUNT>" +
        std::to_string(amount) +
        "</AMOUNT></ALLLEDGERENTRIES.LIST>"
        "<ALLLEDGERENTRIES.LIST><LEDGERNAME>" +
        escapedParty + "</LEDGERNAME><AMOUNT>-" + std::to_string(amount) +
        "</AMOUNT></ALLLEDGERENTRIES.LIST>"
        "</VOUCHER></TALLYMESSAGE></REQUESTDATA></IMPORTDATA></BODY></ENVELOPE>";
    return built;
}

TallyVoucher InTally(const std::string& key, const std::string& number, const std::string& party,
                     double amount, const std::string& type = "Sales") {
    return {key, type, "20240412", number, party, -amount, false};
}

HeldRequest Held(const std::string& key, Outcome outcome = Outcome::Accepted) {
    return {key, "digest", outcome, "2024-04-13 18:02:11", "", ""};
}

TEST(Reconciliation, TellsEachDocumentAndEachVoucherOfOursHowTheyCompare) {
    const std::vector<TallyVoucher> tally{
        // A key with "&" and "'" as Tally keeps it: decoded.
        InTally(kOurs + "20240412-Sales-Shah & Sons's-A1", "A1", "Shah & Sons's", 118),
        InTally(kOurs + "20240412-Sales-Ravi-B2", "B2", "Ravi", 119),   // altered by hand
        InTally(kOurs + "20240412-Sales-Ravi-G7", "G7", "Ravi", 50),    // gone from the source
        InTally(kOurs + "20240412-Sales-Ravi-H8", "H8", "Ravi", 60),    // lost from the journal
        InTally("e2f1-00000009", "9", "Cash", 70),                      // entered in Tally
        InTally(kOurs + "20240412-Sales-Mani-J10", "J10", "Mani", 80),  // another source's
        InTally(kOurs + "20240412-Receipt-Ravi-1", "1", "Ravi", 90, "Receipt"),  // another screen's
    };
    HeldRequests held;
    held["A1"] = Held(kOurs + "20240412-Sales-Shah &amp; Sons&apos;s-A1");
    held["B2"] = Held(kOurs + "20240412-Sales-Ravi-B2");
    held["C3"] = Held(kOurs + "20240412-Sales-Shah &amp; Sons&apos;s-C3");  // restored away
    held["F6"] = Held(kOurs + "20240412-Sales-Ravi-F6", Outcome::TallyError);
    held["G7"] = Held(kOurs + "20240412-Sales-Ravi-G7");
    held["G7"].number = "G7";

    Reconciliation reconciliation(tally, held, {kOurs + "20240412-Sales-Mani-J10"});
    reconciliation.Add(Built("A1", "Shah &amp; Sons&apos;s", 118));
    reconciliation.Add(Built("B2", "Ravi", 118));
    reconciliation.Add(Built("C3", "Shah &amp; Sons&apos;s", 118));
    reconciliation.Add(Built("D4", "Ravi", 118));
    BuiltDocument notSent = Built("E5", "Ravi", 0);
    notSent.kind = BuiltDocument::Kind::NotSent;
    notSent.reason = "the party has no ledger";
    reconciliation.Add(notSent);
    reconciliation.Add(Built("F6", "Ravi", 118));
    BuiltDocument skipped = Built("S0", "Ravi", 0);
    skipped.kind = BuiltDocument::Kind::Skip;
    reconciliation.Add(skipped);
    const std::vector<ReconcileEntry> entries = reconciliation.Finish();

    std::map<std::string, std::pair<Agreement, std::string>> found;
    for (const ReconcileEntry& entry : entries)
        found[entry.document.number] = {entry.agreement, entry.detail};
    const std::map<std::string, std::pair<Agreement, std::string>> expected{
        {"A1", {Agreement::Agrees, ""}},
        {"B2", {Agreement::Different, "amount 119.00 in Tally, 118.00 in the source"}},
        {"C3",
         {Agreement::Missing,
          "the journal says Tally took it on 13/04/2024; Tally was restored from a backup or the "
          "voucher was deleted"}},
        {"D4", {Agreement::NotInTally, "never sent to this Tally"}},
        {"E5", {Agreement::NotSent, "the party has no ledger"}},
        {"F6", {Agreement::NotInTally, "sent, but Tally did not take it"}},
        {"G7", {Agreement::NotInSource, "the source no longer lists it in these dates"}},
        {"H8",
         {Agreement::UnknownToJournal,
          "in Tally under a key of this program that the journal does not know"}},
    };
    EXPECT_EQ(found, expected);
    EXPECT_EQ(Reconciliation::Summary(entries),
              "8 compared: 1 in Tally as in the source, 1 missing in Tally, 2 not in Tally, "
              "1 different in Tally, 1 in Tally, no longer in the source, 1 in Tally, unknown to "
              "the journal, 1 not sent");
}

TEST(Reconciliation, MastersAreFoundByNameAsTallyComparesNames) {
    Reconciliation reconciliation({}, {});
    reconciliation.SetMasterNames({"nilgiri gold tea 250g"});
    for (const char* name : {"Nilgiri Gold TEA 250g", "Whitedent 150g"}) {
        BuiltDocument item;
        item.master = true;
        item.document.number = name;
        reconciliation.Add(item);
    }
    const std::vector<ReconcileEntry> entries = reconciliation.Finish();
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].agreement, Agreement::Agrees);
    EXPECT_EQ(entries[1].agreement, Agreement::NotInTally);
}

}  // namespace
}  // namespace zentrail
