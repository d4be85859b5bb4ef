// UiHoverListener: the hover test and the in-screen flag.
#include "input/UiHoverListener.h"

#include <nlohmann/json.hpp>

#include "engine/Input.h"
#include "engine/ui/EventSystem.h"
#include "input/InputHandler.h"

// Keeps two class-level flags, each written through a setter that also mirrors it into the live
// instance for the dump. The interface flag is recomputed by the query itself, the in-screen flag
// once per update from InputHandler's normalised position.
bool UiHoverListener::IsUIOverride() {
    engine::EventSystem* events = engine::EventSystem::Current();
    SetIsUIOverride(events && events->IsPointerOverUi(InputHandler::PointerPosition()));
    return isUIOverride;
}

void UiHoverListener::SetIsUIOverride(bool value) {
    isUIOverride = value;
    if (UiHoverListener* s = singleton.Get()) s->debugIsUIOverride = value;
}

void UiHoverListener::SetIsPointerInScreen(bool value) {
    isPointerInScreen = value;
    if (UiHoverListener* s = singleton.Get()) s->debugIsPointerInScreen = value;
}

void UiHoverListener::Awake() { singleton = this; }

void UiHoverListener::Update() {
    glm::vec2 p = InputHandler::MousePos();
    // The bounds are strict: a pointer on the very edge, such as (0, 0.5), counts as outside.
    SetIsPointerInScreen(p.x > 0.0f && p.x < 1.0f && p.y > 0.0f && p.y < 1.0f);
}

void UiHoverListener::OnApplicationFocus(bool focused) {
    // Holds only until the next IsUIOverride call, which overwrites it with a new cast.
    if (!focused) SetIsUIOverride(true);
}

void UiHoverListener::Describe(nlohmann::json& out) const {
    out["isUIOverride"] = debugIsUIOverride;
    out["isPointerInScreen"] = debugIsPointerInScreen;
}

void UiHoverListener::ResetForTests() {
    singleton = nullptr;
    isUIOverride = false;
    isPointerInScreen = false;
}
