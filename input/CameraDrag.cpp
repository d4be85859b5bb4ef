// CameraDrag: the per-frame drag reading and its one-frame-late end.
#include "input/CameraDrag.h"

#include <nlohmann/json.hpp>

#include "engine/FrameClock.h"
#include "engine/Input.h"
#include "engine/Scalar.h"
#include "game/Game.h"

// Measures how far a single finger moved since the last frame and eases the published input
// towards that movement. The easing runs in each frame from Play on, touch or not, so the input
// glides back to zero after a release. A touch becomes a drag only once it moves fast enough.
void CameraDrag::Update() {
    if (Game::StateCurrent() < Game::State::Play) return;  // before play nothing moves, not even the smoothing
    if (engine::Input::TouchCount() == 1) {
        const engine::Touch& touch = engine::Input::GetTouch(0);
        switch (touch.phase) {
            case engine::TouchPhase::Began:
                StartDrag(touch.position);
                break;
            case engine::TouchPhase::Moved:
            case engine::TouchPhase::Stationary:
                DoDrag(touch.position);
                break;
            default:
                if (dragging) EndDrag();
                break;
        }
    } else if (dragging) {
        EndDrag();
    }
    input = engine::Scalar::SmoothDamp(input, InputTarget(), inputVel, smoothTime, engine::Scalar::Infinity,
                                       engine::Time::DeltaTime());
}

void CameraDrag::StartDrag(glm::vec2 pointerPos) {
    inputTarget = glm::vec2(0.0f);
    // The first move is measured from here; a stale position could make a large jump that counts
    // as a drag.
    dragPos = pointerPos;
}

void CameraDrag::DoDrag(glm::vec2 pointerPos) {
    inputTarget = pointerPos - dragPos;
    dragPos = pointerPos;
    // Tests one frame's movement, not the total: a step of (3, 4) has length 5 and does not start
    // a drag, (6, 0) does. Slower steps afterwards leave it running.
    if (glm::length(inputTarget) > dragThreshold) dragging = true;
}

void CameraDrag::EndDrag() {
    StartRoutine(EndDragCo());
    inputTarget = glm::vec2(0.0f);
    dragPos = glm::vec2(0.0f);
}

engine::Routine CameraDrag::EndDragCo() {
    // The flag outlives the frame of the release, so GameInput does not take the end of a drag for
    // a tap.
    co_await engine::NextFrame();
    dragging = false;
}

void CameraDrag::Describe(nlohmann::json& out) const {
    out["dragging"] = dragging;
    out["input"] = {input.x, input.y};
}
