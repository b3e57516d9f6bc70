// Reading what Tally holds: the export requests as Tally documents them, and its replies in
// every form it gives them.

#include "tally/readback/collection_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tally/readback/company_check.h"

namespace zentrail {
namespace {

std::string ExpectedFile(const std::string& name) {
    std::ifstream file(std::string(ZENTRAIL_TEST_DATA_DIR) + "/readback/" + name, std::ios::binary);
    EXPECT_TRUE(file) << name << " missing";
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(CollectionRequest, IsTallysExportOfAnInlineCollection) {
    EXPECT_EQ(OpenCompaniesRequestText(), ExpectedFile("open_companies_request.xml"));
    CollectionQuery ledgers{"Zentrail Ledgers",     "Ledger",   {"Name", "Parent"},
                            " Shah & Sons <Pune> ", "20240401", "20250331"};
    EXPECT_EQ(CollectionRequestText(ledgers), ExpectedFile("ledgers_request.xml"));
}

// Two ledgers as Tally exports them: the name in the attribute and in LANGUAGENAME.LIST,
// aliases beside it.
const std::string kLedgers =
    "<ENVELOPE>\r\n <HEADER>\r\n  <VERSION>1</VERSION>\r\n  <STATUS>1</STATUS>\r\n </HEADER>\r\n"
    " <BODY>\r\n  <DESC>\r\n   <CMPINFO>\r\n    <COMPANY>0</COMPANY>\r\n   </CMPINFO>\r\n"
    "  </DESC>\r\n  <DATA>\r\n   <COLLECTION>\r\n"
    "    <LEDGER NAME=\"Cash\" RESERVEDNAME=\"\">\r\n"
    "     <LANGUAGENAME.LIST>\r\n      <NAME.LIST TYPE=\"String\">\r\n"
    "       <NAME>Cash</NAME>\r\n      </NAME.LIST>\r\n     </LANGUAGENAME.LIST>\r\n"
    "     <PARENT TYPE=\"String\">Cash-in-Hand</PARENT>\r\n    </LEDGER>\r\n"
    "    <LEDGER NAME=\"Shah &amp; Sons\" RESERVEDNAME=\"\">\r\n"
    "     <LANGUAGENAME.LIST>\r\n      <NAME.LIST TYPE=\"String\">\r\n"
    "       <NAME>Shah &amp; Sons</NAME>\r\n       <NAME>C0042</NAME>\r\n"
    "       <NAME>SHAH &amp; SONS</NAME>\r\n"
    "      </NAME.LIST>\r\n     </LANGUAGENAME.LIST>\r\n"
    "     <PARENT TYPE=\"String\">Sundry Debtors</PARENT>\r\n    </LEDGER>\r\n"
    "   </COLLECTION>\r\n  </DATA>\r\n </BODY>\r\n</ENVELOPE>\r\n";

HttpResult Reply(std::string body, long code = 200, std::string contentType = "text/xml") {
    return {HttpResult::Status::Ok, code, std::move(body), "", std::move(contentType), true};
}

void ExpectLedgers(const CollectionReply& reply, const std::string& form) {
    ASSERT_EQ(reply.status, CollectionReply::Status::Read) << form << ": " << reply.description;
    ASSERT_EQ(reply.objects.size(), 2U) << form;
    EXPECT_EQ(reply.objects[0].tag, "LEDGER") << form;
    EXPECT_EQ(reply.objects[0].names, std::vector<std::string>{"Cash"}) << form;
    EXPECT_EQ(reply.objects[0].fields.at("PARENT"), "Cash-in-Hand") << form;
    // A name that differs only in case is the same name to Tally.
    EXPECT_EQ(reply.objects[1].names, (std::vector<std::string>{"Shah & Sons", "C0042"})) << form;
    EXPECT_EQ(reply.objects[1].fields.at("PARENT"), "Sundry Debtors") << form;
}

TEST(CollectionReply, ReadsTheObjectsInEveryFormTallyAnswers) {
    ExpectLedgers(ParseCollectionReply(Reply(kLedgers)), "UTF-8");
    ExpectLedgers(ParseCollectionReply(Reply(EncodeUtf16(kLedgers, TextEncoding::Utf16Le), 200,
                                             "text/xml; charset=utf-16")),
                  "UTF-16LE");
    ExpectLedgers(ParseCollectionReply(Reply(EncodeUtf16(kLedgers, TextEncoding::Utf16Be))),
                  "UTF-16BE");
    // Without the envelope's header and body.
    const size_t open = kLedgers.find("<COLLECTION>");
    const size_t close = kLedgers.find("</COLLECTION>") + std::string("</COLLECTION>").size();
    const std::string bare = kLedgers.substr(open, close - open);
    ExpectLedgers(ParseCollectionReply(Reply(bare)), "bare collection");
    ExpectLedgers(ParseCollectionReply(Reply("<ENVELOPE>" + bare + "</ENVELOPE>")),
                  "collection in the envelope");

    const CollectionReply empty = ParseCollectionReply(
        Reply("<ENVELOPE><HEADER><STATUS>1</STATUS></HEADER><BODY><DATA><COLLECTION>"
              "</COLLECTION></DATA></BODY></ENVELOPE>"));
    EXPECT_EQ(empty.status, CollectionReply::Status::Read);
    EXPECT_TRUE(empty.objects.empty());
}

TEST(CollectionReply, WhatIsNotACollectionIsNeverReadAsAnEmptyOne) {
    using Status = CollectionReply::Status;
    struct Case {
        const char* name;
        HttpResult http;
        Status status;
        std::string description;
    };
    const Case cases[] = {
        {"company not open",
         Reply("<ENVELOPE><HEADER><VERSION>1</VERSION><STATUS>0</STATUS></HEADER><BODY><DATA>"
               "<LINEERROR>Could not set &apos;SVCurrentCompany&apos; to &apos;Acme&apos;"
               "</LINEERROR></DATA></BODY></ENVELOPE>"),
         Status::CompanyNotOpen, "Could not set 'SVCurrentCompany' to 'Acme'"},
        {"unknown request", Reply("<RESPONSE>Unknown Request, cannot be processed</RESPONSE>"),
         Status::Refused, "<RESPONSE>Unknown Request, cannot be processed</RESPONSE>"},
        {"status 0 without a line error",
         Reply("<ENVELOPE><HEADER><STATUS>0</STATUS></HEADER><BODY><DATA><COLLECTION>"
               "</COLLECTION></DATA></BODY></ENVELOPE>"),
         Status::Refused, "STATUS 0"},
        {"a line error beside a collection",
         Reply("<ENVELOPE><BODY><DATA><LINEERROR>No such TDL</LINEERROR><COLLECTION>"
               "</COLLECTION></DATA></BODY></ENVELOPE>"),
         Status::Refused, "No such TDL"},
        {"an import result", Reply("<RESPONSE><CREATED>0</CREATED></RESPONSE>"), Status::Unreadable,
         "no collection in <RESPONSE><CREATED>0</CREATED></RESPONSE>"},
        {"not XML", Reply("<ENVELOPE><COLLECTION>"), Status::Unreadable,
         "not XML: <ENVELOPE><COLLECTION>"},
        {"HTTP 500", Reply(kLedgers.substr(0, 10), 500), Status::Refused,
         "HTTP status 500: <ENVELOPE>"},
        {"nothing listens",
         {HttpResult::Status::NotConnected, 0, "", "Connection refused"},
         Status::NotRunning,
         "Connection refused"},
        {"broken off",
         {HttpResult::Status::Failed, 0, "", "Timeout was reached"},
         Status::Failed,
         "Timeout was reached"},
        {"stopped",
         {HttpResult::Status::Interrupted, 0, "", "Stopped"},
         Status::Stopped,
         "Stopped"},
    };
    for (const Case& c : cases) {
        const CollectionReply reply = ParseCollectionReply(c.http);
        EXPECT_EQ(reply.status, c.status) << c.name;
        EXPECT_EQ(reply.description, c.description) << c.name;
        EXPECT_TRUE(reply.objects.empty()) << c.name;
    }
}

TEST(CompanyCheck, SaysWhichCompaniesAreOpen) {
    using Status = CompanyCheck::Status;
    struct Case {
        const char* name;
        CompanyCheck check;
        std::string text;
    };
    const Case cases[] = {
        {"open", {Status::Open, "acme", {"Acme", "Beta"}, ""}, "Company 'acme' is open in Tally"},
        {"not open",
         {Status::NotOpen, "Gamma", {"Acme", "Beta"}, ""},
         "Company 'Gamma' is not open in Tally; open companies: Acme, Beta"},
        {"none open",
         {Status::NotOpen, "Gamma", {}, ""},
         "Company 'Gamma' is not open in Tally; no company is open"},
        {"empty, none open", {Status::NotOpen, "", {}, ""}, "No company is open in Tally"},
        {"empty, one open",
         {Status::Open, "", {"Acme"}, ""},
         "COMPANY is empty: Tally uses its one open company 'Acme'"},
        {"empty, two open",
         {Status::Open, "", {"Acme", "Beta"}, ""},
         "COMPANY is empty: Tally uses the company selected in it; open companies: Acme, Beta"},
        {"not read",
         {Status::NotRead, "Acme", {}, "Tally refused the request: STATUS 0"},
         "The companies open in Tally could not be read (Tally refused the request: STATUS 0)"},
    };
    for (const Case& c : cases) EXPECT_EQ(CompanyCheckText(c.check), c.text) << c.name;
}

}  // namespace
}  // namespace zentrail
