// Storage: where the program keeps its files — the data folder with the preference store and its
// lock, and the streaming data folder — and the `--print-prefs` listing.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "engine/Prefs.h"
#include "engine/prefs/FolderLock.h"

// The store's file name inside the data folder, and the lock file's beside it.
inline constexpr const char* kPrefsFileName = "prefs.sqlite";
inline constexpr const char* kLockFileName = "prefs.lock";

// Chooses and prepares the data folder, takes its lock (one game per folder), moves a store left in
// an earlier build's folder, sets the store aside for --reset-progress, opens the store and makes it
// the current one. Returns an exit status when the run must end here, after printing why: 2 when the
// folder cannot be used at all, 3 when another game holds it, 1 when a reset failed.
std::optional<int> OpenStorage(const CommandLine& options, engine::Prefs& prefs,
                               std::unique_ptr<engine::FolderLock>& lock);

// Sets the application's streaming data folder from the options or the installed default.
void ChooseStreamingFolder(const CommandLine& options);

// `--print-prefs`: writes every stored key, sorted, one per line (app/PrefsText.h), reading the store
// without changing, making or moving anything; it may run beside a game. A missing store prints
// nothing. Returns the exit status: 0, or 1 (after saying why) for a store that cannot be read.
int PrintPrefs(const CommandLine& options);
