// FolderLock: flock on POSIX systems, LockFileEx on Windows.
#include "engine/prefs/FolderLock.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace engine {

#ifdef _WIN32

// Opens the lock file and tries once for an exclusive lock, in a Windows form and a POSIX form of
// which one is compiled. Take either wraps the open handle in a FolderLock that owns it, or closes
// it and tells through outcome whether another holder or the system stood in the way. The
// destructor only closes the handle, which also lets go of the lock.
std::unique_ptr<FolderLock> FolderLock::Take(const std::string& lockFile, Outcome& outcome, std::string& error) {
    HANDLE file = CreateFileA(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        outcome = Outcome::Unavailable;
        error = "the lock file cannot be made (error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
    OVERLAPPED at{};
    // One byte at offset 0 stands for the whole file; Windows can lock it even while the file is
    // empty.
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        // Read before CloseHandle, which could replace the code.
        const DWORD code = GetLastError();
        CloseHandle(file);
        outcome = code == ERROR_LOCK_VIOLATION ? Outcome::Busy : Outcome::Unavailable;
        error = "the lock file cannot be locked (error " + std::to_string(code) + ")";
        return nullptr;
    }
    outcome = Outcome::Held;
    return std::unique_ptr<FolderLock>(new FolderLock(reinterpret_cast<intptr_t>(file)));
}

FolderLock::~FolderLock() { CloseHandle(reinterpret_cast<HANDLE>(handle_)); }

#else

std::unique_ptr<FolderLock> FolderLock::Take(const std::string& lockFile, Outcome& outcome, std::string& error) {
    // A lock file that cannot be written (a read-only folder) can still be locked when it exists.
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // O_CLOEXEC keeps a program started by the game from inheriting the descriptor, which would
    // hold the lock after the game has ended.
    if (fd < 0) fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        outcome = Outcome::Unavailable;
        error = std::strerror(errno);
        return nullptr;
    }
    int rc;
    do {
        // EINTR means a signal cut the call short, not that the lock is taken, so it is tried
        // again.
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int code = errno;
        ::close(fd);
        outcome = code == EWOULDBLOCK ? Outcome::Busy : Outcome::Unavailable;
        error = std::strerror(code);
        return nullptr;
    }
    outcome = Outcome::Held;
    return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

FolderLock::~FolderLock() { ::close(static_cast<int>(handle_)); }

#endif

}  // namespace engine
