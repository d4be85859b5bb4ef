// TimerStrings: durations as display texts — stopwatch texts with a fractional part ("12.345", "2:05")
// and countdown texts in four layouts with unit labels ("- 1M : 30S", "- 02h05m"). Stateless.
//
// Number patterns (sFormat, msFormat) are numeric pictures: each "0" is a digit position filled with a
// leading zero when the number is shorter ("00" shows 5 as 05), each "#" a digit position left out when
// not needed; other characters are copied ('...' quotes and \ escapes them). A number longer than its
// pattern keeps all its digits. Negative times read with a leading "-" and the digits of their size.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class TimerStrings {
public:
    enum class TimerFormat {
        Default = 0,    // the two largest non-zero units, e.g. hours and minutes
        Extended = 1,   // every non-zero unit from days down (no seconds from a day on)
        CompactMS = 2,  // "mm:ss"
        TotalHM = 3,    // all the hours (not wrapped at a day) and the minutes
    };

    // The default unit labels: days, hours, minutes, seconds.
    static inline const std::array<std::string, 4> timerToStrings{"D", "H", "M", "S"};

    // floor(seconds) shown with sFormat, then with ms msSeparator and the fraction's first msLength digits
    // (msFormat "[DEFAULT]" means msLength zeros; msLength is held within 0 to 9). 12.3456 gives "12.345".
    static std::string GetTimerSeconds(float seconds, bool ms = true, std::string_view msSeparator = ".",
                                       std::string_view sFormat = "00", std::string_view msFormat = "[DEFAULT]",
                                       int msLength = 3);
    // Without ms the clock text "m:ss" (125.7 gives "2:05"); the separators and patterns are not used.
    // With ms: whole minutes, sSeparator, the seconds within the minute shown with sFormat, msSeparator
    // and the fraction as above (125.75 gives "2:05.750").
    static std::string GetTimerMinutes(float seconds, bool ms = false, std::string_view sSeparator = ":",
                                       std::string_view msSeparator = ".", std::string_view sFormat = "00",
                                       std::string_view msFormat = "[DEFAULT]", int msLength = 3);

    // A countdown text. With withSign a duration that lies ahead (0 or more whole seconds) starts with
    // "- ". The units shown are chosen on the totals rounded down, so a duration in the past reads in
    // days and hours ("0D : 0H" for half an hour ago). labels replace timerToStrings only when there
    // are exactly four of them.
    static std::string GetTimerTo(std::chrono::nanoseconds duration, bool withSign = true,
                                  TimerFormat format = TimerFormat::Default, std::span<const std::string> labels = {});
    // The time from now (local date and time) to t.
    static std::string GetTimerTo(std::chrono::local_time<std::chrono::nanoseconds> t, bool withSign = true,
                                  TimerFormat format = TimerFormat::Default, std::span<const std::string> labels = {});
    // The time from now (universal time) to t.
    static std::string GetTimerUTCTo(std::chrono::sys_time<std::chrono::nanoseconds> t, bool withSign = true,
                                     TimerFormat format = TimerFormat::Default,
                                     std::span<const std::string> labels = {});
    // countDown seconds, truncated to whole seconds.
    static std::string GetTimerTo(float countDown, bool withSign = true, TimerFormat format = TimerFormat::Default,
                                  std::span<const std::string> labels = {});

    // The current local date and time, from the system clock and the system's time zone.
    static std::chrono::local_time<std::chrono::nanoseconds> LocalNow();

    // value shown with a number pattern as described above; an empty pattern shows plain digits.
    static std::string FormatNumber(std::int64_t value, std::string_view pattern);
};
