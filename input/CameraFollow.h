// CameraFollow: keeps its node at a fixed horizontal offset from a target node, easing towards it
// every frame and leaving its own height alone. Not called by other code.
#pragma once

#include "engine/Component.h"
#include "engine/Node.h"

class CameraFollow : public engine::ComponentOf<CameraFollow> {
public:
    void Start() override;
    void Update() override;

    engine::Ref<engine::Node> target;
    float XOffset = 0.0f;
    float ZOffset = 0.0f;
};
