#include "shell/settings_place.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "common/platform.h"
#include "shell/configuration.h"

namespace zentrail {

namespace {

constexpr const char* kConfigName = "Config.txt";

bool IsFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// What a new user's settings start from; none when there is nothing to start from.
std::optional<std::filesystem::path> SettingsTemplate(const std::filesystem::path& programFolder) {
    const std::filesystem::path candidates[] = {
        programFolder / kConfigName,
        programFolder / "Config.example.txt",  // Windows: the example beside the program
        (programFolder / ".." / "share" / "zentrail" / "Config.example.txt").lexically_normal(),
    };
    for (const std::filesystem::path& candidate : candidates)
        if (IsFile(candidate)) return candidate;
    return std::nullopt;
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.is_open() || in.bad())
        throw ConfigError("Cannot read the settings template " + platform::PathText(file));
    return bytes;
}

void CopySettings(const std::filesystem::path& from, const std::filesystem::path& to) {
    const std::string where = platform::PathText(to);
    std::error_code ec;
    std::filesystem::create_directories(to.parent_path(), ec);
    if (ec)
        throw ConfigError("Cannot make the settings folder " +
                          platform::PathText(to.parent_path()) + ": " + ec.message());
    const std::string bytes = ReadBytes(from);
    std::FILE* file = platform::CreateNewFile(to);
    if (file == nullptr) {
        if (errno == EEXIST) return;  // another start of the program made it meanwhile
        throw ConfigError("Cannot make the configuration file " + where + ": " +
                          std::generic_category().message(errno));
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) {
        // A part would be taken for the settings at the next start.
        std::filesystem::remove(to, ec);
        throw ConfigError("Cannot write the configuration file " + where);
    }
}

}  // namespace

SettingsFacts ReadSettingsFacts() {
    SettingsFacts facts;
    facts.programFolder = platform::ProgramFolder();
    facts.programFolderWritable = platform::FolderWritable(facts.programFolder);
    const std::vector<std::filesystem::path> system = platform::SystemProgramFolders();
    facts.underSystemFolder =
        std::any_of(system.begin(), system.end(), [&](const std::filesystem::path& folder) {
            return platform::IsInsideFolder(facts.programFolder, folder);
        });
    facts.userFolder = platform::UserSettingsFolder();
    return facts;
}

SettingsPlace ChooseSettingsPlace(const std::optional<std::filesystem::path>& option,
                                  const SettingsFacts& facts) {
    if (option) return {*option, SettingsKind::kNamedOnCommandLine};
    if (facts.programFolderWritable && !facts.underSystemFolder)
        return {facts.programFolder / kConfigName, SettingsKind::kBesideProgram};
    if (!facts.userFolder.empty()) return {facts.userFolder / kConfigName, SettingsKind::kUsersOwn};
    return {facts.programFolder / kConfigName, SettingsKind::kBesideProgram};
}

PreparedSettings PrepareSettings(const std::optional<std::filesystem::path>& option,
                                 const SettingsFacts& facts) {
    PreparedSettings prepared{ChooseSettingsPlace(option, facts), false};
    if (option) return prepared;
    const std::filesystem::path& file = prepared.place.configFile;
    std::error_code ec;
    prepared.firstStart = !std::filesystem::exists(file, ec);
    if (prepared.firstStart && prepared.place.kind == SettingsKind::kUsersOwn)
        if (std::optional<std::filesystem::path> from = SettingsTemplate(facts.programFolder))
            CopySettings(*from, file);
    return prepared;
}

}  // namespace zentrail
