#include "common/platform.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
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

}  // namespace
}  // namespace zentrail::platform
