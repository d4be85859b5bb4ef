// MoneyRain: the shower of coins when a level-up is collected. Showing its node starts a shower of
// pooled coin copies falling from the top of its rectangle; when it is over the node switches itself
// off, ready for the next one. Real time. On a full-screen node of the HUD, hidden at start.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "kit/TransformExtensions.h"

class MoneyRain : public engine::ComponentOf<MoneyRain> {
public:
    MoneyRain() = default;
    MoneyRain(const MoneyRain& other)
        : ComponentOf<MoneyRain>(other),
          coin(other.coin),
          count(other.count),
          duration(other.duration),
          fallSpeed(other.fallSpeed) {}

    engine::Ref<engine::Node> coin;  // template of one coin (a rectangle with an image), a child
    int count = 28;
    float duration = 2.2f;      // seconds of real time
    float fallSpeed = 1500.0f;  // canvas units per second, on average

    bool Raining() const { return elapsed < duration; }

    void OnEnable() override;
    void Update() override;
    void DeclareRefs(const engine::RefRemap& remap) override { remap(coin); }

private:
    struct Drop {
        glm::vec2 position{0.0f};  // from the rectangle's top-left corner
        float speed = 0.0f;
        float spin = 0.0f;  // degrees per second
        float angle = 0.0f;
        float delay = 0.0f;  // seconds before it starts falling
    };

    TransformExtensions::Pool<engine::Node> coins;
    std::vector<Drop> drops;
    float elapsed = 0.0f;
};
