// Player: properties with their events, loading and saving, the painting step and floor payments.
#include "game/Player.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/vec3.hpp>

#include "engine/Assert.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scalar.h"
#include "engine/render/Camera.h"
#include "game/Game.h"
#include "game/Painter.h"
#include "game/UpgradeProgress.h"
#include "game/Upgrades.h"
#include "kit/KitCulture.h"

namespace {

// A stored level below 1 cannot come from play (levels start at 1 and only rise), nor one above the
// highest level; it is reported and read as the nearest valid level so experience and prices stay
// meaningful.
int StoredLevel(const engine::Prefs& prefs, const char* key) {
    // A missing key reads as level 1, so a new player starts there without an error being logged.
    const int value = prefs.GetInt(key, 1);
    if (value >= 1 && value <= Player::maxLevel) return value;
    const int used = value < 1 ? 1 : Player::maxLevel;
    engine::Log::Error(std::string("[PLAYER] Stored ") + key + " " + std::to_string(value) + " is invalid; using " +
                       std::to_string(used) + ".");
    return used;
}

// A stored amount that is not a finite number would stick forever (every comparison fails), and play
// never makes one below zero; such a value is reported and read as the default.
float StoredAmount(const engine::Prefs& prefs, const char* key, float defaultValue) {
    const float value = prefs.GetFloat(key, defaultValue);
    // Zero passes, so a player who has spent everything keeps an empty purse and is not given the
    // default again.
    if (std::isfinite(value) && value >= 0.0f) return value;
    engine::Log::Error(std::string("[PLAYER] Stored ") + key + " " + KitCulture::Format(value) + " is invalid; using " +
                       KitCulture::Format(defaultValue) + ".");
    return defaultValue;
}

}  // namespace

Player::Player()
    : onScoreChange([](int, int) {}),
      onSectionProgress([](Level::PaintSection&) {}),
      onSectionFloorCompleted([](Level::PaintSection&) {}),
      onSectionCompleted([](Level::PaintSection&) {}),
      onLvlUp([](int l) { engine::Log::Info("PLAYER lvl up to " + std::to_string(l)); }),
      onMoneyChange([](float, float) {}),
      onXpChange([](float v) { engine::Log::Info("PLAYER xp to " + KitCulture::Format(v)); }) {
    for (const Upgrade& u : Upgrades::All())
        this->*u.onLevelUp +=
            [line = "[PLAYER] " + u.Title() + " lvl up to "](int l) { engine::Log::Info(line + std::to_string(l)); };
}

// ---- Properties ----

void Player::SetScore(int value) {
    // Raised before the field changes, so a handler that reads the score still sees the old value.
    // An equal value raises nothing.
    if (value != score) onScoreChange.Raise(score, value);
    score = value;
}

float Player::LevelProgress() const {
    const Level* building = level.Get();
    if (!building) return 0.0f;
    float sum = 0.0f;
    // Averages paint, not travel, over all sections, including those without a painter. Paints of
    // 1, 0.5, 0 and 0 give 0.375.
    for (const Level::PaintSection& s : building->PaintProgress()) sum += s.Paint();
    return sum / static_cast<float>(building->PaintProgress().size());
}

void Player::SetSpeedLvl(int value) { RaiseLevel(UpgradeKind::Speed, value); }
void Player::SetMoneyLvl(int value) { RaiseLevel(UpgradeKind::Money, value); }
void Player::SetUnitLvl(int value) { RaiseLevel(UpgradeKind::Units, value); }

// Returns the field itself, so that RaiseLevel and LevelsLoad write the same storage. A write
// through it raises no event.
int& Player::LevelField(UpgradeKind kind) {
    switch (kind) {
        case UpgradeKind::Speed:
            return speedLevel;
        case UpgradeKind::Money:
            return moneyLevel;
        case UpgradeKind::Units:
            return unitLevel;
    }
    GP_CHECK(false);
    return speedLevel;
}

void Player::RaiseLevel(UpgradeKind kind, int value) {
    int& field = LevelField(kind);
    value = std::min(value, maxLevel);
    // Levels only rise here. An equal or lower value, or any request at the highest level, is
    // ignored without an event.
    if (value <= field) return;
    // Stored before the event, because the save handler reads the fields and not the argument. A
    // jump from 2 to 5 raises one event with 5, not three.
    field = value;
    (this->*Upgrades::Of(kind).onLevelUp).Raise(value);
}

void Player::SetMoney(float value) {
    xp += UpgradeProgress::LevelXp(playerLevel);
    const float old = money;
    // Stored before the event, since LevelsSave writes the field. The event is raised even when
    // the amount is unchanged.
    money = value;
    onMoneyChange.Raise(old, value);
}

