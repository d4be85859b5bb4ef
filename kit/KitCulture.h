// KitCulture: the toolkit's one number and text format, whatever the process locale — decimal point ".",
// no group separators, "True"/"False". Every number the toolkit writes to a stored text or reads back
// goes through here. Stateless apart from the cached locale.
#pragma once

#include <charconv>
#include <concepts>
#include <locale>
#include <optional>
#include <string>
#include <string_view>

// Integer kinds that are numbers: not bool and not the character kinds.
template <class T>
concept KitInteger =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
    !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

class KitCulture {
public:
    // The culture-invariant locale, for code that formats through streams. Fetched once, then cached.
    static const std::locale& ParseCulture();

    // Integers: plain decimal digits with a leading "-" when negative.
    template <KitInteger T>
    static std::string Format(T value);
    // Floats in the general format with up to 7 significant digits ("0.5", "1E+20", "1.234568E-05");
    // "NaN", "Infinity" and "-Infinity" for the special values.
    static std::string Format(float value);
    // Doubles the same way with up to 15 significant digits.
    static std::string Format(double value);
    static std::string Format(bool value) { return value ? "True" : "False"; }

    // Optional blanks around, an optional leading sign, decimal digits only. Empty when the text is not
    // such a number or does not fit the type.
    static std::optional<int> ParseInt(std::string_view text);
    static std::optional<long long> ParseLong(std::string_view text);
    // Optional blanks around, an optional sign, digits with an optional decimal point and exponent
    // ("1.5", "-.5", "2E+10"), or "NaN" / "Infinity" in any letter case. Empty when the text is not such
    // a number or lies outside the type's range.
    static std::optional<float> ParseFloat(std::string_view text);
    static std::optional<double> ParseDouble(std::string_view text);
    // "True" or "False" in any letter case, blanks around allowed.
    static std::optional<bool> ParseBool(std::string_view text);

    // The text without the blanks (space, tab, line breaks, vertical tab, form feed) at both ends.
    static std::string_view Trim(std::string_view text);
};

template <KitInteger T>
std::string KitCulture::Format(T value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
