#include "common/platform.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which they need.
#include <bcrypt.h>
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>
// windows.h names a function of its own so; this file defines platform::ReplaceFile.
#undef ReplaceFile
#else
#include <fcntl.h>
#include <locale.h>
#include <openssl/sha.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cwchar>
#endif

#include <cstdlib>

namespace zentrail::platform {

#ifdef _WIN32
namespace {

std::string Utf8Of(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.resize(static_cast<size_t>(size) - 1);
    return utf8;
}

}  // namespace
#endif

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
#ifdef _WIN32
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        std::vector<std::string> arguments;
        for (int i = 0; i < count; ++i) arguments.push_back(Utf8Of(wide[i]));
        LocalFree(wide);
        if (count == argc) return arguments;
    }
#endif
    return std::vector<std::string>(argv, argv + argc);
}

std::filesystem::path PathFromUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string PathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::FILE* CreateNewFile(const std::filesystem::path& path) {
#ifdef _WIN32
    // The C runtime Windows ships has no "x" mode; CREATE_NEW is the same promise.
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        switch (GetLastError()) {
            case ERROR_FILE_EXISTS:
            case ERROR_ALREADY_EXISTS:
                errno = EEXIST;
                break;
            case ERROR_PATH_NOT_FOUND:
            case ERROR_FILE_NOT_FOUND:
            case ERROR_INVALID_NAME:
                errno = ENOENT;
                break;
            case ERROR_ACCESS_DENIED:
            case ERROR_WRITE_PROTECT:
                errno = EACCES;
                break;
            case ERROR_DISK_FULL:
                errno = ENOSPC;
                break;
            default:
                errno = EIO;
        }
        return nullptr;
    }
    const int descriptor =
        _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(handle);
        errno = EIO;
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, "wb");
    if (file == nullptr) _close(descriptor);
    return file;
#else
    return std::fopen(path.c_str(), "wbx");
#endif
}

std::filesystem::path ProgramFolder() {
#ifdef _WIN32
    // The name is cut to the buffer, so the buffer grows until the whole name fits.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::filesystem::current_path();
        if (length < buffer.size()) {
            buffer.resize(length);
            return std::filesystem::path(buffer).parent_path();
        }
        buffer.resize(buffer.size() * 2);
    }
#else
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path();
    return self.parent_path();
#endif
}

namespace {

// A name no other process or call picks: the process's id and a count.
std::filesystem::path ProbeName() {
    static std::atomic<unsigned> count{0};
#ifdef _WIN32
    const unsigned long process = GetCurrentProcessId();
#else
    const unsigned long process = static_cast<unsigned long>(::getpid());
#endif
    return ".zentrail-write-test-" + std::to_string(process) + "-" + std::to_string(++count);
}

#ifdef _WIN32
// A known folder of this user or machine; empty when the system has none.
std::filesystem::path KnownFolder(const KNOWNFOLDERID& id) {
    PWSTR wide = nullptr;
    const HRESULT result = SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &wide);
    std::filesystem::path folder;
    if (SUCCEEDED(result) && wide != nullptr) folder = std::filesystem::path(wide);
    CoTaskMemFree(wide);  // owed also when the call failed
    return folder;
}
#endif

bool SameName(const std::filesystem::path& a, const std::filesystem::path& b) {
#ifdef _WIN32
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
#else
    return a == b;
#endif
}

}  // namespace

bool FolderWritable(const std::filesystem::path& folder) {
    // A name taken meanwhile (a probe left by a process that died) is tried again under another.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path probe = folder / ProbeName();
#ifdef _WIN32
        // Gone with the handle, also if this process dies before it is closed.
        const HANDLE handle = CreateFileW(
            probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle != INVALID_HANDLE_VALUE) return CloseHandle(handle) != 0;
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return false;
#else
        const int descriptor = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor >= 0) {
            ::close(descriptor);
            // A folder that takes a file but will not give it back is no place to write either.
            return ::unlink(probe.c_str()) == 0;
        }
        if (errno != EEXIST) return false;
#endif
    }
    return false;
}

std::vector<std::filesystem::path> SystemProgramFolders() {
#ifdef _WIN32
    std::vector<std::filesystem::path> folders;
    for (const KNOWNFOLDERID* id : {&FOLDERID_ProgramFiles, &FOLDERID_ProgramFilesX86}) {
        std::filesystem::path folder = KnownFolder(*id);
        if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
    }
    return folders;
#else
    return {"/usr", "/opt"};
#endif
}

bool IsInsideFolder(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const std::filesystem::path inner = path.lexically_normal();
    const std::filesystem::path outer = folder.lexically_normal();
    auto name = inner.begin();
    for (const std::filesystem::path& wanted : outer) {
        if (wanted.empty()) break;  // the end of "folder/"
        if (name == inner.end() || !SameName(*name, wanted)) return false;
        ++name;
    }
    return true;
}

