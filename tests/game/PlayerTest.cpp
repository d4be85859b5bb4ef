// Player: fresh and stored values, the properties' events and their order, saving, the painting step,
// the tap boost and floor payments.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "game/Game.h"
#include "game/Player.h"
#include "game/UpgradeProgress.h"
#include "support/TempPrefs.h"
#include "support/TestWorld.h"
#include "support/game/GameFixtures.h"

namespace {

// Common ground for the player tests: an uninitialised player and a log capture, with a preference
// store in between that starts out empty. Each test calls Init itself, because what it stores or
// subscribes before that call is often the very thing under test.
class PlayerTest : public ::testing::Test {
protected:
    engine::Prefs& Store() { return prefs.Store(); }
    // Flattens the store to one "key type" string per entry, in the order the store lists them, so
    // a single comparison catches a missing key, an extra key and a value saved under the wrong
    // type.
    std::vector<std::string> StoredKeys() {
        std::vector<std::string> keys;
        for (const engine::Prefs::Entry& e : Store().Entries())
            keys.push_back(e.key + " " + engine::Prefs::TypeName(e.type));
        return keys;
    }

    // Members are built in this order and destroyed in reverse, so the log capture and the store
    // exist before the player and outlive it.
    engine::LogCapture log;
    TempPrefs prefs;
    TestWorld world;
    Player player;
};

// A player painting a building of 4 sections and 10 floors, with a hub whose camera shows the payments.
class PlayingTest : public PlayerTest {
protected:
    // The base fixture is complete before this runs, so the building can be made in its world. The
    // hub and its camera come first in the body, then Init, then the start of the level.
    PlayingTest() : building(world.world()) {
        world.Build([&](engine::World& w) {
            hub = w.CreateNode("Game")->AddComponent<TestHub>();
            engine::Node* camNode = w.CreateNode("Camera");
            camNode->SetPosition(glm::vec3(0.0f, 5.0f, -20.0f));
            hub->cam = camNode->AddComponent<engine::Camera>();
        });
        // Init replaces the constructor's zero money with the loaded 1000 and turns saving on, so
        // the level starts with the values a real game would have.
        player.Init();
        building.StartWith(player);
        // Records the effects in call order instead of showing them, which lets a test compare
        // both position and amount.
        player.moneyEffect = [this](glm::vec2 pos, float amount) { effects.push_back({pos, amount}); };
    }
    // Looks the section up anew on each call, since CreatePaintSections replaces the list and a
    // reference kept across it would dangle. The index is not checked; it must be 0 to 3 for the
    // four sections.
    Level::PaintSection& Section(int i) { return building.level().PaintProgress()[static_cast<std::size_t>(i)]; }
    // The screen point at which a payment should appear: the platform's world position raised by
    // 0.2, projected through the hub's camera, with depth dropped. Tests compare it exactly, so
    // the offset and the order of the steps must match those of the code that pays.
    glm::vec2 ScreenOfPlatform(int section) {
        const glm::vec3 p = building.PainterOf(section).platform->Position() + glm::vec3(0.0f, 0.2f, 0.0f);
        const glm::vec3 s = hub->cam->WorldToScreenPoint(p);
        return {s.x, s.y};
    }

    struct Effect {
        glm::vec2 pos;
        float amount;
    };
    // Destroyed before the base's members, so the building is gone before the player and the world
    // it was made with.
    TestBuilding building;
    TestHub* hub = nullptr;
    std::vector<Effect> effects;
};

}  // namespace

TEST_F(PlayerTest, FreshInstallStartsWithAThousandAndLevelOne) {
    EXPECT_EQ(player.Money(), 0.0f);  // constructor values until Init
    player.Init();
    EXPECT_EQ(player.Money(), 1000.0f);
    EXPECT_EQ(player.XP(), 0.0f);
    EXPECT_EQ(player.PlayerLevel(), 1);
    EXPECT_EQ(player.SpeedLvl(), 1);
    EXPECT_EQ(player.MoneyLvl(), 1);
    EXPECT_EQ(player.UnitLvl(), 1);
    EXPECT_EQ(player.speedMultiplier, 1.0f);
    EXPECT_EQ(player.Score(), 0);
    EXPECT_TRUE(StoredKeys().empty());  // loading writes nothing
}

