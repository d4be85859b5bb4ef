// stringExtensions: small text helpers on UTF-8 texts, with culture-invariant letter case for the Latin,
// Greek, Cyrillic and Armenian alphabets (other characters, and bytes that are not UTF-8, stay as they are).
// Stateless.
#pragma once

#include <string>
#include <string_view>

class stringExtensions {
public:
    // The first character in upper case and every other one in lower case; "" for none or empty.
    static std::string ToUppercaseFirst(std::string_view s);
    static std::string ToUppercaseFirst(const char* s) {
        return s ? ToUppercaseFirst(std::string_view(s)) : std::string();
    }

    static std::string ToLowerInvariant(std::string_view s);
    static std::string ToUpperInvariant(std::string_view s);

    // One code point's case partner, or the code point itself when it has none.
    static char32_t ToLower(char32_t c);
    static char32_t ToUpper(char32_t c);
};
