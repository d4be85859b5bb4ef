// stringExtensions: UTF-8 walking and the simple (one-to-one) case mappings of the common alphabets.
#include "kit/stringExtensions.h"

#include "engine/Utf8.h"

#include <cstdint>

namespace {

// A range where upper- and lower-case letters alternate: upper at even offsets from first (or odd ones).
bool InAlternating(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

// cp has a meaning only when length is not 0.
struct Decoded {
    char32_t cp;
    std::size_t length;  // 0 when the bytes at the position are not valid UTF-8
};

// Needs i < s.size(). The lead byte sets the length n and the top bits, then each following byte
// adds six more. For C3 A9, n is 2 and cp starts at 3; 3 << 6 | 0x29 gives 0xE9, é.
Decoded Decode(std::string_view s, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return {b0, 1};
    std::size_t n = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0)
        n = 2, cp = b0 & 0x1F;
    else if ((b0 & 0xF0) == 0xE0)
        n = 3, cp = b0 & 0x0F;
    else if ((b0 & 0xF8) == 0xF0)
        n = 4, cp = b0 & 0x07;
    else
        return {0, 0};
    // Keeps the loop below from reading past the end when the text stops in the middle of a
    // character.
    if (i + n > s.size()) return {0, 0};
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return {0, 0};
        cp = (cp << 6) | (b & 0x3F);
    }
    // Smallest code point that needs n bytes. A longer spelling than necessary is refused: C0 80
    // decodes to 0, below 0x80. Without this and the surrogate test, Map would write such input
    // back as different bytes instead of keeping it.
    const char32_t minimum = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0, 0};
    return {cp, n};
}

void Encode(char32_t c, std::string& out) { engine::AppendUtf8(out, c); }

enum class Mode { Lower, Upper, UpperFirst };

std::string Map(std::string_view s, Mode mode) {
    std::string out;
    out.reserve(s.size());
    bool first = true;
    for (std::size_t i = 0; i < s.size();) {
        const Decoded d = Decode(s, i);
        if (d.length == 0) {  // not UTF-8: keep the byte
            // Steps one byte, not a whole sequence, so a valid character right after a stray byte
            // is still mapped. In C3 41 the C3 is copied and the A is handled next. The stray byte
            // also uses up the first position for UpperFirst.
            out += s[i++];
            first = false;
            continue;
        }
        // First means the first character, letter or not: "hELLO" gives "Hello", but " abc" keeps
        // its small a because the blank came first.
        const bool upper = mode == Mode::Upper || (mode == Mode::UpperFirst && first);
        Encode(upper ? stringExtensions::ToUpper(d.cp) : stringExtensions::ToLower(d.cp), out);
        i += d.length;
        first = false;
    }
    return out;
}

}  // namespace

char32_t stringExtensions::ToLower(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
    // 0xD7 is the multiplication sign; adding 32 would turn it into 0xF7, the division sign.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;  // Latin-1
    // Has to precede the alternating ranges: 0x130 is even and inside the first one, which would
    // give 0x131, the dotless ı.
    if (c == 0x130) return 'i';                                // İ
    if (c == 0x178) return 0xFF;                               // Ÿ
    if ((InAlternating(c, 0x100, 0x137) || InAlternating(c, 0x14A, 0x177)) && c % 2 == 0) return c + 1;
    // Here the capitals sit on odd code points, such as 0x139 with 0x13A, so the parity test is
    // the reverse of the line above.
    if ((InAlternating(c, 0x139, 0x148) || InAlternating(c, 0x179, 0x17E)) && c % 2 == 1) return c + 1;
    if (c == 0x386) return 0x3AC;  // Greek
    if (c >= 0x388 && c <= 0x38A) return c + 37;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 63;
    // 0x3A2 is no letter, and adding 32 would make it 0x3C2, the final sigma.
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;  // Cyrillic
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if ((InAlternating(c, 0x460, 0x481) || InAlternating(c, 0x48A, 0x4BF) || InAlternating(c, 0x4D0, 0x52F)) &&
        c % 2 == 0)
        return c + 1;
    // This pair lies 15 apart, around a run whose capitals are odd, so it fits neither parity
    // rule.
    if (c == 0x4C0) return 0x4CF;
    if (InAlternating(c, 0x4C1, 0x4CE) && c % 2 == 1) return c + 1;
    if (c >= 0x531 && c <= 0x556) return c + 48;  // Armenian
    if ((InAlternating(c, 0x1E00, 0x1E95) || InAlternating(c, 0x1EA0, 0x1EFF)) && c % 2 == 0) return c + 1;
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;  // full-width Latin
    return c;
}

// Mirrors ToLower block by block, so a changed range or offset needs the same change in both. It
// is no exact inverse: µ (0xB5) goes up to 0x39C, which comes down as 0x3BC.
char32_t stringExtensions::ToUpper(char32_t c) {
    if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 32 : c;
    // ß (0xDF) lies just below this range and stays as it is, having no one-to-one capital here.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;  // Latin-1
    if (c == 0xFF) return 0x178;                             // ÿ
    if (c == 0xB5) return 0x39C;                             // µ
    // Must precede the alternating ranges, where the odd 0x131 would become 0x130.
    if (c == 0x131) return 'I';                              // ı
    if (c == 0x17F) return 'S';                              // ſ
    if ((InAlternating(c, 0x100, 0x137) || InAlternating(c, 0x14A, 0x177)) && c % 2 == 1) return c - 1;
    if ((InAlternating(c, 0x139, 0x148) || InAlternating(c, 0x179, 0x17E)) && c % 2 == 0) return c - 1;
    if (c == 0x3AC) return 0x386;  // Greek
    if (c >= 0x3AD && c <= 0x3AF) return c - 37;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 63;
    // Both small sigmas share one capital. The range below would send this one to 0x3A2, which is
    // no letter.
    if (c == 0x3C2) return 0x3A3;  // final sigma
    if (c >= 0x3B1 && c <= 0x3CB) return c - 32;
    if (c >= 0x430 && c <= 0x44F) return c - 32;  // Cyrillic
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    if ((InAlternating(c, 0x460, 0x481) || InAlternating(c, 0x48A, 0x4BF) || InAlternating(c, 0x4D0, 0x52F)) &&
        c % 2 == 1)
        return c - 1;
    if (c == 0x4CF) return 0x4C0;
    if (InAlternating(c, 0x4C1, 0x4CE) && c % 2 == 0) return c - 1;
    if (c >= 0x561 && c <= 0x586) return c - 48;  // Armenian
    if ((InAlternating(c, 0x1E00, 0x1E95) || InAlternating(c, 0x1EA0, 0x1EFF)) && c % 2 == 1) return c - 1;
    if (c >= 0xFF41 && c <= 0xFF5A) return c - 32;  // full-width Latin
    return c;
}

std::string stringExtensions::ToUppercaseFirst(std::string_view s) { return Map(s, Mode::UpperFirst); }
std::string stringExtensions::ToLowerInvariant(std::string_view s) { return Map(s, Mode::Lower); }
std::string stringExtensions::ToUpperInvariant(std::string_view s) { return Map(s, Mode::Upper); }