std::filesystem::path UserSettingsFolder() {
#ifdef _WIN32
    const std::filesystem::path roaming = KnownFolder(FOLDERID_RoamingAppData);
    return roaming.empty() ? roaming : roaming / "Zentrail";
#else
    // As the XDG base directories have it: an unset, empty or relative value does not count.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && *config != '\0' && std::filesystem::path(config).is_absolute())
        return std::filesystem::path(config) / "zentrail";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0' && std::filesystem::path(home).is_absolute())
        return std::filesystem::path(home) / ".config" / "zentrail";
    return {};
#endif
}

void SetEnvironmentValue(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
    // An empty value removes the variable.
    if (const errno_t error = _putenv_s(name.c_str(), value ? value->c_str() : ""); error != 0)
        throw std::system_error(error, std::generic_category(), "cannot set " + name);
#else
    const int result = value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    if (result != 0) throw std::system_error(errno, std::generic_category(), "cannot set " + name);
#endif
}

std::string LocalHostName() {
    char name[256] = {0};
#ifdef _WIN32
    DWORD size = sizeof name;
    if (!GetComputerNameA(name, &size)) return "localhost";
#else
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
#endif
    return name;
}

namespace {

std::tm LocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return local;
}

}  // namespace

LocalDate LocalToday() {
    std::tm local = LocalNow();
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string LocalTimestamp() {
    std::tm local = LocalNow();
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::string RandomHex(size_t bytes) {
    std::vector<unsigned char> random(bytes);
#ifdef _WIN32
    if (BCryptGenRandom(nullptr, random.data(), static_cast<ULONG>(bytes),
                        BCRYPT_USE_SYSTEM_PREFERRED_RNG) < 0)
        throw std::runtime_error("the system gave no random bytes");
#else
    for (size_t got = 0; got < bytes;) {
        const ssize_t read = getrandom(random.data() + got, bytes - got, 0);
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) throw std::runtime_error("the system gave no random bytes");
        got += static_cast<size_t>(read);
    }
#endif
    return HexText(random);
}

std::string HexText(std::span<const unsigned char> bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) {
        text += kHex[byte >> 4];
        text += kHex[byte & 0x0f];
    }
    return text;
}

std::string LocalDateTime() {
    std::tm local = LocalNow();
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

void UseUtf8Console() {
#ifdef _WIN32
    SetConsoleOutputCP(CP_UTF8);
#endif
}

namespace {

std::atomic<void (*)(StopRequest)> gOnStop{nullptr};
static_assert(std::atomic<void (*)(StopRequest)>::is_always_lock_free);

#ifdef _WIN32
HANDLE gReleased = CreateEventW(nullptr, TRUE, FALSE, nullptr);

StopRequest RequestOfConsoleEvent(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
            return StopRequest::kInterrupt;
        case CTRL_BREAK_EVENT:
            return StopRequest::kBreak;
        case CTRL_CLOSE_EVENT:
            return StopRequest::kConsoleClosed;
        default:
            return StopRequest::kSessionEnd;
    }
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
    void (*onStop)(StopRequest) = gOnStop.load();
    if (onStop == nullptr) return FALSE;
    onStop(RequestOfConsoleEvent(event));
    // After a close the process ends as this returns (or five seconds on): the run gets that
    // long to stop in order and write what it holds.
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        WaitForSingleObject(gReleased, 4500);
    return TRUE;
}
#else
extern "C" void OnStopSignal(int number) {
    if (void (*onStop)(StopRequest) = gOnStop.load())
        onStop(number == SIGINT ? StopRequest::kInterrupt : StopRequest::kTerminate);
}
#endif

}  // namespace

const char* StopRequestName(StopRequest request) {
    switch (request) {
        case StopRequest::kInterrupt:
            return "SIGINT";
        case StopRequest::kTerminate:
            return "SIGTERM";
        case StopRequest::kBreak:
            return "Ctrl+Break";
        case StopRequest::kConsoleClosed:
            return "console window closed";
        case StopRequest::kSessionEnd:
            return "session ending";
    }
    return "stop request";
}

void CatchStopRequests(void (*onStop)(StopRequest)) {
    gOnStop = onStop;
#ifdef _WIN32
    ResetEvent(gReleased);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
#else
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
#endif
}

void ReleaseStopRequests() {
#ifdef _WIN32
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    SetEvent(gReleased);
#else
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
#endif
    gOnStop = nullptr;
}

