// HudGuidance: the drag hint's one showing and the painters' call.
#include "ui/HudGuidance.h"

#include <nlohmann/json.hpp>

#include "engine/FrameClock.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/Player.h"
#include "input/CameraDrag.h"
#include "input/GameInput.h"
#include "ui/PulseScale.h"

// Runs two independent hints. The drag hint counts play time until it is shown and then ended, and
// a stored flag keeps it from returning on a later run. The painters' call has no memory: Update
// asks PaintersWanted every frame and switches the note and the pulse only when they differ from
// the answer.
void HudGuidance::Start() {
    dragHintDone_ = engine::Prefs::Current().GetInt(keyDragHintShown, 0) > 0;
    if (dragHint) dragHint->SetActive(false);
    if (hireHint) hireHint->SetActive(false);
    if (paintersPulse) paintersPulse->SetEnabled(false);
}

bool HudGuidance::PaintersWanted() {
    const ::Player* player = Game::Player();
    const ::Level* level = Game::Level();
    if (!player || !level || Game::StateCurrent() != Game::State::Play) return false;
    const auto& sections = level->PaintProgress();
    const int hired = player->UnitLvl();
    bool idle = true, unpainted = false;
    for (const ::Level::PaintSection& s : sections) {
        if (s.index < hired)
            idle = idle && s.Paint() >= 1.0f;
        else
            unpainted = unpainted || s.Paint() < 1.0f;
    }
    return idle && unpainted;
}

// Stores the flag even if the hint never appeared, so an early drag also settles it for good.
void HudGuidance::EndDragHint() {
    if (dragHint) dragHint->SetActive(false);
    engine::Prefs::Current().SetInt(keyDragHintShown, 1);
    dragHintDone_ = true;
}

void HudGuidance::Update() {
    const bool playing = Game::StateCurrent() == Game::State::Play;
    if (!dragHintDone_ && playing) {
        playTime_ += engine::Time::UnscaledDeltaTime();
        const ::GameInput* input = Game::GameInput();
        const bool dragged = input && input->cameraDrag && input->cameraDrag->Dragging();
        // With the default times the hint appears after 2.5 s of play and ends after 9.5 s; time
        // outside play is not counted.
        if (dragged || playTime_ > dragHintDelay + dragHintTime)
            EndDragHint();  // a player who drags before the hint needs none
        else if (playTime_ > dragHintDelay && dragHint && !dragHint->ActiveSelf()) {
            dragHint->SetActive(true);
            engine::Prefs::Current().SetInt(keyDragHintShown, 1);  // seen: not again, even after a quit
        }
    } else if (!playing && dragHint && dragHint->ActiveSelf()) {
        dragHint->SetActive(false);  // shown again when play goes on
    }

    const bool wanted = PaintersWanted();
    if (hireHint && hireHint->ActiveSelf() != wanted) hireHint->SetActive(wanted);
    if (paintersPulse && paintersPulse->Enabled() != wanted) {
        paintersPulse->SetEnabled(wanted);
        // Back to full size, so the card does not keep a scale left by the pulse.
        if (!wanted) paintersPulse->GetNode()->SetLocalScale(glm::vec3(1.0f));
    }
}

void HudGuidance::Describe(nlohmann::json& out) const {
    out["dragHintDone"] = dragHintDone_.Value();
    out["paintersWanted"] = PaintersWanted();
}
