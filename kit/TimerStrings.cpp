// TimerStrings: stopwatch and countdown texts.
#include "kit/TimerStrings.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <vector>

#include "kit/KitCulture.h"
#include "kit/stringExtensions.h"

namespace {

using std::chrono::nanoseconds;

// floor or trunc of a float as a 64-bit integer, held at the type's ends; NaN gives 0.
std::int64_t ToInt64(double v) {
    // Converting NaN or an out-of-range double to an integer is undefined in C++, so these tests
    // must come before the cast.
    if (std::isnan(v)) return 0;
    // 9.2e18 lies just inside the 64-bit range, which ends near 9.223e18, so both limits convert
    // exactly.
    constexpr double limit = 9.2e18;
    if (v <= -limit) return -static_cast<std::int64_t>(limit);
    if (v >= limit) return static_cast<std::int64_t>(limit);
    return static_cast<std::int64_t>(v);
}

std::string ResolveMsFormat(std::string_view msFormat, int msLength) {
    // msLength must already be clamped, since a negative value would become an enormous string
    // size. A length of 3 gives the pattern "000".
    return msFormat == "[DEFAULT]" ? std::string(static_cast<std::size_t>(msLength), '0') : std::string(msFormat);
}

// The first msLength digits of the fraction: floor((10^msLength * seconds) mod 10^msLength). Computed in
// float like the time itself, so 2.007 shows 007 and not the 006 that its float's binary value holds.
std::int64_t FractionDigits(float seconds, int msLength) {
    // For 12.3456 and a length of 3 the scale is 1000: 12345.6 mod 1000 is 345.6, which floors to
    // 345.
    const float scale = std::pow(10.0f, static_cast<float>(msLength));
    return ToInt64(std::floor(std::fmod(seconds * scale, scale)));
}

int ClampLength(int msLength) { return msLength < 0 ? 0 : (msLength > 9 ? 9 : msLength); }

std::string Pad(std::int64_t v) { return TimerStrings::FormatNumber(v, "00"); }
std::string Plain(std::int64_t v) { return KitCulture::Format(v); }

}  // namespace

std::string TimerStrings::FormatNumber(std::int64_t value, std::string_view pattern) {
    if (pattern.empty()) return Plain(value);
    // Split the pattern into digit positions and copied text.
    struct Part {
        bool digit;
        bool zero;
        std::string text;
    };
    std::vector<Part> parts;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '0' || c == '#') {
            parts.push_back({true, c == '0', {}});
        } else if (c == '\'' || c == '"') {
            const std::size_t end = pattern.find(c, i + 1);
            const std::size_t stop = end == std::string_view::npos ? pattern.size() : end;
            parts.push_back({false, false, std::string(pattern.substr(i + 1, stop - i - 1))});
            i = stop;
        } else if (c == '\\' && i + 1 < pattern.size()) {
            parts.push_back({false, false, std::string(1, pattern[++i])});
        } else {
            parts.push_back({false, false, std::string(1, c)});
        }
    }
    std::size_t positions = 0, forced = 0;
    bool zeroSeen = false;
    for (const Part& p : parts) {
        if (!p.digit) continue;
        ++positions;
        zeroSeen = zeroSeen || p.zero;
        if (zeroSeen) ++forced;  // every position from the first "0" on shows a digit
    }
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = magnitude == 0 ? std::string() : std::to_string(magnitude);
    if (digits.size() < forced) digits.insert(0, forced - digits.size(), '0');

    std::string out = value < 0 ? "-" : "";
    std::size_t position = 0;
    for (const Part& p : parts) {
        if (!p.digit) {
            out += p.text;
            continue;
        }
        // Positions are filled from the right; the first one also takes the digits that have no position.
        const std::size_t fromRight = positions - position;  // this position's place, 1 = last
        if (position == 0 && digits.size() > positions)
            out.append(digits, 0, digits.size() - positions + 1);
        else if (digits.size() >= fromRight)
            out += digits[digits.size() - fromRight];
        ++position;
    }
    return out;
}

std::string TimerStrings::GetTimerSeconds(float seconds, bool ms, std::string_view msSeparator,
                                          std::string_view sFormat, std::string_view msFormat, int msLength) {
    // The recursion is one level deep, as the negated value is positive: -0.5 reads "-00.500" with
    // the defaults. NaN fails this comparison and comes out as zeros through ToInt64.
    if (seconds < 0.0f) return "-" + GetTimerSeconds(-seconds, ms, msSeparator, sFormat, msFormat, msLength);
    msLength = ClampLength(msLength);
    std::string text = FormatNumber(ToInt64(std::floor(seconds)), sFormat);
    if (!ms) return text;
    text += msSeparator;
    // The fraction arrives as a plain integer, so its leading zeros exist only through the
    // pattern: 7 with "000" becomes "007".
    text += FormatNumber(FractionDigits(seconds, msLength), ResolveMsFormat(msFormat, msLength));
    return text;
}

