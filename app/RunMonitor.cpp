// RunMonitor: win counting, desktop keys and the summary line.
#include "app/RunMonitor.h"

#include <fmt/format.h>

#include "app/UiLocator.h"
#include "content/HudButtons.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "game/Game.h"
#include "game/Player.h"
#include "game/Upgrades.h"

void RunMonitor::OnPlatformEvents(engine::World& world) {
    // Escape is the pause button on the desktop (read last frame's keys: this frame's come next).
    if (engine::Input::GetKeyDown(engine::Key::Escape)) {
        // The click goes through only when the pause button is active and interactable, so Escape
        // does nothing where a tap on it would not count either.
        if (engine::Node* node = UiLocator::Find(world, HudButtons::pause); node && node->ActiveInHierarchy())
            if (auto* button = node->GetComponent<engine::Button>(); button && button->IsInteractable())
                button->onClick.Invoke();
    }
}

// The End state can last many frames, so a win is tied to the scene load count. If End is first
// seen at count 3, that win is added once and later frames at 3 are skipped; the next needs
// another load.
void RunMonitor::OnEndOfFrame(engine::World& world) {
    const auto scene = static_cast<long long>(world.SceneLoadCount());
    if (Game::Hub() && Game::StateCurrent() == Game::State::End && scene != wonInScene_) {
        wonInScene_ = scene;
        levelsWon_++;
    }
}

// Works without a player or a hub too: the values that depend on them are then written as 0.
std::string RunMonitor::Summary(const engine::World& world) const {
    ::Player* p = Game::Player();
    float money = p ? p->Money() : 0.0f;
    float xp = p ? p->XP() : 0.0f;
    std::string levels;
    // Each upgrade's piece ends in a space, which is why the format below has none before xp.
    for (const Upgrade& u : Upgrades::All()) levels += fmt::format("{}_level={} ", u.name, p ? u.LevelOf(*p) : 0);
    return fmt::format("summary: levels_won={} building={} money={} player_level={} {}xp={} frames={} buildings={}",
                       levelsWon_, Game::Hub() ? Game::LevelCurrent() : 0, money, p ? p->PlayerLevel() : 0, levels, xp,
                       const_cast<engine::World&>(world).Clock().FrameCount(),
                       Game::Hub() ? Game::Hub()->levels.size() : 0);
}