// Every change after Init writes all six values under their keys and kinds; a restart reads them back.
TEST_F(PlayerTest, ProgressIsStoredUnderItsKeysAndReadBack) {
    player.Init();
    player.SetSpeedLvl(3);
    player.SetMoneyLvl(4);
    player.SetUnitLvl(2);
    // The level must be set before the money, because the experience per payment is 1 / (2 ×
    // level). SetXP must also come before SetMoney, or it would overwrite the tenth just earned.
    player.SetPlayerLevel(5);
    player.SetXP(0.25f);
    player.SetMoney(1234.5f);  // adds 1 / 10 of experience at level 5
    EXPECT_EQ(StoredKeys(),
              (std::vector<std::string>{"player:money float", "player:moneyLevel int", "player:playerLevel int",
                                        "player:speedLevel int", "player:unitLevel int", "player:xp float"}));
    // A second player reading a reopened store proves that the values come from storage and not
    // from the first player's memory.
    prefs.Reopen();
    Player next;
    next.Init();
    EXPECT_EQ(next.SpeedLvl(), 3);
    EXPECT_EQ(next.MoneyLvl(), 4);
    EXPECT_EQ(next.UnitLvl(), 2);
    EXPECT_EQ(next.PlayerLevel(), 5);
    EXPECT_EQ(next.Money(), 1234.5f);
    // Summed in single precision like the player's own addition, since the comparison is exact.
    EXPECT_EQ(next.XP(), 0.25f + 0.1f);
}

TEST_F(PlayerTest, NothingIsSavedBeforeInit) {
    player.SetMoney(50.0f);
    player.SetSpeedLvl(2);
    player.SetPlayerLevel(3);
    player.SetXP(0.5f);
    EXPECT_TRUE(StoredKeys().empty());
    player.Init();
    // A single change is enough to write all six values, not just the one that changed.
    player.SetXP(0.5f);
    EXPECT_EQ(StoredKeys().size(), 6u);
}

// Upgrade levels only rise: equal or lower values change nothing, raise nothing and save nothing.
TEST_F(PlayerTest, UpgradeLevelsOnlyRise) {
    // One row per upgrade, using member pointers so that the same checks run against three
    // setters, getters and events.
    struct Upgrade {
        const char* name;
        void (Player::*set)(int);
        int (Player::*get)() const;
        engine::Event<int> Player::*event;
        const char* key;
        const char* logLine;
    };
    const Upgrade upgrades[] = {
        {"speed", &Player::SetSpeedLvl, &Player::SpeedLvl, &Player::onLvlUpSpeed, "player:speedLevel",
         "[PLAYER] Speed lvl up to 3"},
        {"money", &Player::SetMoneyLvl, &Player::MoneyLvl, &Player::onLvlUpMoney, "player:moneyLevel",
         "[PLAYER] Money lvl up to 3"},
        {"unit", &Player::SetUnitLvl, &Player::UnitLvl, &Player::onLvlUpUnit, "player:unitLevel",
         "[PLAYER] Unit lvl up to 3"},
    };
    for (const Upgrade& u : upgrades) {
        SCOPED_TRACE(u.name);
        // Leaves only this upgrade's level, 2, in the store for Init to load. The second wipe
        // after Init makes any later key the work of a setter.
        Store().DeleteAll();
        Store().SetInt(u.key, 2);
        Player p;
        p.Init();
        std::vector<int> raised;
        (p.*u.event) += [&](int level) { raised.push_back(level); };
        Store().DeleteAll();
        // An equal, a lower and a negative value, each of which has to be refused without a trace.
        for (int value : {2, 1, -5}) (p.*u.set)(value);
        EXPECT_EQ((p.*u.get)(), 2);
        EXPECT_TRUE(raised.empty());
        EXPECT_TRUE(StoredKeys().empty());
        log.Clear();
        (p.*u.set)(3);
        EXPECT_EQ((p.*u.get)(), 3);
        // Exactly one event carrying the new level; the three refused calls before it added
        // nothing.
        EXPECT_EQ(raised, std::vector<int>{3});
        EXPECT_EQ(Store().GetInt(u.key, 0), 3);
        EXPECT_TRUE(log.Contains(u.logLine));
    }
}

