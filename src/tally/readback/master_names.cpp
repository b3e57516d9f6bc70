#include "tally/readback/master_names.h"

#include <pugixml.hpp>

#include "common/ascii.h"
#include "tally/xml_escape.h"

namespace zentrail {

namespace {

size_t At(NamedKind kind) { return static_cast<size_t>(kind); }

// The unit of a quantity as our requests write it: " 10 PC".
std::string UnitOf(std::string_view quantity) {
    const std::string text = TrimBlanks(quantity);
    const size_t blank = text.find(' ');
    return blank == std::string::npos ? std::string() : TrimBlanks(text.substr(blank + 1));
}

void AddNamesOfMaster(NamesByKind& names, NamedKind kind, pugi::xml_node master) {
    AddName(names, kind, master.attribute("NAME").value());
    for (pugi::xpath_node name : master.select_nodes(".//NAME.LIST/NAME"))
        AddName(names, kind, name.node().child_value());
}

void AddNamesOfVoucher(NamesByKind& names, pugi::xml_node voucher) {
    std::string_view type = voucher.child_value("VOUCHERTYPENAME");
    AddName(names, NamedKind::VoucherType,
            TrimBlanks(type).empty() ? voucher.attribute("VCHTYPE").value() : type);
    AddName(names, NamedKind::Ledger, voucher.child_value("PARTYLEDGERNAME"));
    for (pugi::xpath_node found : voucher.select_nodes(".//*")) {
        const pugi::xml_node node = found.node();
        const std::string_view tag = node.name();
        if (tag == "LEDGERNAME")
            AddName(names, NamedKind::Ledger, node.child_value());
        else if (tag == "STOCKITEMNAME")
            AddName(names, NamedKind::StockItem, node.child_value());
        else if (tag == "GODOWNNAME" || tag == "DESTINATIONGODOWNNAME")
            AddName(names, NamedKind::Godown, node.child_value());
        else if (tag == "BILLEDQTY" || tag == "ACTUALQTY")
            AddName(names, NamedKind::Unit, UnitOf(node.child_value()));
    }
}

}  // namespace

const char* NamedKindPlural(NamedKind kind) {
    switch (kind) {
        case NamedKind::StockItem:
            return "stock items";
        case NamedKind::Ledger:
            return "ledgers";
        case NamedKind::Unit:
            return "units";
        case NamedKind::VoucherType:
            return "voucher types";
        case NamedKind::Godown:
            return "godowns";
    }
    return "masters";
}

const char* NamedKindType(NamedKind kind) {
    switch (kind) {
        case NamedKind::StockItem:
            return "StockItem";
        case NamedKind::Ledger:
            return "Ledger";
        case NamedKind::Unit:
            return "Unit";
        case NamedKind::VoucherType:
            return "VoucherType";
        case NamedKind::Godown:
            return "Godown";
    }
    return "";
}

void AddName(NamesByKind& names, NamedKind kind, std::string_view name) {
    std::string trimmed = TrimBlanks(name);
    if (trimmed.empty()) return;
    names[At(kind)].try_emplace(ascii::Lower(trimmed), trimmed);
}

bool HasName(const NamesByKind& names, NamedKind kind, std::string_view name) {
    return names[At(kind)].count(ascii::Lower(TrimBlanks(name))) > 0;
}

RequestMasters MastersOfRequest(std::string_view request) {
    RequestMasters masters;
    pugi::xml_document doc;
    if (!doc.load_buffer(request.data(), request.size(), pugi::parse_default, pugi::encoding_utf8))
        return masters;
    for (pugi::xpath_node found : doc.select_nodes("//TALLYMESSAGE/*")) {
        const pugi::xml_node node = found.node();
        const std::string_view tag = node.name();
        if (tag == "VOUCHER")
            AddNamesOfVoucher(masters.named, node);
        else if (tag == "STOCKITEM")
            AddNamesOfMaster(masters.created, NamedKind::StockItem, node);
        else if (tag == "LEDGER")
            AddNamesOfMaster(masters.created, NamedKind::Ledger, node);
        else if (tag == "UNIT")
            AddNamesOfMaster(masters.created, NamedKind::Unit, node);
        else if (tag == "VOUCHERTYPE")
            AddNamesOfMaster(masters.created, NamedKind::VoucherType, node);
        else if (tag == "GODOWN")
            AddNamesOfMaster(masters.created, NamedKind::Godown, node);
    }
    return masters;
}

CollectionQuery MasterNamesQuery(NamedKind kind, const std::string& company) {
    return {.name = std::string("Zentrail ") + NamedKindType(kind) + "s",
            .objectType = NamedKindType(kind),
            .fetch = {"Name"},
            .company = company};
}

}  // namespace zentrail
