// FPSDisplayToggle: shows and hides the frame-rate overlay with a key on the desktop. On an
// always-active interface node; the overlay's own node starts hidden unless asked for.
#pragma once

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Ref.h"

class FPSDisplayToggle : public engine::ComponentOf<FPSDisplayToggle> {
public:
    engine::Ref<engine::Node> target;  // the node carrying the FPSDisplay
    engine::Key key = engine::Key::F;

    void Update() override;
};