// Experience is added before the money is stored and onMoneyChange raised, for any assignment.
TEST_F(PlayerTest, EveryMoneyAssignmentEarnsExperience) {
    player.Init();
    player.SetPlayerLevel(2);  // 1 / 4 per transaction
    int xpEvents = 0;
    player.onXpChange += [&](float) { xpEvents++; };
    std::vector<std::string> seen;
    // Reads the player from inside the handler, which shows that money and experience are both
    // updated by the time listeners run.
    player.onMoneyChange += [&](float oldMoney, float newMoney) {
        seen.push_back(std::to_string(oldMoney) + " -> " + std::to_string(newMoney) + " money " +
                       std::to_string(player.Money()) + " xp " + std::to_string(player.XP()));
    };
    player.SetMoney(1000.0f);  // unchanged amount: still an event, still experience
    player.SetMoney(0.0f);     // spending everything
    EXPECT_EQ(seen, (std::vector<std::string>{"1000.000000 -> 1000.000000 money 1000.000000 xp 0.250000",
                                              "1000.000000 -> 0.000000 money 0.000000 xp 0.500000"}));
    // Experience earned through money does not raise onXpChange; only SetXP does. A display of
    // experience therefore has to listen to onMoneyChange as well.
    EXPECT_EQ(xpEvents, 0);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Store().GetFloat("player:money", -1.0f), 0.0f);
    EXPECT_EQ(Store().GetFloat("player:xp", -1.0f), 0.5f);
}

// A purchase as the HUD makes it: the HUD (subscribed before Init) sees the change before it is saved;
// the money change saves with the old level, the level event saves again with the new one.
TEST_F(PlayerTest, APurchaseRaisesMoneyThenLevelAndSavesTwice) {
    std::vector<std::string> seen;
    // Shows what is on disk at the moment a handler runs, with -1 for a key not written yet.
    auto stored = [&] {
        return " stored money " + std::to_string(static_cast<int>(Store().GetFloat("player:money", -1.0f))) +
               " speed " + std::to_string(Store().GetInt("player:speedLevel", -1));
    };
    player.onMoneyChange +=
        [&](float, float m) { seen.push_back("hud money " + std::to_string(static_cast<int>(m)) + stored()); };
    player.onLvlUpSpeed += [&](int l) { seen.push_back("hud speed " + std::to_string(l) + stored()); };
    // Handlers run in the order they subscribed and Init adds the saving ones, so listeners added
    // above run before the save and those added below run after it.
    player.Init();
    player.onMoneyChange +=
        [&](float, float m) { seen.push_back("after money " + std::to_string(static_cast<int>(m)) + stored()); };
    player.onLvlUpSpeed += [&](int l) { seen.push_back("after speed " + std::to_string(l) + stored()); };

    const float cost = UpgradeProgress::SpeedCost(player.SpeedLvl());
    ASSERT_GE(player.Money(), cost);
    player.SetMoney(player.Money() - cost);
    player.SetSpeedLvl(player.SpeedLvl() + 1);
    // The first upgrade costs 275, so 1000 becomes 725. The second line shows the new money stored
    // beside speed 1: between the two calls the store holds a paid but not yet granted level.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "hud money 725 stored money -1 speed -1",
                        "after money 725 stored money 725 speed 1",
                        "hud speed 2 stored money 725 speed 1",
                        "after speed 2 stored money 725 speed 2",
                    }));
    // One payment at player level 1 earns 1 / 2.
    EXPECT_EQ(Store().GetFloat("player:xp", -1.0f), 0.5f);
}

// Unlike money, the score is still the old one while its event runs, so a handler must use its
// arguments and not Score().
TEST_F(PlayerTest, ScoreRaisesBeforeStoringAndOnlyOnAChange) {
    std::vector<std::string> seen;
    player.onScoreChange += [&](int o, int n) {
        seen.push_back(std::to_string(o) + "->" + std::to_string(n) + " reads " + std::to_string(player.Score()));
    };
    player.SetScore(0);
    player.SetScore(500);
    player.SetScore(500);
    EXPECT_EQ(seen, std::vector<std::string>{"0->500 reads 0"});
    EXPECT_EQ(player.Score(), 500);
    EXPECT_EQ(player.ScoreMax(), 1000);
    EXPECT_EQ(player.ScoreFill(), 0.5f);
}

