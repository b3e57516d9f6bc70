#pragma once

#include <set>
#include <string>
#include <vector>

#include "tally/readback/master_names.h"

namespace zentrail {

// One kind of master that a run's documents name and Tally lacks.
struct MissingMasters {
    NamedKind kind = NamedKind::StockItem;
    std::vector<std::string> names{};  // as first named, in the order the documents named them
    size_t documents = 0;              // documents naming at least one of them
};

// What a run's documents name, against what Tally holds and what the run's own masters create.
class MastersCheck {
public:
    explicit MastersCheck(NamesByKind inTally) : known_(std::move(inTally)) {}
    // A request of the run's masters: what it creates is known from then on.
    void AddMasters(const std::string& request);
    // A listed document's request, in listing order.
    void AddDocument(const std::string& request);
    // The kinds with names Tally lacks, stock items first.
    std::vector<MissingMasters> Missing() const;

private:
    NamesByKind known_;
    std::array<MissingMasters, kNamedKinds.size()> missing_{};
    std::array<std::set<std::string>, kNamedKinds.size()> told_{};  // lower case
};

// "127 invoices need 34 stock items Tally lacks (e.g. 'DWB200_1005'): transfer Item first";
// `documents` is the screen's word for its documents, plural.
std::string MissingMastersText(const MissingMasters& missing, const std::string& documents);

}  // namespace zentrail
