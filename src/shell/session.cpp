#include "shell/session.h"

#include "common/platform.h"
#include "shell/db_error.h"
#include "shell/odbc_connection.h"
#include "shell/sqlite_connection.h"

namespace zentrail {

std::filesystem::path Session::ReportFolder() const {
    return std::filesystem::absolute(configFile).parent_path();
}

std::filesystem::path RunsFolderBeside(const std::filesystem::path& configFile) {
    return std::filesystem::absolute(configFile).parent_path() / "runs";
}

std::filesystem::path JournalBeside(const std::filesystem::path& configFile) {
    return RunsFolderBeside(configFile) / "journal.db";
}

std::string SourceNotOpenedHeadline(const std::string& strSqlOdbc,
                                    const std::filesystem::path& configFile) {
    const std::string where =
        configFile.empty()
            ? std::string()
            : " (SQL_ODBC in " + platform::PathText(std::filesystem::absolute(configFile)) + ")";
    if (LooksLikeSqliteFile(strSqlOdbc) && !IsConnectionString(strSqlOdbc)) {
        std::filesystem::path file = platform::PathFromUtf8(strSqlOdbc);
        if (file.is_relative()) file = platform::ProgramFolder() / file;
        std::error_code ec;
        if (!std::filesystem::exists(file, ec))
            return "No database file at " + platform::PathText(file) + where;
    }
    return "Cannot open the source database " + ShownSource(strSqlOdbc) + where;
}

namespace {

// What decides where the settings are kept. A named file needs none: reading them tries a write
// beside the program.
SettingsFacts FactsFor(const SessionOptions& options) {
    if (options.configFile) return {};
    return options.facts ? *options.facts : ReadSettingsFacts();
}

}  // namespace

SessionStart StartSession(const SessionOptions& options) {
    using Step = SessionFailure::Step;
    if (options.configFile && !std::filesystem::exists(*options.configFile))
        return {nullptr,
                SessionFailure{Step::kConfigMissing, platform::PathText(*options.configFile)}};
    auto session = std::make_unique<Session>();
    const std::filesystem::path& file = session->configFile;
    try {
        const PreparedSettings prepared = PrepareSettings(options.configFile, FactsFor(options));
        session->configFile = prepared.place.configFile;
        session->settingsKind = prepared.place.kind;
        session->firstStart = prepared.firstStart;
        if (prepared.firstStart && options.firstStart) options.firstStart(prepared.place);
        const bool found = std::filesystem::exists(file);
        session->config = ReadConfig(file);
        if (options.configRead) options.configRead(file, found);
    } catch (const ConfigError& e) {
        return {nullptr, SessionFailure{Step::kConfigUnreadable, e.what()}};
    }
    if (std::optional<std::string> problem = CheckSettings(session->config, options.use))
        return {nullptr, SessionFailure{Step::kSettingsRejected, *problem}};
    try {
        session->db.OpenConnection(session->config);
    } catch (const DbError& e) {
        const std::string& source = session->config.strSqlOdbc;
        return {nullptr, SessionFailure{Step::kSourceNotOpened, e.Description(), e.Number(), source,
                                        SourceNotOpenedHeadline(source, file)}};
    }
    return {std::move(session), std::nullopt};
}

}  // namespace zentrail