// Player level and experience raise on every assignment, equal values included, with their log lines.
TEST_F(PlayerTest, PlayerLevelAndExperienceAlwaysRaise) {
    // The message list is compared whole, so nothing logged earlier may remain in it.
    log.Clear();
    int levels = 0, xps = 0;
    player.onLvlUp += [&](int) { levels++; };
    player.onXpChange += [&](float) { xps++; };
    player.SetPlayerLevel(1);
    player.SetPlayerLevel(1);
    player.SetXP(0.0f);
    player.SetXP(0.1f);
    EXPECT_EQ(levels, 2);
    EXPECT_EQ(xps, 2);
    EXPECT_EQ(
        log.Messages(engine::LogLevel::Info),
        (std::vector<std::string>{"PLAYER lvl up to 1", "PLAYER lvl up to 1", "PLAYER xp to 0", "PLAYER xp to 0.1"}));
}

// A stored value that play cannot produce is reported and read as its default; good values stay.
TEST_F(PlayerTest, ImpossibleStoredValuesAreReportedAndReplaced) {
    // Covers a level below 1, a negative level, a good level, and two floats that are not finite.
    // NaN needs its own check, because every ordering comparison with it is false and a plain test
    // for negative amounts would let it through.
    Store().SetInt("player:playerLevel", 0);
    Store().SetInt("player:speedLevel", -3);
    Store().SetInt("player:moneyLevel", 7);
    Store().SetFloat("player:money", std::numeric_limits<float>::quiet_NaN());
    Store().SetFloat("player:xp", std::numeric_limits<float>::infinity());
    player.Init();
    EXPECT_EQ(player.PlayerLevel(), 1);
    EXPECT_EQ(player.SpeedLvl(), 1);
    EXPECT_EQ(player.MoneyLvl(), 7);
    EXPECT_EQ(player.Money(), 1000.0f);
    EXPECT_EQ(player.XP(), 0.0f);
    // The valid money level 7 has no line here: only replaced values are reported.
    EXPECT_EQ(log.Messages(engine::LogLevel::Error),
              (std::vector<std::string>{"[PLAYER] Stored player:playerLevel 0 is invalid; using 1.",
                                        "[PLAYER] Stored player:speedLevel -3 is invalid; using 1.",
                                        "[PLAYER] Stored player:money NaN is invalid; using 1000.",
                                        "[PLAYER] Stored player:xp Infinity is invalid; using 0."}));
}

TEST_F(PlayerTest, NegativeStoredAmountsAreReportedAndReplaced) {
    Store().SetFloat("player:money", -250.0f);
    Store().SetFloat("player:xp", -0.5f);
    player.Init();
    EXPECT_EQ(player.Money(), 1000.0f);
    EXPECT_EQ(player.XP(), 0.0f);
    EXPECT_EQ(log.Messages(engine::LogLevel::Error),
              (std::vector<std::string>{"[PLAYER] Stored player:money -250 is invalid; using 1000.",
                                        "[PLAYER] Stored player:xp -0.5 is invalid; using 0."}));
}

// Levels stop at the highest one: a stored level above it reads as it, and a level-up or purchase
// there keeps it (no overflow into negative levels).
TEST_F(PlayerTest, LevelsSaturateAtTheHighestLevel) {
    Store().SetInt("player:playerLevel", std::numeric_limits<int>::max());
    // Exactly the highest level is legal and loads without a report, while the value above it is
    // lowered and reported.
    Store().SetInt("player:speedLevel", Player::maxLevel);
    player.Init();
    EXPECT_EQ(player.PlayerLevel(), Player::maxLevel);
    EXPECT_EQ(player.SpeedLvl(), Player::maxLevel);
    EXPECT_EQ(log.Messages(engine::LogLevel::Error),
              (std::vector<std::string>{"[PLAYER] Stored player:playerLevel 2147483647 is invalid; using 1000000."}));
    // NextLevel is used instead of adding 1 so that the step itself cannot leave the range; at the
    // largest int, adding 1 would be signed overflow.
    player.SetPlayerLevel(Player::NextLevel(player.PlayerLevel()));
    player.SetSpeedLvl(Player::NextLevel(player.SpeedLvl()));
    // The setter limits its argument too, so a caller that skips NextLevel still ends at the
    // highest level.
    player.SetUnitLvl(std::numeric_limits<int>::max());
    EXPECT_EQ(player.PlayerLevel(), Player::maxLevel);
    EXPECT_EQ(player.SpeedLvl(), Player::maxLevel);
    EXPECT_EQ(player.UnitLvl(), Player::maxLevel);
    EXPECT_EQ(Player::NextLevel(std::numeric_limits<int>::max()), Player::maxLevel);
    EXPECT_EQ(Store().GetInt("player:playerLevel"), Player::maxLevel);
}

