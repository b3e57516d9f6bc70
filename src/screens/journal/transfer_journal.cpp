#include "screens/journal/transfer_journal.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

#include "common/csv.h"
#include "common/platform.h"
#include "common/utf8_text.h"
#include "screens/journal/body_digest.h"

namespace zentrail {

namespace {

constexpr std::array<std::pair<Outcome, const char*>, 13> kOutcomeTokens{{
    {Outcome::Accepted, "accepted"},
    {Outcome::Altered, "altered"},
    {Outcome::AlreadyInTally, "already in Tally"},
    {Outcome::KeptByTally, "kept by Tally"},
    {Outcome::NewVoucher, "new voucher"},
    {Outcome::NotInSource, "not in the source"},
    {Outcome::TallyError, "Tally error"},
    {Outcome::Difference, "difference"},
    {Outcome::NotSent, "not sent"},
    {Outcome::Unconfirmed, "unconfirmed"},
    {Outcome::Skipped, "skipped"},
    {Outcome::Stopped, "stopped"},
    {Outcome::Saved, "saved"},
}};

// Scopes and checksums came with version 3; a journal at 2 still holds rows from before them,
// which the next run claims.
constexpr int kVersion = 3;
constexpr int kVersionUnclaimed = 2;

constexpr const char* kTables = R"(
CREATE TABLE IF NOT EXISTS runs(
    id INTEGER PRIMARY KEY,
    screen TEXT NOT NULL,
    started TEXT NOT NULL,
    date_from TEXT NOT NULL,
    date_to TEXT NOT NULL,
    company TEXT NOT NULL DEFAULT '',
    source TEXT NOT NULL DEFAULT '',
    tally TEXT NOT NULL DEFAULT '',
    token TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS requests(
    id INTEGER PRIMARY KEY,
    run_id INTEGER NOT NULL REFERENCES runs(id),
    run_seq INTEGER NOT NULL,
    screen TEXT NOT NULL,
    kind TEXT NOT NULL,
    identity TEXT NOT NULL,
    number TEXT NOT NULL,
    date TEXT NOT NULL,
    voucher_key TEXT NOT NULL,
    body_sha256 TEXT NOT NULL,
    state TEXT NOT NULL,
    outcome TEXT,
    message TEXT,
    created REAL, altered REAL, combined REAL, cancelled REAL, errors REAL, exceptions REAL,
    started TEXT NOT NULL,
    ended TEXT,
    company TEXT NOT NULL DEFAULT '',
    source TEXT NOT NULL DEFAULT '',
    tally TEXT NOT NULL DEFAULT '',
    checksum TEXT NOT NULL DEFAULT '');
)";

constexpr const char* kIndexes = R"(
CREATE UNIQUE INDEX IF NOT EXISTS requests_of_run ON requests(run_id, run_seq);
DROP INDEX IF EXISTS requests_of_identity;
CREATE INDEX IF NOT EXISTS requests_of_scope ON requests(screen, kind, source, company, identity);
CREATE INDEX IF NOT EXISTS requests_sending ON requests(screen) WHERE state = 'sending';
)";

// Writes a row, or completes the one the run wrote before: the same row may come from the run
// and again from its log.
constexpr const char* kUpsert =
    "INSERT INTO requests(run_id, run_seq, screen, kind, identity, number, date, voucher_key, "
    "body_sha256, state, outcome, message, created, altered, combined, cancelled, errors, "
    "exceptions, started, ended, company, source, tally, checksum) VALUES(?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
    "ON CONFLICT(run_id, run_seq) DO UPDATE SET state = excluded.state, "
    "outcome = excluded.outcome, message = excluded.message, created = excluded.created, "
    "altered = excluded.altered, combined = excluded.combined, cancelled = excluded.cancelled, "
    "errors = excluded.errors, exceptions = excluded.exceptions, ended = excluded.ended, "
    "checksum = excluded.checksum";

// The checksum of the fields that choose a document's key and whether it is sent: a row damaged
// in any of them no longer matches it.
std::string RowChecksum(const JournalRow& row) {
    std::string fields;
    fields.reserve(512);
    for (const std::string* text :
         {&row.scope.company, &row.scope.source, &row.scope.tally, &row.screen, &row.kind,
          &row.identity, &row.key, &row.bodySha256, &row.state})
        fields.append(*text).push_back('\x1f');
    if (row.outcome) fields += OutcomeToken(*row.outcome);
    return BodyDigest(fields).substr(0, 32);  // 16 bytes tell damage apart
}

void BindUpsert(sqlite3_stmt* statement, const JournalRow& row) {
    sqlite3_reset(statement);
    sqlite3_bind_int64(statement, 1, row.runId);
    sqlite3_bind_int64(statement, 2, row.sequence);
    int index = 3;
    for (const std::string* text : {&row.screen, &row.kind, &row.identity, &row.number, &row.date,
                                    &row.key, &row.bodySha256, &row.state})
        sqlite3_bind_text(statement, index++, text->c_str(), -1, SQLITE_TRANSIENT);
    if (row.outcome)
        sqlite3_bind_text(statement, 11, OutcomeToken(*row.outcome), -1, SQLITE_STATIC);
    else
        sqlite3_bind_null(statement, 11);
    sqlite3_bind_text(statement, 12, row.message.c_str(), -1, SQLITE_TRANSIENT);
    index = 13;
    for (double count : {row.counters.created, row.counters.altered, row.counters.combined,
                         row.counters.cancelled, row.counters.errors, row.counters.exceptions})
        sqlite3_bind_double(statement, index++, count);
    sqlite3_bind_text(statement, 19, row.started.c_str(), -1, SQLITE_TRANSIENT);
    if (row.ended.empty())
        sqlite3_bind_null(statement, 20);
    else
        sqlite3_bind_text(statement, 20, row.ended.c_str(), -1, SQLITE_TRANSIENT);
    index = 21;
    for (const std::string* text : {&row.scope.company, &row.scope.source, &row.scope.tally})
        sqlite3_bind_text(statement, index++, text->c_str(), -1, SQLITE_TRANSIENT);
    const std::string checksum = RowChecksum(row);
    sqlite3_bind_text(statement, 24, checksum.c_str(), -1, SQLITE_TRANSIENT);
}

// `text` as a JSON string; bytes that are no UTF-8 become U+FFFD, so that the line reads back.
void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    const bool valid = IsValidUtf8(text);
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!valid && c >= 0x80) {
            size_t at = i;
            const char32_t decoded = DecodeUtf8(text, at);
            if (decoded == kInvalidUtf8)
                out += "\uFFFD";
            else
                out.append(text.substr(i, at - i));
            i = at;
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    out += '"';
}

