// NumberText: {fmt} writes the shortest digits, fast_float reads; the range rules are ours.
#include "engine/NumberText.h"

#include <cmath>

#include <fast_float/fast_float.h>
#include <fmt/format.h>

namespace engine {
namespace {

template <class T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
    T parsed{};
    const auto result = fast_float::from_chars(first, last, parsed, fast_float::chars_format::general);
    if (result.ec != std::errc()) return {result.ptr, result.ec};
    const char lead = first != last ? *first : '\0';
    const bool numeric = (lead >= '0' && lead <= '9') || lead == '.' ||
                         (lead == '-' && last - first > 1 && ((first[1] >= '0' && first[1] <= '9') || first[1] == '.'));
    if (numeric && std::isinf(parsed)) return {result.ptr, std::errc::result_out_of_range};
    if (numeric && parsed == T(0)) {
        // Zero from digits that are not all zeros: the value lies below the smallest subnormal.
        for (const char* p = first; p != result.ptr && *p != 'e' && *p != 'E'; ++p)
            if (*p >= '1' && *p <= '9') return {result.ptr, std::errc::result_out_of_range};
    }
    value = parsed;
    return {result.ptr, std::errc()};
}

// "d[.ddd]e±XX" or plain fixed text from {fmt}, rewritten in fixed notation with the same digits.
std::string ToFixed(std::string text) {
    const std::size_t e = text.find('e');
    if (e == std::string::npos) return text;
    const int exponent = std::stoi(text.substr(e + 1));
    std::string mantissa = text.substr(0, e);
    std::string sign;
    if (!mantissa.empty() && mantissa.front() == '-') {
        sign = "-";
        mantissa.erase(0, 1);
    }
    std::size_t point = mantissa.find('.');
    if (point == std::string::npos) point = mantissa.size();
    std::string digits = mantissa.substr(0, point) + (point < mantissa.size() ? mantissa.substr(point + 1) : "");
    long long newPoint = static_cast<long long>(point) + exponent;  // digits before the point
    std::string out;
    if (newPoint <= 0) {
        out = "0." + std::string(static_cast<std::size_t>(-newPoint), '0') + digits;
    } else {
        out = digits.substr(0, static_cast<std::size_t>(newPoint)) + "." +
              digits.substr(static_cast<std::size_t>(newPoint));
    }
    return sign + out;
}

template <class T>
std::string Shortest(T value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // A whole number is written exactly, every digit, even where fewer digits would read back.
    if (std::trunc(value) == value) return fmt::format("{:.0f}", value);
    return ToFixed(fmt::format("{}", value));
}

}  // namespace

std::from_chars_result ParseFloating(const char* first, const char* last, float& value) {
    return Parse(first, last, value);
}
std::from_chars_result ParseFloating(const char* first, const char* last, double& value) {
    return Parse(first, last, value);
}

std::string ShortestFixed(float value) { return Shortest(value); }
std::string ShortestFixed(double value) { return Shortest(value); }

}  // namespace engine
