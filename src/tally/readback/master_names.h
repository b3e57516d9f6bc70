#pragma once

#include <array>
#include <atomic>
#include <map>
#include <string>
#include <string_view>

#include "tally/readback/collection_reader.h"

namespace zentrail {

// The kinds of master a voucher names.
enum class NamedKind { StockItem, Ledger, Unit, VoucherType, Godown };
inline constexpr std::array<NamedKind, 5> kNamedKinds{NamedKind::StockItem, NamedKind::Ledger,
                                                      NamedKind::Unit, NamedKind::VoucherType,
                                                      NamedKind::Godown};

// "stock items", "ledgers" ...: the kind in a sentence, for many.
const char* NamedKindPlural(NamedKind kind);
// The kind as Tally's collections type it: "StockItem", "Ledger" ...
const char* NamedKindType(NamedKind kind);

// Names by kind, compared as Tally compares them (without regard to case): the key is the name
// in lower case, the value as first written.
using NamesByKind = std::array<std::map<std::string, std::string>, kNamedKinds.size()>;

// Adds `name` under `kind` unless an equal name is there; blanks around it do not count.
void AddName(NamesByKind& names, NamedKind kind, std::string_view name);
bool HasName(const NamesByKind& names, NamedKind kind, std::string_view name);

// The masters an import request of ours names in its vouchers, and those it creates.
struct RequestMasters {
    NamesByKind named{};
    NamesByKind created{};
};
RequestMasters MastersOfRequest(std::string_view request);

// The export of Tally's masters of `kind` (names and aliases) of `company`.
CollectionQuery MasterNamesQuery(NamedKind kind, const std::string& company);

}  // namespace zentrail
