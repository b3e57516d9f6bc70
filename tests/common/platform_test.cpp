#include "common/platform.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shell/source_fixture.h"

namespace zentrail::platform {
namespace {

// Letters no single Windows code page holds together.
constexpr std::string_view kName = "00001-voucher-रमेश ₹ Ünal.xml";

TEST(PlatformFiles, ANewFileKeepsItsUtf8NameAndItsBytesAndIsNeverOpenedTwice) {
    test::TempFolder folder;
    const std::filesystem::path path = folder.Path() / PathFromUtf8(kName);
    std::FILE* file = CreateNewFile(path);
    ASSERT_NE(file, nullptr) << std::strerror(errno);
    ASSERT_EQ(std::fwrite("a\r\nb\n", 1, 5, file), 5u);
    ASSERT_EQ(std::fclose(file), 0);

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(PathText(entry.path().filename()));
    EXPECT_EQ(names, std::vector<std::string>{std::string(kName)});
    EXPECT_EQ(std::filesystem::file_size(path), 5u);  // no line end turned into "\r\n"

    errno = 0;
    EXPECT_EQ(CreateNewFile(path), nullptr);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(std::filesystem::file_size(path), 5u);
}

TEST(PlatformFiles, AFileInAMissingFolderIsRefused) {
    test::TempFolder folder;
    errno = 0;
    EXPECT_EQ(CreateNewFile(folder.Path() / "missing" / "x.xml"), nullptr);
    EXPECT_EQ(errno, ENOENT);
}

TEST(PlatformFolders, AWritableFolderIsToldByTryingAndKeepsNothing) {
    test::TempFolder folder;
    EXPECT_TRUE(FolderWritable(folder.Path()));
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    EXPECT_FALSE(FolderWritable(folder.Path() / "missing"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing"));

    const std::filesystem::path locked = folder.Path() / "locked";
    std::filesystem::create_directory(locked);
    std::filesystem::permissions(
        locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                    std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                    std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    const bool writesAnyway = std::ofstream(locked / "x").is_open();
    std::filesystem::remove(locked / "x");
    if (writesAnyway) {
        std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
        GTEST_SKIP() << "this process writes there anyway (root, or Windows, whose read-only "
                        "folders take new files)";
    }
    EXPECT_FALSE(FolderWritable(locked));
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    EXPECT_TRUE(std::filesystem::is_empty(locked));
}

TEST(PlatformFolders, InsideAFolderIsDecidedNameByName) {
    struct Case {
        const char* path;
        const char* folder;
        bool inside;
    };
    const Case cases[] = {
        {"/usr/bin", "/usr", true},
        {"/usr", "/usr", true},
        {"/usr/local/bin", "/usr/", true},
        {"/usr/bin/../lib/zentrail", "/usr", true},
        {"/usrlocal/bin", "/usr", false},
        {"/opt/../home/u/zentrail", "/opt", false},
        {"/home/u/zentrail", "/usr", false},
        {"/usr", "/usr/bin", false},
        // Windows compares names as its file system does, ignoring case.
        {"/USR/Bin", "/usr", kWindows},
        {"C:\\Program Files\\Zentrail", "c:\\program files", kWindows},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInsideFolder(c.path, c.folder), c.inside) << c.path << " in " << c.folder;
}

// Sets environment variables for one test and gives back what they were.
class EnvironmentChange {
public:
    void Set(const std::string& name, const std::optional<std::string>& value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        SetEnvironmentValue(name, value);
    }
    ~EnvironmentChange() {
        for (const auto& [name, value] : saved_) SetEnvironmentValue(name, value);
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(PlatformFolders, TheUsersSettingsFolderFollowsTheXdgBaseDirectories) {
    if (kWindows) GTEST_SKIP() << "Windows names the folder itself (Roaming AppData)";
    struct Case {
        const char* name;
        std::optional<std::string> configHome;
        std::optional<std::string> home;
        std::filesystem::path folder;
    };
    const Case cases[] = {
        {"XDG_CONFIG_HOME", "/srv/u/conf", "/home/u", "/srv/u/conf/zentrail"},
        {"HOME alone", std::nullopt, "/home/u", "/home/u/.config/zentrail"},
        {"empty XDG_CONFIG_HOME", "", "/home/u", "/home/u/.config/zentrail"},
        {"relative XDG_CONFIG_HOME", "conf", "/home/u", "/home/u/.config/zentrail"},
        {"neither", std::nullopt, std::nullopt, {}},
    };
    EnvironmentChange environment;
    for (const Case& c : cases) {
        environment.Set("XDG_CONFIG_HOME", c.configHome);
        environment.Set("HOME", c.home);
        EXPECT_EQ(UserSettingsFolder(), c.folder) << c.name;
    }
}

}  // namespace
}  // namespace zentrail::platform
