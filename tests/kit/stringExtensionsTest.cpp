// Letter case of texts.
#include "kit/stringExtensions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs a table of texts through ToUppercaseFirst, expecting a raised first letter and the rest
// lowered, then checks whole-text lowering and raising. Latin, Greek and Cyrillic rows cover
// letters of more than one byte.
TEST(stringExtensionsTest, ToUppercaseFirst) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"hELLO wORLD", "Hello world"},
        {"", ""},
        {"x", "X"},
        {"42 APPLES", "42 apples"},
        {"éCOLE", "École"},
        {"ÿES", "Ÿes"},
        {"ΣΟΦΊΑ", "Σοφία"},
        {"мОСКВА", "Москва"},
        {"ĳSSEL", "Ĳssel"},
        {"\xFF\xFE"
         "AB",
         "\xFF\xFE"
         "ab"},  // bytes that are not UTF-8 stay
        {"ßTRASSE", "ßtrasse"},
    };
    for (const Case& c : cases) {
        // Adds the row's text to a failure message, since all rows share one check.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(stringExtensions::ToUppercaseFirst(c.text), c.expected);
    }
    EXPECT_EQ(stringExtensions::ToUppercaseFirst(static_cast<const char*>(nullptr)), "");
}

TEST(stringExtensionsTest, WholeTextCase) {
    EXPECT_EQ(stringExtensions::ToLowerInvariant("MIN Ч ÀÉÎ İ"), "min ч àéî i");
    // Raising maps letter to letter here: ß stays ß instead of growing to SS.
    EXPECT_EQ(stringExtensions::ToUpperInvariant("straße ı ς"), "STRAßE I Σ");
}

}  // namespace
