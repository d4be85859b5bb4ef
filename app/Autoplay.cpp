// Autoplay: one press at a time, in the order a player would care about them.
#include "app/Autoplay.h"

#include <array>

#include "app/UiLocator.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/ui/EventSystem.h"
#include "game/Game.h"
#include "game/Player.h"
#include "game/UpgradeProgress.h"
#include "input/GameInput.h"

// Plays the game by itself, with at most one new touch per frame. A frame first lifts a finger
// that is still down, then waits out the action spacing, then tries the interface buttons, and
// only if none took the press turns to what the game state calls for: the starting tap, an upgrade
// or a tap on the building. Every touch passes through finger_, so the lift has to come before any
// new press.
void Autoplay::TapAt(glm::vec2 position) { finger_.Press(position); }

bool Autoplay::Press(engine::World& world, const char* name) {
    if (!UiLocator::Pressable(world, name)) return false;
    std::optional<glm::vec2> centre = UiLocator::Centre(world, name);
    if (!centre) return false;
    TapAt(*centre);
    return true;
}

bool Autoplay::TapBuilding(engine::World& world) {
    // The middle of the screen shows the building; step aside from any interface in the way.
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    const std::array<glm::vec2, 4> spots = {glm::vec2(0.5f * w, 0.5f * h), glm::vec2(0.5f * w, 0.6f * h),
                                            glm::vec2(0.35f * w, 0.45f * h), glm::vec2(0.65f * w, 0.55f * h)};
    engine::EventSystem* events = engine::EventSystem::Current();
    // The first spot clear of the interface wins. On a 1080x1920 screen they are tried as (540,
    // 960), (540, 1152), (378, 864) and (702, 1056); without an event system the centre is taken
    // at once.
    for (glm::vec2 p : spots) {
        if (events && events->IsPointerOverUi(p)) continue;
        TapAt(p);
        return true;
    }
    return false;
}

bool Autoplay::BuyCheapest(engine::World& world) {
    ::Player* player = Game::Player();
    if (!player) return false;
    struct Offer {
        const char* button;
        float cost;
    };
    const std::array<Offer, 3> offers = {Offer{"btn_speed", UpgradeProgress::SpeedCost(player->SpeedLvl())},
                                         Offer{"btn_money", UpgradeProgress::MoneyCost(player->MoneyLvl())},
                                         Offer{"btn_units", UpgradeProgress::UnitCost(player->UnitLvl())}};
    const Offer* best = nullptr;
    // Offers that cost too much or cannot be pressed drop out before prices are compared. The
    // strict comparison gives a tie to the earlier entry.
    for (const Offer& o : offers)
        if (o.cost <= player->Money() && UiLocator::Pressable(world, o.button) && (!best || o.cost < best->cost))
            best = &o;
    return best && Press(world, best->button);
}

void Autoplay::OnPlatformEvents(engine::World& world) {
    if (finger_.LiftIfPending()) return;  // every press is lifted on the next frame, like a quick tap
    double now = world.Clock().UnscaledTime();
    if (now < nextAction_) return;

    bool acted = Press(world, "btn_nextBuilding") || Press(world, "btn_collect") || Press(world, "btn_levelUp");
    Game::State state = Game::StateCurrent();
    if (!acted && state == Game::State::LevelInit) {
        ::GameInput* input = Game::GameInput();
        if (input && !input->TapToStart() && UiLocator::Pressable(world, "img_tapToStart")) acted = TapBuilding(world);
    }
    if (!acted && state == Game::State::Play) {
        acted = BuyCheapest(world);
        // Only a tap that was made moves nextTap_, so purchases do not delay the next one.
        if (!acted && now >= nextTap_) {
            acted = TapBuilding(world);
            if (acted) nextTap_ = now + tapSpacing;
        }
    }
    if (acted) nextAction_ = now + actionSpacing;
}