void Player::SetPlayerLevel(int value) {
    value = std::min(value, maxLevel);
    playerLevel = value;
    // Unlike RaiseLevel, this raises the event for an equal level too, which logs and saves again.
    onLvlUp.Raise(value);
}

void Player::SetXP(float value) {
    xp = value;
    onXpChange.Raise(value);
}

// ---- Loading and saving ----

void Player::Init() {
    // Loading comes before the save handlers are attached and writes the fields directly, so it
    // raises no events and does not write the values back.
    LevelsLoad();
    if (saving) return;  // a second Init reloads but does not save twice per change
    saving = true;
    onLvlUp += [this](int) { LevelsSave(); };
    for (const Upgrade& u : Upgrades::All()) this->*u.onLevelUp += [this](int) { LevelsSave(); };
    onMoneyChange += [this](float, float) { LevelsSave(); };
    onXpChange += [this](float) { LevelsSave(); };
}

void Player::LevelsLoad() {
    const engine::Prefs& prefs = engine::Prefs::Current();
    playerLevel = StoredLevel(prefs, keyPlayerLevel);
    for (const Upgrade& u : Upgrades::All()) LevelField(u.kind) = StoredLevel(prefs, u.key);
    money = StoredAmount(prefs, keyMoney, 1000.0f);
    xp = StoredAmount(prefs, keyXp, 0.0f);
}

void Player::LevelsSave() {
    engine::Prefs& prefs = engine::Prefs::Current();
    // The whole set is written whichever value changed, under the same keys LevelsLoad reads. A
    // new stored value has to be added to both methods.
    for (const Upgrade& u : Upgrades::All()) prefs.SetInt(u.key, u.LevelOf(*this));
    prefs.SetInt(keyPlayerLevel, playerLevel);
    prefs.SetFloat(keyMoney, money);
    prefs.SetFloat(keyXp, xp);
}

// ---- Play ----

void Player::StartLevel(Level* building) {
    level = building;
    SetScore(0);
    // Bound once however often a level starts, so a floor is never paid twice.
    const auto pay = Level::SectionEvent::Handler::Bind(this, &Player::FloorCompleted);
    // The freshly bound handler matches the one added by an earlier start, so removing it first
    // leaves exactly one.
    onSectionFloorCompleted -= pay;
    onSectionFloorCompleted += pay;
}

void Player::PlayUpdate(float time) {
    Level* building = level.Get();
    if (building) {
        // Dividing by the floor count makes the time per floor independent of the building's
        // height. With both speed factors at 1, ten floors give 0.0003 of progress per second, and
        // one floor (0.1) takes about 333 seconds. Twenty floors halve both numbers, so the time
        // stays the same.
        const float add = time * 0.003f * speedMultiplier * UpgradeProgress::SpeedCurrent(speedLevel) /
                          static_cast<float>(building->FloorNum());
        building->PaintProgressAdd(add, onSectionProgress, onSectionFloorCompleted, onSectionCompleted);
    }
    // The boost eases back to 1 over roughly a second, even without a building. The velocity field
    // carries the motion from one frame to the next and must persist between calls. This frame's
    // painting used the multiplier from before the decay, while the animators below get the new
    // one.
    speedMultiplier =
        engine::Scalar::SmoothDamp(speedMultiplier, 1.0f, speedMultiplierVel, 1.0f, engine::Scalar::Infinity, time);
    if (building) building->ForEachPainter([this](Painter& p) { PainterAnimatorSpeedSet(p); });
}

void Player::PainterAnimatorSpeedSet(Painter& p) {
    const Level* building = level.Get();
    if (!building || !p.humanA) return;
    const auto& sections = building->PaintProgress();
    if (p.Index() < 0 || p.Index() >= static_cast<int>(sections.size())) return;
    // Until the section is ready the worker is still walking or waiting. His walk runs at
    // humanSpeed without the boost, so his animation is left unboosted as well.
    if (sections[static_cast<std::size_t>(p.Index())].painterReady) p.humanA->SetSpeed(speedMultiplier);
}

void Player::FloorCompleted(Level::PaintSection& paintSection) {
    const float amount = UpgradeProgress::MoneyCurrent(moneyLevel);
    if (Level* building = level.Get(); building && moneyEffect) {
        // The effect starts slightly above the painter's platform. PainterPosition gives the zero
        // vector when no active painter works the section.
        const glm::vec3 point = paintSection.PainterPosition(*building) + glm::vec3(0.0f, 0.2f, 0.0f);
        if (const engine::Camera* cam = Game::Cam()) {
            const glm::vec3 screen = cam->WorldToScreenPoint(point);
            moneyEffect(glm::vec2(screen.x, screen.y), amount);
        }
    }
    // Outside the conditions above, so the floor is paid for even when there is no effect, camera
    // or building to show it with.
    SetMoney(amount + money);
}
