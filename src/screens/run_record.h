#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tally/tally_exchange.h"

namespace zentrail {

enum class EntryKind { Master, Document };

// What happened to one master or one listed document of a run.
struct RunEntry {
    EntryKind kind = EntryKind::Document;
    std::string name;  // document number, or the master's name
    std::string date;
    std::string party;
    std::optional<double> amountSent;   // the voucher's party amount
    std::optional<double> sourceTotal;  // the document's own total in the source
    Outcome outcome = Outcome::NotSent;
    std::string message{};  // Tally's or the transport's words, or why it was not sent
};

// Outcomes counted by kind.
struct OutcomeCounts {
    long accepted = 0;        // accepted, created
    long altered = 0;         // accepted, Tally altered what it held
    long alreadyInTally = 0;  // accepted, Tally held it already
    long keptByTally = 0;     // changed in the source, but Tally keeps its own copy
    long newVouchers = 0;     // sent under the earlier key, but Tally created a new voucher
    long notInSource = 0;     // in Tally, but the source no longer lists it
    long tallyErrors = 0;
    long differences = 0;
    long notSent = 0;
    long unconfirmed = 0;  // sent, but no reply said what Tally did with it
    long skipped = 0;
    long stopped = 0;
    long saved = 0;  // written to a file, not posted

    void Add(Outcome outcome);
    long Total() const;
    // Taken in by Tally as sent, in whichever way its reply says.
    long Taken() const { return accepted + altered + alreadyInTally; }
    // What did not reach Tally as the source has it.
    long Problems() const {
        return tallyErrors + differences + notSent + unconfirmed + stopped + keptByTally +
               newVouchers + notInSource;
    }
    // Everything accepted, saved or skipped by the document rules, with no difference.
    bool AllGood() const { return Problems() == 0; }
};

// How a run came to its end.
enum class RunEnd {
    Completed,          // every listed document had its turn
    StoppedByOperator,  // Stop, Ctrl+C
    StoppedBySignal,    // the program was asked to end (a log-out, SIGTERM)
    TallyNotRunning,    // nothing listened at Tally's address before the first request
    TallyNotAnswering,  // requests in a row failed on the way
    TallyCannotRead,    // Tally could not read requests in a row
    CompanyNotOpen,     // Tally could not select the company
    MastersMissing,     // the documents name masters Tally lacks: nothing was sent
    FilesNotSaved,      // a request could not be written to its file
    ReportNotWritten,   // the run report could not be written
    JournalLost,        // the journal of earlier exports is missing: nothing was sent
    JournalDamaged,     // the journal does not read as written: nothing was sent
    Failed,             // a database, journal or other error
};

// How the requests of the last export fared.
struct RunCounts {
    long listed = 0;  // grid rows when the export began
    OutcomeCounts masters;
    OutcomeCounts documents;
    bool stopped = false;  // ended early by a stop or by a rule that ends runs
    RunEnd end = RunEnd::Completed;
    std::string stopReason;  // why it stopped, in words
    bool failed = false;     // a database or other error ended the run
    std::string reportPath;
    std::string reportError;   // why the report could not be written to the end; empty: whole
    std::string journalError;  // why the journal could not be opened or written; empty: none
    std::string savedFolder;   // where the requests were saved as files; empty: nowhere
    long savedFiles = 0;
    bool Clean() const {
        return masters.AllGood() && documents.AllGood() && !stopped && !failed &&
               reportError.empty();
    }
};

// A write or flush of the run report failed; the text names the file and the system's error.
class RunReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The run report: one CSV line per entry, written and flushed as the run goes, so that an
// interrupted run keeps what happened so far.
class RunReport {
public:
    // Creates `<folder>/runs/<screen>-<timestamp>.csv` (a suffix keeps an earlier report of the
    // same second). Throws std::runtime_error when the file cannot be created. `capacity`
    // makes writes fail with ENOSPC past that many bytes, as on a full disk.
    RunReport(const std::filesystem::path& folder, const std::string& screen,
              const std::string& timestamp, std::optional<size_t> capacity = std::nullopt);
    ~RunReport();
    RunReport(const RunReport&) = delete;
    RunReport& operator=(const RunReport&) = delete;

    // Both throw RunReportError when the text is not all written and flushed.
    void WriteHead();
    void Write(const RunEntry& entry);
    // The last line, with the run's headline: a report without it is of a run cut short.
    void WriteEnd(const std::string& headline);
    const std::filesystem::path& Path() const { return path_; }

private:
    void Put(const std::string& text);

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    std::optional<size_t> capacity_;
    size_t written_ = 0;
};

// Every outcome of a run, one per master request and one per listed document.
// The first failed write of the report is kept in Counts().reportError; nothing more is
// written to it after that, and the caller ends the run.
class RunRecord {
public:
    void Begin(size_t listedRows, std::unique_ptr<RunReport> report);
    // `row` is the grid row of a document; a row gets exactly one entry.
    void Add(const RunEntry& entry, std::optional<size_t> row = std::nullopt);
    // A line of the report for what was never a request (a product the listing leaves out):
    // neither counted nor among the entries.
    void Note(const RunEntry& entry);
    // Ends the report with the run's headline.
    void Close(const std::string& headline);
    bool RowDone(size_t row) const { return row < rowDone_.size() && rowDone_[row]; }
    size_t ListedRows() const { return rowDone_.size(); }
    RunCounts& Counts() { return counts_; }
    const RunCounts& Counts() const { return counts_; }
    const std::vector<RunEntry>& Entries() const { return entries_; }

private:
    // The first failed write is kept, and nothing more is written after it.
    void WriteReport(const std::function<void(RunReport&)>& write);

    std::vector<RunEntry> entries_;
    std::vector<bool> rowDone_;
    RunCounts counts_;
    std::unique_ptr<RunReport> report_;
};

}  // namespace zentrail
