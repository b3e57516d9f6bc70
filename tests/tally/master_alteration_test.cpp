#include "tally/masters/master_alteration.h"

#include <gtest/gtest.h>

namespace zentrail {
namespace {

// Each master of a request, the first element of its message, is asked to be altered; nothing
// else changes.
TEST(MasterAlteration, MarksEachMasterOfTheRequestAndNothingElse) {
    const std::string request =
        "<ENVELOPE>\r\n<BODY>\r\n<TALLYMESSAGE xmlns:UDF=\"TallyUDF\">\r\n"
        "<LEDGER NAME=\"Sri &amp; Co_1\" RESERVEDNAME=\"\">\r\n<PARENT>Sundry Debtors</PARENT>\r\n"
        "</LEDGER>\r\n</TALLYMESSAGE>\r\n<TALLYMESSAGE xmlns:UDF=\"TallyUDF\">\r\n"
        "<UNIT NAME=\"PCS\" RESERVEDNAME=\"\"/>\r\n</TALLYMESSAGE>\r\n</BODY>\r\n</ENVELOPE>\r\n";
    EXPECT_EQ(AsAlteration(request),
              "<ENVELOPE>\r\n<BODY>\r\n<TALLYMESSAGE xmlns:UDF=\"TallyUDF\">\r\n"
              "<LEDGER NAME=\"Sri &amp; Co_1\" RESERVEDNAME=\"\" ACTION=\"Alter\">\r\n"
              "<PARENT>Sundry Debtors</PARENT>\r\n</LEDGER>\r\n</TALLYMESSAGE>\r\n"
              "<TALLYMESSAGE xmlns:UDF=\"TallyUDF\">\r\n"
              "<UNIT NAME=\"PCS\" RESERVEDNAME=\"\" ACTION=\"Alter\"/>\r\n</TALLYMESSAGE>\r\n"
              "</BODY>\r\n</ENVELOPE>\r\n");
    EXPECT_EQ(AsAlteration("<ENVELOPE></ENVELOPE>"), "<ENVELOPE></ENVELOPE>");
}

}  // namespace
}  // namespace zentrail
