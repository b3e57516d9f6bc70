// Reading Tally's vouchers back, and the vouchers our own requests make, so that the two can be
// compared field by field.

#include "tally/readback/voucher_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace zentrail {
namespace {

std::string DataFile(const std::string& name) {
    std::ifstream file(std::string(ZENTRAIL_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file) << name << " missing";
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(VoucherQuery, AsksForTheFieldsAVoucherIsComparedBy) {
    EXPECT_EQ(CollectionRequestText(VoucherQuery("Zentrail Demo", "20240401", "20240531")),
              DataFile("readback/vouchers_request.xml"));
}

// Two vouchers as Tally lists them: one imported under a REMOTEID, one entered in Tally (no
// REMOTEID: its GUID is Tally's own), cancelled.
const std::string kVouchers =
    "<ENVELOPE>\r\n <HEADER>\r\n  <VERSION>1</VERSION>\r\n  <STATUS>1</STATUS>\r\n </HEADER>\r\n"
    " <BODY>\r\n  <DESC>\r\n  </DESC>\r\n  <DATA>\r\n   <COLLECTION>\r\n"
    "    <VOUCHER REMOTEID=\"6178b2bd-1d64-4c89-9c2a-20240412-Sales-Kumar&apos;s Caf\xC3\xA9-7-7\""
    " VCHKEY=\"a-b:00000001\" VCHTYPE=\"Sales\" ACTION=\"Create\""
    " OBJVIEW=\"Invoice Voucher View\">\r\n"
    "     <DATE TYPE=\"Date\">20240412</DATE>\r\n"
    "     <GUID TYPE=\"String\">6178b2bd-1d64-4c89-9c2a-20240412-Sales-Kumar&apos;s Caf\xC3\xA9-7-7"
    "</GUID>\r\n"
    "     <VOUCHERTYPENAME TYPE=\"String\">Sales</VOUCHERTYPENAME>\r\n"
    "     <VOUCHERNUMBER TYPE=\"String\">7</VOUCHERNUMBER>\r\n"
    "     <PARTYLEDGERNAME TYPE=\"String\">Kumar&apos;s Caf\xC3\xA9</PARTYLEDGERNAME>\r\n"
    "     <ISCANCELLED TYPE=\"Logical\">No</ISCANCELLED>\r\n"
    "     <AMOUNT TYPE=\"Amount\">-1180.00</AMOUNT>\r\n"
    "    </VOUCHER>\r\n"
    "    <VOUCHER VCHKEY=\"a-b:00000002\" VCHTYPE=\"Receipt\" ACTION=\"Create\">\r\n"
    "     <DATE TYPE=\"Date\">20240413</DATE>\r\n"
    "     <GUID TYPE=\"String\">a1b2c3-00000002</GUID>\r\n"
    "     <VOUCHERNUMBER TYPE=\"String\">2</VOUCHERNUMBER>\r\n"
    "     <PARTYLEDGERNAME TYPE=\"String\">Cash</PARTYLEDGERNAME>\r\n"
    "     <ISCANCELLED TYPE=\"Logical\">Yes</ISCANCELLED>\r\n"
    "     <AMOUNT TYPE=\"Amount\">0.00</AMOUNT>\r\n"
    "    </VOUCHER>\r\n"
    "   </COLLECTION>\r\n  </DATA>\r\n </BODY>\r\n</ENVELOPE>\r\n";

TEST(VoucherReadBack, ReadsEachVoucherByTheKeyItWasImportedUnder) {
    for (const auto& [form, body] : {std::pair<std::string, std::string>{"UTF-8", kVouchers},
                                     {"UTF-16LE", EncodeUtf16(kVouchers, TextEncoding::Utf16Le)}}) {
        const CollectionReply reply =
            ParseCollectionReply({HttpResult::Status::Ok, 200, body, "", "text/xml", true});
        ASSERT_EQ(reply.status, CollectionReply::Status::Read) << form << reply.description;
        const std::vector<TallyVoucher> vouchers = VouchersOf(reply.objects);
        ASSERT_EQ(vouchers.size(), 2U) << form;
        EXPECT_EQ(vouchers[0].key,
                  "6178b2bd-1d64-4c89-9c2a-20240412-Sales-Kumar's Caf\xC3\xA9-7-7");
        EXPECT_EQ(vouchers[0].type, "Sales");
        EXPECT_EQ(vouchers[0].date, "20240412");
        EXPECT_EQ(vouchers[0].number, "7");
        EXPECT_EQ(vouchers[0].party, "Kumar's Caf\xC3\xA9");
        EXPECT_DOUBLE_EQ(vouchers[0].amount, -1180.0);
        EXPECT_FALSE(vouchers[0].cancelled);
        // Entered in Tally: known by its GUID, its type from VCHTYPE.
        EXPECT_EQ(vouchers[1].key, "a1b2c3-00000002");
        EXPECT_EQ(vouchers[1].type, "Receipt");
        EXPECT_TRUE(vouchers[1].cancelled);
    }
}

// A Tally with one voucher a day whose replies hold at most `largest` vouchers, as a reply past
// the transport's limit ends.
class DailyVouchers : public TallyTransport {
public:
    explicit DailyVouchers(int largest) : largest_(largest) {}
    HttpResult Post(const std::string&, const std::string& body, std::string_view,
                    const std::atomic<bool>*) override {
        const std::string from = Between(body, "<SVFROMDATE>", "</SVFROMDATE>");
        const std::string to = Between(body, "<SVTODATE>", "</SVTODATE>");
        asked.push_back(from + "-" + to);
        std::string vouchers;
        int count = 0;
        for (const std::string& day : days)
            if (day >= from && day <= to) {
                ++count;
                vouchers += "<VOUCHER REMOTEID=\"k" + day + "\"><DATE>" + day + "</DATE></VOUCHER>";
            }
        if (count > largest_) {
            HttpResult failed{HttpResult::Status::Failed, 0, "", "too large"};
            failed.replyTooLarge = true;
            return failed;
        }
        return {HttpResult::Status::Ok, 200,
                "<ENVELOPE><HEADER><STATUS>1</STATUS></HEADER><BODY><DATA><COLLECTION>" + vouchers +
                    "</COLLECTION></DATA></BODY></ENVELOPE>",
                ""};
    }
    HttpResult Get(const std::string&, const std::atomic<bool>*) override { return {}; }

    std::vector<std::string> days;
    std::vector<std::string> asked;

private:
    static std::string Between(const std::string& text, const std::string& open,
                               const std::string& close) {
        const size_t start = text.find(open) + open.size();
        return text.substr(start, text.find(close) - start);
    }
    int largest_;
};

TEST(VoucherReadBack, ALongPeriodIsReadByMonthsAndATooLargePartInHalves) {
    DailyVouchers tally(10);
    for (int day = 15; day <= 29; ++day) tally.days.push_back("202402" + std::to_string(day));
    tally.days.insert(tally.days.begin(), "20240131");
    tally.days.push_back("20240301");
    const VoucherReadBack read =
        ReadVouchers(tally, "http://tally", "Zentrail Demo", "20240120", "20240310", nullptr);
    ASSERT_EQ(read.status, CollectionReply::Status::Read) << read.description;
    std::vector<std::string> keys;
    for (const TallyVoucher& voucher : read.vouchers) keys.push_back(voucher.key);
    std::vector<std::string> expected;
    for (const std::string& day : tally.days) expected.push_back("k" + day);
    EXPECT_EQ(keys, expected);  // each once, in date order
    // January's part, then February whole (15 > 10), its halves, a half of those, then March;
    // 29 February counts as a day of the leap year.
    EXPECT_EQ(tally.asked, (std::vector<std::string>{"20240120-20240131", "20240201-20240229",
                                                     "20240201-20240215", "20240216-20240229",
                                                     "20240216-20240222", "20240223-20240229",
                                                     "20240301-20240310"}));

    // A single day too large for one reply is no period to halve: told, nothing half read.
    DailyVouchers tiny(0);
    tiny.days = {"20240201"};
    const VoucherReadBack failed =
        ReadVouchers(tiny, "http://tally", "", "20240201", "20240202", nullptr);
    EXPECT_EQ(failed.status, CollectionReply::Status::TooLarge);
    EXPECT_TRUE(failed.vouchers.empty());
    EXPECT_EQ(failed.description, "20240201 to 20240201: too large");
}

TEST(VoucherReadBack, OurRequestGivesTheVoucherAsTallyWouldListIt) {
    const std::vector<TallyVoucher> vouchers =
        VouchersOfRequest(DataFile("retailer_credit_note_voucher.xml"));
    ASSERT_EQ(vouchers.size(), 1U);
    // The key and names decoded as Tally reads them from the request.
    EXPECT_EQ(vouchers[0].key,
              "6178b2bd-1d64-4c89-9c2a-20240412-KVZ Credit Note-Kumar's Caf\xC3\xA9 & "
              "Bakery_2-CN/24-25/0007-SI/0003");
    EXPECT_EQ(vouchers[0].key,
              KeyAsTallyReadsIt("6178b2bd-1d64-4c89-9c2a-20240412-KVZ Credit Note-Kumar&apos;s "
                                "Caf\xC3\xA9 &amp; Bakery_2-CN/24-25/0007-SI/0003"));
    EXPECT_EQ(vouchers[0].type, "KVZ Credit Note");
    EXPECT_EQ(vouchers[0].date, "20240412");
    EXPECT_EQ(vouchers[0].number, "CN/24-25/0007");
    EXPECT_EQ(vouchers[0].party, "Kumar's Caf\xC3\xA9 & Bakery_2");
    // The party's own entry, a credit of 1250.50; not the expense entry's debit.
    EXPECT_DOUBLE_EQ(vouchers[0].amount, 1250.5);
    EXPECT_FALSE(vouchers[0].cancelled);
    EXPECT_TRUE(VouchersOfRequest("not xml <").empty());
}

TEST(VoucherReadBack, DifferencesAreThoseAnAccountantWouldCall) {
    const TallyVoucher source{"k", "Sales", "20240412", "7", "Shah & Sons", -1180.0, false};
    struct Case {
        const char* what;
        void (*change)(TallyVoucher&);
        const char* expected;  // "" : they agree
    };
    const Case cases[] = {
        {"the same", [](TallyVoucher&) {}, ""},
        {"names in another case", [](TallyVoucher& v) { v.party = "SHAH & SONS"; }, ""},
        {"the amount's sign as Tally shows it", [](TallyVoucher& v) { v.amount = 1180.0; }, ""},
        {"half a paisa", [](TallyVoucher& v) { v.amount = -1180.004; }, ""},
        {"one rupee more", [](TallyVoucher& v) { v.amount = -1181.0; },
         "amount 1181.00 in Tally, 1180.00 in the source"},
        {"another party", [](TallyVoucher& v) { v.party = "Cash"; },
         "party 'Cash' in Tally, 'Shah & Sons' in the source"},
        {"another day", [](TallyVoucher& v) { v.date = "20240413"; },
         "date '20240413' in Tally, '20240412' in the source"},
        {"cancelled by hand",
         [](TallyVoucher& v) {
             v.cancelled = true;
             v.amount = 0;
         },
         "cancelled in Tally, not in the source"},
    };
    for (const Case& c : cases) {
        TallyVoucher tally = source;
        c.change(tally);
        const std::vector<std::string> differences = VoucherDifferences(source, tally);
        if (std::string(c.expected).empty())
            EXPECT_TRUE(differences.empty()) << c.what << ": " << differences.front();
        else
            EXPECT_EQ(differences, std::vector<std::string>{c.expected}) << c.what;
    }
}

}  // namespace
}  // namespace zentrail
