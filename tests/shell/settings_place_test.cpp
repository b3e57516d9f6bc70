#include "shell/settings_place.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "common/platform.h"
#include "shell/configuration.h"
#include "shell/source_fixture.h"

namespace zentrail {
namespace {

namespace fs = std::filesystem;

const fs::path kProgram = "/prefix/bin";
const fs::path kUser = "/home/u/.config/zentrail";

TEST(ChooseSettingsPlace, KeepsTheSettingsWhereTheUserCanWriteThem) {
    struct Case {
        const char* name;
        std::optional<fs::path> option;
        SettingsFacts facts;
        fs::path file;
        SettingsKind kind;
    };
    const Case cases[] = {
        {"named on the command line",
         fs::path("/etc/other.txt"),
         {kProgram, true, false, kUser},
         "/etc/other.txt",
         SettingsKind::kNamedOnCommandLine},
        {"portable folder",
         std::nullopt,
         {kProgram, true, false, kUser},
         kProgram / "Config.txt",
         SettingsKind::kBesideProgram},
        {"writable, but among the installed programs (an administrator, or wine)",
         std::nullopt,
         {kProgram, true, true, kUser},
         kUser / "Config.txt",
         SettingsKind::kUsersOwn},
        {"not writable",
         std::nullopt,
         {kProgram, false, false, kUser},
         kUser / "Config.txt",
         SettingsKind::kUsersOwn},
        {"not writable and no user folder",
         std::nullopt,
         {kProgram, false, true, {}},
         kProgram / "Config.txt",
         SettingsKind::kBesideProgram},
    };
    for (const Case& c : cases) {
        const SettingsPlace place = ChooseSettingsPlace(c.option, c.facts);
        EXPECT_EQ(place.configFile, c.file) << c.name;
        EXPECT_EQ(place.kind, c.kind) << c.name;
    }
}

std::optional<std::string> FileText(const fs::path& path) {
    if (!fs::exists(path)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class PreparingSettings : public ::testing::Test {
protected:
    void Write(const fs::path& relative, const std::string& text) {
        const fs::path path = root_.Path() / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // An installed program (its folder is not the user's) or a portable copy.
    SettingsFacts Facts(bool installed) const { return {program_, !installed, installed, user_}; }

    test::TempFolder root_;
    fs::path program_ = root_.Path() / "prefix" / "bin";
    fs::path user_ = root_.Path() / "home" / ".config" / "zentrail";
};

TEST_F(PreparingSettings, AFirstStartBeginsFromTheAdministratorsPresetOrTheInstalledExample) {
    // Line ends and letters the copy must keep byte for byte.
    const std::string admin = "SERVER:tallybox\r\nCOMPANY:रमेश ट्रेडर्स\r\n";
    const std::string example = "' Example settings\nSERVER:localhost\n";
    struct Case {
        const char* name;
        bool installed;
        std::map<std::string, std::string> files;  // below the temporary folder
        std::optional<std::string> made;           // what the chosen Config.txt then holds
    };
    const Case cases[] = {
        {"example beside the program", true, {{"prefix/bin/Config.example.txt", example}}, example},
        {"example in the shared data",
         true,
         {{"prefix/share/zentrail/Config.example.txt", example}},
         example},
        {"administrator's preset before either example",
         true,
         {{"prefix/bin/Config.txt", admin},
          {"prefix/bin/Config.example.txt", example},
          {"prefix/share/zentrail/Config.example.txt", example}},
         admin},
        {"no template", true, {}, std::nullopt},
        {"portable copy: the example stays an example",
         false,
         {{"prefix/bin/Config.example.txt", example}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        fs::remove_all(root_.Path() / "prefix");
        fs::remove_all(root_.Path() / "home");
        for (const auto& [path, text] : c.files) Write(path, text);
        const fs::path expected = (c.installed ? user_ : program_) / "Config.txt";

        const PreparedSettings first = PrepareSettings(std::nullopt, Facts(c.installed));
        EXPECT_EQ(first.place.configFile, expected) << c.name;
        EXPECT_TRUE(first.firstStart) << c.name;
        EXPECT_EQ(FileText(expected), c.made) << c.name;

        // Once there, the file is the user's: not a first start, and not copied over again.
        if (c.made) Write(fs::relative(expected, root_.Path()), "SERVER:changed\n");
        const PreparedSettings second = PrepareSettings(std::nullopt, Facts(c.installed));
        EXPECT_EQ(second.firstStart, !c.made) << c.name;
        if (c.made) {
            EXPECT_EQ(FileText(expected), "SERVER:changed\n") << c.name;
        }
    }
}

TEST_F(PreparingSettings, ANamedFileIsNeverAFirstStartAndMakesNothing) {
    Write("prefix/bin/Config.example.txt", "SERVER:localhost\n");
    const fs::path named = root_.Path() / "named.txt";
    for (const bool installed : {true, false}) {
        const PreparedSettings prepared = PrepareSettings(named, Facts(installed));
        EXPECT_EQ(prepared.place.configFile, named);
        EXPECT_EQ(prepared.place.kind, SettingsKind::kNamedOnCommandLine);
        EXPECT_FALSE(prepared.firstStart);
    }
    EXPECT_FALSE(fs::exists(named));
    EXPECT_FALSE(fs::exists(root_.Path() / "home"));
    EXPECT_FALSE(fs::exists(program_ / "Config.txt"));
}

TEST_F(PreparingSettings, AUserFolderThatCannotBeMadeIsReportedWithItsPath) {
    Write("prefix/bin/Config.example.txt", "SERVER:localhost\n");
    Write("home/.config", "a file where the folder should be");
    try {
        PrepareSettings(std::nullopt, Facts(true));
        FAIL() << "no error";
    } catch (const ConfigError& error) {
        EXPECT_NE(std::string(error.what()).find(platform::PathText(user_)), std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace zentrail
