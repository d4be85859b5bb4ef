// KitCulture: invariant number texts through {fmt} and the engine's number reader, which never read the
// process locale.
#include "kit/KitCulture.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/NumberText.h"

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

template <class T>
std::string FormatGeneral(T value, int digits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // %G semantics: fixed notation for exponents from -5 to digits - 1, trailing zeros dropped,
    // otherwise "d.dddE+XX" with at least two exponent digits.
    return fmt::format("{:.{}G}", value, digits);
}

// The same unsigned number text divided by ten, by moving its decimal point one place to the left.
std::string TenthOf(std::string_view text) {
    std::string digits(text);
    std::size_t point = digits.find('.');
    if (point == std::string::npos)
        point = std::min(digits.find_first_of("eE"), digits.size());
    else
        digits.erase(point, 1);
    if (point <= 1) return (point == 0 ? "0.0" : "0.") + digits;
    digits.insert(point - 1, 1, '.');
    return digits;
}

// Whether an unsigned number text that overflows T is no more than the largest finite T as Format writes
// it: with 15 digits the largest double is written rounded up ("1.79769313486232E+308") and must read
// back. Both are compared a tenth as large, where they fit T.
template <class T>
bool RoundedMax(std::string_view text) {
    auto tenth = [](std::string_view number, T& value) {
        const std::string scaled = TenthOf(number);
        const auto result = engine::FromChars(scaled.data(), scaled.data() + scaled.size(), value);
        return result.ec == std::errc() && result.ptr == scaled.data() + scaled.size();
    };
    static const T limit = [&] {
        T value{};
        tenth(FormatGeneral(std::numeric_limits<T>::max(), sizeof(T) == sizeof(float) ? 7 : 15), value);
        return value;
    }();
    T value{};
    return tenth(text, value) && value > 1 && value <= limit;
}

template <class T>
std::optional<T> ParseFloating(std::string_view text) {
    text = KitCulture::Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    const char first = text.front();
    if ((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')) {
        if (EqualsIgnoreCase(text, "Infinity"))
            return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        if (!negative && EqualsIgnoreCase(text, "NaN")) return std::numeric_limits<T>::quiet_NaN();
        return std::nullopt;
    }
    // from_chars takes no sign of its own here: one sign only, and it was taken above.
    if (!((first >= '0' && first <= '9') || first == '.')) return std::nullopt;
    T value{};
    const char* end = text.data() + text.size();
    const auto result = engine::FromChars(text.data(), end, value);
    if (result.ec == std::errc::result_out_of_range && result.ptr == end && RoundedMax<T>(text)) {
        value = std::numeric_limits<T>::max();
    } else if (result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

}  // namespace

const std::locale& KitCulture::ParseCulture() {
    static const std::locale culture = std::locale::classic();
    return culture;
}

std::string KitCulture::Format(float value) { return FormatGeneral(value, 7); }
std::string KitCulture::Format(double value) { return FormatGeneral(value, 15); }

std::string_view KitCulture::Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<long long> KitCulture::ParseLong(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    unsigned long long magnitude = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    constexpr auto limit = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    if (negative) {
        if (magnitude > limit + 1) return std::nullopt;
        return magnitude == limit + 1 ? std::numeric_limits<long long>::min() : -static_cast<long long>(magnitude);
    }
    if (magnitude > limit) return std::nullopt;
    return static_cast<long long>(magnitude);
}

std::optional<int> KitCulture::ParseInt(std::string_view text) {
    const auto value = ParseLong(text);
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<float> KitCulture::ParseFloat(std::string_view text) { return ParseFloating<float>(text); }
std::optional<double> KitCulture::ParseDouble(std::string_view text) { return ParseFloating<double>(text); }

std::optional<bool> KitCulture::ParseBool(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "True")) return true;
    if (EqualsIgnoreCase(text, "False")) return false;
    return std::nullopt;
}
