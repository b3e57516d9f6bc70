#pragma once

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "tally-sim/books.h"

namespace zentrail::sim {

// An export of a collection defined in the request: ENVELOPE/HEADER with TALLYREQUEST "Export",
// TYPE "Collection" and ID, BODY/DESC with STATICVARIABLES and TDL/TDLMESSAGE/COLLECTION whose
// NAME is the ID.
struct ExportRequest {
    std::string company;  // SVCURRENTCOMPANY, trimmed; empty: the loaded company
    std::string collection;
    std::string objectType;          // the collection's TYPE
    std::vector<std::string> fetch;  // FETCH, split at commas
    std::string fromDate;            // SVFROMDATE, YYYYMMDD; empty: from the first voucher
    std::string toDate;              // SVTODATE, YYYYMMDD; empty: to the last
};

// Nothing when the document is not such an export. An import or another request is not one.
std::optional<ExportRequest> ReadExportRequest(const pugi::xml_document& doc);
// Whether the document asks for an export at all, well-formed or not.
bool AsksForExport(const pugi::xml_document& doc);

// The collection's objects from `books`, as Tally exports them; nothing when Tally has no such
// object type. Vouchers are those dated within the request's period, each with its REMOTEID.
std::optional<std::string> CollectionReplyText(const ExportRequest& request, const Books& books);

}  // namespace zentrail::sim
