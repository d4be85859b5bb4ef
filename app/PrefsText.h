// PrefsText: the one-line text form of a stored entry, as `--print-prefs` lists them:
//   <key> <int|float|string> <value>
// Floats are written in their shortest round-trip form. In keys and texts a backslash is written as
// \\, a line feed, carriage return, tab and NUL as \n, \r, \t and \0, and any other control character
// (below 0x20, and 0x7f) as \xHH; in keys a space is written as \x20 too, so the key ends at the first
// space. Every entry thus stays on one line and reads back unambiguously.
#pragma once

#include <string>
#include <string_view>

#include "engine/Prefs.h"

namespace PrefsText {

std::string Escape(std::string_view text, bool escapeSpace = false);
std::string FormatEntry(const engine::Prefs::Entry& entry);

}  // namespace PrefsText
