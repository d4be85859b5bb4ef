// UpgradeProgress: the economy's formulas and the money text.
#include "game/UpgradeProgress.h"

#include "engine/NumberText.h"
#include "engine/Utf8.h"

#include <cmath>
#include <cstdint>
#include <cwchar>
#include <locale>
#include <stdexcept>
#include <system_error>

namespace {

// The decimal separator of the user's environment locale (LANG, LC_ALL, LC_NUMERIC), read once.
// An unknown or broken locale name falls back to ".".
std::string LocaleSeparator() {
    try {
        const std::locale user("");
        const wchar_t point = std::use_facet<std::numpunct<wchar_t>>(user).decimal_point();
        if (point != 0) {
            std::string text;
            engine::AppendUtf8(text, static_cast<char32_t>(point));
            return text;
        }
    } catch (const std::exception&) {
    }
    return ".";
}

std::string& SeparatorOverride() {
    static std::string value;
    return value;
}

// Adds one to a string of decimal digits, growing it on a carry out of the first digit.
void IncrementDigits(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            digits[i]++;
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

// The number pattern "0.##": integer part without grouping, at most two decimals rounded half away
// from zero, trailing zeros and a bare separator dropped. The float is read as its shortest decimal
// form (the digits it prints as), so 1.005 rounds to 1.01 like it reads.
std::string FormatTwoDecimals(float v, std::string_view separator) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";

    const std::string fixed = engine::ShortestFixed(std::fabs(v));
    const std::string_view text(fixed);
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);

    // Whole digits followed by exactly two decimals, then the half-away rounding on the third.
    std::string digits(whole);
    for (std::size_t i = 0; i < 2; ++i) digits += i < fraction.size() ? fraction[i] : '0';
    if (fraction.size() > 2 && fraction[2] >= '5') IncrementDigits(digits);

    std::string integerPart = digits.substr(0, digits.size() - 2);
    std::string decimals = digits.substr(digits.size() - 2);
    while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
    const std::size_t firstNonZero = integerPart.find_first_not_of('0');
    integerPart = firstNonZero == std::string::npos ? "0" : integerPart.substr(firstNonZero);

    const bool zero = integerPart == "0" && decimals.empty();
    std::string out;
    if (v < 0 && !zero) out += '-';
    out += integerPart;
    if (!decimals.empty()) {
        out += separator;
        out += decimals;
    }
    return out;
}

}  // namespace

float UpgradeProgress::UpgradeCost(float b, float c, int i) { return b * std::pow(c, static_cast<float>(i)); }

float UpgradeProgress::SpeedCost(int current) {
    return UpgradeCost(baseUpgradeCost_SPEED, upgradeCostMultiplier_SPEED, current);
}

float UpgradeProgress::MoneyCost(int current) {
    return UpgradeCost(baseUpgradeCost_MONEY, upgradeCostMultiplier_MONEY, current);
}

float UpgradeProgress::UnitCost(int current) {
    return UpgradeCost(baseUpgradeCost_UNIT, upgradeCostMultiplier_UNIT, current);
}

float UpgradeProgress::SpeedCurrent(int current) {
    return static_cast<float>(current) * incrementStep_SPEED + base_SPEED;
}

float UpgradeProgress::MoneyCurrent(int current) {
    return static_cast<float>(current) * incrementStep_MONEY + base_MONEY;
}

float UpgradeProgress::LevelXp(int current) {
    const float c = static_cast<float>(current);
    return 1.0f / (c + c);
}

float UpgradeProgress::MoneyBonus(int current) {
    // 32-bit arithmetic that wraps instead of overflowing (unsigned, then back to signed).
    const std::uint32_t bonus = 1000u + 100u * static_cast<std::uint32_t>(current);
    return static_cast<float>(static_cast<std::int32_t>(bonus));
}

std::string UpgradeProgress::MoneyToString(float m) { return MoneyString(m); }

std::string UpgradeProgress::MoneyString(float m) {
    const std::string_view separator = DecimalSeparator();
    if (m / 1000000.0f >= 1.0f) {
        if (std::isinf(m)) return FormatTwoDecimals(m, separator);
        return FormatTwoDecimals(m / 1000000.0f, separator) + "M";
    }
    if (m / 1000.0f >= 1.0f) return FormatTwoDecimals(m / 1000.0f, separator) + "K";
    return FormatTwoDecimals(m, separator);
}

std::string_view UpgradeProgress::DecimalSeparator() {
    if (!SeparatorOverride().empty()) return SeparatorOverride();
    static const std::string fromLocale = LocaleSeparator();
    return fromLocale;
}

void UpgradeProgress::SetDecimalSeparatorOverride(std::string_view separator) {
    SeparatorOverride() = std::string(separator);
}
