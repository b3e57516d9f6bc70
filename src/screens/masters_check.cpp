#include "screens/masters_check.h"

#include "common/ascii.h"

namespace zentrail {

namespace {

// "invoices" for many, "invoice" for one: every plural of ours ends in "s".
std::string Counted(size_t count, const std::string& plural) {
    const bool one = count == 1 && plural.ends_with('s');
    return std::to_string(count) + " " + (one ? plural.substr(0, plural.size() - 1) : plural);
}

void Merge(NamesByKind& into, const NamesByKind& from) {
    for (size_t at = 0; at < into.size(); ++at) into[at].insert(from[at].begin(), from[at].end());
}

}  // namespace

void MastersCheck::AddMasters(const std::string& request) {
    Merge(known_, MastersOfRequest(request).created);
}

void MastersCheck::AddDocument(const std::string& request) {
    const RequestMasters masters = MastersOfRequest(request);
    for (size_t at = 0; at < kNamedKinds.size(); ++at) {
        bool lacking = false;
        for (const auto& [lower, name] : masters.named[at]) {
            if (known_[at].count(lower)) continue;
            lacking = true;
            if (told_[at].insert(lower).second) missing_[at].names.push_back(name);
        }
        missing_[at].documents += lacking;
    }
    // A document that is a master (a stock item) is known to the documents after it.
    Merge(known_, masters.created);
}

std::vector<MissingMasters> MastersCheck::Missing() const {
    std::vector<MissingMasters> missing;
    for (size_t at = 0; at < kNamedKinds.size(); ++at) {
        if (missing_[at].names.empty()) continue;
        missing.push_back(missing_[at]);
        missing.back().kind = kNamedKinds[at];
    }
    return missing;
}

std::string MissingMastersText(const MissingMasters& missing, const std::string& documents) {
    std::string text = Counted(missing.documents, documents) +
                       (missing.documents == 1 ? " needs " : " need ") +
                       Counted(missing.names.size(), NamedKindPlural(missing.kind)) +
                       " Tally lacks (e.g. '" + missing.names.front() + "')";
    // Stock items and their units are the Item screen's to send.
    if (missing.kind == NamedKind::StockItem || missing.kind == NamedKind::Unit)
        text += ": transfer Item first";
    return text;
}

}  // namespace zentrail
