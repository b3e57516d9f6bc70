#include "tally-sim/collection_export.h"

#include <algorithm>
#include <cstdio>

#include "common/ascii.h"
#include "tally-sim/names.h"
#include "tally-sim/reply_text.h"

namespace zentrail::sim {

namespace {

// TDL reads type and field names without regard to case or blanks: "Stock Item" is StockItem.
std::string TdlName(std::string_view name) {
    std::string key;
    for (char c : name)
        if (c != ' ') key += ascii::Lower(c);
    return key;
}

std::optional<MasterKind> KindOfType(std::string_view type) {
    for (MasterKind kind : kAllMasterKinds)
        if (TdlName(MasterKindName(kind)) == TdlName(type)) return kind;
    return std::nullopt;
}

bool Fetches(const ExportRequest& request, std::string_view field) {
    return std::any_of(request.fetch.begin(), request.fetch.end(), [&](const std::string& wanted) {
        return TdlName(wanted) == TdlName(field);
    });
}

void Line(std::string& out, int indent, std::string_view text) {
    out.append(static_cast<size_t>(indent), ' ').append(text).append("\r\n");
}

void Element(std::string& out, int indent, std::string_view tag, std::string_view value,
             std::string_view type = {}) {
    std::string line = "<" + std::string(tag);
    if (!type.empty()) line += " TYPE=\"" + std::string(type) + "\"";
    line += ">" + EscapeReplyText(value) + "</" + std::string(tag) + ">";
    Line(out, indent, line);
}

void AppendMaster(std::string& out, const ExportRequest& request, const Master& master) {
    const std::string tag = MasterTag(master.kind);
    Line(out, 4, "<" + tag + " NAME=\"" + EscapeReplyText(master.name) + "\" RESERVEDNAME=\"\">");
    // Names and aliases as Tally exports them, in every language list.
    Line(out, 5, "<LANGUAGENAME.LIST>");
    Line(out, 6, "<NAME.LIST TYPE=\"String\">");
    Element(out, 7, "NAME", master.name);
    for (const std::string& alias : master.aliases) Element(out, 7, "NAME", alias);
    Line(out, 6, "</NAME.LIST>");
    Line(out, 5, "</LANGUAGENAME.LIST>");
    if (Fetches(request, "Parent")) Element(out, 5, "PARENT", master.parent, "String");
    Line(out, 4, "</" + tag + ">");
}

// The voucher's amount as Tally shows it in a list of vouchers: its party's entry, signed as
// Tally keeps it (a debit is negative); a voucher without a party shows the sum of its debits.
double VoucherAmount(const Voucher& voucher) {
    double debits = 0;
    for (const VoucherEntry& entry : voucher.entries) {
        if (!entry.inventory && SameName(entry.name, voucher.party)) return entry.amount;
        if (entry.amount < 0) debits += entry.amount;
    }
    return debits;
}

std::string AmountText(double amount) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", amount);
    return std::string_view(text) == "-0.00" ? "0.00" : text;
}

// Tally's own key of a voucher: the company's GUID, then the voucher's id.
std::string VoucherKeyText(int64_t id) {
    char text[64];
    std::snprintf(text, sizeof text, "%08llx:%08llx", static_cast<unsigned long long>(id),
                  static_cast<unsigned long long>(id));
    return "5e2f3c1a-7b9d-4e61-a0c8-3f4d2b1e9a07-" + std::string(text);
}

void AppendVoucher(std::string& out, const ExportRequest& request, const Voucher& voucher) {
    Line(out, 4,
         "<VOUCHER REMOTEID=\"" + EscapeReplyText(voucher.remoteId) + "\" VCHKEY=\"" +
             VoucherKeyText(voucher.id) + "\" VCHTYPE=\"" + EscapeReplyText(voucher.type) +
             "\" ACTION=\"Create\" OBJVIEW=\"Accounting Voucher View\">");
    // The fields named in FETCH, as Tally writes them; those it always gives first.
    Element(out, 5, "DATE", voucher.date, "Date");
    Element(out, 5, "GUID", voucher.remoteId, "String");
    if (Fetches(request, "VoucherTypeName"))
        Element(out, 5, "VOUCHERTYPENAME", voucher.type, "String");
    if (Fetches(request, "VoucherNumber"))
        Element(out, 5, "VOUCHERNUMBER", voucher.number, "String");
    if (Fetches(request, "PartyLedgerName"))
        Element(out, 5, "PARTYLEDGERNAME", voucher.party, "String");
    if (Fetches(request, "IsCancelled"))
        Element(out, 5, "ISCANCELLED", voucher.cancelled ? "Yes" : "No", "Logical");
    if (Fetches(request, "Amount"))
        Element(out, 5, "AMOUNT", AmountText(VoucherAmount(voucher)), "Amount");
    Line(out, 4, "</VOUCHER>");
}

bool WithinPeriod(const ExportRequest& request, const Voucher& voucher) {
    return (request.fromDate.empty() || voucher.date >= request.fromDate) &&
           (request.toDate.empty() || voucher.date <= request.toDate);
}

std::string Envelope(const std::string& objects) {
    std::string out;
    Line(out, 0, "<ENVELOPE>");
    Line(out, 1, "<HEADER>");
    Line(out, 2, "<VERSION>1</VERSION>");
    Line(out, 2, "<STATUS>1</STATUS>");
    Line(out, 1, "</HEADER>");
    Line(out, 1, "<BODY>");
    Line(out, 2, "<DESC>");
    Line(out, 2, "</DESC>");
    Line(out, 2, "<DATA>");
    Line(out, 3, "<COLLECTION>");
    out += objects;
    Line(out, 3, "</COLLECTION>");
    Line(out, 2, "</DATA>");
    Line(out, 1, "</BODY>");
    Line(out, 0, "</ENVELOPE>");
    return out;
}

}  // namespace

