// PaintingDirector: starting the level, lowering its sections and starting over.
#include "content/PaintingDirector.h"

#include <algorithm>

#include "engine/World.h"
#include "game/Level.h"
#include "game/Player.h"

PaintingDirector::PaintingDirector() = default;
PaintingDirector::~PaintingDirector() = default;
PaintingDirector::PaintingDirector(const PaintingDirector&) = default;

bool PaintingDirector::AtTargets() const {
    const Level* building = level.Get();
    if (!building || building->PaintProgress().empty()) return false;
    for (const Level::PaintSection& s : building->PaintProgress()) {
        if (s.index < 0 || s.index >= static_cast<int>(targets.size())) continue;
        if (s.Progress() < std::min(targets[static_cast<std::size_t>(s.index)], 1.0f)) return false;
    }
    return true;
}

void PaintingDirector::Start() { Begin(); }

void PaintingDirector::Begin() {
    Level* building = level.Get();
    if (!building) return;
    // A new player each round: the unit level can only rise, and a restart hires from the start again.
    auto next = std::make_unique<Player>();
    next->SetUnitLvl(startUnits);
    next->StartLevel(building);
    building->Init(*next);
    player = std::move(next);
    time = 0.0f;
    doneFor = 0.0f;
    hired = false;
}

void PaintingDirector::Update() {
    Level* building = level.Get();
    if (!building || !player) return;
    const float dt = GetWorld().Clock().DeltaTime();
    const float step = dt * std::max(speed, 0.0f);
    time += step;
    if (!hired && hireAt >= 0.0f && time >= hireAt) {
        hired = true;
        player->SetUnitLvl(startUnits + 1);
    }
    for (Level::PaintSection& s : building->PaintProgress()) {
        const auto i = static_cast<std::size_t>(s.index);
        if (!s.painterReady || s.index < 0 || i >= targets.size()) continue;
        if (i < delays.size() && time < delays[i]) continue;
        s.SetProgress(std::min(targets[i], s.Progress() + descent * step));
    }
    // The player's own frame step, with no time of its own: the sections have been moved above, so it
    // only raises their events (platforms, paint, pay) and sets the workers' animation to this pace.
    player->speedMultiplier = speed;
    player->PlayUpdate(0.0f);

    if (restartAfter < 0.0f || !AtTargets()) return;
    doneFor += dt;
    if (doneFor >= restartAfter) {
        Begin();
        restarts += 1;
    }
}
