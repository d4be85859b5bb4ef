// FolderLock: one running game per data folder. An advisory lock on a lock file in the folder is held
// for as long as the lock object lives; the system lets go of it when the process ends in any way,
// so a game that was killed never blocks the next start. Readers (a listing of the store) take no
// lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class FolderLock {
public:
    enum class Outcome {
        Held,        // this process holds the folder
        Busy,        // another process holds it
        Unavailable  // no lock file can be made or locked here (a read-only folder): nothing was taken
    };

    // Tries once, without waiting. `lockFile` is made when missing and never removed; `error` says why
    // for Unavailable.
    static std::unique_ptr<FolderLock> Take(const std::string& lockFile, Outcome& outcome, std::string& error);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(intptr_t handle) : handle_(handle) {}
    intptr_t handle_;
};

}  // namespace engine
