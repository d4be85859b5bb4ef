// Storage: where the program keeps its files — the data folder with the preference store, and the
// streaming data folder — and the `--print-prefs` listing.
#pragma once

#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "engine/Prefs.h"

// Chooses and prepares the data folder, opens the store in it and makes it the current one.
// Returns an exit status when the folder cannot be used at all (after printing why).
std::optional<int> OpenStorage(const CommandLine& options, engine::Prefs& prefs);

// Sets the application's streaming data folder from the options or the installed default.
void ChooseStreamingFolder(const CommandLine& options);

// Writes every stored key, sorted, one per line: `<key> <int|float|string> <value>`.
void PrintPrefs(const engine::Prefs& prefs);

// The store's file name inside the data folder.
inline constexpr const char* kPrefsFileName = "prefs.sqlite";