void AppendJsonName(std::string& out, const char* name) {
    out += out.size() > 1 ? ",\"" : "\"";
    out += name;
    out += "\":";
}

void AppendJsonField(std::string& out, const char* name, std::string_view text) {
    AppendJsonName(out, name);
    AppendJsonString(out, text);
}

void AppendJsonField(std::string& out, const char* name, double number) {
    AppendJsonName(out, name);
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, number);
    out.append(text, written.ptr);
}

constexpr size_t kRowsPerBatch = 1000;

// Outcomes after which Tally may hold what was sent. A master Tally kept as it was is not among
// them: Tally holds the body of the one before.
constexpr std::array kMayBeHeldOutcomes{Outcome::Accepted,       Outcome::Altered,
                                        Outcome::AlreadyInTally, Outcome::NewVoucher,
                                        Outcome::Difference,     Outcome::Unconfirmed};

// The other outcomes' tokens as an SQL list: a row with none of them, one still "sending" or one
// whose outcome reads as none, is what Tally may hold, and is checked.
const std::string& NotHeld() {
    static const std::string list = [] {
        std::string text;
        for (const auto& [outcome, token] : kOutcomeTokens)
            if (std::find(kMayBeHeldOutcomes.begin(), kMayBeHeldOutcomes.end(), outcome) ==
                kMayBeHeldOutcomes.end())
                text += (text.empty() ? "('" : ", '") + std::string(token) + "'";
        return text + ")";
    }();
    return list;
}

constexpr const char* kRowColumns =
    "id, run_id, screen, kind, identity, number, date, voucher_key, body_sha256, state, outcome, "
    "message, created, altered, combined, cancelled, errors, exceptions, started, ended, run_seq, "
    "company, source, tally, checksum";

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

JournalRow ReadRow(sqlite3_stmt* statement) {
    JournalRow row;
    row.id = sqlite3_column_int64(statement, 0);
    row.runId = sqlite3_column_int64(statement, 1);
    row.screen = ColumnText(statement, 2);
    row.kind = ColumnText(statement, 3);
    row.identity = ColumnText(statement, 4);
    row.number = ColumnText(statement, 5);
    row.date = ColumnText(statement, 6);
    row.key = ColumnText(statement, 7);
    row.bodySha256 = ColumnText(statement, 8);
    row.state = ColumnText(statement, 9);
    row.outcome = OutcomeFromToken(ColumnText(statement, 10));
    row.message = ColumnText(statement, 11);
    row.counters = {sqlite3_column_double(statement, 12), sqlite3_column_double(statement, 13),
                    sqlite3_column_double(statement, 14), sqlite3_column_double(statement, 15),
                    sqlite3_column_double(statement, 16), sqlite3_column_double(statement, 17)};
    row.started = ColumnText(statement, 18);
    row.ended = ColumnText(statement, 19);
    row.sequence = sqlite3_column_int64(statement, 20);
    row.scope = {ColumnText(statement, 21), ColumnText(statement, 22), ColumnText(statement, 23)};
    return row;
}

}  // namespace

const char* OutcomeToken(Outcome outcome) {
    for (const auto& [known, token] : kOutcomeTokens)
        if (known == outcome) return token;
    return "";
}

std::optional<Outcome> OutcomeFromToken(const std::string& token) {
    for (const auto& [known, name] : kOutcomeTokens)
        if (token == name) return known;
    return std::nullopt;
}

struct TransferJournal::Database {
    sqlite3* db = nullptr;
    int version = kVersion;
    ~Database() { sqlite3_close(db); }
};

// The log of the run in progress, and the thread that copies its rows into the database while
// the run waits for Tally.
struct TransferJournal::RunLog {
    int64_t id = 0;
    JournalScope scope;
    std::filesystem::path path;
    std::unique_ptr<platform::AppendOnlyFile> file;
    int64_t sequence = 0;
    size_t written = 0;
    std::unordered_map<int64_t, JournalRow> open;  // sent, reply not yet classified
    std::time_t second = -1;                       // of `now`
    std::string now;

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<JournalRow> queue;
    bool closing = false;
    std::string failure;  // why the database could not take the rows; the log keeps them
    std::thread writer;

    const std::string& Now() {
        const std::time_t current = std::time(nullptr);
        if (current != second) {
            second = current;
            now = platform::LocalDateTime();
        }
        return now;
    }
};