bool IsTerminal(std::FILE* stream) {
#ifdef _WIN32
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

int TerminalColumns(std::FILE* stream) {
#ifdef _WIN32
    CONSOLE_SCREEN_BUFFER_INFO info;
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    if (GetConsoleScreenBufferInfo(handle, &info))
        return info.srWindow.Right - info.srWindow.Left + 1;
#else
    winsize size{};
    if (ioctl(fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
#endif
    if (const char* columns = std::getenv("COLUMNS")) {
        const int value = std::atoi(columns);
        if (value > 0) return value;
    }
    return 80;
}

int DisplayWidth(char32_t c) {
#ifdef _WIN32
    // Windows has no wcwidth; its character types tell marks and wide letters apart.
    if ((c >= 0x200B && c <= 0x200F) || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF) return 0;
    if (c > 0xFFFF) {
        const bool wide = (c >= 0x1F300 && c <= 0x1F64F) || (c >= 0x1F900 && c <= 0x1F9FF) ||
                          (c >= 0x20000 && c <= 0x3FFFD);
        return wide ? 2 : 1;
    }
    if ((c >= 0x1100 && c <= 0x115F) || (c >= 0xAC00 && c <= 0xD7A3)) return 2;  // Hangul
    const wchar_t unit = static_cast<wchar_t>(c);
    WORD type = 0;
    if (!GetStringTypeW(CT_CTYPE3, &unit, 1, &type)) return 1;
    if (type & C3_NONSPACING) return 0;
    if (type & (C3_FULLWIDTH | C3_IDEOGRAPH | C3_HIRAGANA | C3_KATAKANA)) return 2;
    return 1;
#else
    // wcwidth follows LC_CTYPE; a UTF-8 locale for this thread only leaves the program's alone.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (!utf8) return 1;
    const locale_t previous = uselocale(utf8);
    const int width = wcwidth(static_cast<wchar_t>(c));
    uselocale(previous);
    return width < 0 ? 1 : width;
#endif
}

void ReplaceFile(const std::filesystem::path& path, std::string_view contents) {
#ifdef _WIN32
    const std::filesystem::path temporary = path.string() + ".new";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        file.flush();
        if (!file) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw std::system_error(std::make_error_code(std::errc::io_error), temporary.string());
        }
    }
    if (!MoveFileExW(temporary.c_str(), path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const std::error_code error(static_cast<int>(GetLastError()), std::system_category());
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw std::system_error(error, path.string());
    }
#else
    std::string pattern = path.string() + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) throw std::system_error(errno, std::generic_category(), pattern);
    const auto fail = [&](int error) {
        ::close(fd);
        ::unlink(pattern.c_str());
        throw std::system_error(error, std::generic_category(), path.string());
    };
    // The new file keeps the permissions of the one it replaces.
    struct stat old;
    if (::stat(path.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0) fail(errno);
    size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno);
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(pattern.c_str());
        throw std::system_error(error, std::generic_category(), path.string());
    }
    if (::rename(pattern.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(pattern.c_str());
        throw std::system_error(error, std::generic_category(), path.string());
    }
#endif
}

void LowerThisThreadsPriority() {
#if defined(__linux__)
    // Linux takes a thread's own id for a nice value of that thread alone.
    (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
#elif defined(_WIN32)
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
#endif
}

#ifdef _WIN32
namespace {

HANDLE HandleOf(int descriptor) { return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)); }

std::system_error LastError(DWORD error, const std::string& what) {
    return std::system_error(static_cast<int>(error), std::system_category(), what);
}

}  // namespace

std::unique_ptr<AppendOnlyFile> AppendOnlyFile::Take(const std::filesystem::path& path,
                                                     bool orNull) {
    // Opened for writing without sharing that: the share mode is the lock, and it goes with
    // the process. Others may still read it.
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_SHARING_VIOLATION)
            throw LastError(error, "cannot open " + path.string());
        if (orNull) return nullptr;
        throw LastError(error, "cannot lock " + path.string());
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) {
        const DWORD error = GetLastError();
        CloseHandle(file);
        throw LastError(error, "cannot read " + path.string());
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(file);
        throw std::system_error(errno, std::generic_category(), "cannot open " + path.string());
    }
    return std::unique_ptr<AppendOnlyFile>(
        new AppendOnlyFile(descriptor, static_cast<size_t>(size.QuadPart)));
}

AppendOnlyFile::~AppendOnlyFile() {
    if (map_ != nullptr) {
        UnmapViewOfFile(map_);
        // The reserved tail is cut off; where that fails it stays zeros, which no reader takes
        // for a line.
        LARGE_INTEGER end{};
        end.QuadPart = static_cast<LONGLONG>(end_);
        const HANDLE file = HandleOf(descriptor_);
        if (SetFilePointerEx(file, end, nullptr, FILE_BEGIN)) (void)SetEndOfFile(file);
    }
    _close(descriptor_);
}

