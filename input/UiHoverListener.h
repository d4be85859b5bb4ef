// UiHoverListener: answers whether the pointer is over an interface element — cast afresh against
// the interface on every read — and whether it lies inside the screen. GameInput drops taps over
// the interface through it.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "kit/DisplayWithoutEdit.h"

class UiHoverListener : public engine::ComponentOf<UiHoverListener> {
public:
    static bool IsUIOverride();
    static bool IsPointerInScreen() { return isPointerInScreen; }

    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void Describe(nlohmann::json& out) const override;

    // Copies of the last answers, for looking at in a dump.
    DisplayWithoutEdit<bool> debugIsUIOverride = false;
    DisplayWithoutEdit<bool> debugIsPointerInScreen = false;

    static void ResetForTests();

private:
    static void SetIsUIOverride(bool value);
    static void SetIsPointerInScreen(bool value);
    static inline engine::Ref<UiHoverListener> singleton;
    static inline bool isUIOverride = false;
    static inline bool isPointerInScreen = false;
};
