// Autoplay: one press at a time, in the order a player would care about them.
#include "app/Autoplay.h"

#include <array>

#include "app/UiLocator.h"
#include "content/HudButtons.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/ui/EventSystem.h"
#include "game/Game.h"
#include "game/Player.h"
#include "game/Upgrades.h"
#include "input/GameInput.h"
#include "ui/HudGuidance.h"

Autoplay::Autoplay(BotStyle style, std::uint32_t seed) : style_(style), random_(seed) {}

double Autoplay::TapSpacing(BotStyle style) {
    switch (style) {
        case BotStyle::Idle:
            return 0.0;
        case BotStyle::Tapper:
            return 0.2;
        default:
            return 1.0;
    }
}

bool Autoplay::EconomyFrozen() {
    const Player* player = Game::Player();
    if (!player || !HudGuidance::PaintersWanted()) return false;
    if (player->XP() >= 1.0f) return false;
    // Painting has stalled, so the building has room for another painter.
    for (const Upgrade& u : Upgrades::All())
        if (u.ForSale(*player) && u.NextCost(*player) <= player->Money()) return false;
    return true;
}

bool Autoplay::Press(engine::World& world, const char* name) {
    if (!UiLocator::Pressable(world, name)) return false;
    std::optional<glm::vec2> centre = UiLocator::Centre(world, name);
    if (!centre) return false;
    finger_.Press(*centre);
    return true;
}

bool Autoplay::TapBuilding() {
    // The middle of the screen shows the building; step aside from any interface in the way. A little
    // jitter keeps the taps from landing on one pixel.
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    // Drawn one by one (a call's arguments have no set order), so a seed taps the same places whatever
    // compiler built the game; y first, as the first builds happened to draw them.
    glm::vec2 jitter;
    jitter.y = random_.Range(-0.04f, 0.04f) * h;
    jitter.x = random_.Range(-0.04f, 0.04f) * w;
    const std::array<glm::vec2, 4> spots = {glm::vec2(0.5f * w, 0.5f * h), glm::vec2(0.5f * w, 0.6f * h),
                                            glm::vec2(0.35f * w, 0.45f * h), glm::vec2(0.65f * w, 0.55f * h)};
    engine::EventSystem* events = engine::EventSystem::Current();
    for (glm::vec2 spot : spots) {
        const glm::vec2 p = spot + jitter;
        if (events && events->IsPointerOverUi(p)) continue;
        finger_.Press(p);
        return true;
    }
    return false;
}

bool Autoplay::BuyCheapest(engine::World& world) {
    const Player* player = Game::Player();
    if (!player) return false;
    const Upgrade* best = nullptr;
    float bestCost = 0.0f;
    for (const Upgrade& u : Upgrades::All()) {
        const float cost = u.NextCost(*player);
        if (cost <= player->Money() && UiLocator::Pressable(world, HudButtons::Upgrade(u.kind)) &&
            (!best || cost < bestCost)) {
            best = &u;
            bestCost = cost;
        }
    }
    return best && Press(world, HudButtons::Upgrade(best->kind));
}

bool Autoplay::Buy(engine::World& world) {
    const Player* player = Game::Player();
    if (!player) return false;
    switch (style_) {
        case BotStyle::Speed:
        case BotStyle::Income:
            // Saves for its one upgrade. When the building has stopped (the interface asks for a
            // painter) it hires one, or, short of one, buys whatever it can: every purchase brings
            // experience, and a level-up brings money.
            if (HudGuidance::PaintersWanted())
                return Press(world, HudButtons::Upgrade(UpgradeKind::Units)) || BuyCheapest(world);
            return Press(world,
                         HudButtons::Upgrade(style_ == BotStyle::Speed ? UpgradeKind::Speed : UpgradeKind::Money));
        case BotStyle::Painters:
            if (Upgrades::Of(UpgradeKind::Units).ForSale(*player))
                return Press(world, HudButtons::Upgrade(UpgradeKind::Units));
            return BuyCheapest(world);
        default:
            return BuyCheapest(world);
    }
}

void Autoplay::OnPlatformEvents(engine::World& world) {
    if (finger_.LiftIfPending()) return;  // every press is lifted on the next frame, like a quick tap
    const double now = world.Clock().UnscaledTime();
    const Game::State state = Game::StateCurrent();
    if (EconomyFrozen()) {
        engine::Log::Warning(
            "[BOT] Nothing can change any more: no painter is painting, nothing is affordable and no level-up "
            "is due. Stopping.");
        engine::Application::Quit();
        return;
    }

    if (now >= nextAction_) {
        bool acted = Press(world, HudButtons::nextBuilding) || Press(world, HudButtons::collect) ||
                     Press(world, HudButtons::levelUp);
        if (!acted && state == Game::State::LevelInit) {
            ::GameInput* input = Game::GameInput();
            if (input && !input->TapToStart() && UiLocator::Pressable(world, "img_tapToStart")) acted = TapBuilding();
        }
        if (!acted && state == Game::State::Play) acted = Buy(world);
        if (acted) {
            nextAction_ = now + actionSpacing;
            return;
        }
    }
    const double spacing = TapSpacing(style_);
    if (state == Game::State::Play && spacing > 0.0 && now >= nextTap_ && TapBuilding())
        nextTap_ = now + spacing * random_.Range(0.8f, 1.2f);
}
