// CanvasCoreManager, the display: money and level texts, the three upgrade buttons with their
// prices, purchases at exactly the price, the double refresh of a purchase, "MAX" for the painters,
// and the stored progress shown when play begins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudFixture.h"
#include "game/UpgradeProgress.h"

namespace {

using hudtest::HudFixture;

// The tests build a scene with a chosen number of sections, write stored progress, start play, and
// then press buttons or set player values directly and read back what the display wrote. Progress
// has to be stored before play starts, because that is when the player loads it and the texts,
// prices and goal bar take their first values. From then on the player's events drive the
// refreshes, so the expectations follow a press or setter without stepping any frames. A table of
// the three upgrades lets the same checks run over the speed, money and units buttons.
class HudDisplayTest : public HudFixture {
public:
    // The path is resolved from the button's own node, because the three buttons use the same
    // child names.
    engine::Text* Cost(const char* button) {
        return Find(button)->Find("Price/txt_cost")->GetComponent<engine::Text>();
    }
    engine::Text* Level(const char* button) {
        return Find(button)->Find("LevelBadge/txt_level")->GetComponent<engine::Text>();
    }
};

// One upgrade: its button, its texts, its price and how the player reports its level.
struct Upgrade {
    const char* button;
    // Takes the level already reached and returns the cost of the next one: price(1) is what a
    // level 1 player pays to reach level 2.
    float (*price)(int);
    // A pointer to a const getter, so the table can name it without a player and a test can apply
    // it to the current one with .*.
    int (Player::*level)() const;
};

const Upgrade upgrades[] = {
    {"btn_speed", UpgradeProgress::SpeedCost, &Player::SpeedLvl},
    {"btn_money", UpgradeProgress::MoneyCost, &Player::MoneyLvl},
    {"btn_units", UpgradeProgress::UnitCost, &Player::UnitLvl},
};

// These free helpers call the fixture from outside the class, which is why Cost and Level are
// public there.
engine::Text* CostText(HudDisplayTest& f, const char* button) { return f.Cost(button); }
engine::Text* LevelText(HudDisplayTest& f, const char* button) { return f.Level(button); }

TEST_F(HudDisplayTest, MoneyExactlyThePriceBuysAndLeavesNothing) {
    for (const Upgrade& u : upgrades) {
        // Drops the previous round's scene, so lookups by name find the nodes of the new one.
        tw->Clear();
        ResetCounts();
        BuildScene(4);
        StoreProgress(u.price(1));
        StartPlay();
        engine::Button* button = ButtonOf(u.button);
        ASSERT_TRUE(button->Interactable()) << u.button << ": money equal to the price is enough";
        // Measured here rather than taken as zero, since the scene was built and play started
        // after the counts were reset.
        const int clicksBefore = Clicks();
        button->Press();
        EXPECT_FLOAT_EQ(player().Money(), 0.0f) << u.button;
        EXPECT_EQ((player().*u.level)(), 2) << u.button;
        EXPECT_EQ(Pulses(), 1) << u.button;
        EXPECT_EQ(Clicks(), clicksBefore) << u.button << ": a purchase plays no click sound";
        // With nothing left, the button just bought must go dead too, now that it asks for
        // price(2).
        for (const Upgrade& other : upgrades)
            EXPECT_FALSE(ButtonOf(other.button)->Interactable()) << other.button << " after buying " << u.button;
        EXPECT_EQ(TextOf(LevelText(*this, u.button)), "2");
        EXPECT_EQ(TextOf(CostText(*this, u.button)), UpgradeProgress::MoneyToString(u.price(2)));
        EXPECT_EQ(TextOf(hud->moneyText), "0");
    }
}

TEST_F(HudDisplayTest, OneBelowThePriceCannotBuy) {
    BuildScene(4);
    const float price = UpgradeProgress::SpeedCost(1);
    // Just under the price, so a comparison that rounds or allows a tolerance would let the
    // purchase through.
    StoreProgress(price - 0.01f);
    StartPlay();
    engine::Button* button = ButtonOf("btn_speed");
    EXPECT_FALSE(button->Interactable());
    button->SetInteractable(true);  // a click that slipped through: the purchase checks again
    hud->SpeedUpgrade();
    // The refused purchase still refreshes the button, undoing the forced state above.
    EXPECT_FALSE(button->Interactable());
    EXPECT_FLOAT_EQ(player().Money(), price - 0.01f);
    EXPECT_EQ(player().SpeedLvl(), 1);
    // The pulse belongs to a successful purchase, so a refusal must not give one.
    EXPECT_EQ(Pulses(), 0);
}

// The payment comes first and raises the money event while the level is still 1; raising the level
// then triggers a second refresh. Between the two, the display briefly shows the old level.
TEST_F(HudDisplayTest, APurchaseRefreshesWithTheOldLevelThenTheNew) {
    BuildScene(4);
    StoreProgress(10000.0f);
    StartPlay();
    std::vector<std::string> seen;
    // Subscribed after the display, so it sees what the display wrote on each raise.
    player().onMoneyChange += [&](float, float) { seen.push_back("money:" + TextOf(LevelText(*this, "btn_money"))); };
    player().onLvlUpMoney += [&](int) { seen.push_back("level:" + TextOf(LevelText(*this, "btn_money"))); };
    ButtonOf("btn_money")->Press();
    // If the level went up before the payment, the first entry would read "money:2".
    EXPECT_EQ(seen, (std::vector<std::string>{"money:1", "level:2"}));
    const float money = player().Money();
    // Only the money upgrade has moved to level 2, so the other two buttons are still compared
    // with their level 1 prices.
    EXPECT_EQ(ButtonOf("btn_speed")->Interactable(), money >= UpgradeProgress::SpeedCost(1));
    EXPECT_EQ(ButtonOf("btn_money")->Interactable(), money >= UpgradeProgress::MoneyCost(2));
    EXPECT_EQ(ButtonOf("btn_units")->Interactable(), money >= UpgradeProgress::UnitCost(1));
    EXPECT_EQ(TextOf(hud->moneyText), UpgradeProgress::MoneyToString(money));
}

TEST_F(HudDisplayTest, AnyLevelEventRewritesAllThreeButtons) {
    BuildScene(4);
    // Unit level 2 stays below the four sections, so that button has a real price to rewrite
    // instead of "MAX".
    StoreProgress(500.0f, 3, 2, 2);
    StartPlay();
    for (const Upgrade& u : upgrades) {
        // A marker text proves the rewrite: without it, an untouched button would already show the
        // right values.
        CostText(*this, u.button)->SetText("stale");
        LevelText(*this, u.button)->SetText("stale");
    }
    player().SetSpeedLvl(4);
    EXPECT_EQ(TextOf(LevelText(*this, "btn_speed")), "4");
    EXPECT_EQ(TextOf(LevelText(*this, "btn_money")), "2");
    EXPECT_EQ(TextOf(LevelText(*this, "btn_units")), "2");
    EXPECT_EQ(TextOf(CostText(*this, "btn_units")), UpgradeProgress::MoneyToString(UpgradeProgress::UnitCost(2)));
}

TEST_F(HudDisplayTest, PaintersShowMaxAtOnePerSection) {
    // Two sections put the limit at unit level 2, so one purchase from level 1 reaches it.
    BuildScene(2);
    StoreProgress(1e6f);
    StartPlay();
    engine::Node* coin = Find("btn_units")->Find("Price/img_coin");
    ASSERT_TRUE(ButtonOf("btn_units")->Interactable());
    EXPECT_TRUE(coin->ActiveSelf());
    ButtonOf("btn_units")->Press();
    EXPECT_EQ(player().UnitLvl(), 2);
    EXPECT_EQ(TextOf(CostText(*this, "btn_units")), "MAX");
    EXPECT_EQ(TextOf(LevelText(*this, "btn_units")), "2");
    EXPECT_FALSE(coin->ActiveSelf());
    EXPECT_FALSE(ButtonOf("btn_units")->Interactable()) << "whatever the money";
    // A money change refreshes the buttons again, and that pass must respect the limit as well as
    // the price.
    player().SetMoney(2e6f);
    EXPECT_FALSE(ButtonOf("btn_units")->Interactable());
    EXPECT_EQ(TextOf(CostText(*this, "btn_units")), "MAX");
}

// Stored unit level 5 is above the limit of 3, so the check has to be "at least", not "equal". The
// level text keeps the stored 5 and is not cut down to 3.
TEST_F(HudDisplayTest, FewerSectionsThanStoredPaintersShowMaxFromTheStart) {
    BuildScene(3);
    StoreProgress(1e6f, 1, 1, 5);
    StartPlay();
    EXPECT_EQ(TextOf(CostText(*this, "btn_units")), "MAX");
    EXPECT_EQ(TextOf(LevelText(*this, "btn_units")), "5");
    EXPECT_FALSE(ButtonOf("btn_units")->Interactable());
}

TEST_F(HudDisplayTest, PlayBeginsWithTheStoredLevelAndExperience) {
    BuildScene(4);
    StoreProgress(1234.5f, 1, 1, 1, 4, 0.5f);
    // The start is done by hand in this test, so the display can be read between setting up the UI
    // and loading the player.
    hud->InitUi();
    EXPECT_EQ(TextOf(hud->playerLevelText), "level 1") << "before loading, the constructor's level";
    player().Init();
    hud->RefreshGui();
    EXPECT_EQ(TextOf(hud->playerLevelText), "level 4");
    EXPECT_FLOAT_EQ(hud->goalBar->FillAmount(), 0.5f);
    EXPECT_EQ(TextOf(hud->moneyText), UpgradeProgress::MoneyToString(1234.5f));
    EXPECT_FALSE(hud->levelUpBtn->ActiveSelf());
}

// Experience 1.25 is past the full mark of 1, so the offer appears without any event during play,
// while the bar shows 1.
TEST_F(HudDisplayTest, StoredFullExperienceOffersTheLevelUpAtOnce) {
    BuildScene(4);
    StoreProgress(100.0f, 1, 1, 1, 2, 1.25f);
    StartPlay();
    EXPECT_TRUE(hud->levelUpBtn->ActiveSelf());
    EXPECT_FLOAT_EQ(hud->goalBar->FillAmount(), 1.0f) << "the image keeps its fill within 0 to 1";
}

TEST_F(HudDisplayTest, SpendingFillsTheBarAndAPurchaseReachingFullShowsTheLevelUp) {
    BuildScene(4);
    StoreProgress(10000.0f, 1, 1, 1, 1, 0.5f);
    StartPlay();
    EXPECT_FALSE(hud->levelUpBtn->ActiveSelf());
    // The stored 0.5 plus this 0.5 lands exactly on 1.0, so reaching the mark is enough and it
    // need not be exceeded.
    ButtonOf("btn_speed")->Press();  // +0.5 experience at player level 1
    EXPECT_FLOAT_EQ(player().XP(), 1.0f);
    // No frame is stepped after the press, so the bar must already be full when the purchase
    // returns.
    EXPECT_FLOAT_EQ(hud->goalBar->FillAmount(), 1.0f);
    EXPECT_TRUE(hud->levelUpBtn->ActiveSelf());
}

TEST_F(HudDisplayTest, LevelEventWritesTheLevelText) {
    BuildScene(4);
    StartPlay();
    player().SetPlayerLevel(12);
    EXPECT_EQ(TextOf(hud->playerLevelText), "level 12");
}

}  // namespace
