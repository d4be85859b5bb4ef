// The invariant number format, also under a process locale that writes decimal commas.
#include "kit/KitCulture.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "kit/Int2.h"
#include "kit/TimerStrings.h"
#include "kit/objectExtensions.h"

namespace {

TEST(KitCultureTest, FloatsAndDoublesUseTheGeneralFormat) {
    struct Case {
        double value;
        bool isFloat;
        const char* text;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Floats keep 7 significant digits and doubles 15. Exponent form starts when the whole part
    // needs more digits than that, so 1234567 stays plain and 12345678 becomes 1.234568E+07, and
    // also for values below 0.0001. The exponent has a sign and at least two digits.
    const std::vector<Case> cases = {
        {0.5, true, "0.5"},
        {0.1f, true, "0.1"},
        {-2.25, true, "-2.25"},
        {1234567.0, true, "1234567"},
        {12345678.0, true, "1.234568E+07"},
        {1e20, true, "1E+20"},
        {0.0001, true, "0.0001"},
        {0.00001, true, "1E-05"},
        {3.4028235e38, true, "3.402823E+38"},
        {inf, true, "Infinity"},
        {-inf, true, "-Infinity"},
        {std::nan(""), true, "NaN"},
        {1.5, false, "1.5"},
        {0.1, false, "0.1"},
        {1.0 / 3.0, false, "0.333333333333333"},
        {123456789012345.0, false, "123456789012345"},
        {1e15, false, "1E+15"},
        {-1e-300, false, "-1E-300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The cases are stored as double, so the cast is what picks the float overload and its 7
        // digits.
        EXPECT_EQ(c.isFloat ? KitCulture::Format(static_cast<float>(c.value)) : KitCulture::Format(c.value), c.text);
    }
}

TEST(KitCultureTest, IntegersAndBooleans) {
    // Written as a subtraction because 2147483648 alone doesn't fit an int.
    EXPECT_EQ(KitCulture::Format(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(KitCulture::Format(std::uint64_t{18446744073709551615u}), "18446744073709551615");
    EXPECT_EQ(KitCulture::Format(true), "True");
    EXPECT_EQ(KitCulture::Format(false), "False");
}

TEST(KitCultureTest, ParsingAcceptsOnlyInvariantNumbers) {
    struct Case {
        const char* text;
        std::optional<int> asInt;
        std::optional<double> asDouble;
    };
    // Blanks around a number are skipped, blanks inside it are not. The int parser takes only a
    // sign and digits, so "5." and "2E+3" fail there but pass as doubles. A number outside the
    // type's range gives no value rather than a clamped one: 2147483648 for int, 1e400 for double.
    const std::vector<Case> cases = {
        {"42", 42, 42.0},
        {"  -17\t", -17, -17.0},
        {"+8", 8, 8.0},
        {"2147483647", 2147483647, 2147483647.0},
        {"2147483648", std::nullopt, 2147483648.0},
        {"1.5", std::nullopt, 1.5},
        {"-.5", std::nullopt, -0.5},
        {"5.", std::nullopt, 5.0},
        {"2E+3", std::nullopt, 2000.0},
        {"1e-2", std::nullopt, 0.01},
        {"1,5", std::nullopt, std::nullopt},
        {"1 000", std::nullopt, std::nullopt},
        {"+-5", std::nullopt, std::nullopt},
        {"--5", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"1e", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"   ", std::nullopt, std::nullopt},
        {"1e400", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        EXPECT_EQ(KitCulture::ParseInt(c.text), c.asInt);
        EXPECT_EQ(KitCulture::ParseDouble(c.text), c.asDouble);
    }
    // The full word is read, here in lower case, while the short "inf" above is refused.
    EXPECT_EQ(KitCulture::ParseFloat(" -infinity "), -std::numeric_limits<float>::infinity());
    // NaN is unequal to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(*KitCulture::ParseFloat("nan")));
    EXPECT_EQ(KitCulture::ParseFloat("1e39"), std::nullopt);  // beyond the float range
    EXPECT_EQ(KitCulture::ParseBool(" TRUE "), true);
    EXPECT_EQ(KitCulture::ParseBool("yes"), std::nullopt);
}

TEST(KitCultureTest, WrittenFloatsReadBackToTheSameValue) {
    // Values with at most 7 significant digits come back exactly.
    for (const float f : {0.5f, -0.125f, 1e-7f, 3.141593f, 1.401298e-45f, 9999999.0f, 3.402823e38f}) {
        SCOPED_TRACE(f);
        EXPECT_EQ(KitCulture::ParseFloat(KitCulture::Format(f)), f);
    }
}

// A locale that writes "1,5"; none when this system has none installed.
const char* CommaDecimalLocale() {
    // setlocale returns null and changes nothing when a name isn't installed. On a match the
    // locale stays in effect, so the caller gets the name with the process already switched.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8",
                             "nl_NL.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8"}) {
        if (std::setlocale(LC_ALL, name)) {
            if (std::string(std::localeconv()->decimal_point) == ",") return name;
        }
    }
    // The loop may have set an installed locale that has no decimal comma, so that is undone here.
    std::setlocale(LC_ALL, "C");
    return nullptr;
}

TEST(KitCultureTest, TextsStayInvariantUnderACommaDecimalLocale) {
    const char* name = CommaDecimalLocale();
    if (!name) GTEST_SKIP() << "no locale with a decimal comma is installed";
    char printed[16];
    // snprintf follows the process locale. Without this check the expectations below could pass
    // with no comma ever in effect.
    std::snprintf(printed, sizeof printed, "%.1f", 1.5);
    ASSERT_EQ(std::string(printed), "1,5") << "the locale is not in effect";

    EXPECT_EQ(KitCulture::Format(1.5f), "1.5");
    EXPECT_EQ(KitCulture::Format(1234567.0), "1234567");
    EXPECT_EQ(KitCulture::ParseDouble("2.5"), 2.5);
    EXPECT_EQ(KitCulture::ParseDouble("2,5"), std::nullopt);
    EXPECT_EQ(objectExtensions::JsonSerialize(std::any(0.5f)), "f0.5");
    EXPECT_EQ(std::any_cast<double>(objectExtensions::JsonDeserialize("d1.25")), 1.25);
    EXPECT_EQ(Int2(-1000, 2000).Log(), "(-1000, 2000)");
    // The digits are cut, not rounded: rounding 12.3456 would give 12.346.
    EXPECT_EQ(TimerStrings::GetTimerSeconds(12.3456f), "12.345");
    // 1234567 s is 14 days (1209600 s) plus 24967 s, which holds 6 whole hours.
    EXPECT_EQ(TimerStrings::GetTimerTo(std::chrono::seconds(1234567)), "- 14D : 6H");

    // The locale belongs to the whole process, so tests run later would inherit it.
    std::setlocale(LC_ALL, "C");
}

}  // namespace
