// The text form of stored entries that --print-prefs writes: one line each, escaped both ways.
#include "app/PrefsText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Prefs;

TEST(PrefsTextTest, EntriesAreWrittenOnOneLineEachWithKeysAndTextsEscaped) {
    struct Case {
        Prefs::Entry entry;
        std::string line;
    };
    // An entry holds key, type, integer, float and text, and only the field its type names is
    // written: the odd key stores float 1 but prints "int 0". A space is escaped in a key, where
    // it would end the key, but not in a text, which runs to the end of the line. Strings with a
    // zero byte pass their length, since construction from a plain literal would stop there.
    const std::vector<Case> cases = {
        {{"game:levelCurrent", Prefs::Type::Int, 3, 0, ""}, "game:levelCurrent int 3"},
        {{"neg", Prefs::Type::Float, 0, -2.5e-7f, ""}, "neg float -2.5e-07"},
        {{"player:xp", Prefs::Type::Float, 0, 0.1f, ""}, "player:xp float 0.1"},
        {{"zeta", Prefs::Type::String, 0, 0, "two words"}, "zeta string two words"},
        {{"multi", Prefs::Type::String, 0, 0, "a\nb\\c\td\re"}, "multi string a\\nb\\\\c\\td\\re"},
        {{"nul", Prefs::Type::String, 0, 0, std::string("a\0b", 3)}, "nul string a\\0b"},
        {{"ctl", Prefs::Type::String, 0, 0, "\x01\x1b[2J\x7f"}, "ctl string \\x01\\x1b[2J\\x7f"},
        {{"utf8", Prefs::Type::String, 0, 0, "façade — 塗装"}, "utf8 string façade — 塗装"},
        {{"a key\nwith\\odd\tbytes", Prefs::Type::Int, 0, 1, ""}, "a\\x20key\\nwith\\\\odd\\tbytes int 0"},
        {{std::string("k\0", 2), Prefs::Type::Int, 7, 0, ""}, "k\\0 int 7"},
        {{"", Prefs::Type::Int, -1, 0, ""}, " int -1"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.line, PrefsText::FormatEntry(c.entry));
}

}  // namespace