std::string TimerStrings::GetTimerMinutes(float seconds, bool ms, std::string_view sSeparator,
                                          std::string_view msSeparator, std::string_view sFormat,
                                          std::string_view msFormat, int msLength) {
    if (seconds < 0.0f)
        return "-" + GetTimerMinutes(-seconds, ms, sSeparator, msSeparator, sFormat, msFormat, msLength);
    const std::string minutes = Plain(ToInt64(std::floor(seconds / 60.0f)));
    const std::int64_t secs = ToInt64(std::floor(std::fmod(seconds, 60.0f)));
    // The plain clock text "m:ss" takes none of the caller's separators or patterns: they shape the
    // text with a fraction only.
    if (!ms) return minutes + ":" + Pad(secs);
    msLength = ClampLength(msLength);
    std::string text = minutes;
    text += sSeparator;
    text += FormatNumber(secs, sFormat);
    text += msSeparator;
    text += FormatNumber(FractionDigits(seconds, msLength), ResolveMsFormat(msFormat, msLength));
    return text;
}

std::string TimerStrings::GetTimerTo(nanoseconds duration, bool withSign, TimerFormat format,
                                     std::span<const std::string> labels) {
    const std::span<const std::string> L = labels.size() == 4 ? labels : std::span<const std::string>(timerToStrings);
    const std::int64_t ns = duration.count();
    constexpr std::uint64_t second = 1'000'000'000, minute = 60 * second, hour = 60 * minute, day = 24 * hour;

    const std::int64_t wholeSeconds = ns / static_cast<std::int64_t>(second);
    std::string sign = withSign && wholeSeconds >= 0 ? "- " : "";

    // Which units show is decided on the totals rounded down, so any time in the past, however short,
    // has a day total of -1 or less: it reads in days and hours ("0D : 0H"). The numbers shown are
    // the sizes of the duration's parts.
    const auto FloorDiv = [ns](std::uint64_t unit) {
        const auto u = static_cast<std::int64_t>(unit);
        return ns / u - (ns % u < 0 ? 1 : 0);
    };
    const std::int64_t totalDays = FloorDiv(day);
    const std::int64_t totalHours = FloorDiv(hour);
    const std::int64_t totalMinutes = FloorDiv(minute);
    const std::uint64_t size = ns < 0 ? 0 - static_cast<std::uint64_t>(ns) : static_cast<std::uint64_t>(ns);
    const auto days = static_cast<std::int64_t>(size / day);
    const auto hoursInAll = static_cast<std::int64_t>(size / hour);  // truncated towards zero
    const std::int64_t hours = hoursInAll % 24;
    const auto minutes = static_cast<std::int64_t>((size / minute) % 60);
    const auto secs = static_cast<std::int64_t>((size / second) % 60);

    switch (format) {
        case TimerFormat::Default:
            if (totalDays != 0) return sign + Plain(days) + L[0] + " : " + Plain(hours) + L[1];
            if (totalHours != 0) return sign + Plain(hours) + L[1] + " : " + Pad(minutes) + L[2];
            if (totalMinutes != 0) return sign + Plain(minutes) + L[2] + " : " + Pad(secs) + L[3];
            return sign + Plain(secs) + L[3];
        case TimerFormat::Extended: {
            std::string text = sign;
            if (totalDays != 0) text += Plain(days) + L[0] + " : ";
            if (totalHours != 0) text += Plain(hours) + L[1] + " : ";
            if (totalMinutes != 0) text += Pad(minutes) + L[2] + " : ";
            if (totalDays == 0) text += Pad(secs) + L[3];
            return text;
        }
        case TimerFormat::CompactMS:
            return sign + Pad(minutes) + ":" + Pad(secs);
        case TimerFormat::TotalHM:
            return sign + Pad(hoursInAll) + stringExtensions::ToLowerInvariant(L[1]) + Pad(minutes) +
                   stringExtensions::ToLowerInvariant(L[2]);
    }
    return sign;
}

std::string TimerStrings::GetTimerTo(std::chrono::local_time<nanoseconds> t, bool withSign, TimerFormat format,
                                     std::span<const std::string> labels) {
    // Both operands are local times, so the zone offset cancels out as long as t uses the offset
    // in force now.
    return GetTimerTo(t - LocalNow(), withSign, format, labels);
}

std::string TimerStrings::GetTimerUTCTo(std::chrono::sys_time<nanoseconds> t, bool withSign, TimerFormat format,
                                        std::span<const std::string> labels) {
    return GetTimerTo(t - std::chrono::system_clock::now(), withSign, format, labels);
}

std::string TimerStrings::GetTimerTo(float countDown, bool withSign, TimerFormat format,
                                     std::span<const std::string> labels) {
    // Held within what a nanosecond count can hold (about 292 years either way).
    constexpr double limit = 9.0e9;
    // Truncation drops the fraction toward zero (-1.5 becomes -1) and NaN counts as 0. The clamp
    // must precede the conversion to nanoseconds, which multiplies by 10^9 and would otherwise
    // overflow.
    const double s = std::isnan(countDown) ? 0.0 : std::fmax(-limit, std::fmin(limit, std::trunc(double{countDown})));
    return GetTimerTo(std::chrono::seconds(static_cast<std::int64_t>(s)), withSign, format, labels);
}

std::chrono::local_time<nanoseconds> TimerStrings::LocalNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto sinceEpoch = std::chrono::duration_cast<nanoseconds>(now.time_since_epoch());
    // tm_gmtoff is the zone's offset in seconds east of UTC, daylight saving included; a zone two
    // hours ahead adds 7200. The sum starts from now rather than t, because time_t holds whole
    // seconds only.
    return std::chrono::local_time<nanoseconds>(sinceEpoch + std::chrono::seconds(local.tm_gmtoff));
}
