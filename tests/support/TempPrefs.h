// TempPrefs: a preference store in a file of its own temporary folder, made the current store for
// the test's lifetime. Reopen() closes and opens it again, as a restart of the game would.
#pragma once

#include <string>

#include "TempDir.h"
#include "engine/Prefs.h"

class TempPrefs {
public:
    TempPrefs();
    ~TempPrefs();
    TempPrefs(const TempPrefs&) = delete;
    TempPrefs& operator=(const TempPrefs&) = delete;

    engine::Prefs& Store() { return prefs_; }
    engine::Prefs* operator->() { return &prefs_; }
    const std::string& FilePath() const { return file_; }
    const TempDir& Folder() const { return dir_; }

    void Reopen();  // flush, close, open the same file again

private:
    TempDir dir_;
    std::string file_;
    engine::Prefs prefs_;
    engine::Prefs* previous_ = nullptr;
};
