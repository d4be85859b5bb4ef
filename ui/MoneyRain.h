// MoneyRain: the shower of coins when a level-up is collected. Showing its node starts a shower of
// pooled coin copies falling from the top of its rectangle; when it is over the node switches itself
// off, ready for the next one. Real time. On a full-screen node of the HUD, hidden at start.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/Fresh.h"
#include "engine/Ref.h"
#include "kit/TransformExtensions.h"

class MoneyRain : public engine::ComponentOf<MoneyRain> {
public:
    MoneyRain() = default;

    engine::Ref<engine::Node> coin;  // template of one coin (a rectangle with an image), a child
    int count = 28;
    float duration = 2.2f;      // seconds of real time
    float fallSpeed = 1500.0f;  // canvas units per second, on average

    bool Raining() const { return elapsed < duration; }

    void OnEnable() override;
    void Update() override;

private:
    struct Drop {
        glm::vec2 position{0.0f};  // from the rectangle's top-left corner
        float speed = 0.0f;
        float spin = 0.0f;  // degrees per second
        float angle = 0.0f;
        float delay = 0.0f;  // seconds before it starts falling
    };

    engine::Fresh<TransformExtensions::Pool<engine::Node>> coins;
    engine::Fresh<std::vector<Drop>> drops;
    engine::Fresh<float> elapsed{0.0f};
};
