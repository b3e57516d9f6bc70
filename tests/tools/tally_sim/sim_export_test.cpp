// The simulator answers the program's own read-back requests as Tally does, from its books.

#include <gtest/gtest.h>

#include <algorithm>

#include "tally-sim/simulated_tally.h"
#include "tally/readback/collection_reader.h"
#include "tally/readback/company_check.h"
#include "tally/readback/voucher_reader.h"
#include "tools/tally_sim/sim_requests.h"

namespace zentrail::sim {
namespace {

namespace rq = zentrail::testing::sim_requests;

const std::string kUnknown = "<RESPONSE>Unknown Request, cannot be processed</RESPONSE>";

CollectionReply Ask(SimulatedTally& tally, const std::string& request) {
    return ParseCollectionReply({HttpResult::Status::Ok, 200, tally.HandleRequest(request), ""});
}

std::vector<std::string> NamesOf(const CollectionReply& reply) {
    std::vector<std::string> names;
    for (const TallyObject& object : reply.objects)
        names.insert(names.end(), object.names.begin(), object.names.end());
    return names;
}

TEST(TallySimExport, ListsTheOpenCompany) {
    SimulatedTally tally("Shah & Sons");
    const CollectionReply reply = Ask(tally, OpenCompaniesRequestText());
    ASSERT_EQ(reply.status, CollectionReply::Status::Read) << reply.description;
    ASSERT_EQ(reply.objects.size(), 1U);
    EXPECT_EQ(reply.objects[0].tag, "COMPANY");
    EXPECT_EQ(reply.objects[0].names, std::vector<std::string>{"Shah & Sons"});
}

TEST(TallySimExport, ListsTheMastersOfAKindWithTheirAliasesAndNothingChanges) {
    SimulatedTally tally;
    tally.HandleRequest(rq::Envelope(rq::PartyLedger("Shah & Sons", "Sundry Debtors",
                                                     "33AAACB1234C1Z5", "Tamil Nadu", {"C0042"})));
    const nlohmann::json before = tally.BooksJson();
    const CollectionReply ledgers = Ask(
        tally,
        CollectionRequestText({"Zentrail Ledgers", "Ledger", {"Name", "Parent"}, "zentrail demo"}));
    ASSERT_EQ(ledgers.status, CollectionReply::Status::Read) << ledgers.description;
    const std::vector<std::string> names = NamesOf(ledgers);
    // The predefined ledgers come too, as Tally holds them.
    EXPECT_NE(std::find(names.begin(), names.end(), "Cash"), names.end());
    const auto party =
        std::find_if(ledgers.objects.begin(), ledgers.objects.end(),
                     [](const TallyObject& o) { return o.names[0] == "Shah & Sons"; });
    ASSERT_NE(party, ledgers.objects.end());
    EXPECT_EQ(party->names, (std::vector<std::string>{"Shah & Sons", "C0042"}));
    EXPECT_EQ(party->fields.at("PARENT"), "Sundry Debtors");
    // A type named as Tally's display names it is the same type.
    const CollectionReply units = Ask(tally, CollectionRequestText({"U", "Unit", {}}));
    const CollectionReply items = Ask(tally, CollectionRequestText({"I", "Stock Item", {}}));
    EXPECT_EQ(units.status, CollectionReply::Status::Read);
    EXPECT_EQ(items.status, CollectionReply::Status::Read);
    EXPECT_TRUE(items.objects.empty());
    for (const TallyObject& object : ledgers.objects) EXPECT_EQ(object.tag, "LEDGER");
    EXPECT_EQ(tally.BooksJson(), before) << "reading changed the books";
}

std::vector<TallyVoucher> VouchersIn(SimulatedTally& tally, const std::string& from,
                                     const std::string& to) {
    const CollectionReply reply = Ask(tally, CollectionRequestText(VoucherQuery("", from, to)));
    EXPECT_EQ(reply.status, CollectionReply::Status::Read) << reply.description;
    return VouchersOf(reply.objects);
}

TEST(TallySimExport, ListsTheVouchersOfThePeriodAndWhatWasDoneToThemByHand) {
    SimulatedTally tally;
    tally.HandleRequest(rq::Envelope(rq::DemoMasters()));
    for (const char* number : {"1", "2", "3"})
        tally.HandleRequest(rq::Envelope(rq::DemoSale(std::string("key-") + number, number)));
    tally.HandleRequest(rq::Envelope(rq::DemoSale("key-2", "2", "S01_7", true)));

    std::vector<TallyVoucher> vouchers = VouchersIn(tally, "20240401", "20240401");
    ASSERT_EQ(vouchers.size(), 3U);
    EXPECT_EQ(vouchers[0].key, "key-1");
    EXPECT_EQ(vouchers[0].type, "KVZ Sales");
    EXPECT_EQ(vouchers[0].date, "20240401");
    EXPECT_EQ(vouchers[0].number, "1");
    EXPECT_EQ(vouchers[0].party, "Anand Stores_17");
    EXPECT_DOUBLE_EQ(vouchers[0].amount, -118);  // the party's debit
    EXPECT_FALSE(vouchers[0].cancelled);
    EXPECT_TRUE(vouchers[1].cancelled);
    EXPECT_DOUBLE_EQ(vouchers[1].amount, 0);  // a cancelled voucher keeps no amounts
    EXPECT_TRUE(VouchersIn(tally, "20240402", "20250331").empty());
    EXPECT_EQ(VouchersIn(tally, "", "").size(), 3U);  // no period: all of them

    // Restored from a backup taken before the last voucher, and one altered by hand.
    EXPECT_EQ(tally.ForgetLastVouchers(1), 1U);
    EXPECT_TRUE(tally.AlterVoucherByHand("1"));
    EXPECT_FALSE(tally.AlterVoucherByHand("42"));
    vouchers = VouchersIn(tally, "20240401", "20240401");
    ASSERT_EQ(vouchers.size(), 2U);
    EXPECT_DOUBLE_EQ(vouchers[0].amount, -119);
    EXPECT_EQ(vouchers[1].key, "key-2");
    // Still balanced: a voucher imported again over it is taken as before.
    EXPECT_NE(
        tally.HandleRequest(rq::Envelope(rq::DemoSale("key-1", "1"))).find("<ALTERED>1</ALTERED>"),
        std::string::npos);
}

TEST(TallySimExport, AnotherCompanyIsNotOpenAndMalformedRequestsAreUnknown) {
    SimulatedTally tally("Acme");
    const CollectionReply other =
        Ask(tally, CollectionRequestText({"L", "Ledger", {"Name"}, "Beta Traders"}));
    EXPECT_EQ(other.status, CollectionReply::Status::CompanyNotOpen);
    EXPECT_EQ(other.description, "Could not set 'SVCurrentCompany' to 'Beta Traders'");

    const std::string good = CollectionRequestText({"Zentrail Ledgers", "Ledger", {"Name"}});
    auto replace = [&](const std::string& from, const std::string& to) {
        return rq::Replaced(good, from, to);
    };
    struct Case {
        const char* name;
        std::string body;
    };
    const Case cases[] = {
        {"not a collection", replace("<TYPE>Collection</TYPE>", "<TYPE>Data</TYPE>")},
        {"no ID", replace("<ID>Zentrail Ledgers</ID>", "<ID></ID>")},
        {"no collection of that name",
         replace("COLLECTION NAME=\"Zentrail Ledgers\"", "COLLECTION NAME=\"Other\"")},
        {"an object type Tally does not have",
         replace("<TYPE>Ledger</TYPE>", "<TYPE>Lodger</TYPE>")},
        {"not well-formed", good.substr(0, good.size() - 5)},
    };
    for (const Case& c : cases) EXPECT_EQ(tally.HandleRequest(c.body), kUnknown) << c.name;
}

}  // namespace
}  // namespace zentrail::sim
