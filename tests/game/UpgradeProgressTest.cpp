// UpgradeProgress: the economy's curves in single precision and the money text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/UpgradeProgress.h"

namespace {

// Replaces "." by the separator under test.
std::string WithSeparator(std::string text, const std::string& separator) {
    const std::size_t point = text.find('.');
    if (point != std::string::npos) text.replace(point, 1, separator);
    return text;
}

class SeparatorScope {
public:
    explicit SeparatorScope(const std::string& separator) { UpgradeProgress::SetDecimalSeparatorOverride(separator); }
    ~SeparatorScope() { UpgradeProgress::SetDecimalSeparatorOverride(""); }
};

}  // namespace

// The rows every player sees: prices, their texts, values, experience and bonus, bit for bit.
TEST(UpgradeProgressTest, CurvesMatchTheTableBitForBit) {
    struct Row {
        int level;
        float cost;
        const char* costText;
        float unitCost;
        const char* unitText;
        float speed;
        float money;
        float xp;
        float bonus;
    };
    const Row rows[] = {
        {1, 275.0f, "275", 300.0f, "300", 6.4f, 16.0f, 0.5f, 1100.0f},
        {2, 302.5f, "302.5", 360.0f, "360", 6.8f, 26.0f, 0.25f, 1200.0f},
        {3, 332.75003f, "332.75", 432.00003f, "432", 7.2f, 36.0f, 0.16666667f, 1300.0f},
        {4, 366.02502f, "366.03", 518.4001f, "518.4", 7.6f, 46.0f, 0.125f, 1400.0f},
        {5, 402.62756f, "402.63", 622.08014f, "622.08", 8.0f, 56.0f, 0.1f, 1500.0f},
        {10, 648.4358f, "648.44", 1547.9348f, "1.55K", 10.0f, 106.0f, 0.05f, 2000.0f},
        {20, 1681.8757f, "1.68K", 9584.408f, "9.58K", 14.0f, 206.0f, 0.025f, 3000.0f},
        {50, 29347.746f, "29.35K", 2275114.0f, "2.28M", 26.0f, 506.0f, 0.01f, 6000.0f},
    };
    SeparatorScope dot(".");
    for (const Row& r : rows) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        EXPECT_EQ(UpgradeProgress::SpeedCost(r.level), r.cost);
        EXPECT_EQ(UpgradeProgress::MoneyCost(r.level), r.cost);
        EXPECT_EQ(UpgradeProgress::MoneyToString(UpgradeProgress::SpeedCost(r.level)), r.costText);
        EXPECT_EQ(UpgradeProgress::UnitCost(r.level), r.unitCost);
        EXPECT_EQ(UpgradeProgress::MoneyToString(UpgradeProgress::UnitCost(r.level)), r.unitText);
        EXPECT_EQ(UpgradeProgress::SpeedCurrent(r.level), r.speed);
        EXPECT_EQ(UpgradeProgress::MoneyCurrent(r.level), r.money);
        EXPECT_EQ(UpgradeProgress::LevelXp(r.level), r.xp);
        EXPECT_EQ(UpgradeProgress::MoneyBonus(r.level), r.bonus);
    }
}

TEST(UpgradeProgressTest, LevelZeroAndTheEndsOfTheRange) {
    EXPECT_EQ(UpgradeProgress::SpeedCost(0), 250.0f);
    EXPECT_EQ(UpgradeProgress::MoneyCost(0), 250.0f);
    EXPECT_EQ(UpgradeProgress::UnitCost(0), 250.0f);
    EXPECT_EQ(UpgradeProgress::LevelXp(0), std::numeric_limits<float>::infinity());
    // Integer arithmetic, then one conversion.
    EXPECT_EQ(UpgradeProgress::MoneyBonus(1000000), 100001000.0f);
    EXPECT_EQ(UpgradeProgress::MoneyBonus(-10), 0.0f);
    // 32-bit arithmetic wraps instead of overflowing.
    EXPECT_EQ(UpgradeProgress::MoneyBonus(std::numeric_limits<int>::max()), 900.0f);
    // Prices grow without bound and are shown in M.
    SeparatorScope dot(".");
    const std::string high = UpgradeProgress::MoneyToString(UpgradeProgress::UnitCost(100));
    EXPECT_EQ(high.back(), 'M');
    EXPECT_TRUE(std::isinf(UpgradeProgress::UnitCost(1000)));
    EXPECT_EQ(UpgradeProgress::MoneyToString(UpgradeProgress::UnitCost(1000)), "Infinity");
}

// Each text is given with "." and checked with both "." and ",".
TEST(UpgradeProgressTest, MoneyTextWithEitherSeparator) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0"},
        {275.0f, "275"},
        {302.5f, "302.5"},
        {1234.5f, "1.23K"},
        {1000000.0f, "1M"},
        {1500000.0f, "1.5M"},
        {999.99f, "999.99"},
        {1000.0f, "1K"},
        {999999.0f, "1000K"},           // the unit is chosen before rounding
        {999.995f, "1000"},             // rounds up to a thousand in the plain branch
        {20704575488.0f, "20704.58M"},  // no unit above M
        {-5.0f, "-5"},
        {-1234.5f, "-1234.5"},  // negatives take the plain branch
        {-0.004f, "0"},         // no negative zero
        {0.125f, "0.13"},       // an exact half rounds away from zero
        {-0.125f, "-0.13"},
        {2.675f, "2.68"},  // reads as 2.675, rounds as it reads
        {0.004f, "0"},
        {0.1f, "0.1"},
        {9.999f, "10"},  // carry into the integer part
        {1000.004f, "1K"},
        {1999.5f, "2K"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const std::string separator : {".", ","}) {
        SeparatorScope scope(separator);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " with '" + separator + "'");
            EXPECT_EQ(UpgradeProgress::MoneyToString(c.value), WithSeparator(c.text, separator));
        }
    }
}

TEST(UpgradeProgressTest, SeparatorOverrideAndBackToTheLocale) {
    const std::string fromLocale(UpgradeProgress::DecimalSeparator());
    EXPECT_FALSE(fromLocale.empty());
    {
        SeparatorScope arabic("\xD9\xAB");  // U+066B, a separator of more than one byte
        EXPECT_EQ(UpgradeProgress::MoneyToString(302.5f),
                  "302\xD9\xAB"
                  "5");
    }
    EXPECT_EQ(UpgradeProgress::DecimalSeparator(), fromLocale);
}
