// PrefsText: escaping and the entry line.
#include "app/PrefsText.h"

#include <fmt/format.h>

namespace PrefsText {

// With escapeSpace, the key "a b" becomes a\x20b. The backslash itself is doubled, so a literal
// backslash followed by n in the text cannot be mistaken for an escaped line feed.
std::string Escape(std::string_view text, bool escapeSpace) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the below-0x20
        // test. As unsigned values they are copied unchanged, which keeps UTF-8 text intact.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                if (byte < 0x20 || byte == 0x7f || (escapeSpace && c == ' ')) {
                    out += fmt::format("\\x{:02x}", byte);
                } else {
                    out += c;
                }
        }
    }
    return out;
}

// Spaces are escaped in the key only; a string value comes last and runs to the end of the line,
// so its spaces can stay.
std::string FormatEntry(const engine::Prefs::Entry& entry) {
    const std::string key = Escape(entry.key, true);
    switch (entry.type) {
        case engine::Prefs::Type::Int:
            return fmt::format("{} int {}", key, entry.intValue);
        case engine::Prefs::Type::Float:
            return fmt::format("{} float {}", key, entry.floatValue);
        case engine::Prefs::Type::String:
            return fmt::format("{} string {}", key, Escape(entry.stringValue));
    }
    return key;
}

}  // namespace PrefsText
