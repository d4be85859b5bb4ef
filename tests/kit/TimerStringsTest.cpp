// Stopwatch and countdown texts.
#include "kit/TimerStrings.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Format = TimerStrings::TimerFormat;

// The texts the formatter's rules give as their examples, each as the rules word it.
TEST(TimerStringsTest, TheRulesExamples) {
    struct Case {
        const char* example;
        std::string text;
        const char* expected;
    };
    // One label short of the four that are needed, so the texts must fall back to the default
    // labels.
    const std::vector<std::string> threeLabels = {"d", "h", "m"};
    // Digits are cut, not rounded: 12.3456 gives .345, and 59.9 s counts as 59. In the compact
    // form 2 h 5 min shows only minutes and seconds, so the hours vanish, while the TotalHM form
    // folds days into hours and shows 26 h as 26.
    const std::vector<Case> cases = {
        {"12.3456 with the defaults", TimerStrings::GetTimerSeconds(12.3456f), "12.345"},
        {"5.5 with the defaults", TimerStrings::GetTimerSeconds(5.5f), "05.500"},
        {"125.7 in minutes", TimerStrings::GetTimerMinutes(125.7f), "2:05"},
        {"125.7 in minutes, separators and patterns ignored without ms",
         TimerStrings::GetTimerMinutes(125.7f, false, "m", ".", "000"), "2:05"},
        {"a 90-second countdown", TimerStrings::GetTimerTo(90s), "- 1M : 30S"},
        {"a 90-second countdown without sign", TimerStrings::GetTimerTo(90s, false), "1M : 30S"},
        {"2 h 5 min in TotalHM", TimerStrings::GetTimerTo(2h + 5min, true, Format::TotalHM), "- 02h05m"},
        {"2 h 5 min in CompactMS", TimerStrings::GetTimerTo(2h + 5min, true, Format::CompactMS), "- 05:00"},
        {"26 h in TotalHM", TimerStrings::GetTimerTo(26h, true, Format::TotalHM), "- 26h00m"},
        {"26 h in Default", TimerStrings::GetTimerTo(26h, true, Format::Default), "- 1D : 2H"},
        {"1 d 0 h 3 min in Extended", TimerStrings::GetTimerTo(24h + 3min, true, Format::Extended),
         "- 1D : 0H : 03M : "},
        {"-30 min in Default", TimerStrings::GetTimerTo(-(30min), true, Format::Default), "0D : 0H"},
        {"three labels are ignored", TimerStrings::GetTimerTo(90s, true, Format::Default, threeLabels), "- 1M : 30S"},
        {"the float countdown 59.9", TimerStrings::GetTimerTo(59.9f), "- 59S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.example);
        EXPECT_EQ(c.text, c.expected);
    }
}

TEST(TimerStringsTest, StopwatchTexts) {
    struct Case {
        const char* name;
        std::string text;
        const char* expected;
    };
    // The float nearest to 2.007 lies slightly below it, so cutting its binary value would give
    // 006; the expected 007 needs the decimal value. With two fraction digits 7.05 yields the
    // number 5, which the pattern "0" prints without a leading zero, hence "07.5". In minutes,
    // 754.5 is 12 * 60 + 34.5.
    const std::vector<Case> cases = {
        {"seconds with the defaults", TimerStrings::GetTimerSeconds(12.3456f), "12.345"},
        {"padded seconds", TimerStrings::GetTimerSeconds(5.5f), "05.500"},
        {"fraction from the float's decimal value", TimerStrings::GetTimerSeconds(2.007f), "02.007"},
        {"seconds without ms", TimerStrings::GetTimerSeconds(5.5f, false), "05"},
        {"long seconds keep their digits", TimerStrings::GetTimerSeconds(125.25f), "125.250"},
        {"own separator and lengths", TimerStrings::GetTimerSeconds(7.25f, true, ",", "0", "[DEFAULT]", 2), "7,25"},
        {"own fraction pattern", TimerStrings::GetTimerSeconds(7.05f, true, ".", "00", "0", 2), "07.5"},
        {"negative seconds", TimerStrings::GetTimerSeconds(-1.5f), "-01.500"},
        {"minutes under one", TimerStrings::GetTimerMinutes(59.9f), "0:59"},
        {"minutes with ms", TimerStrings::GetTimerMinutes(125.75f, true), "2:05.750"},
        {"minutes with own separators", TimerStrings::GetTimerMinutes(754.5f, true, "m", "s", "00", "0", 1), "12m34s5"},
        {"minutes without ms keep their clock form", TimerStrings::GetTimerMinutes(61.0f, false, "'", ".", "0"),
         "1:01"},
        {"many minutes", TimerStrings::GetTimerMinutes(6000.0f), "100:00"},
        {"negative minutes", TimerStrings::GetTimerMinutes(-90.0f), "-1:30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, c.expected);
    }
}

TEST(TimerStringsTest, CountdownLayouts) {
    struct Case {
        std::chrono::nanoseconds duration;
        Format format;
        bool withSign;
        const char* expected;
    };
    // With a day to show, Default stops at hours, and Extended adds minutes and a trailing
    // separator but no seconds. For past times the day total is rounded down, so -90 s counts as
    // day -1 and selects the day layout, though the printed parts are absolute: 0D : 0H. Half a
    // second ago has zero whole seconds, which keeps the sign, yet still a day total of -1. A
    // format value outside the enumeration yields the sign alone.
    const std::vector<Case> cases = {
        {90s, Format::Default, true, "- 1M : 30S"},
        {90s, Format::Default, false, "1M : 30S"},
        {45s, Format::Default, true, "- 45S"},
        {0s, Format::Default, true, "- 0S"},
        {2h + 5min, Format::Default, true, "- 2H : 05M"},
        {2h + 5min, Format::TotalHM, true, "- 02h05m"},
        {2h + 5min, Format::CompactMS, true, "- 05:00"},
        {26h, Format::TotalHM, true, "- 26h00m"},
        {26h, Format::Default, true, "- 1D : 2H"},
        {24h + 3min, Format::Extended, true, "- 1D : 0H : 03M : "},
        {2h + 5min + 7s, Format::Extended, true, "- 2H : 05M : 07S"},
        {7s, Format::Extended, false, "07S"},
        {100h + 59min + 59s + 999ms, Format::CompactMS, false, "59:59"},
        // In the past: no sign, and the day total rounded down is never 0, so days and hours show.
        {-(90s), Format::Default, true, "0D : 0H"},
        {-(26h), Format::Default, true, "1D : 2H"},
        {-(30min), Format::Extended, true, "0D : 0H : 30M : "},
        {-(26h + 7s), Format::Extended, false, "1D : 2H : 00M : "},
        {-(2h + 5min), Format::TotalHM, true, "02h05m"},
        {-(2h + 5min + 7s), Format::CompactMS, true, "05:07"},
        {-(500ms), Format::Default, true, "- 0D : 0H"},  // less than a whole second ago keeps the sign
        {90s, static_cast<Format>(7), true, "- "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(TimerStrings::GetTimerTo(c.duration, c.withSign, c.format), c.expected);
    }
}

TEST(TimerStringsTest, LabelsAreUsedOnlyWhenThereAreFour) {
    const std::vector<std::string> four = {"d", "Ч", "Мин", "s"};
    const std::vector<std::string> three = {"d", "h", "m"};
    EXPECT_EQ(TimerStrings::GetTimerTo(25h, true, Format::Default, four), "- 1d : 1Ч");
    // TotalHM puts the labels in lower case, and this has to work for letters outside ASCII too.
    EXPECT_EQ(TimerStrings::GetTimerTo(2h + 5min, true, Format::TotalHM, four), "- 02ч05мин");
    EXPECT_EQ(TimerStrings::GetTimerTo(25h, true, Format::Default, three), "- 1D : 1H");
    // Passing labels of one's own must leave the shared defaults untouched.
    EXPECT_EQ(TimerStrings::timerToStrings, (std::array<std::string, 4>{"D", "H", "M", "S"}));
}

// The float is cut to whole seconds first. So -0.9 becomes exactly 0 and reads "- 0S", whereas a
// duration of -500 ms above gets the day layout.
TEST(TimerStringsTest, CountdownFromAFloatUsesWholeSeconds) {
    EXPECT_EQ(TimerStrings::GetTimerTo(-90.9f, false, Format::CompactMS), "01:30");
    EXPECT_EQ(TimerStrings::GetTimerTo(90.0f, false), "1M : 30S");
    EXPECT_EQ(TimerStrings::GetTimerTo(-0.9f), "- 0S");
    // Just the start of the text is compared: the sign shows that the huge value stayed positive.
    EXPECT_EQ(TimerStrings::GetTimerTo(1e30f, true, Format::Default).substr(0, 2), "- ");  // held, not wrapped
}

TEST(TimerStringsTest, CountdownToADateAndTime) {
    // Half a second of slack keeps the whole seconds steady while the test runs.
    EXPECT_EQ(TimerStrings::GetTimerUTCTo(std::chrono::system_clock::now() + 90s + 500ms), "- 1M : 30S");
    // The slack goes the other way for a past moment, though the day layout would hide a second's
    // drift here.
    EXPECT_EQ(TimerStrings::GetTimerUTCTo(std::chrono::system_clock::now() - 90s - 500ms), "0D : 0H");
    // The target is built from the local clock, which this overload counts from. Without the slack
    // the time passing before the call would leave just under 3 h and show 02h59m.
    EXPECT_EQ(TimerStrings::GetTimerTo(TimerStrings::LocalNow() + 3h + 500ms, true, Format::TotalHM), "- 03h00m");
}

TEST(TimerStringsTest, NumberPatterns) {
    struct Case {
        long long value;
        const char* pattern;
        const char* expected;
    };
    // Each 0 demands a digit, while # shows one only if the number has it, so 0 with "#" is empty.
    // A place after the first 0 is demanded as well: "#0#" turns 7 into "07". Digits fill the
    // places from the right and surplus ones go in front of the first, so "0-00" splits 1234 into
    // 12 and 34. Brackets, quoted text and characters after a backslash are copied as they stand.
    const std::vector<Case> cases = {
        {5, "00", "05"},     {123, "00", "123"}, {0, "00", "00"},      {0, "#", ""},
        {0, "0", "0"},       {7, "#0#", "07"},   {42, "", "42"},       {-5, "00", "-05"},
        {5, "[00]", "[05]"}, {5, "'0'0", "05"},  {12, "0\\#0", "1#2"}, {1234, "0-00", "12-34"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " as '" << c.pattern << "'");
        EXPECT_EQ(TimerStrings::FormatNumber(c.value, c.pattern), c.expected);
    }
}

}  // namespace
