// JoystickInput: grow in under the finger, follow within the rim, glide back and shrink away.
#include "input/JoystickInput.h"

#include <nlohmann/json.hpp>

#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/Vector.h"
#include "engine/ui/Canvas.h"
#include "game/Game.h"

// Drives the joystick from pointer events: the first drag event in play fixes the centre, later
// ones move the knob, and a release sends it back. MoveStep does the moving, growing and shrinking
// through two coroutine fields, while Input derives its reading from where the knob stands now, so
// it eases along with it.
float JoystickInput::CanvasScaleX() const {
    // The interface's root canvas node carries the canvas scale factor.
    engine::Node* n = GetNode();
    engine::Node* rootCanvas = nullptr;
    // The walk goes on to the top of the tree, so the outermost root canvas wins; with none the
    // scale is 1.
    for (; n; n = n->Parent())
        if (auto* c = n->GetComponent<engine::Canvas>(); c && c->IsRootCanvas()) rootCanvas = n;
    return rootCanvas ? rootCanvas->LocalScale().x : 1.0f;
}

glm::vec2 JoystickInput::Input() const {
    if (!rect || !rectJoy) return glm::vec2(0.0f);
    float w = rectJoy->SizeDelta().x * CanvasScaleX();
    // The knob has zero width while hidden, so this also guards the division.
    if (w == 0.0f) return glm::vec2(0.0f);
    glm::vec3 d = (rect->GetNode()->Position() - posCenter) / w;
    return {d.x, d.y};
}

void JoystickInput::Awake() {
    rect = GetComponent<engine::UiRect>();
    move.GetOrCreate(this);
    scale.GetOrCreate(this);
    if (rect) posCenter = rect->GetNode()->Position();
    // The designed sizes must be saved before both rects are collapsed to zero, since growing and
    // shrinking blend to and from them.
    if (rectJoy) joyScale = rectJoy->SizeDelta();
    if (rectBkg) bkgScale = rectBkg->SizeDelta();
    if (rectJoy) rectJoy->SetSizeDelta(glm::vec2(0.0f));
    if (rectBkg) rectBkg->SetSizeDelta(glm::vec2(0.0f));
}

void JoystickInput::OnPointerDown(const engine::PointerEvent&) {}  // a drag starts with the first drag event

void JoystickInput::OnDrag(const engine::PointerEvent& e) {
    if (Game::StateCurrent() != Game::State::Play) return;
    glm::vec2 p = e.position;
    if (!dragging) {
        dragging = true;
        glm::vec2 anchor =
            p / glm::vec2(static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()));
        if (rectBkg) rectBkg->SetAnchors(anchor, anchor);
        posCenter = {p.x, p.y, 0.0f};
        MoveStep(glm::vec3(0.0f), true);
    } else {
        MoveStep(glm::vec3(p.x, p.y, 0.0f) - posCenter, false);
    }
}

void JoystickInput::OnPointerUp(const engine::PointerEvent&) {
    if (Game::StateCurrent() != Game::State::Play || !dragging) return;
    dragging = false;
    MoveStep(glm::vec3(0.0f), false);
}

void JoystickInput::MoveStep(glm::vec3 offset, bool instant) {
    if (!rect || !rectJoy || !rectBkg) return;
    posOld = rect->GetNode()->Position() - posCenter;
    // With a knob 100 wide and a canvas scale of 2 the radius is 200: an offset of (300, 0)
    // becomes (200, 0), which Input divides by the same 200 to read 1.
    glm::vec2 o = engine::Vector::ClampMagnitude(glm::vec2(offset), joyScale.x * CanvasScaleX());
    glm::vec3 target(o.x, o.y, 0.0f);
    auto grow = [this](float t) {
        rectJoy->SetSizeDelta(glm::mix(glm::vec2(0.0f), joyScale, t));
        rectBkg->SetSizeDelta(glm::mix(glm::vec2(0.0f), bkgScale, t));
    };
    // Growth starts only from fully hidden, so later drag events don't restart it.
    if (rectJoy->SizeDelta() == glm::vec2(0.0f)) scale->Start(instant ? 0.0f : scaleLerpTime, grow);
    glm::vec3 from = posOld;
    move->Start(
        instant ? 0.0f : moveLerpTime,
        [this, from, target](float t) { rect->GetNode()->SetPosition(glm::mix(from, target, t) + posCenter); },
        [this, instant] {
            // Tested when the move ends, not when it starts: a finger still dragging keeps the
            // joystick on screen, and only a release lets it shrink.
            if (dragging) return;
            scale->Start(instant ? 0.0f : scaleLerpTime, [this](float t) {
                rectJoy->SetSizeDelta(glm::mix(joyScale, glm::vec2(0.0f), t));
                rectBkg->SetSizeDelta(glm::mix(bkgScale, glm::vec2(0.0f), t));
            });
        },
        true);
}

void JoystickInput::Describe(nlohmann::json& out) const {
    glm::vec2 in = Input();
    out["input"] = {in.x, in.y};
    out["dragging"] = dragging;
}
