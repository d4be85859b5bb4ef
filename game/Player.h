// Player: the player's progress and economy — money, experience, player level, the upgrade levels
// (one per row of Upgrades), the building being painted and the tap boost. A plain object created and
// owned by the hub, handed out as Game::Player(); a scene reload makes a new one from the stored values.
//
// Every change is published through the events below, called in subscription order: the HUD first,
// then the player's own saving handlers (from Init on), then the building. Money is the only way to
// experience: every assignment of Money adds LevelXp(playerLevel) before the money is stored and
// onMoneyChange is raised. All six values are written to the preference store on every raise of the
// level, money and experience events after Init, never before.
#pragma once

#include <glm/vec2.hpp>

#include "engine/Delegate.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "game/Level.h"

class Painter;
enum class UpgradeKind;

class Player {
public:
    Player();                        // all levels 1, money and experience 0, the default handlers
    Player(const Player&) = delete;  // handlers are bound to this object
    Player& operator=(const Player&) = delete;

    // Preference keys of the stored progress.
    static constexpr const char* keyPlayerLevel = "player:playerLevel";
    static constexpr const char* keySpeedLevel = "player:speedLevel";
    static constexpr const char* keyMoneyLevel = "player:moneyLevel";
    static constexpr const char* keyUnitLevel = "player:unitLevel";
    static constexpr const char* keyMoney = "player:money";
    static constexpr const char* keyXp = "player:xp";

    engine::Event<int, int> onScoreChange;  // old, new; when the score changes
    Level::SectionEvent onSectionProgress;  // raised by the building's paint step
    Level::SectionEvent onSectionFloorCompleted;
    Level::SectionEvent onSectionCompleted;
    engine::Event<int> onLvlUp;       // new player level; on every assignment
    engine::Event<int> onLvlUpSpeed;  // new level; only when it rises
    engine::Event<int> onLvlUpMoney;
    engine::Event<int> onLvlUpUnit;
    engine::Event<float, float> onMoneyChange;  // old, new; on every assignment
    engine::Event<float> onXpChange;            // new value; on every assignment

    float speedMultiplier = 1.0f;     // tap boost of the painting speed: 3 after a tap, eased back to 1
    float speedMultiplierVel = 0.0f;  // velocity of that easing

    // Shows the money effect of a floor payment at a screen point (pixels, bottom-left origin) with the
    // amount. The HUD binds its MoneyEffect here when it subscribes (InitUi); while empty, or without a
    // game camera, payments are made without an effect.
    engine::Delegate<void(glm::vec2, float)> moneyEffect;

    int Score() const { return score; }
    void SetScore(int value);  // raises onScoreChange(old, new) before storing, only on a change
    int ScoreMax() const { return 1000; }
    float ScoreFill() const { return static_cast<float>(score) / 1000.0f; }
    // Mean painted fraction of the building's sections (NaN for a building without sections, 0 without
    // a building).
    float LevelProgress() const;

    // Every level, stored or reached, stays at or below this; a level-up there keeps it there.
    static constexpr int maxLevel = 1000000;
    static int NextLevel(int level) { return level < maxLevel ? level + 1 : maxLevel; }

    int SpeedLvl() const { return speedLevel; }
    void SetSpeedLvl(int value);  // only a rise is stored and raised; equal or lower is ignored
    int MoneyLvl() const { return moneyLevel; }
    void SetMoneyLvl(int value);
    int UnitLvl() const { return unitLevel; }
    void SetUnitLvl(int value);
    float Money() const { return money; }
    void SetMoney(float value);
    int PlayerLevel() const { return playerLevel; }
    void SetPlayerLevel(int value);  // kept at most maxLevel
    float XP() const { return xp; }
    void SetXP(float value);

    // Loads the stored progress, then starts saving it on every change.
    void Init();
    // Binds the player to the building it paints and is paid for.
    void StartLevel(Level* building);
    void GameStateChanged() {}
    // The per-frame painting step; `time` is the scaled frame time in seconds.
    void PlayUpdate(float time);
    // A tap on the scene: triples the painting speed, easing back over the next seconds.
    void SpeedBoost() { speedMultiplier = 3.0f; }

private:
    int& LevelField(UpgradeKind kind);
    void RaiseLevel(UpgradeKind kind, int value);  // only a rise is stored and raised
    void LevelsLoad();
    void LevelsSave();
    void PainterAnimatorSpeedSet(Painter& p);
    void FloorCompleted(Level::PaintSection& paintSection);

    int score = 0;
    engine::Ref<Level> level;
    int playerLevel = 1;
    float money = 0.0f;
    int speedLevel = 1;
    int moneyLevel = 1;
    int unitLevel = 1;
    float xp = 0.0f;
    bool saving = false;  // the saving handlers are subscribed (Init ran)
};