void AppendOnlyFile::Grow(size_t needed) {
    constexpr size_t kStep = size_t{1} << 20;
    const size_t size = std::max((needed + kStep - 1) / kStep * kStep, mapped_ * 2);
    // A mapping larger than the file extends the file, so a full disk is told here.
    const HANDLE mapping =
        CreateFileMappingW(HandleOf(descriptor_), nullptr, PAGE_READWRITE,
                           static_cast<DWORD>(static_cast<unsigned long long>(size) >> 32),
                           static_cast<DWORD>(size & 0xFFFFFFFFu), nullptr);
    if (mapping == nullptr) throw LastError(GetLastError(), "cannot write");
    void* map = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, size);
    const DWORD error = GetLastError();
    CloseHandle(mapping);  // the view keeps it
    if (map == nullptr) throw LastError(error, "cannot write");
    if (map_ != nullptr) UnmapViewOfFile(map_);
    map_ = static_cast<char*>(map);
    mapped_ = size;
}
#else
std::unique_ptr<AppendOnlyFile> AppendOnlyFile::Take(const std::filesystem::path& path,
                                                     bool orNull) {
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0)
        throw std::system_error(errno, std::generic_category(), "cannot open " + path.string());
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(descriptor);
        if (orNull && error == EWOULDBLOCK) return nullptr;
        throw std::system_error(error, std::generic_category(), "cannot lock " + path.string());
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        const int error = errno;
        ::close(descriptor);
        throw std::system_error(error, std::generic_category(), "cannot read " + path.string());
    }
    return std::unique_ptr<AppendOnlyFile>(
        new AppendOnlyFile(descriptor, static_cast<size_t>(status.st_size)));
}

AppendOnlyFile::~AppendOnlyFile() {
    if (map_ != nullptr) {
        ::munmap(map_, mapped_);
        // The reserved tail is cut off; where that fails it stays zeros, which no reader takes
        // for a line.
        (void)::ftruncate(descriptor_, static_cast<off_t>(end_));
    }
    ::close(descriptor_);
}

void AppendOnlyFile::Grow(size_t needed) {
    constexpr size_t kStep = size_t{1} << 20;
    const size_t size = std::max((needed + kStep - 1) / kStep * kStep, mapped_ * 2);
    // Reserved, not only extended: a write into a hole of a full disk would kill the process.
    if (const int error = ::posix_fallocate(descriptor_, 0, static_cast<off_t>(size)); error != 0)
        throw std::system_error(error, std::generic_category(), "cannot write");
    void* map = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor_, 0);
    if (map == MAP_FAILED) throw std::system_error(errno, std::generic_category(), "cannot write");
    if (map_ != nullptr) ::munmap(map_, mapped_);
    map_ = static_cast<char*>(map);
    mapped_ = size;
}
#endif

void AppendOnlyFile::Append(std::string_view text) {
    if (end_ + text.size() > mapped_) Grow(end_ + text.size());
    std::memcpy(map_ + end_, text.data(), text.size());
    end_ += text.size();
}

std::array<unsigned char, 32> Sha256(std::string_view bytes) {
    std::array<unsigned char, 32> digest{};
#ifdef _WIN32
    // One provider for the process; a hash object of it serves one thread at a time.
    static const BCRYPT_ALG_HANDLE provider = [] {
        BCRYPT_ALG_HANDLE handle = nullptr;
        if (BCryptOpenAlgorithmProvider(&handle, BCRYPT_SHA256_ALGORITHM, nullptr, 0) < 0)
            return BCRYPT_ALG_HANDLE{nullptr};
        return handle;
    }();
    BCRYPT_HASH_HANDLE hash = nullptr;
    if (provider == nullptr || BCryptCreateHash(provider, &hash, nullptr, 0, nullptr, 0, 0) < 0)
        throw std::runtime_error("the system gives no SHA-256");
    bool failed = false;
    constexpr size_t kLargestPart = 1u << 30;  // the call takes a 32-bit length
    for (size_t done = 0; !failed && done < bytes.size(); done += kLargestPart) {
        const size_t part = std::min(kLargestPart, bytes.size() - done);
        auto* data = reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data() + done));
        failed = BCryptHashData(hash, data, static_cast<ULONG>(part), 0) < 0;
    }
    failed = failed || BCryptFinishHash(hash, digest.data(), digest.size(), 0) < 0;
    BCryptDestroyHash(hash);
    if (failed) throw std::runtime_error("the system could not work out a SHA-256");
#else
    static_assert(SHA256_DIGEST_LENGTH == 32);
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest.data());
#endif
    return digest;
}

}  // namespace zentrail::platform
