// Storage: data folder checks, the folder lock, the move from the old folder, opening the store,
// listing it.
#include "app/Storage.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/PrefsText.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/SqliteStorage.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kAppFolder = "GondolaPainters";
const char* const kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

std::string DataFolder(const CommandLine& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    return engine::Platform::UserDataFolder("", kAppFolder);
}

bool Present(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Earlier builds kept the store one folder deeper ("GondolaPainters/GondolaPainters"). It moves up
// once, journals first and the store itself last, so that an interrupted move leaves a store that
// is still whole where it was. Returns the store to open: the old one where the move failed.
std::string MoveStoreFromOldFolder(const std::string& folder) {
    const std::string store = engine::Files::JoinPath(folder, kPrefsFileName);
    const std::string oldFolder = engine::Files::JoinPath(folder, kAppFolder);
    const std::string oldStore = engine::Files::JoinPath(oldFolder, kPrefsFileName);
    if (!Present(oldStore) || Present(store)) return store;

    std::vector<const char*> moved;
    std::error_code ec;
    for (const char* suffix : kJournalSuffixes) {
        if (!Present(oldStore + suffix)) continue;
        fs::rename(oldStore + suffix, store + suffix, ec);
        if (ec) break;
        moved.push_back(suffix);
    }
    if (!ec) fs::rename(oldStore, store, ec);
    if (ec) {
        std::error_code undo;
        for (const char* suffix : moved) fs::rename(store + suffix, oldStore + suffix, undo);
        engine::Log::Warning("[PREFS] The preference store could not be moved from the old folder '" + oldFolder +
                             "' to '" + folder + "' (" + ec.message() + "); it is used where it is.");
        return oldStore;
    }
    engine::Log::Info("[PREFS] Moved the preference store from the old folder '" + oldFolder + "' to '" + store + "'.");
    fs::remove(oldFolder, ec);  // only when nothing else is left in it
    return store;
}

}  // namespace

std::optional<int> OpenStorage(const CommandLine& options, engine::Prefs& prefs,
                               std::unique_ptr<engine::FolderLock>& lock) {
    const std::string folder = DataFolder(options);
    if (folder.empty()) {
        std::fprintf(stderr, "gondola: no per-user data folder could be found; pass --data-dir DIR\n");
        return 2;
    }
    if (engine::Files::Exists(folder) && !engine::Files::IsDirectory(folder)) {
        std::fprintf(stderr, "gondola: the data folder '%s' is not a folder\n", folder.c_str());
        return 2;
    }
    if (!engine::Files::Exists(folder) && !engine::Files::CreateDirectories(folder)) {
        std::fprintf(stderr, "gondola: the data folder '%s' cannot be created\n", folder.c_str());
        return 2;
    }

    // Two games saving into one store would interleave their progress: the second one stops here,
    // before it has touched anything.
    engine::FolderLock::Outcome outcome;
    std::string lockError;
    lock = engine::FolderLock::Take(engine::Files::JoinPath(folder, kLockFileName), outcome, lockError);
    if (outcome == engine::FolderLock::Outcome::Busy) {
        std::fprintf(stderr,
                     "gondola: the game is already running with the data folder '%s'; close it first, or pass "
                     "another --data-dir\n",
                     folder.c_str());
        return 3;
    }
    if (outcome == engine::FolderLock::Outcome::Unavailable) {
        engine::Log::Warning("[PREFS] The data folder '" + folder + "' cannot be locked (" + lockError +
                             "); make sure no other copy of the game uses it.");
    }

    engine::Application::SetPersistentDataPath(folder);
    const std::string store =
        options.dataDir.empty() ? MoveStoreFromOldFolder(folder) : engine::Files::JoinPath(folder, kPrefsFileName);
    if (options.resetProgress) {
        if (!Present(store)) {
            engine::Log::Info("[PREFS] Nothing to reset: there is no preference store at '" + store + "'.");
        } else {
            std::string error;
            const std::string aside = engine::SqliteStorage::MoveAside(store, "reset", error);
            if (aside.empty()) {
                std::fprintf(stderr, "gondola: cannot reset the progress: the store '%s' cannot be moved aside (%s)\n",
                             store.c_str(), error.c_str());
                return 1;
            }
            engine::Log::Info("[PREFS] Progress reset: the old preference store is kept at '" + aside + "'.");
        }
    }
    // A store that cannot be written is reported by the store itself; the game then plays on in memory.
    prefs.Open(store);
    engine::Prefs::SetCurrent(&prefs);
    return std::nullopt;
}

void ChooseStreamingFolder(const CommandLine& options) {
    std::string folder = options.streamingDir;
    if (folder.empty()) folder = engine::Files::JoinPath(engine::Platform::ProgramFolder(), "streaming");
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    engine::Application::SetStreamingDataPath(folder);
}

int PrintPrefs(const CommandLine& options) {
    const std::string folder = DataFolder(options);
    if (folder.empty() || !engine::Files::IsDirectory(folder)) return 0;
    std::string store = engine::Files::JoinPath(folder, kPrefsFileName);
    if (options.dataDir.empty() && !Present(store)) {
        const std::string old = engine::Files::JoinPath(engine::Files::JoinPath(folder, kAppFolder), kPrefsFileName);
        if (Present(old)) store = old;  // not moved yet: the next game start moves it
    }
    std::vector<engine::PrefsEntry> entries;
    std::string error;
    if (!engine::SqliteStorage::ReadOnlyLoad(store, entries, error)) {
        std::fprintf(stderr, "gondola: cannot list the preference store '%s': %s\n", store.c_str(), error.c_str());
        return 1;
    }
    std::sort(entries.begin(), entries.end(),
              [](const engine::PrefsEntry& a, const engine::PrefsEntry& b) { return a.key < b.key; });
    for (const engine::PrefsEntry& entry : entries) std::printf("%s\n", PrefsText::FormatEntry(entry).c_str());
    return 0;
}
