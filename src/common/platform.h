#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The only place that talks to the operating system directly.
namespace zentrail::platform {

// The program's arguments, the program's name first, as UTF-8 (Windows hands them to main in
// its ANSI code page, which cannot hold every name).
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// A path named by UTF-8 text (the configuration, the command line, names from the source), and
// a path as UTF-8 text for messages and for SQLite. The program's text is UTF-8 everywhere; a
// Windows path is not, and its narrow string() would lose or refuse what the code page lacks.
std::filesystem::path PathFromUtf8(std::string_view text);
std::string PathText(const std::filesystem::path& path);

// Creates the file at `path` for writing bytes as they are; a file already there is never
// opened. Null, with errno set, when it cannot.
std::FILE* CreateNewFile(const std::filesystem::path& path);

// Folder of the running executable.
std::filesystem::path ProgramFolder();

// Whether this process can make a file in `folder` now. Only trying tells (permissions, access
// lists, a read-only mount all have a say), so a file of a new name is made there and removed at
// once. False for a missing folder.
bool FolderWritable(const std::filesystem::path& folder);

// Where installed programs live, whose folders hold no user's files: Program Files (64- and
// 32-bit) on Windows, /usr and /opt elsewhere.
std::vector<std::filesystem::path> SystemProgramFolders();

// Whether `path` is `folder` or lies inside it, name by name after lexical normalisation, as
// the system compares names (Windows ignores case).
bool IsInsideFolder(const std::filesystem::path& path, const std::filesystem::path& folder);

// The user's own folder for the program's settings: %APPDATA%\Zentrail on Windows, else
// $XDG_CONFIG_HOME/zentrail or ~/.config/zentrail. Empty when the system names none.
std::filesystem::path UserSettingsFolder();

// Sets the environment variable `name` of this process, or removes it when `value` is none.
// Throws std::system_error when the system refuses.
void SetEnvironmentValue(const std::string& name, const std::optional<std::string>& value);

// Built for Windows: for the few checks that mean something else there.
#ifdef _WIN32
inline constexpr bool kWindows = true;
#else
inline constexpr bool kWindows = false;
#endif

// Host name of this machine ("localhost" when it cannot be read).
std::string LocalHostName();

struct LocalDate {
    int year;
    int month;
    int day;
};

// Today's date in the machine's time zone.
LocalDate LocalToday();

// The local time now as "YYYYMMDD-HHMMSS", for names of files written by a run.
std::string LocalTimestamp();

// The local time now as "YYYY-MM-DD HH:MM:SS", for records kept between runs.
std::string LocalDateTime();

// Makes the console show the program's UTF-8 output as such (Windows); elsewhere nothing to do.
void UseUtf8Console();

// How the operator asked the program to stop.
enum class StopRequest {
    kInterrupt,      // Ctrl+C, SIGINT
    kTerminate,      // SIGTERM: a log-out, a shutdown, a service manager
    kBreak,          // Ctrl+Break (Windows)
    kConsoleClosed,  // the console window closed (Windows)
    kSessionEnd,     // the user logs off or the machine shuts down (Windows)
};

// The request as a log names it: "SIGINT", "SIGTERM", "Ctrl+Break", ...
const char* StopRequestName(StopRequest request);

// From now on, calls `onStop` when the operator asks the program to stop: Ctrl+C or SIGTERM,
// and on Windows also Ctrl+Break and closing the console window. `onStop` runs in a signal
// handler or on a thread of the system's, so it may only set lock-free flags. A closed
// console waits for ReleaseStopRequests (a few seconds at most, as Windows allows) so that the
// run can end in order.
void CatchStopRequests(void (*onStop)(StopRequest));

// Gives those requests back to the system's default handling.
void ReleaseStopRequests();

// True when the stream is an interactive terminal.
bool IsTerminal(std::FILE* stream);

// Columns of the terminal the stream writes to (80 when that cannot be read).
int TerminalColumns(std::FILE* stream);

// Replaces the file at `path` by `contents` as a whole: written to a new file beside it, flushed
// to disk, then renamed over it, so that a reader finds the old file or the new one, never a
// part. The new file keeps the old one's permissions. Throws std::system_error.
void ReplaceFile(const std::filesystem::path& path, std::string_view contents);

// Lowers the calling thread's priority, so that a thread waiting on a server gets the processor
// back at once when its reply comes, while the calling thread still gets its share on a busy
// machine. Best effort: where it cannot, the thread runs as it was.
void LowerThisThreadsPriority();

// A file that is only appended to, held by one process at a time: nobody else can take it
// while it is open here, also when this process dies without closing it (the lock goes with it).
class AppendOnlyFile {
public:
    // Opens or creates `path`. Throws std::system_error when it cannot, or, unless `orNull`,
    // when another process holds it; with `orNull` that gives an empty pointer.
    static std::unique_ptr<AppendOnlyFile> Take(const std::filesystem::path& path,
                                                bool orNull = false);
    ~AppendOnlyFile();
    AppendOnlyFile(const AppendOnlyFile&) = delete;
    AppendOnlyFile& operator=(const AppendOnlyFile&) = delete;

    // Appends `text` at the end. It goes into the system's copy of the file at once (a killed
    // process keeps it; no flush to disk), through a mapping, so that an append costs no call
    // into the system; the file grows in reserved steps, so that a full disk is told here.
    // Throws std::system_error unless all of it went.
    void Append(std::string_view text);

private:
    AppendOnlyFile(int descriptor, size_t end) : descriptor_(descriptor), end_(end) {}
    void Grow(size_t needed);
    int descriptor_;  // on Windows the C runtime's number for the file's handle
    size_t end_;      // of what was appended; the mapping reaches past it
    size_t mapped_ = 0;
    char* map_ = nullptr;
};

// The SHA-256 digest of `bytes`, from the system's own cryptography. Throws std::runtime_error
// when the system cannot give one.
std::array<unsigned char, 32> Sha256(std::string_view bytes);

// `bytes` random bytes from the system's own generator, as lowercase hex, for ids that must not
// repeat. Throws std::runtime_error when the system cannot give them.
std::string RandomHex(size_t bytes);
// `bytes` as lower-case hexadecimal, two digits a byte.
std::string HexText(std::span<const unsigned char> bytes);

// Cells a terminal gives the character: 0 for combining marks, 2 for wide ones, else 1.
int DisplayWidth(char32_t c);

}  // namespace zentrail::platform
