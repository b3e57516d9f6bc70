#include "screens/reconciliation.h"

#include <algorithm>
#include <cstdio>

#include "common/ascii.h"
#include "common/csv.h"
#include "tally/vouchers/voucher_lines.h"

namespace zentrail {

namespace {

// The first part of every voucher key this program makes.
const std::string kOurKeyPrefix = VoucherKey("", "", "", "", "").substr(0, 24);

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
    return text;
}

DocumentRef RefOf(const TallyVoucher& voucher) {
    DocumentRef ref;
    ref.number = voucher.number;
    ref.date = voucher.date.size() == 8
                   ? voucher.date.substr(6, 2) + "/" + voucher.date.substr(4, 2) + "/" +
                         voucher.date.substr(0, 4)
                   : voucher.date;
    ref.party = voucher.party;
    return ref;
}

bool Taken(const HeldRequest& held) {
    return IsAccepted(held.outcome) || held.outcome == Outcome::Difference;
}

}  // namespace

const char* AgreementText(Agreement agreement) {
    switch (agreement) {
        case Agreement::Agrees:
            return "in Tally as in the source";
        case Agreement::Missing:
            return "missing in Tally";
        case Agreement::NotInTally:
            return "not in Tally";
        case Agreement::Different:
            return "different in Tally";
        case Agreement::NotInSource:
            return "in Tally, no longer in the source";
        case Agreement::UnknownToJournal:
            return "in Tally, unknown to the journal";
        case Agreement::NotSent:
            return "not sent";
    }
    return "unknown";
}

Reconciliation::Reconciliation(std::vector<TallyVoucher> tally, const HeldRequests& held,
                               std::set<std::string> otherSourceKeys)
    : tally_(std::move(tally)),
      claimed_(tally_.size(), false),
      otherSourceKeys_(std::move(otherSourceKeys)) {
    for (size_t at = 0; at < tally_.size(); ++at) tallyByKey_.emplace(tally_[at].key, at);
    for (const auto& [identity, request] : held) {
        if (!request.key.empty()) heldByKey_.emplace(KeyAsTallyReadsIt(request.key), &request);
    }
}

void Reconciliation::Add(const BuiltDocument& built) {
    switch (built.kind) {
        case BuiltDocument::Kind::Skip:
            return;
        case BuiltDocument::Kind::NotSent:
            entries_.push_back({Agreement::NotSent, built.document, built.key, built.reason});
            return;
        case BuiltDocument::Kind::Send:
            break;
    }
    if (built.master) {
        const bool held = masterNames_.count(ascii::Lower(built.document.number)) > 0;
        entries_.push_back({held ? Agreement::Agrees : Agreement::NotInTally, built.document,
                            built.document.number,
                            held ? "" : "Tally holds no master of this name"});
        return;
    }
    for (const TallyVoucher& source : VouchersOfRequest(built.request)) AddVoucher(built, source);
}

void Reconciliation::AddVoucher(const BuiltDocument& built, const TallyVoucher& source) {
    typesOfScreen_.insert(ascii::Lower(source.type));
    ReconcileEntry entry{Agreement::Agrees, built.document, source.key, {}};
    if (auto found = tallyByKey_.find(source.key); found != tallyByKey_.end()) {
        claimed_[found->second] = true;
        const std::vector<std::string> differences =
            VoucherDifferences(source, tally_[found->second]);
        if (!differences.empty()) {
            entry.agreement = Agreement::Different;
            entry.detail = Joined(differences);
        }
    } else {
        const auto held = heldByKey_.find(source.key);
        if (held != heldByKey_.end() && Taken(*held->second)) {
            entry.agreement = Agreement::Missing;
            entry.detail = "the journal says Tally took it on " + SentOnDay(held->second->sentOn) +
                           "; Tally was restored from a backup or the voucher was deleted";
        } else {
            entry.agreement = Agreement::NotInTally;
            entry.detail = held == heldByKey_.end() ? "never sent to this Tally"
                                                    : "sent, but Tally did not take it";
        }
    }
    entries_.push_back(std::move(entry));
}

std::vector<ReconcileEntry> Reconciliation::Finish() {
    for (size_t at = 0; at < tally_.size(); ++at) {
        const TallyVoucher& voucher = tally_[at];
        if (claimed_[at]) continue;
        const auto held = heldByKey_.find(voucher.key);
        if (held != heldByKey_.end()) {
            // Ours by the journal: whatever its type, it is this screen's.
            DocumentRef ref = RefOf(voucher);
            if (!held->second->number.empty()) ref.number = held->second->number;
            entries_.push_back({Agreement::NotInSource, ref, voucher.key,
                                "the source no longer lists it in these dates"});
            continue;
        }
        if (!voucher.key.starts_with(kOurKeyPrefix) || otherSourceKeys_.count(voucher.key) ||
            !typesOfScreen_.count(ascii::Lower(voucher.type)))
            continue;  // entered in Tally, or another source's
        entries_.push_back({Agreement::UnknownToJournal, RefOf(voucher), voucher.key,
                            "in Tally under a key of this program that the journal does not "
                            "know"});
    }
    return std::move(entries_);
}

std::map<Agreement, size_t> Reconciliation::Count(const std::vector<ReconcileEntry>& entries) {
    std::map<Agreement, size_t> counts;
    for (const ReconcileEntry& entry : entries) ++counts[entry.agreement];
    return counts;
}

std::string Reconciliation::Summary(const std::vector<ReconcileEntry>& entries) {
    const std::map<Agreement, size_t> counts = Count(entries);
    std::string text = std::to_string(entries.size()) + " compared";
    const char* separator = ": ";
    for (const auto& [agreement, count] : counts) {
        text += separator + std::to_string(count) + " " + AgreementText(agreement);
        separator = ", ";
    }
    return text;
}

std::string ReconcileCsvLine(const ReconcileEntry* entry) {
    if (entry == nullptr)
        return std::string(kCsvByteOrderMark) + "number or name,date,party,agreement,detail,key";
    std::string line;
    for (std::string_view field :
         {std::string_view(entry->document.number), std::string_view(entry->document.date),
          std::string_view(entry->document.party),
          std::string_view(AgreementText(entry->agreement)), std::string_view(entry->detail),
          std::string_view(entry->key)})
        line += (line.empty() ? "" : ",") + CsvField(field);
    return line;
}

bool AllAgree(const std::vector<ReconcileEntry>& entries) {
    return std::all_of(entries.begin(), entries.end(), [](const ReconcileEntry& entry) {
        return entry.agreement == Agreement::Agrees;
    });
}

}  // namespace zentrail