// add = time × 0.003 × boost × SpeedCurrent(speed level) / floors, left to right in single precision.
TEST_F(PlayerTest, PaintingStepIncrement) {
    struct Case {
        float time;
        int speedLevel;
        float boost;
        int floors;
    };
    const Case cases[] = {{1.0f, 1, 1.0f, 10},
                          {1.0f / 60.0f, 1, 1.0f, 10},
                          {1.0f / 60.0f, 7, 2.3f, 13},
                          {0.3f, 50, 3.0f, 3},
                          {1.0f / 30.0f, 2, 1.7f, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.floors) + " floors, speed " + std::to_string(c.speedLevel));
        // A world and building per case, because the floor count is fixed when the building is
        // made.
        TestWorld w;
        BuildingShape shape;
        shape.floors = c.floors;
        TestBuilding b(w.world(), shape);
        Player p;
        p.SetSpeedLvl(c.speedLevel);
        p.speedMultiplier = c.boost;
        b.StartWith(p);
        // Sections whose painter is not ready do not advance, so without this the progress would
        // stay 0.
        b.ReadyAll();
        p.PlayUpdate(c.time);
        // Compared exactly, so the factors must keep this order: regrouping them can change the
        // last bit of a float.
        const float expected =
            c.time * 0.003f * c.boost * UpgradeProgress::SpeedCurrent(c.speedLevel) / static_cast<float>(c.floors);
        EXPECT_EQ(b.level().PaintProgress()[0].Progress(), expected);
    }
    // The worked example: a second at speed level 1 over 10 floors.
    TestWorld w;
    TestBuilding b(w.world());
    Player p;
    b.StartWith(p);
    b.ReadyAll();
    p.PlayUpdate(1.0f);
    // 1 × 0.003 × 1 × 6.4 / 10 = 0.00192, where 6.4 is the speed at level 1.
    EXPECT_NEAR(b.level().PaintProgress()[0].Progress(), 0.00192f, 1e-9f);
}

TEST_F(PlayingTest, TimeZeroPaintsNothingButRaisesTheProgressEvents) {
    // Unit level 3 puts three of the four sections to work, hence three events below.
    player.SetUnitLvl(3);
    building.ReadyAll();
    int raised = 0;
    building.level().onSectionProgress += [&](Level::PaintSection&) { raised++; };
    player.PlayUpdate(0.0f);
    EXPECT_EQ(raised, 3);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Section(i).Progress(), 0.0f);
}

// After a tap the next step paints three times as fast; the boost then eases down towards 1 from above.
TEST_F(PlayingTest, TheTapBoostDecaysFromThreeTowardsOne) {
    building.ReadyAll();
    player.SpeedBoost();
    EXPECT_EQ(player.speedMultiplier, 3.0f);
    const float dt = 1.0f / 60.0f;
    player.PlayUpdate(dt);
    // The step uses the boost as it stood before decaying, so the first frame after a tap gets the
    // full factor of 3.
    EXPECT_EQ(Section(0).Progress(), dt * 0.003f * 3.0f * UpgradeProgress::SpeedCurrent(1) / 10.0f);
    float previous = 3.0f;
    for (int frame = 0; frame < 180; ++frame) {  // three seconds
        EXPECT_LT(player.speedMultiplier, previous);
        EXPECT_GT(player.speedMultiplier, 1.0f);
        previous = player.speedMultiplier;
        player.PlayUpdate(dt);
    }
    EXPECT_LT(player.speedMultiplier, 1.1f);
    for (int frame = 0; frame < 1200; ++frame) player.PlayUpdate(dt);
    // Twenty seconds later the gap to 1 may be lost to rounding, so equality is allowed here,
    // while the loop above demands strictly more than 1.
    EXPECT_GE(player.speedMultiplier, 1.0f);
    EXPECT_LT(player.speedMultiplier, 1.0001f);
}

