#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "screens/document_pipeline.h"
#include "screens/journal/transfer_journal.h"
#include "tally/readback/voucher_reader.h"

namespace zentrail {

// How Tally and the source compare on one document or voucher.
enum class Agreement {
    Agrees,            // Tally holds it as the source has it
    Missing,           // the journal says Tally took it, and Tally does not hold it
    NotInTally,        // never taken in by Tally
    Different,         // Tally holds it otherwise than the source has it
    NotInSource,       // Tally holds a voucher of ours the source no longer lists
    UnknownToJournal,  // Tally holds a voucher under a key of ours the journal does not know
    NotSent,           // the program does not send it (the document's rules or its data)
};
inline constexpr size_t kAgreementCount = 7;

// The agreement as the report and the summary name it: "in Tally as in the source" ...
const char* AgreementText(Agreement agreement);

struct ReconcileEntry {
    Agreement agreement = Agreement::Agrees;
    DocumentRef document{};
    std::string key{};     // the voucher key, or the master's name
    std::string detail{};  // what differs, or why; empty when it agrees
};

// Compares the listed documents of a screen with the vouchers Tally holds in their dates, by
// the key each document keeps for life, and with what the journal says Tally took.
class Reconciliation {
public:
    // `tally`: every voucher Tally holds in the dates; `held`: the journal's documents of the
    // screen in this scope, by identity; `otherSourceKeys`: keys other sources' documents hold.
    Reconciliation(std::vector<TallyVoucher> tally, const HeldRequests& held,
                   std::set<std::string> otherSourceKeys = {});

    // The names (lower case) of the masters Tally holds, where the screen's documents are
    // masters.
    void SetMasterNames(std::set<std::string> lowerCaseNames) {
        masterNames_ = std::move(lowerCaseNames);
    }
    // One listed document, as built; in listing order. Documents its rules skip are not
    // compared.
    void Add(const BuiltDocument& built);
    // The documents added, then the vouchers of the screen's types that no listed document
    // claimed and that are ours.
    std::vector<ReconcileEntry> Finish();

    // How many entries of each agreement.
    static std::map<Agreement, size_t> Count(const std::vector<ReconcileEntry>& entries);
    // "131 documents compared: 128 in Tally as in the source, 3 missing in Tally".
    static std::string Summary(const std::vector<ReconcileEntry>& entries);

private:
    void AddVoucher(const BuiltDocument& built, const TallyVoucher& source);

    std::vector<TallyVoucher> tally_;
    std::unordered_map<std::string, size_t> tallyByKey_;
    std::vector<bool> claimed_;
    std::set<std::string> typesOfScreen_;  // lower case
    std::unordered_map<std::string, const HeldRequest*> heldByKey_;
    std::set<std::string> otherSourceKeys_;
    std::set<std::string> masterNames_;
    std::vector<ReconcileEntry> entries_;
};

// The reconcile as CSV, as the command line prints it and the window saves it: the field names
// (after the byte order mark) for none, else one line an entry; without the line end.
std::string ReconcileCsvLine(const ReconcileEntry* entry);

// Whether Tally and the source agree on every entry.
bool AllAgree(const std::vector<ReconcileEntry>& entries);

}  // namespace zentrail
