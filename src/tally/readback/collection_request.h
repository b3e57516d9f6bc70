#pragma once

#include <string>
#include <vector>

namespace zentrail {

// One export of a collection of Tally's objects, defined in the request itself (an inline TDL
// collection), so that it works on any Tally without a TDL of ours loaded there.
struct CollectionQuery {
    std::string name;                // the collection's name: ID and COLLECTION NAME
    std::string objectType;          // Tally's object type: Company, Ledger, StockItem ...
    std::vector<std::string> fetch;  // the fields wanted beside the object's name
    std::string company{};           // SVCURRENTCOMPANY; empty: none (Tally's current company)
    std::string fromDate{};          // SVFROMDATE as YYYYMMDD; empty: not sent
    std::string toDate{};            // SVTODATE as YYYYMMDD; empty: not sent
};

// The request as it goes to Tally: lines ending with CR LF, texts escaped.
std::string CollectionRequestText(const CollectionQuery& query);

}  // namespace zentrail
