#pragma once

// SQLite sources that keep Get Data busy for as long as a test needs.

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace zentrail::testing {

using SqliteHandle = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

// Opens (creating) the file for writing. Throws std::runtime_error.
inline SqliteHandle OpenForWriting(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open(file.string().c_str(), &db);
    SqliteHandle handle(db, sqlite3_close);
    if (rc != SQLITE_OK) throw std::runtime_error("cannot open " + file.string());
    return handle;
}

inline void Execute(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK) return;
    const std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error(message);
}

// A source the item screen lists from, whose products are a view of the numbers 1 to `count`
// ("P<n>", "Product <n>"); those up to `withHsn` have an HSN code, and only they are listed.
inline void WriteProducts(const std::filesystem::path& file, long count, long withHsn) {
    const std::string sql =
        "CREATE TABLE UdcHD (MasterId INTEGER, MasterName TEXT);"
        "INSERT INTO UdcHD VALUES (1, 'Product Master');"
        "CREATE TABLE UdcMaster (UdcMasterId INTEGER, MasterId INTEGER, ColumnName TEXT);"
        "INSERT INTO UdcMaster VALUES (7, 1, 'HSN Code');"
        "CREATE TABLE UDCDETAILS (MasterRecordId INTEGER, UdcMasterId INTEGER, "
        "ColumnValue TEXT);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(withHsn) +
        ") INSERT INTO UDCDETAILS SELECT i, 7, '3401' FROM n WHERE i <= " +
        std::to_string(withHsn) +
        ";"
        "CREATE VIEW Product AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
        "FROM n WHERE i < " +
        std::to_string(count) +
        ") SELECT i AS PrdId, 'P' || i AS PrdCCode, "
        "'Product ' || i AS PrdName, '' AS PrdDCode FROM n;";
    Execute(OpenForWriting(file).get(), sql.c_str());
}

// A source whose listing takes minutes: a billion products, the last one with an HSN code.
inline void WriteEndlessProducts(const std::filesystem::path& file) {
    WriteProducts(file, 1'000'000'000, 0);
    Execute(OpenForWriting(file).get(), "INSERT INTO UDCDETAILS VALUES (999999999, 7, '3401')");
}

// Holds an exclusive lock on the file while it lives, as another program writing it would.
class ExclusiveLock {
public:
    explicit ExclusiveLock(const std::filesystem::path& file) : db_(OpenForWriting(file)) {
        Execute(db_.get(), "BEGIN EXCLUSIVE");
    }

private:
    SqliteHandle db_;
};

}  // namespace zentrail::testing
