// Files: the helpers on top of stdio and std::filesystem.
#include "engine/Files.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

bool WriteAll(std::FILE* file, std::string_view text) {
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file) != text.size()) return false;
    return std::fflush(file) == 0 && !std::ferror(file);
}

// The rename changes the folder's own entry, which needs its own fsync to survive a power loss.
// Failure is ignored, because the new contents are already in place.
void SyncFolderOf(const std::string& path) {
#ifndef _WIN32
    fs::path folder = fs::path(path).parent_path();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#else
    (void)path;
#endif
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
#ifndef _WIN32
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
#endif
    return {};
}

}  // namespace

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Files::IsDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::optional<std::string> Files::ReadText(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
#ifndef _WIN32
    struct stat info {};
    // On Linux fopen can open a folder for reading, so the open handle itself is checked.
    if (::fstat(::fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(file);
        return std::nullopt;
    }
#endif
    std::string text;
    char buffer[16384];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    // fread returns 0 both at the end and on an error; ferror tells them apart and has to be asked
    // before fclose.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return text;
}

bool Files::WriteText(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = WriteAll(file, text);
    // fclose comes first in the condition so the file is closed even when the write failed.
    return std::fclose(file) == 0 && written;
}

bool Files::WriteTextAtomic(const std::string& path, const std::string& text) { return !WriteAtomic(path, text); }

std::error_code Files::WriteAtomic(const std::string& path, std::string_view bytes) {
    static std::atomic<unsigned> counter{0};
#ifndef _WIN32
    const long pid = static_cast<long>(::getpid());
#else
    const long pid = 0;
#endif
    const auto lastError = [] { return std::error_code(errno != 0 ? errno : EIO, std::generic_category()); };
    const std::string temp = path + ".tmp-" + std::to_string(pid) + "-" + std::to_string(counter++);
    errno = 0;
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) return lastError();
    std::error_code error;
    if (!WriteAll(file, bytes)) error = lastError();
#ifndef _WIN32
    if (!error && ::fsync(::fileno(file)) != 0) error = lastError();
#endif
    if (std::fclose(file) != 0 && !error) error = lastError();
    if (!error) fs::rename(temp, path, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return error;
    }
    SyncFolderOf(path);
    return {};
}

bool Files::CreateDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories returns false for a folder that already exists, so the answer comes from
    // a fresh look.
    return fs::is_directory(path, ec);
}

std::string Files::UserDataFolder(const std::string& org, const std::string& app) {
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else if (std::string home = HomeFolder(); !home.empty()) {
        base = JoinPath(home, ".local/share");
    } else {
        return {};
    }
    const std::string folder = WithoutTrailingSlash(JoinPath(JoinPath(base, org), app));
    return CreateDirectories(folder) ? folder : std::string();
}

std::string Files::ExecutableFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path()) return exe.parent_path().string();
    return ".";
}

std::string Files::WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

std::string Files::JoinPath(const std::string& a, const std::string& b) {
    if (a.empty() || (!b.empty() && b.front() == '/')) return b;
    if (b.empty()) return a;
    if (a.back() == '/') return a + b;
    return a + "/" + b;
}

}  // namespace engine
