// Button: a Selectable that runs its click list when a pointer is pressed and released over it while
// it is interactable. Click lists come with the scene or are filled in code:
//     button->onClick.AddListener(engine::Action::Bind(this, &Hud::OpenPause));
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public ComponentOf<Button, Selectable>, public PointerClickListener {
public:
    UiEvent<> onClick;

    // Clicks the button from code, as a pointer would (nothing when it is not interactable).
    void Press();

    void OnPointerClick(const PointerEvent& e) override;
    std::string TypeName() const override { return "Button"; }
    void Describe(nlohmann::json& out) const override;
};

}  // namespace engine
