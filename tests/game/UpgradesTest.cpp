// Upgrades: every row is wired to its own level, setter, event, key and price, and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Player.h"
#include "game/UpgradeProgress.h"
#include "game/Upgrades.h"
#include "support/TempPrefs.h"

namespace {

struct Expected {
    UpgradeKind kind;
    int (Player::*level)() const;
    engine::Event<int> Player::*event;
    const char* key;
    float (*cost)(int);
    const char* title;
    bool limited;
};

const Expected expected[] = {
    {UpgradeKind::Speed, &Player::SpeedLvl, &Player::onLvlUpSpeed, Player::keySpeedLevel, &UpgradeProgress::SpeedCost,
     "Speed", false},
    {UpgradeKind::Money, &Player::MoneyLvl, &Player::onLvlUpMoney, Player::keyMoneyLevel, &UpgradeProgress::MoneyCost,
     "Money", false},
    {UpgradeKind::Units, &Player::UnitLvl, &Player::onLvlUpUnit, Player::keyUnitLevel, &UpgradeProgress::UnitCost,
     "Unit", true},
};

}  // namespace

// Raising a level through a row moves that level alone, raises that event alone, stores it under the
// row's key, and the row prices the next level with its own curve.
TEST(UpgradesTest, EachRowDrivesItsOwnLevelOnly) {
    ASSERT_EQ(Upgrades::All().size(), std::size(expected));
    for (const Expected& e : expected) {
        const Upgrade& u = Upgrades::Of(e.kind);
        SCOPED_TRACE(u.name);
        EXPECT_EQ(u.kind, e.kind);
        EXPECT_EQ(u.Title(), e.title);
        EXPECT_EQ(u.onePerSection, e.limited);
        EXPECT_STREQ(u.key, e.key);

        TempPrefs prefs;
        Player player;
        player.Init();
        std::vector<std::string> raised;
        for (const Upgrade& other : Upgrades::All())
            player.*other.onLevelUp += [&raised, &other](int) { raised.emplace_back(other.name); };
        (player.*u.setLevel)(4);
        EXPECT_EQ(raised, std::vector<std::string>{u.name});
        EXPECT_EQ((player.*e.level)(), 4);
        EXPECT_EQ(u.LevelOf(player), 4);
        for (const Upgrade& other : Upgrades::All())
            if (&other != &u) EXPECT_EQ(other.LevelOf(player), 1) << other.name;
        EXPECT_EQ(prefs.Store().GetInt(e.key, 0), 4);
        EXPECT_EQ(u.NextCost(player), e.cost(4));

        // The row's event is the player's named event.
        int seen = 0;
        player.*e.event += [&seen](int level) { seen = level; };
        (player.*u.setLevel)(5);
        EXPECT_EQ(seen, 5);
    }
}
