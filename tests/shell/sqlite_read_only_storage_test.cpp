// A SQLite source on storage that cannot be written.

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "shell/sqlite_connection.h"
#include "source_fixture.h"

namespace zentrail {
namespace {

// Read-only storage cannot take the -shm and -wal files a WAL database is read through: the
// file is then read as it stands, and the connection says so. The storage is a read-only bind
// mount in a mount namespace of a child process's own, where the system allows one.
TEST(SqliteWalSource, OnReadOnlyStorageItIsReadAsItStandsAndSaysSo) {
    test::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "dms.db";
    test::WriteIdleWalFile(file);
    constexpr int kNoNamespace = 77;
    const pid_t child = ::fork();
    if (child == 0) {
        const char* at = folder.Path().c_str();
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(at, at, nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, at, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            ::_exit(kNoNamespace);
        try {
            SqliteConnection connection(file);
            if (connection.Notice() !=
                "The source database is read from read-only storage: changes made to it during "
                "the run are not seen")
                ::_exit(2);
            ::_exit(connection.Query("SELECT SalId FROM SalesInvoice").RowCount() == 5u ? 0 : 3);
        } catch (...) {
            ::_exit(4);
        }
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoNamespace) GTEST_SKIP() << "no read-only mount can be made here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no notice, 3: wrong rows, 4: not read";
}

}  // namespace
}  // namespace zentrail
