#include "tally/readback/collection_request.h"

#include "tally/xml_escape.h"
#include "tally/xml_lines.h"

namespace zentrail {

namespace {

std::string Escaped(std::string text) { return XmlEscape(text); }

std::string FetchList(const std::vector<std::string>& fields) {
    std::string list;
    for (const std::string& field : fields) {
        if (!list.empty()) list += ", ";
        list += field;
    }
    return list;
}

}  // namespace

std::string CollectionRequestText(const CollectionQuery& query) {
    const std::string name = Escaped(query.name);
    XmlLines lines;
    lines.Add("<ENVELOPE>").Add("<HEADER>");
    lines.Element("VERSION", "1").Element("TALLYREQUEST", "Export");
    lines.Element("TYPE", "Collection").Element("ID", name);
    lines.Add("</HEADER>").Add("<BODY>").Add("<DESC>").Add("<STATICVARIABLES>");
    lines.Element("SVEXPORTFORMAT", "$$SysName:XML");
    lines.ElementIfAny("SVCURRENTCOMPANY", Escaped(query.company));
    lines.ElementIfAny("SVFROMDATE", Escaped(query.fromDate));
    lines.ElementIfAny("SVTODATE", Escaped(query.toDate));
    lines.Add("</STATICVARIABLES>").Add("<TDL>").Add("<TDLMESSAGE>");
    lines.Add({"<COLLECTION NAME=\"", name, "\" ISMODIFY=\"No\">"});
    lines.Element("TYPE", Escaped(query.objectType));
    lines.ElementIfAny("FETCH", Escaped(FetchList(query.fetch)));
    lines.Add("</COLLECTION>").Add("</TDLMESSAGE>").Add("</TDL>");
    lines.Add("</DESC>").Add("</BODY>").Add("</ENVELOPE>");
    return lines.Take();
}

}  // namespace zentrail