bool AsksForExport(const pugi::xml_document& doc) {
    const pugi::xml_node envelope = doc.document_element();
    return std::string_view(envelope.name()) == "ENVELOPE" &&
           SameName(envelope.child("HEADER").child_value("TALLYREQUEST"), "Export");
}

std::optional<ExportRequest> ReadExportRequest(const pugi::xml_document& doc) {
    if (!AsksForExport(doc)) return std::nullopt;
    const pugi::xml_node envelope = doc.document_element();
    const pugi::xml_node header = envelope.child("HEADER");
    if (!SameName(header.child_value("TYPE"), "Collection")) return std::nullopt;
    ExportRequest request;
    request.collection = std::string(TrimName(header.child_value("ID")));
    if (request.collection.empty()) return std::nullopt;
    const pugi::xml_node description = envelope.child("BODY").child("DESC");
    const pugi::xml_node variables = description.child("STATICVARIABLES");
    request.company = std::string(TrimName(variables.child_value("SVCURRENTCOMPANY")));
    request.fromDate = std::string(TrimName(variables.child_value("SVFROMDATE")));
    request.toDate = std::string(TrimName(variables.child_value("SVTODATE")));
    for (pugi::xml_node collection :
         description.child("TDL").child("TDLMESSAGE").children("COLLECTION")) {
        if (!SameName(collection.attribute("NAME").value(), request.collection)) continue;
        request.objectType = std::string(TrimName(collection.child_value("TYPE")));
        std::string_view fetch = collection.child_value("FETCH");
        while (!fetch.empty()) {
            const size_t comma = std::min(fetch.find(','), fetch.size());
            if (std::string_view field = TrimName(fetch.substr(0, comma)); !field.empty())
                request.fetch.emplace_back(field);
            fetch.remove_prefix(std::min(comma + 1, fetch.size()));
        }
        return request.objectType.empty() ? std::nullopt : std::optional(request);
    }
    return std::nullopt;
}

std::optional<std::string> CollectionReplyText(const ExportRequest& request, const Books& books) {
    std::string objects;
    if (TdlName(request.objectType) == "company") {
        const std::string name = EscapeReplyText(books.Company());
        Line(objects, 4, "<COMPANY NAME=\"" + name + "\" RESERVEDNAME=\"\">");
        Element(objects, 5, "NAME", books.Company(), "String");
        Line(objects, 4, "</COMPANY>");
        return Envelope(objects);
    }
    if (TdlName(request.objectType) == "voucher") {
        for (const auto& [id, voucher] : books.Vouchers())
            if (WithinPeriod(request, voucher)) AppendVoucher(objects, request, voucher);
        return Envelope(objects);
    }
    const std::optional<MasterKind> kind = KindOfType(request.objectType);
    if (!kind) return std::nullopt;
    for (const Master& master : books.Masters())
        if (master.kind == *kind) AppendMaster(objects, request, master);
    return Envelope(objects);
}

}  // namespace zentrail::sim
