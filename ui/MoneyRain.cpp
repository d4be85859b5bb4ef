// MoneyRain: each coin starts above the top edge at a random place and falls with its own speed,
// delay and spin; the last second fades them out.
#include "ui/MoneyRain.h"

#include <algorithm>

#include "engine/FrameClock.h"
#include "engine/Node.h"
#include "engine/Quat.h"
#include "engine/RandomSource.h"
#include "engine/Scalar.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

// Enabling the node starts one shower: OnEnable resets the clock, draws random values for each
// drop and fills the coin pool, then Update moves the coins until duration has passed and switches
// the node off. Drops and coins are parallel lists matched by index.
void MoneyRain::OnEnable() {
    elapsed = 0.0f;
    engine::UiRect* area = GetComponent<engine::UiRect>();
    const float width = area ? area->Rect().width : 1080.0f;
    engine::RandomSource& random = engine::RandomSource::Shared();
    // A negative count becomes 0 here; cast directly, it would turn into a huge size.
    drops.resize(static_cast<std::size_t>(std::max(count, 0)));
    for (Drop& d : drops) {
        d.position = {random.Range(0.0f, width), random.Range(60.0f, 260.0f)};
        d.speed = fallSpeed * random.Range(0.7f, 1.3f);
        d.spin = random.Range(-240.0f, 240.0f);
        d.angle = random.Range(0.0f, 360.0f);
        // At most 35 % of the shower, 0.77 s of the default 2.2 s, so late coins still have time
        // to fall.
        d.delay = random.Range(0.0f, duration * 0.35f);
    }
    TransformExtensions::SetPoolList(
        GetNode(), coin.Get(), count, coins,
        [](engine::Node* member, int) {
            // Anchored to the top-left corner, which Drop positions are measured from.
            if (auto* rect = member->GetComponent<engine::UiRect>()) rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        },
        false, true);
    // Places the coins at once instead of leaving them unplaced until the next update.
    Update();
}

void MoneyRain::Update() {
    const float dt = engine::Time::UnscaledDeltaTime();
    elapsed += dt;
    if (elapsed >= duration) {
        GetNode()->SetActive(false);
        return;
    }
    // Opaque until the last 0.6 s; with 0.3 s left, fade is 0.5.
    const float fade = engine::Scalar::Clamp01((duration - elapsed) / 0.6f);
    for (std::size_t i = 0; i < coins.size() && i < drops.size(); ++i) {
        engine::Node* node = coins[i].Get();
        if (!node) continue;
        Drop& d = drops[i];
        const float falling = std::max(elapsed - d.delay, 0.0f);
        d.angle += d.spin * dt;
        if (auto* rect = node->GetComponent<engine::UiRect>())
            rect->SetAnchoredPosition({d.position.x, d.position.y - falling * d.speed});
        node->SetLocalRotation(engine::Quat::Euler(glm::vec3(0.0f, 0.0f, d.angle)));
        if (auto* image = node->GetComponent<engine::UiImage>()) image->SetColor(engine::Color(1.0f, 1.0f, 1.0f, fade));
    }
}
