#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "tally/tally_exchange.h"

struct sqlite3_stmt;

namespace zentrail {

// The journal could not be opened, read or written; the text names its file.
class JournalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The journal does not read as it was written: a key chosen from it could double a voucher.
class JournalDamaged : public JournalError {
public:
    using JournalError::JournalError;
};

// The journal is missing or empty although earlier exports reached Tally: keys chosen without it
// could double corrected documents.
class JournalLost : public JournalError {
public:
    using JournalError::JournalError;
};

// Whose documents a run's rows are. Rows of another company or source never choose a key.
struct JournalScope {
    std::string company{};  // COMPANY as set; empty: the company Tally has open
    std::string source{};   // what names the source database, whatever reaches it
    std::string tally{};    // HOST:PORT of the Tally that took the requests
};

// The stable name an outcome is kept under ("accepted", "unconfirmed" ...), and back.
const char* OutcomeToken(Outcome outcome);
std::optional<Outcome> OutcomeFromToken(const std::string& token);

// One request as the journal keeps it.
struct JournalRow {
    int64_t id = 0;
    int64_t runId = 0;
    int64_t sequence = 0;  // its number in the run
    std::string screen{};
    std::string kind{};      // "master" or "document"
    std::string identity{};  // the source's own key of the document, or the master's name
    std::string number{};
    std::string date{};  // YYYY-MM-DD when the document's date reads as one, else as listed
    std::string key{};   // the voucher key sent; empty for a master
    std::string bodySha256{};
    std::string state{};  // "sending" until the reply is classified, then "completed"
    std::optional<Outcome> outcome{};
    std::string message{};
    ImportCounters counters{};
    std::string started{};
    std::string ended{};
    JournalScope scope{};
};

// The last request of a document or master that may have reached Tally.
struct HeldRequest {
    std::string key;
    std::string bodySha256;
    Outcome outcome = Outcome::Accepted;
    std::string sentOn;  // local time the request went out, "YYYY-MM-DD HH:MM:SS"
    std::string number{};
    std::string date{};   // as the journal keeps it: YYYY-MM-DD when it read as a date
    std::string tally{};  // HOST:PORT of the Tally it went to; empty when not recorded
};

// A journal time ("YYYY-MM-DD HH:MM:SS") as the operator reads a date: DD/MM/YYYY.
inline std::string SentOnDay(const std::string& time) {
    if (time.size() < 10) return time;
    return time.substr(8, 2) + "/" + time.substr(5, 2) + "/" + time.substr(0, 4);
}

// By identity.
using HeldRequests = std::unordered_map<std::string, HeldRequest>;

// Every master and document request ever sent, in a SQLite database of its own. While a run
// lasts, its rows go first to a log of its own beside the database, one line written before
// its request leaves and one once the reply is classified: an append costs microseconds where a
// commit costs as much as a request to Tally. A thread of the run copies the rows into the
// database while the run waits for Tally; the log is removed when the run ends with all of
// them stored, and otherwise folded in by the next journal opened on it. So a run killed at any
// moment leaves at most its request in flight "sending".
class TransferJournal {
public:
    // Opens or creates the journal at `path` (and its folder), checks that SQLite reads it
    // whole, and folds in the logs of runs that ended without folding theirs. `logCapacity`
    // makes a run's log take only that many bytes, as a full disk would. Throws JournalError,
    // JournalDamaged.
    explicit TransferJournal(const std::filesystem::path& path,
                             std::optional<size_t> logCapacity = std::nullopt);
    ~TransferJournal();
    TransferJournal(const TransferJournal&) = delete;
    TransferJournal& operator=(const TransferJournal&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Starts a run of `screen` over the dates for `scope` and opens its log; returns its id,
    // larger than that of any run the journal or a log beside it holds. Rows kept before the
    // journal knew scopes become this scope's.
    int64_t BeginRun(const std::string& screen, const std::string& from, const std::string& to,
                     const JournalScope& scope);
    // Folds the run's log into the database. When that fails, the log stays for the next
    // journal opened here to fold.
    void EndRun();
    // The rows of `screen` that a run left "sending" because it ended before the reply; they are
    // completed as unconfirmed with `message`.
    std::vector<JournalRow> CloseUnfinished(const std::string& screen, const JournalScope& scope,
                                            const std::string& message);
    // What Tally may hold of each master or document ("master", "document") of `screen` in
    // `scope`, a request still "sending" among it. Throws JournalDamaged when a row read does not
    // match its checksum.
    HeldRequests Held(const std::string& screen, const std::string& kind,
                      const JournalScope& scope) const;
    // The other sources and companies of `screen` the journal holds rows for, as
    // "source S / company C".
    std::vector<std::string> OtherScopes(const std::string& screen,
                                         const JournalScope& scope) const;
    // The voucher keys that documents of other sources of the scope's company may hold in
    // Tally, each with the source that sent it.
    std::unordered_map<std::string, std::string> KeysOfOtherSources(
        const JournalScope& scope) const;
    // The Tally the last run before this one for `company` sent to, and when it began; empty
    // when none was recorded.
    std::pair<std::string, std::string> LastTally(const std::string& company) const;
    // SQLite's integrity check and every row's checksum; one line per damage found.
    std::vector<std::string> Check() const;

    // Writes `row` to the run's log as "sending" before its request leaves; returns its number
    // in the run.
    int64_t Sending(const JournalRow& row);
    // Completes a "sending" row of the run with how its request ended.
    void Complete(int64_t sequence, Outcome outcome, const std::string& message,
                  const ImportCounters& counters);

    // The last row of every master and document of `screen`, in the order they were sent; with
    // dates (YYYY-MM-DD), only documents dated within them.
    std::vector<JournalRow> Latest(const std::string& screen,
                                   const std::optional<std::string>& from,
                                   const std::optional<std::string>& to) const;

private:
    struct Database;
    [[noreturn]] void Fail(const std::string& what) const;
    // The refusal of damage `what`, naming the file and what to do.
    std::string DamageMessage(const std::string& what) const;
    void Log(const std::string& line);
    // Folds the log at `log` into the database in one transaction, then removes it.
    void Fold(const std::filesystem::path& log);
    // Writes or completes `rows` in one transaction.
    void Store(const std::vector<JournalRow>& rows);
    struct RunLog;
    // The run's own thread: stores the rows queued while the run waits for Tally.
    void WriteRows(RunLog& run);
    void Queue(JournalRow row);
    void FoldLeftLogs();
    void Upgrade();
    // One more than the largest run id of the journal and of every run log beside it.
    int64_t NextRunId() const;
    // Rows kept before the journal knew scopes become `scope`'s, with their checksums.
    void Claim(const JournalScope& scope);
    std::filesystem::path RunLogPath(int64_t run) const;
    // The compiled `sql`, owned by the caller; a failure is told as `what` ("cannot be read").
    sqlite3_stmt* Prepare(const std::string& sql, const char* what) const;

    std::filesystem::path path_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<RunLog> run_;  // while a run lasts
    std::optional<size_t> logCapacity_;
};

// What an export would forget with a journal at `path` that is missing or holds no run although
// its folder keeps run logs or reports of exports that reached Tally: one sentence naming them;
// empty when nothing would be forgotten.
std::string EarlierExportsWithoutJournal(const std::filesystem::path& path);

}  // namespace zentrail
