// Tests of the engine's own float text: the shortest fixed digits and the from_chars rules, written out
// as literals so the desktop and the browser build are held to the same texts.
#include "engine/NumberText.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Expected values are literal texts, so a change in a single digit shows. The suffix picks the
// type: 0.1f and 0.1 are different numbers, yet each has to come out as "0.1".
TEST(NumberTextTest, ShortestFixedWritesTheFewestDigitsThatReadBack) {
    struct Case {
        float value;
        const char* text;
    };
    // The last row needs one digit only: the smallest subnormal is near 1.4e-45, and 1e-45 already
    // rounds to it when read back as a float.
    const std::vector<Case> floats = {
        {0.1f, "0.1"},
        {2.5f, "2.5"},
        {-2.5f, "-2.5"},
        {100.0f, "100"},
        {-0.0f, "-0"},
        {1e-7f, "0.0000001"},
        {123456.7f, "123456.7"},
        {1.005f, "1.005"},
        // Whole numbers beyond the float's digits come out exactly, every digit.
        {1e20f, "100000002004087734272"},
        {1e15f, "999999986991104"},
        {std::numeric_limits<float>::denorm_min(), "0.000000000000000000000000000000000000000000001"},
    };
    // Comparing texts keeps -0 apart from 0, which are equal as numbers.
    for (const Case& c : floats) EXPECT_EQ(ShortestFixed(c.value), c.text) << c.text;

    EXPECT_EQ(ShortestFixed(0.1), "0.1");
    // The double nearest to 1e23 is a little below it, so the exact whole number is expected here
    // and not a 1 followed by zeros.
    EXPECT_EQ(ShortestFixed(1e23), "99999999999999991611392");
    EXPECT_EQ(ShortestFixed(1.5e-10), "0.00000000015");
    EXPECT_EQ(ShortestFixed(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(ShortestFixed(-std::numeric_limits<float>::infinity()), "-inf");
    EXPECT_EQ(ShortestFixed(std::numeric_limits<float>::quiet_NaN()), "nan");
}

TEST(NumberTextTest, ParsingFollowsFromCharsIncludingItsRangeRules) {
    enum Outcome { Ok, Invalid, OutOfRange };
    struct Case {
        const char* text;
        Outcome asDouble;
        Outcome asFloat;
        std::size_t consumed;  // characters taken, where the outcome is not Invalid
    };
    // Reading stops at the first character that cannot continue the number. An exponent without
    // digits is left unread, so "1e+" takes 1 character, and "0x1p3" gives the zero before the x.
    const std::vector<Case> cases = {
        {"1.5", Ok, Ok, 3},
        {".5", Ok, Ok, 2},
        {"1.", Ok, Ok, 2},
        {"-0", Ok, Ok, 2},
        {"0.000", Ok, Ok, 5},
        {"00012", Ok, Ok, 5},
        {"1e", Ok, Ok, 1},
        {"1e+", Ok, Ok, 1},
        {"1,5", Ok, Ok, 1},
        {"0x1p3", Ok, Ok, 1},
        {"inf", Ok, Ok, 3},
        {"-infinity", Ok, Ok, 9},
        {"nan", Ok, Ok, 3},
        {"+1", Invalid, Invalid, 0},
        {"e5", Invalid, Invalid, 0},
        {"-", Invalid, Invalid, 0},
        {".", Invalid, Invalid, 0},
        {"", Invalid, Invalid, 0},
        // Overflow and underflow: subnormal results are values, rounding to zero or infinity is not.
        {"1e400", OutOfRange, OutOfRange, 5},
        {"1e39", Ok, OutOfRange, 4},
        {"3.4028235e38", Ok, Ok, 12},
        {"3.4028236e38", Ok, OutOfRange, 12},
        {"1e-310", Ok, OutOfRange, 6},
        {"3e-324", Ok, OutOfRange, 6},
        {"2e-324", OutOfRange, OutOfRange, 6},
        {"1e-45", Ok, Ok, 5},
        {"1e-46", Ok, OutOfRange, 5},
        {"-1e-400", OutOfRange, OutOfRange, 7},
    };
    // Any error code other than out of range counts as Invalid.
    auto outcome = [](std::errc ec) {
        return ec == std::errc() ? Ok : ec == std::errc::result_out_of_range ? OutOfRange : Invalid;
    };
    for (const Case& c : cases) {
        const char* end = c.text + std::strlen(c.text);
        // No text in the table reads as 42, so a value still at 42 was not written to.
        double d = 42.0;
        float f = 42.0f;
        // Each text is read as both types because their ranges differ: 1e39 fits a double but lies
        // above the largest float, about 3.4e38.
        const auto rd = ParseFloating(c.text, end, d);
        const auto rf = ParseFloating(c.text, end, f);
        EXPECT_EQ(outcome(rd.ec), c.asDouble) << c.text;
        EXPECT_EQ(outcome(rf.ec), c.asFloat) << c.text;
        // A number out of range is still taken whole: "1e400" moves the pointer by 5 although no
        // value is stored.
        if (c.asDouble != Invalid) EXPECT_EQ(rd.ptr - c.text, static_cast<std::ptrdiff_t>(c.consumed)) << c.text;
        if (c.asDouble != Ok) EXPECT_EQ(d, 42.0) << c.text << ": a failed read leaves the value alone";
    }

    double d = 0;
    // In doubles 0.1 + 0.2 is not 0.3 but the neighbour written here. Exact equality holds only if
    // the last digit is rounded correctly.
    const std::string third = "0.30000000000000004";
    ASSERT_EQ(ParseFloating(third.data(), third.data() + third.size(), d).ec, std::errc());
    EXPECT_EQ(d, 0.1 + 0.2);
    float f = 0;
    const std::string smallest = "1.4e-45";
    ASSERT_EQ(ParseFloating(smallest.data(), smallest.data() + smallest.size(), f).ec, std::errc());
    EXPECT_EQ(f, std::numeric_limits<float>::denorm_min());
}

TEST(NumberTextTest, FromCharsServesIntegersAndFloatsAlike) {
    const std::string text = "-17";
    int i = 0;
    double d = 0;
    EXPECT_EQ(FromChars(text.data(), text.data() + text.size(), i).ec, std::errc());
    EXPECT_EQ(FromChars(text.data(), text.data() + text.size(), d).ec, std::errc());
    EXPECT_EQ(i, -17);
    EXPECT_EQ(d, -17.0);
    // This is 2 to the power 32, one more than a 32-bit unsigned can hold.
    const std::string big = "4294967296";
    unsigned u = 7;
    EXPECT_EQ(FromChars(big.data(), big.data() + big.size(), u).ec, std::errc::result_out_of_range);
}

}  // namespace