// Workers on their platforms animate at the boost; walking or climbing ones keep their own speed.
TEST_F(PlayingTest, WorkerAnimationFollowsTheBoostOnlyWhilePainting) {
    player.SetUnitLvl(2);
    for (int i = 0; i < 2; ++i) {
        Painter& p = building.PainterOf(i);
        p.humanA = p.GetNode()->AddComponent<engine::Animator>();
        p.humanA->SetSpeed(0.7f);
    }
    // Only the first of the two hired workers is on its platform; the second must keep the 0.7 set
    // above.
    Section(0).painterReady = true;
    player.SpeedBoost();
    player.PlayUpdate(0.1f);
    // The animation gets the boost left after this step's decay, not the 3 that the paint step
    // used.
    EXPECT_EQ(building.PainterOf(0).humanA->Speed(), player.speedMultiplier);
    EXPECT_GT(player.speedMultiplier, 1.0f);
    EXPECT_EQ(building.PainterOf(1).humanA->Speed(), 0.7f);
}

// Each section's paint entering a new floor pays MoneyCurrent(money level) once, with an effect at its
// platform; two sections in one frame pay twice.
TEST_F(PlayingTest, FloorsArePaidWithAnEffectAtThePlatform) {
    struct Case {
        int moneyLevel;
        float pay;
    };
    building.FollowProgress();
    player.SetUnitLvl(4);
    // The levels must ascend, since SetMoneyLvl ignores a lower one.
    for (const Case c : {Case{1, 16.0f}, Case{2, 26.0f}}) {
        SCOPED_TRACE(c.moneyLevel);
        player.SetMoneyLvl(c.moneyLevel);
        // Fresh sections for each case drop the readiness and progress of the previous one, so
        // this has to come before the flags are set.
        building.level().CreatePaintSections(4);
        for (int i : {1, 3}) {
            Section(i).painterReady = true;
            // At 10 floors a new floor starts every 0.1. One second adds 0.00192, giving 0.10092,
            // just past the edge; the next second reaches 0.10284 and crosses nothing.
            Section(i).SetProgress(0.099f);  // a step of 1 s crosses into floor 1
        }
        std::vector<float> payments;
        // Kept in a named delegate so it can be unsubscribed at the end of the pass. It refers to
        // this pass's payments, which no longer exist in the next one.
        const engine::Delegate<void(float, float)> tap = [&](float o, float n) { payments.push_back(n - o); };
        player.onMoneyChange += tap;
        effects.clear();
        const float before = player.Money();
        player.PlayUpdate(1.0f);
        EXPECT_EQ(payments, (std::vector<float>{c.pay, c.pay}));
        EXPECT_EQ(player.Money(), before + 2 * c.pay);
        ASSERT_EQ(effects.size(), 2u);
        EXPECT_EQ(effects[0].pos, ScreenOfPlatform(1));
        EXPECT_EQ(effects[1].pos, ScreenOfPlatform(3));
        // Guards the two checks above: if both platforms projected to one point, an effect at the
        // wrong platform would go unnoticed.
        EXPECT_NE(effects[0].pos, effects[1].pos);
        EXPECT_EQ(effects[0].amount, c.pay);
        player.PlayUpdate(1.0f);  // still on floor 1: nothing more
        EXPECT_EQ(effects.size(), 2u);
        player.onMoneyChange -= tap;
    }
}

// Starting the level again does not pay a floor twice.
TEST_F(PlayingTest, AFloorIsPaidOnceEvenAfterASecondStart) {
    // The fixture has already started this level. Were the player subscribed to it twice, the
    // floor would pay 32 and show two effects.
    player.StartLevel(&building.level());
    building.FollowProgress();
    Section(0).painterReady = true;
    Section(0).SetProgress(0.099f);
    const float before = player.Money();
    player.PlayUpdate(1.0f);
    EXPECT_EQ(player.Money(), before + 16.0f);
    EXPECT_EQ(effects.size(), 1u);
}

TEST_F(PlayingTest, LevelProgressIsTheMeanPaintNotTravel) {
    // With every section's travel at 1, a mean of progress would give 1, while the mean of the
    // paint is (1 + 0.5 + 0 + 0) / 4 = 0.375.
    const float paints[] = {1.0f, 0.5f, 0.0f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        Section(i).SetProgress(1.0f);
        Section(i).SetPaint(paints[i]);
    }
    EXPECT_EQ(player.LevelProgress(), 0.375f);
    building.level().CreatePaintSections(0);
    // Without sections the mean is 0 / 0, which is NaN in floating point, whereas a player with no
    // level at all answers 0. Comparisons such as "less than 1" are false for the first and true
    // for the second.
    EXPECT_TRUE(std::isnan(player.LevelProgress()));
    Player unbound;
    EXPECT_EQ(unbound.LevelProgress(), 0.0f);
}