void TransferJournal::Fail(const std::string& what) const {
    std::string why = db_ && db_->db ? sqlite3_errmsg(db_->db) : "out of memory";
    // A file SQLite finds damaged, or no database at all, is refused as damage.
    if (db_ && db_->db) {
        const int code = sqlite3_errcode(db_->db) & 0xff;
        if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
            throw JournalDamaged(DamageMessage(what + ": " + why));
    }
    throw JournalError("the transfer journal " + platform::PathText(path_) + " " + what + ": " +
                       why);
}

sqlite3_stmt* TransferJournal::Prepare(const std::string& sql, const char* what) const {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_->db, sql.c_str(), -1, 0, &statement, nullptr) != SQLITE_OK)
        Fail(what);
    return statement;
}

TransferJournal::TransferJournal(const std::filesystem::path& path,
                                 std::optional<size_t> logCapacity)
    : path_(path), db_(std::make_unique<Database>()), logCapacity_(logCapacity) {
    std::error_code ignored;  // a folder that cannot be made shows in the open's error
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    if (sqlite3_open_v2(platform::PathText(path).c_str(), &db_->db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        Fail("cannot be opened");
    sqlite3_extended_result_codes(db_->db, 1);
    // Another program reading the journal holds it only for moments.
    sqlite3_busy_timeout(db_->db, 5000);
    // WAL: a killed process leaves every committed row readable.
    if (sqlite3_exec(db_->db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr,
                     nullptr, nullptr) != SQLITE_OK)
        Fail("cannot be opened");
    // Damage SQLite itself sees refuses the journal before anything is read from it.
    std::vector<std::string> problems;
    Statement check(Prepare("PRAGMA integrity_check(5)", "cannot be read"));
    int step;
    while ((step = sqlite3_step(check.get())) == SQLITE_ROW)
        if (std::string line = ColumnText(check.get(), 0); line != "ok")
            problems.push_back(std::move(line));
    if (step != SQLITE_DONE) Fail("cannot be read");
    check.reset();
    if (!problems.empty())
        throw JournalDamaged(
            DamageMessage("does not read as SQLite wrote it (" + problems.front() + ")"));
    if (sqlite3_exec(db_->db, kTables, nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail("cannot be opened");
    Upgrade();
    if (sqlite3_exec(db_->db, kIndexes, nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail("cannot be opened");
    FoldLeftLogs();
}

std::string TransferJournal::DamageMessage(const std::string& what) const {
    return "the transfer journal " + platform::PathText(path_) + " is damaged: " + what +
           "; nothing was sent. Restore it from a backup, or move it aside and export with "
           "--new-journal (desktop: move it aside, export, and answer Yes to starting a new "
           "journal), knowing that documents corrected since they were sent may then be doubled "
           "in Tally";
}

void TransferJournal::Upgrade() {
    Statement read(Prepare("PRAGMA user_version", "cannot be read"));
    const int version = sqlite3_step(read.get()) == SQLITE_ROW
                            ? static_cast<int>(sqlite3_column_int(read.get(), 0))
                            : 0;
    read.reset();
    if (version >= kVersionUnclaimed) {
        db_->version = version;
        return;
    }
    Statement rows(Prepare("SELECT COUNT(*) FROM requests", "cannot be read"));
    const bool empty =
        sqlite3_step(rows.get()) == SQLITE_ROW && sqlite3_column_int64(rows.get(), 0) == 0;
    rows.reset();
    if (sqlite3_exec(db_->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail("cannot be written");
    try {
        // A journal of an earlier version lacks the columns of scopes and checksums.
        for (const auto& [table, column] : {std::pair{"runs", "company"},
                                            {"runs", "source"},
                                            {"runs", "tally"},
                                            {"runs", "token"},
                                            {"requests", "company"},
                                            {"requests", "source"},
                                            {"requests", "tally"},
                                            {"requests", "checksum"}}) {
            Statement has(Prepare(std::string("SELECT 1 FROM pragma_table_info('") + table +
                                      "') WHERE name = '" + column + "'",
                                  "cannot be read"));
            if (sqlite3_step(has.get()) == SQLITE_ROW) continue;
            has.reset();
            const std::string add = std::string("ALTER TABLE ") + table + " ADD COLUMN " + column +
                                    " TEXT NOT NULL DEFAULT ''";
            if (sqlite3_exec(db_->db, add.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
                Fail("cannot be upgraded");
        }
        // A retailer credit note was known by its number and the invoice it went with; it is
        // one document whatever invoices it adjusts.
        if (sqlite3_exec(db_->db,
                         "UPDATE requests SET identity = number WHERE screen = 'creditnote' AND "
                         "kind = 'document'",
                         nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail("cannot be upgraded");
        const std::string set =
            "PRAGMA user_version = " + std::to_string(empty ? kVersion : kVersionUnclaimed);
        if (sqlite3_exec(db_->db, set.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(db_->db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail("cannot be upgraded");
    } catch (...) {
        sqlite3_exec(db_->db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    db_->version = empty ? kVersion : kVersionUnclaimed;
}

void TransferJournal::Claim(const JournalScope& scope) {
    if (db_->version >= kVersion) return;
    if (sqlite3_exec(db_->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail("cannot be written");
    try {
        std::vector<JournalRow> rows;
        Statement select(
            Prepare(std::string("SELECT ") + kRowColumns + " FROM requests WHERE source = ''",
                    "cannot be read"));
        int step;
        while ((step = sqlite3_step(select.get())) == SQLITE_ROW)
            rows.push_back(ReadRow(select.get()));
        if (step != SQLITE_DONE) Fail("cannot be read");
        select.reset();
        Statement update(
            Prepare("UPDATE requests SET company = ?, source = ?, checksum = ? WHERE id = ?",
                    "cannot be written"));
        for (JournalRow& row : rows) {
            row.scope.company = scope.company;
            row.scope.source = scope.source;
            const std::string checksum = RowChecksum(row);
            sqlite3_reset(update.get());
            sqlite3_bind_text(update.get(), 1, scope.company.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(update.get(), 2, scope.source.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(update.get(), 3, checksum.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(update.get(), 4, row.id);
            if (sqlite3_step(update.get()) != SQLITE_DONE) Fail("cannot be written");
        }
        update.reset();
        Statement runs(Prepare("UPDATE runs SET company = ?, source = ? WHERE source = ''",
                               "cannot be written"));
        sqlite3_bind_text(runs.get(), 1, scope.company.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(runs.get(), 2, scope.source.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(runs.get()) != SQLITE_DONE) Fail("cannot be written");
        runs.reset();
        const std::string set = "PRAGMA user_version = " + std::to_string(kVersion);
        if (sqlite3_exec(db_->db, set.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(db_->db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail("cannot be written");
    } catch (...) {
        sqlite3_exec(db_->db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    db_->version = kVersion;
}

TransferJournal::~TransferJournal() {
    if (!run_) return;
    try {
        EndRun();
    } catch (const JournalError&) {
        // The log stays beside the database; the next journal opened here folds it.
    }
}

std::filesystem::path TransferJournal::RunLogPath(int64_t run) const {
    std::filesystem::path log = path_;
    log += ".run-" + std::to_string(run);
    return log;
}

void TransferJournal::Log(const std::string& line) {
    if (logCapacity_ && run_->written + line.size() > *logCapacity_)
        throw JournalError("the transfer journal " + platform::PathText(path_) +
                           " cannot be written: " + std::strerror(ENOSPC));
    try {
        run_->file->Append(line);
    } catch (const std::system_error& e) {
        throw JournalError("the transfer journal " + platform::PathText(path_) +
                           " cannot be written: " + e.code().message());
    }
    run_->written += line.size();
}

namespace {

// The run ids of the logs beside the journal at `path`, by their files.
std::vector<std::pair<int64_t, std::filesystem::path>> RunLogsBeside(
    const std::filesystem::path& path) {
    const std::string prefix = platform::PathText(path.filename()) + ".run-";
    std::vector<std::pair<int64_t, std::filesystem::path>> logs;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(
             path.has_parent_path() ? path.parent_path() : ".", error)) {
        const std::string name = platform::PathText(entry.path().filename());
        if (!name.starts_with(prefix)) continue;
        int64_t id = 0;
        const char* digits = name.c_str() + prefix.size();
        std::from_chars(digits, name.c_str() + name.size(), id);
        logs.emplace_back(id, entry.path());
    }
    if (error) throw std::system_error(error);
    return logs;
}

}  // namespace

int64_t TransferJournal::NextRunId() const {
    Statement largest(Prepare("SELECT COALESCE(MAX(id), 0) FROM runs", "cannot be read"));
    if (sqlite3_step(largest.get()) != SQLITE_ROW) Fail("cannot be read");
    int64_t id = sqlite3_column_int64(largest.get(), 0);
    try {
        for (const auto& [logged, file] : RunLogsBeside(path_)) id = std::max(id, logged);
    } catch (const std::system_error& e) {
        Fail("cannot be read (" + e.code().message() + ")");
    }
    return id + 1;
}

void TransferJournal::FoldLeftLogs() {
    std::vector<std::filesystem::path> logs;
    try {
        for (auto& [id, file] : RunLogsBeside(path_)) logs.push_back(std::move(file));
    } catch (const std::system_error& e) {
        Fail("cannot be read (" + e.code().message() + ")");
    }
    for (const std::filesystem::path& log : logs) {
        std::unique_ptr<platform::AppendOnlyFile> held;
        try {
            held = platform::AppendOnlyFile::Take(log, true);
        } catch (const std::system_error& e) {
            throw JournalError("the transfer journal " + platform::PathText(path_) +
                               " cannot be read: " + platform::PathText(log) + ": " +
                               e.code().message());
        }
        if (held) Fold(log);  // else a run still going holds it
    }
}

void TransferJournal::Fold(const std::filesystem::path& log) {
    std::ifstream in(log, std::ios::binary);
    std::map<int64_t, JournalRow> rows;
    std::optional<nlohmann::json> begin;
    for (std::string line; std::getline(in, line);) {
        // A line cut short by a kill is no row: its request never left.
        const nlohmann::json item = nlohmann::json::parse(line, nullptr, false);
        if (item.is_discarded() || !item.is_object()) continue;
        if (item.contains("begin")) {
            begin = item;
        } else if (item.contains("seq")) {
            const int64_t sequence = item.value("seq", int64_t{0});
            JournalRow& row = rows[sequence];
            row.sequence = sequence;
            row.runId = item.value("run", int64_t{0});
            row.screen = item.value("screen", "");
            row.kind = item.value("kind", "");
            row.identity = item.value("identity", "");
            row.number = item.value("number", "");
            row.date = item.value("date", "");
            row.key = item.value("key", "");
            row.bodySha256 = item.value("sha256", "");
            row.started = item.value("started", "");
            row.state = "sending";
        } else if (item.contains("done")) {
            auto found = rows.find(item.value("done", int64_t{0}));
            if (found == rows.end()) continue;
            JournalRow& row = found->second;
            row.state = "completed";
            row.outcome = OutcomeFromToken(item.value("outcome", ""));
            row.message = item.value("message", "");
            row.counters = {item.value("created", 0.0),  item.value("altered", 0.0),
                            item.value("combined", 0.0), item.value("cancelled", 0.0),
                            item.value("errors", 0.0),   item.value("exceptions", 0.0)};
            row.ended = item.value("ended", "");
        }
    }
    in.close();  // Windows removes no file that is still open for reading
    std::vector<JournalRow> ordered;
    ordered.reserve(rows.size());
    for (auto& [sequence, row] : rows) ordered.push_back(std::move(row));
    if (begin) {
        // The run the log began is stored as itself: under its own id when the journal has
        // none or its very run there, else under a new one, never into another run's rows.
        const int64_t logged = begin->value("begin", int64_t{0});
        const std::string token = begin->value("token", "");
        Statement find(Prepare("SELECT token FROM runs WHERE id = ?", "cannot be read"));
        sqlite3_bind_int64(find.get(), 1, logged);
        const bool known = sqlite3_step(find.get()) == SQLITE_ROW;
        const bool same = known && ColumnText(find.get(), 0) == token;
        find.reset();
        const int64_t id = !known || same ? logged : NextRunId();
        const JournalScope scope{begin->value("company", ""), begin->value("source", ""),
                                 begin->value("tally", "")};
        if (!same) {
            Statement insert(Prepare(
                "INSERT INTO runs(id, screen, started, date_from, date_to, company, source, tally, "
                "token) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)",
                "cannot be written"));
            sqlite3_bind_int64(insert.get(), 1, id);
            int index = 2;
            for (const std::string& text :
                 {begin->value("screen", ""), begin->value("started", ""), begin->value("from", ""),
                  begin->value("to", ""), scope.company, scope.source, scope.tally, token})
                sqlite3_bind_text(insert.get(), index++, text.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(insert.get()) != SQLITE_DONE) Fail("cannot be written");
        }
        for (JournalRow& row : ordered) {
            row.runId = id;
            row.scope = scope;
        }
    } else if (!ordered.empty()) {
        // A log from before logs began with their run: its id stays taken.
        Statement insert(
            Prepare("INSERT OR IGNORE INTO runs(id, screen, started, date_from, date_to) "
                    "VALUES(?, ?, ?, '', '')",
                    "cannot be written"));
        sqlite3_bind_int64(insert.get(), 1, ordered.front().runId);
        sqlite3_bind_text(insert.get(), 2, ordered.front().screen.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert.get(), 3, ordered.front().started.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(insert.get()) != SQLITE_DONE) Fail("cannot be written");
        // Its rows know no scope: the next run claims them as it claims an older journal's.
        if (db_->version >= kVersion) {
            const std::string set = "PRAGMA user_version = " + std::to_string(kVersionUnclaimed);
            if (sqlite3_exec(db_->db, set.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
                Fail("cannot be written");
            db_->version = kVersionUnclaimed;
        }
    }
    Store(ordered);
    std::error_code error;
    if (!std::filesystem::remove(log, error) && error)
        throw JournalError("the transfer journal " + platform::PathText(path_) + " cannot remove " +
                           platform::PathText(log) + ": " + error.message());
}

void TransferJournal::Store(const std::vector<JournalRow>& rows) {
    if (sqlite3_exec(db_->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail("cannot be written");
    try {
        Statement statement(Prepare(kUpsert, "cannot be written"));
        for (const JournalRow& row : rows) {
            BindUpsert(statement.get(), row);
            if (sqlite3_step(statement.get()) != SQLITE_DONE) Fail("cannot be written");
        }
        statement.reset();
        if (sqlite3_exec(db_->db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail("cannot be written");
    } catch (...) {
        sqlite3_exec(db_->db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void TransferJournal::WriteRows(RunLog& run) {
    for (;;) {
        std::vector<JournalRow> batch;
        {
            std::unique_lock lock(run.mutex);
            run.wake.wait(lock, [&] { return run.queue.size() >= kRowsPerBatch || run.closing; });
            if (run.queue.empty()) return;
            // A row completed within the batch is stored once, completed.
            std::unordered_map<int64_t, size_t> at;
            for (JournalRow& row : run.queue) {
                auto [found, fresh] = at.emplace(row.sequence, batch.size());
                if (fresh)
                    batch.push_back(std::move(row));
                else
                    batch[found->second] = std::move(row);
            }
            run.queue.clear();
            if (!run.failure.empty()) continue;
        }
        try {
            Store(batch);
        } catch (const JournalError& e) {
            std::lock_guard lock(run.mutex);
            run.failure = e.what();
        }
    }
}

void TransferJournal::Queue(JournalRow row) {
    if (!run_->writer.joinable())
        run_->writer = std::thread([this, run = run_.get()] {
            // Stored rows wait for no one: the run's requests go first.
            platform::LowerThisThreadsPriority();
            WriteRows(*run);
        });
    size_t queued;
    {
        std::lock_guard lock(run_->mutex);
        run_->queue.push_back(std::move(row));
        queued = run_->queue.size();
    }
    // Rows are stored in batches: a commit per request would cost as much as the request, and
    // the log already keeps every row.
    if (queued >= kRowsPerBatch) run_->wake.notify_one();
}

int64_t TransferJournal::BeginRun(const std::string& screen, const std::string& from,
                                  const std::string& to, const JournalScope& scope) {
    Claim(scope);
    auto run = std::make_unique<RunLog>();
    run->scope = scope;
    const std::string now = platform::LocalDateTime();
    const std::string token = platform::RandomHex(8);
    if (sqlite3_exec(db_->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail("cannot be written");
    try {
        run->id = NextRunId();
        Statement statement(Prepare(
            "INSERT INTO runs(id, screen, started, date_from, date_to, company, source, tally, "
            "token) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)",
            "cannot be written"));
        sqlite3_stmt* raw = statement.get();
        sqlite3_bind_int64(raw, 1, run->id);
        int index = 2;
        for (const std::string* text :
             {&screen, &now, &from, &to, &scope.company, &scope.source, &scope.tally, &token})
            sqlite3_bind_text(raw, index++, text->c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(raw) != SQLITE_DONE) Fail("cannot be written");
        statement.reset();
        run->path = RunLogPath(run->id);
        try {
            run->file = platform::AppendOnlyFile::Take(run->path);
        } catch (const std::system_error& e) {
            throw JournalError("the transfer journal " + platform::PathText(path_) +
                               " cannot be written: " + e.code().message());
        }
        if (sqlite3_exec(db_->db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail("cannot be written");
    } catch (...) {
        sqlite3_exec(db_->db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    run_ = std::move(run);
    // The log names its run, so that a journal folding it later stores it as that run.
    std::string line = "{";
    AppendJsonField(line, "begin", static_cast<double>(run_->id));
    for (const auto& [name, text] : {std::pair{"token", &token},
                                     {"screen", &screen},
                                     {"started", &now},
                                     {"from", &from},
                                     {"to", &to},
                                     {"company", &scope.company},
                                     {"source", &scope.source},
                                     {"tally", &scope.tally}})
        AppendJsonField(line, name, *text);
    line += "}\n";
    try {
        Log(line);
    } catch (...) {
        EndRun();
        throw;
    }
    return run_->id;
}

void TransferJournal::EndRun() {
    if (!run_) return;
    // A request never completed is stored as it went: "sending".
    for (auto& [sequence, row] : run_->open) Queue(std::move(row));
    run_->open.clear();
    std::unique_ptr<RunLog> run = std::move(run_);
    if (run->writer.joinable()) {
        {
            std::lock_guard lock(run->mutex);
            run->closing = true;
        }
        run->wake.notify_one();
        run->writer.join();
    }
    if (!run->failure.empty()) throw JournalError(run->failure);  // the log stays for next time
    run->file.reset();
    std::error_code error;
    if (!std::filesystem::remove(run->path, error) && error)
        throw JournalError("the transfer journal " + platform::PathText(path_) + " cannot remove " +
                           platform::PathText(run->path) + ": " + error.message());
}

std::vector<JournalRow> TransferJournal::CloseUnfinished(const std::string& screen,
                                                         const JournalScope& scope,
                                                         const std::string& message) {
    std::vector<JournalRow> rows;
    if (sqlite3_exec(db_->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail("cannot be written");
    try {
        Statement statement(Prepare(std::string("SELECT ") + kRowColumns +
                                        " FROM requests WHERE screen = ? AND state = 'sending' "
                                        "AND source = ? AND company = ? ORDER BY id",
                                    "cannot be read"));
        sqlite3_stmt* raw = statement.get();
        sqlite3_bind_text(raw, 1, screen.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(raw, 2, scope.source.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(raw, 3, scope.company.c_str(), -1, SQLITE_TRANSIENT);
        int step;
        while ((step = sqlite3_step(raw)) == SQLITE_ROW) rows.push_back(ReadRow(raw));
        if (step != SQLITE_DONE) Fail("cannot be read");
        statement.reset();
        Statement update(
            Prepare("UPDATE requests SET state = 'completed', outcome = ?, "
                    "message = ?, ended = ?, checksum = ? WHERE id = ?",
                    "cannot be written"));
        const std::string now = platform::LocalDateTime();
        for (JournalRow& row : rows) {
            row.state = "completed";
            row.outcome = Outcome::Unconfirmed;
            row.message = message;
            const std::string checksum = RowChecksum(row);
            sqlite3_reset(update.get());
            sqlite3_bind_text(update.get(), 1, OutcomeToken(Outcome::Unconfirmed), -1,
                              SQLITE_STATIC);
            sqlite3_bind_text(update.get(), 2, message.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(update.get(), 3, now.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(update.get(), 4, checksum.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(update.get(), 5, row.id);
            if (sqlite3_step(update.get()) != SQLITE_DONE) Fail("cannot be written");
        }
        if (sqlite3_exec(db_->db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail("cannot be written");
    } catch (...) {
        sqlite3_exec(db_->db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return rows;
}

HeldRequests TransferJournal::Held(const std::string& screen, const std::string& kind,
                                   const JournalScope& scope) const {
    // SQLite takes the other columns from the row that holds MAX(id). Rows kept before scopes
    // are this scope's until a run claims them.
    const bool unclaimed = db_->version < kVersion;
    const std::string select =
        std::string(
            "SELECT identity, voucher_key, body_sha256, outcome, started, number, date, tally, "
            "state, checksum, company, source, MAX(id) FROM requests WHERE screen = ?1 AND kind = "
            "?2 AND "
            "(outcome IS NULL OR outcome NOT IN ") +
        NotHeld() + ") AND ((source = ?3 AND company = ?4)" + (unclaimed ? " OR source = ''" : "") +
        ") GROUP BY identity";
    Statement statement(Prepare(select, "cannot be read"));
    sqlite3_stmt* raw = statement.get();
    sqlite3_bind_text(raw, 1, screen.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(raw, 2, kind.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(raw, 3, scope.source.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(raw, 4, scope.company.c_str(), -1, SQLITE_TRANSIENT);
    HeldRequests held;
    int step;
    while ((step = sqlite3_step(raw)) == SQLITE_ROW) {
        JournalRow row;
        row.screen = screen;
        row.kind = kind;
        row.identity = ColumnText(raw, 0);
        row.key = ColumnText(raw, 1);
        row.bodySha256 = ColumnText(raw, 2);
        const std::string token = ColumnText(raw, 3);
        row.outcome = OutcomeFromToken(token);
        row.number = ColumnText(raw, 5);
        row.scope = {ColumnText(raw, 10), ColumnText(raw, 11), ColumnText(raw, 7)};
        row.state = ColumnText(raw, 8);
        const std::string checksum = ColumnText(raw, 9);
        const bool fromBeforeScopes = unclaimed && checksum.empty();
        if (!fromBeforeScopes) {
            if (!token.empty() && !row.outcome)
                throw JournalDamaged(DamageMessage("the row of " + row.kind + " " + row.number +
                                                   " (" + row.identity +
                                                   ") holds no outcome it knows"));
            if (checksum != RowChecksum(row))
                throw JournalDamaged(DamageMessage(
                    "the row of " + row.kind + " " + row.number + " (" + row.identity +
                    ") sent on " + ColumnText(raw, 4) + " does not read as it was written"));
        }
        HeldRequest request{.key = row.key,
                            .bodySha256 = row.bodySha256,
                            // A request still "sending" may have reached Tally: it is unconfirmed.
                            .outcome = row.outcome.value_or(Outcome::Unconfirmed),
                            .sentOn = ColumnText(raw, 4),
                            .number = row.number,
                            .date = ColumnText(raw, 6),
                            .tally = row.scope.tally};
        held.emplace(row.identity, std::move(request));
    }
    if (step != SQLITE_DONE) Fail("cannot be read");
    return held;
}

std::vector<std::string> TransferJournal::OtherScopes(const std::string& screen,
                                                      const JournalScope& scope) const {
    Statement statement(
        Prepare("SELECT DISTINCT source, company FROM runs WHERE screen = ? AND source <> '' AND "
                "NOT (source = ? AND company = ?) ORDER BY source, company",
                "cannot be read"));
    sqlite3_stmt* raw = statement.get();
    for (const auto& [index, text] :
         {std::pair{1, &screen}, {2, &scope.source}, {3, &scope.company}})
        sqlite3_bind_text(raw, index, text->c_str(), -1, SQLITE_TRANSIENT);
    std::vector<std::string> others;
    int step;
    while ((step = sqlite3_step(raw)) == SQLITE_ROW) {
        const std::string company = ColumnText(raw, 1);
        others.push_back(
            "source " + ColumnText(raw, 0) + " / company " +
            (company.empty() ? std::string("(the one open in Tally)") : "'" + company + "'"));
    }
    if (step != SQLITE_DONE) Fail("cannot be read");
    return others;
}

std::unordered_map<std::string, std::string> TransferJournal::KeysOfOtherSources(
    const JournalScope& scope) const {
    Statement statement(Prepare(std::string("SELECT voucher_key, source FROM requests WHERE "
                                            "company = ? AND source <> ? AND source <> '' AND "
                                            "voucher_key <> '' AND (outcome IS NULL OR outcome "
                                            "NOT IN ") +
                                    NotHeld() + ")",
                                "cannot be read"));
    sqlite3_bind_text(statement.get(), 1, scope.company.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement.get(), 2, scope.source.c_str(), -1, SQLITE_TRANSIENT);
    std::unordered_map<std::string, std::string> keys;
    int step;
    while ((step = sqlite3_step(statement.get())) == SQLITE_ROW)
        keys.emplace(ColumnText(statement.get(), 0), ColumnText(statement.get(), 1));
    if (step != SQLITE_DONE) Fail("cannot be read");
    return keys;
}

std::pair<std::string, std::string> TransferJournal::LastTally(const std::string& company) const {
    Statement statement(Prepare(
        "SELECT tally, started FROM runs WHERE company = ? AND tally <> '' ORDER BY id DESC "
        "LIMIT 1",
        "cannot be read"));
    sqlite3_bind_text(statement.get(), 1, company.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(statement.get()) != SQLITE_ROW) return {};
    return {ColumnText(statement.get(), 0), ColumnText(statement.get(), 1)};
}

std::vector<std::string> TransferJournal::Check() const {
    std::vector<std::string> damage;
    Statement integrity(Prepare("PRAGMA integrity_check", "cannot be read"));
    while (sqlite3_step(integrity.get()) == SQLITE_ROW)
        if (std::string line = ColumnText(integrity.get(), 0); line != "ok")
            damage.push_back("SQLite: " + line);
    integrity.reset();
    if (!damage.empty()) return damage;
    const bool unclaimed = db_->version < kVersion;
    Statement rows(Prepare(std::string("SELECT ") + kRowColumns + " FROM requests ORDER BY id",
                           "cannot be read"));
    int step;
    while ((step = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const JournalRow row = ReadRow(rows.get());
        const std::string checksum = ColumnText(rows.get(), 24);
        if (unclaimed && checksum.empty()) continue;
        const std::string token = ColumnText(rows.get(), 10);
        if ((!token.empty() && !row.outcome) || checksum != RowChecksum(row))
            damage.push_back("row " + std::to_string(row.id) + " (" + row.screen + " " + row.kind +
                             " " + row.number + ", identity " + row.identity + ", run " +
                             std::to_string(row.runId) + ") does not read as it was written");
    }
    if (step != SQLITE_DONE) Fail("cannot be read");
    return damage;
}

int64_t TransferJournal::Sending(const JournalRow& row) {
    if (!run_) throw std::logic_error("a request journaled outside a run");
    JournalRow sent = row;
    sent.runId = run_->id;
    sent.sequence = run_->sequence + 1;
    sent.state = "sending";
    sent.started = run_->Now();
    sent.scope = run_->scope;
    std::string line = "{";
    line.reserve(512);
    AppendJsonField(line, "seq", static_cast<double>(sent.sequence));
    AppendJsonField(line, "run", static_cast<double>(sent.runId));
    for (const auto& [name, text] : {std::pair{"screen", &sent.screen},
                                     {"kind", &sent.kind},
                                     {"identity", &sent.identity},
                                     {"number", &sent.number},
                                     {"date", &sent.date},
                                     {"key", &sent.key},
                                     {"sha256", &sent.bodySha256},
                                     {"started", &sent.started}})
        AppendJsonField(line, name, *text);
    line += "}\n";
    Log(line);
    run_->sequence = sent.sequence;
    // Stored once completed; the log keeps it meanwhile.
    run_->open.emplace(sent.sequence, std::move(sent));
    return run_->sequence;
}

void TransferJournal::Complete(int64_t sequence, Outcome outcome, const std::string& message,
                               const ImportCounters& counters) {
    if (!run_) throw std::logic_error("a request journaled outside a run");
    auto found = run_->open.find(sequence);
    if (found == run_->open.end()) throw std::logic_error("a request completed twice");
    // The row stays open until its completion is logged: a log that takes no more lines leaves
    // it "sending", stored so by EndRun, never lost.
    JournalRow row = found->second;
    row.state = "completed";
    row.outcome = outcome;
    row.message = message;
    row.counters = counters;
    row.ended = run_->Now();
    std::string line = "{";
    line.reserve(256);
    AppendJsonField(line, "done", static_cast<double>(sequence));
    AppendJsonField(line, "outcome", OutcomeToken(outcome));
    AppendJsonField(line, "message", message);
    for (const auto& [name, count] : {std::pair{"created", counters.created},
                                      {"altered", counters.altered},
                                      {"combined", counters.combined},
                                      {"cancelled", counters.cancelled},
                                      {"errors", counters.errors},
                                      {"exceptions", counters.exceptions}})
        AppendJsonField(line, name, count);
    AppendJsonField(line, "ended", row.ended);
    line += "}\n";
    Log(line);
    run_->open.erase(found);
    Queue(std::move(row));
}

std::vector<JournalRow> TransferJournal::Latest(const std::string& screen,
                                                const std::optional<std::string>& from,
                                                const std::optional<std::string>& to) const {
    std::string select = std::string("SELECT ") + kRowColumns +
                         " FROM requests WHERE id IN (SELECT MAX(id) FROM requests WHERE "
                         "screen = ?1 GROUP BY kind, identity)";
    if (from) select += " AND kind = 'document' AND date >= ?2";
    if (to) select += " AND kind = 'document' AND date <= ?3";
    select += " ORDER BY id";
    Statement statement(Prepare(select, "cannot be read"));
    sqlite3_stmt* raw = statement.get();
    sqlite3_bind_text(raw, 1, screen.c_str(), -1, SQLITE_TRANSIENT);
    if (from) sqlite3_bind_text(raw, 2, from->c_str(), -1, SQLITE_TRANSIENT);
    if (to) sqlite3_bind_text(raw, 3, to->c_str(), -1, SQLITE_TRANSIENT);
    std::vector<JournalRow> rows;
    int step;
    while ((step = sqlite3_step(raw)) == SQLITE_ROW) rows.push_back(ReadRow(raw));
    if (step != SQLITE_DONE) Fail("cannot be read");
    return rows;
}

namespace {

// Whether the run report at `file` tells of a request Tally took or may hold.
bool ReportReachedTally(const std::filesystem::path& file) {
    std::vector<std::string> told;
    for (Outcome outcome : kMayBeHeldOutcomes)
        told.push_back("," + CsvField(OutcomeText(outcome)) + ",");
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("document,") || line.starts_with("master,"))
            for (const std::string& text : told)
                if (line.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

std::string EarlierExportsWithoutJournal(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        sqlite3* db = nullptr;
        bool holdsRuns = true;  // a journal that cannot be read says so when opened
        if (sqlite3_open_v2(platform::PathText(path).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT EXISTS(SELECT 1 FROM runs)", -1, &statement,
                                   nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW)
                holdsRuns = sqlite3_column_int(statement, 0) != 0;
            else if (sqlite3_errcode(db) == SQLITE_ERROR)
                holdsRuns = false;  // no table of runs: made by a command that only read it
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        if (holdsRuns) return {};
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    size_t reports = 0, logs = 0;
    try {
        logs = RunLogsBeside(path).size();
    } catch (const std::system_error&) {
        return {};  // a folder that cannot be listed holds nothing to forget
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".csv" && ReportReachedTally(entry.path())) ++reports;
    if (reports == 0 && logs == 0) return {};
    std::string found;
    if (reports > 0)
        found = std::to_string(reports) + (reports == 1 ? " run report" : " run reports") +
                " of exports that reached Tally";
    if (logs > 0)
        found += (found.empty() ? "" : " and ") + std::to_string(logs) +
                 (logs == 1 ? " run log" : " run logs");
    return "the transfer journal " + platform::PathText(path) + " is " +
           (std::filesystem::exists(path, error) ? "empty" : "missing") + ", but " +
           platform::PathText(folder) + " holds " + found +
           ": without the journal, documents corrected since they were sent would be doubled in "
           "Tally. Restore journal.db from a backup, or export with --new-journal (desktop: "
           "answer Yes to starting a new journal), knowing that corrected documents may then be "
           "doubled";
}

}  // namespace zentrail
