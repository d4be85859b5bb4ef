// TempPrefs: opens the store in its folder and swaps it in as the current one.
#include "TempPrefs.h"

#include <stdexcept>

TempPrefs::TempPrefs() : file_(dir_.File("prefs.db")) {
    if (!prefs_.Open(file_)) throw std::runtime_error("TempPrefs: cannot open " + file_);
    previous_ = &engine::Prefs::Current();
    engine::Prefs::SetCurrent(&prefs_);
}

TempPrefs::~TempPrefs() {
    if (&engine::Prefs::Current() == &prefs_) engine::Prefs::SetCurrent(previous_);
    prefs_.Close();
}

void TempPrefs::Reopen() {
    prefs_.Close();
    if (!prefs_.Open(file_)) throw std::runtime_error("TempPrefs: cannot reopen " + file_);
}
