// Storage: data folder checks, opening the store, listing it.
#include "app/Storage.h"

#include <cstdio>

#include "app/PrefsText.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/platform/Platform.h"

std::optional<int> OpenStorage(const CommandLine& options, engine::Prefs& prefs) {
    std::string folder = options.dataDir;
    if (folder.empty()) folder = engine::Platform::UserDataFolder("GondolaPainters", "GondolaPainters");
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
    engine::Application::SetPersistentDataPath(folder);
    // A store that cannot be written is reported by the store itself; the game then plays on in memory.
    prefs.Open(engine::Files::JoinPath(folder, kPrefsFileName));
    engine::Prefs::SetCurrent(&prefs);
    return std::nullopt;
}

void ChooseStreamingFolder(const CommandLine& options) {
    std::string folder = options.streamingDir;
    if (folder.empty()) folder = engine::Files::JoinPath(engine::Platform::ProgramFolder(), "streaming");
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    engine::Application::SetStreamingDataPath(folder);
}

void PrintPrefs(const engine::Prefs& prefs) {
    for (const engine::Prefs::Entry& entry : prefs.Entries())
        std::printf("%s\n", PrefsText::FormatEntry(entry).c_str());
}
