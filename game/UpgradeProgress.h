// UpgradeProgress: every number of the economy — upgrade prices, what the speed and money upgrades are
// worth, experience per money transaction, the level-up bonus — and the money text ("1.23K").
// Stateless class-level functions in single precision; used by the player model and the HUD.
#pragma once

#include <string>
#include <string_view>

class UpgradeProgress {
public:
    UpgradeProgress() = delete;

    static constexpr float baseUpgradeCost_SPEED = 250.0f;
    static constexpr float upgradeCostMultiplier_SPEED = 1.1f;
    static constexpr float baseUpgradeCost_MONEY = 250.0f;
    static constexpr float upgradeCostMultiplier_MONEY = 1.1f;
    static constexpr float baseUpgradeCost_UNIT = 250.0f;
    static constexpr float upgradeCostMultiplier_UNIT = 1.2f;
    static constexpr float base_SPEED = 6.0f;
    static constexpr float incrementStep_SPEED = 0.4f;
    static constexpr float base_MONEY = 6.0f;
    static constexpr float incrementStep_MONEY = 10.0f;

    // Price of raising an upgrade from level `current` to the next one.
    static float SpeedCost(int current);
    static float MoneyCost(int current);
    static float UnitCost(int current);

    // Painting-speed factor of a speed level, and money paid per finished floor at a money level.
    static float SpeedCurrent(int current);
    static float MoneyCurrent(int current);
    // Experience earned by one money transaction at a player level: 1 / (2 × level); +inf at level 0.
    static float LevelXp(int current);
    // Money bonus of a player level-up, exact (integer arithmetic, wrapping like a 32-bit int).
    static float MoneyBonus(int current);

    // "0.##" with K above a thousand and M above a million: 1234.5 gives "1.23K", 1e6 gives "1M".
    // The decimal separator is the user's locale's.
    static std::string MoneyToString(float m);

    // The separator the money text uses: the user's locale's, unless overridden. An empty override
    // goes back to the locale's (tests and a future language option use it).
    static std::string_view DecimalSeparator();
    static void SetDecimalSeparatorOverride(std::string_view separator);

private:
    static float UpgradeCost(float b, float c, int i);
    static std::string MoneyString(float m);
};
