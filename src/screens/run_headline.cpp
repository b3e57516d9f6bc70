#include "screens/run_headline.h"

namespace zentrail {

namespace {

using Icon = ScreenMessage::Icon;

std::string Of(long count, long listed, const std::string& documents) {
    return std::to_string(count) + " of " + std::to_string(listed) + " " + documents;
}

// ": N of M documents not sent", or nothing when nothing was listed.
std::string NotSent(long count, long listed, const std::string& documents) {
    return listed == 0 ? "" : ": " + Of(count, listed, documents) + " not sent";
}

std::string Capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 32);
    return text;
}

std::string Masters(long count) {
    return std::to_string(count) + (count == 1 ? " master" : " masters");
}

// Who stopped a run; a rule that ends runs gives its reason on a line of its own.
std::string StoppedBy(const RunCounts& run) {
    switch (run.end) {
        case RunEnd::StoppedByOperator:
            return " by the operator";
        case RunEnd::StoppedBySignal:
            return " because the program was asked to end";
        default:
            return "";
    }
}

RunHeadline Completed(const RunCounts& run, const HeadlineWords& words) {
    const OutcomeCounts& d = run.documents;
    const OutcomeCounts& m = run.masters;
    const long listed = run.listed;
    const std::string& docs = words.documents;
    if (d.tallyErrors > 0)
        return {Icon::Critical, Of(d.tallyErrors, listed, docs) + " were not accepted by Tally"};
    if (d.notSent > 0) return {Icon::Critical, Of(d.notSent, listed, docs) + " were not sent"};
    if (d.unconfirmed > 0)
        return {Icon::Critical,
                Of(d.unconfirmed, listed, docs) + " are unconfirmed: Tally may hold them"};
    if (d.newVouchers > 0)
        return {Icon::Warning,
                Of(d.newVouchers, listed, docs) +
                    " were created anew in Tally: their earlier vouchers are gone or renamed"};
    if (d.differences > 0)
        return {Icon::Warning,
                Of(d.differences, listed, docs) + " were sent with differences from the source"};
    if (d.notInSource > 0)
        return {Icon::Warning, Capitalised(docs) + " in Tally but no longer in the source: " +
                                   std::to_string(d.notInSource)};
    if (const long refused = m.tallyErrors + m.notSent + m.unconfirmed + m.stopped; refused > 0)
        return {Icon::Critical, Masters(refused) + " were not accepted by Tally"};
    if (m.keptByTally > 0)
        return {Icon::Warning,
                Masters(m.keptByTally) + " changed in the source: Tally keeps its own copy"};
    if (!run.reportError.empty()) return {Icon::Warning, "The run report is incomplete"};
    return {Icon::Information, words.closingText};
}

}  // namespace

RunHeadline Headline(const RunCounts& run, const HeadlineWords& words) {
    const OutcomeCounts& d = run.documents;
    const long unsent = d.notSent + d.stopped;
    switch (run.end) {
        case RunEnd::Completed:
            return Completed(run, words);
        case RunEnd::TallyNotRunning:
            return {Icon::Critical,
                    "Nothing was sent: Tally is not running at " + words.tallyAddress};
        case RunEnd::CompanyNotOpen:
            return {
                Icon::Critical,
                (words.company.empty() ? std::string("No company is open in Tally: ")
                                       : "Company '" + words.company + "' is not open in Tally: ") +
                    (d.Taken() + d.differences + run.masters.Taken() == 0
                         ? std::string("nothing was posted")
                         : Of(unsent + d.tallyErrors, run.listed, words.documents) +
                               " not posted")};
        case RunEnd::ReportNotWritten:
            return {Icon::Critical, "The run report could not be written" +
                                        NotSent(unsent, run.listed, words.documents)};
        case RunEnd::MastersMissing:
            return {Icon::Critical, "Nothing was sent: " + run.stopReason};
        case RunEnd::JournalLost:
            return {Icon::Critical,
                    "Nothing was sent: the transfer journal of earlier exports is missing"};
        case RunEnd::JournalDamaged:
            return {Icon::Critical, "Nothing was sent: the transfer journal is damaged"};
        case RunEnd::Failed:
            return {Icon::Critical,
                    "The run ended on an error" + NotSent(unsent, run.listed, words.documents)};
        case RunEnd::StoppedByOperator:
        case RunEnd::StoppedBySignal:
        case RunEnd::TallyNotAnswering:
        case RunEnd::TallyCannotRead:
        case RunEnd::FilesNotSaved:
            break;
    }
    const bool tallyGone =
        run.end == RunEnd::TallyNotAnswering || run.end == RunEnd::TallyCannotRead;
    return {tallyGone ? Icon::Critical : Icon::Warning,
            "The run was stopped" + StoppedBy(run) + NotSent(unsent, run.listed, words.documents)};
}

}  // namespace zentrail
