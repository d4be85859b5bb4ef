// HudEffects: effect templates and the overlay.
#include "content/HudEffects.h"

#include <cmath>
#include <memory>
#include <vector>

#include "content/HudStyle.h"
#include "content/HudWidgets.h"
#include "engine/Curve.h"
#include "engine/Scalar.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "ui/FPSDisplay.h"
#include "ui/FadeOutEffect.h"
#include "ui/MoneyRain.h"
#include "ui/SwitchOff.h"
#include "ui/TapRing.h"

using HudWidgets::Place;
using HudWidgets::TextStyle;
namespace S = HudStyle;

namespace {

// A flat ring in the xy plane, radius 1 outside, `inner` inside.
std::shared_ptr<engine::Mesh> RingMesh(float inner, int segments) {
    auto mesh = std::make_shared<engine::Mesh>("tap_ring");
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
    // One step more than there are segments: the last pair lands on the first pair's position but
    // carries u = 1 instead of 0, so the texture does not run backwards across the seam. 48
    // segments give 49 pairs, 98 vertices.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * engine::Scalar::PI * static_cast<float>(i) / static_cast<float>(segments);
        const glm::vec2 d(std::cos(a), std::sin(a));
        positions.emplace_back(d.x, d.y, 0.0f);
        positions.emplace_back(d.x * inner, d.y * inner, 0.0f);
        normals.emplace_back(0.0f, 0.0f, 1.0f);
        normals.emplace_back(0.0f, 0.0f, 1.0f);
        uvs.emplace_back(static_cast<float>(i) / segments, 0.0f);
        uvs.emplace_back(static_cast<float>(i) / segments, 1.0f);
    }
    for (int i = 0; i < segments; ++i) {
        // Each pair holds its outer vertex first, so segment i starts at index 2i and joins that
        // pair to the next. With 48 segments the last start is 94 and the highest index 97, the
        // last vertex.
        const auto o = static_cast<std::uint32_t>(i * 2);
        indices.insert(indices.end(), {o, o + 1, o + 2, o + 1, o + 3, o + 2});
    }
    mesh->SetPositions(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetUvs(std::move(uvs));
    mesh->SetSubmeshCount(1);
    mesh->SetIndices(0, std::move(indices));
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace

engine::Node* BuildMoneyEffectTemplate(engine::World& world, engine::Node* effectLayer) {
    engine::UiImage* tag = HudWidgets::Panel(world, effectLayer, "MoneyEffect", Place::Centered({200, 84}), "money_tag",
                                             S::white, false, 1.0f);
    // A child of the tag, so deactivating the tag's node hides both. The outline is the same green
    // as the rim of the "money_tag" sprite; keep the two in step.
    engine::Text* text = HudWidgets::Label(world, tag->GetNode(), "txt_amount", Place::Fill(), "+16",
                                           TextStyle{50.0f, S::white, engine::TextAnchor::MiddleCenter, true, false,
                                                     2.5f, engine::Color::Hex(0x137A40, 0.9f)});
    auto* effect = tag->GetNode()->AddComponent<FadeOutEffect>();
    effect->time = 0.8f;
    // Keys are time, value, incoming slope, outgoing slope: the curve leaves 0 at slope 2 and
    // flattens out at 1, so most of the change comes early.
    effect->anim_curve = engine::Curve({{0.0f, 0.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    effect->image = tag;
    effect->text = text;
    tag->GetNode()->SetActive(false);
    return tag->GetNode();
}

engine::Node* BuildMoneyRain(engine::World& world, engine::Node* canvas) {
    engine::Node* rain = HudWidgets::Rect(world, canvas, "MoneyRain", Place::Fill());
    // Given three arguments, At uses the anchor as the pivot too, so the coin's top left corner
    // sits on the canvas's.
    engine::UiImage* coin =
        HudWidgets::Icon(world, rain, "Coin", Place::At({0.0f, 1.0f}, {0, 0}, {88, 88}), "coin", S::white);
    // Hidden separately from its parent, so activating the rain does not by itself show this coin
    // in the corner.
    coin->GetNode()->SetActive(false);
    auto* shower = rain->AddComponent<MoneyRain>();
    shower->coin = coin->GetNode();
    rain->SetActive(false);
    return rain;
}

engine::Node* BuildTapEffects(engine::World& world) {
    engine::Node* holder = world.CreateNode("TapEffects");
    engine::Node* effect = world.CreateNode("TapEffect", holder);
    // Slightly longer than the ring's duration of 0.4 below, so the node is not switched off
    // before the animation ends.
    effect->AddComponent<SwitchOff>()->switchOffTime = 0.42f;
    engine::Node* ring = world.CreateNode("Ring", effect);
    ring->AddComponent<engine::MeshFilter>(RingMesh(0.7f, 48));
    engine::Material material(engine::ShaderKind::Unlit, engine::Color::Hex(0xFFF3C4, 0.95f));
    material.SetBlend(engine::BlendMode::Transparent);
    // The ring has no thickness; with one side culled it would vanish when seen from behind.
    material.SetDoubleSided(true);
    auto* renderer = ring->AddComponent<engine::MeshRenderer>(std::vector<engine::Material>{material});
    auto* animation = ring->AddComponent<TapRing>();
    animation->ring = renderer;
    animation->color = engine::Color::Hex(0xFFFFFF, 1.0f);
    animation->duration = 0.4f;
    // The mesh's outer radius is 1, so scales read as radii: at 0.6 the band runs from 0.42 to
    // 0.6.
    animation->startScale = 0.25f;
    animation->endScale = 0.6f;
    effect->SetActive(false);
    return holder;
}

engine::Node* BuildFpsOverlay(engine::World& world, engine::Node* canvas, bool shown) {
    engine::Node* node = world.CreateNode("FPSDisplay", canvas);
    node->AddComponent<FPSDisplay>();
    node->SetActive(shown);
    return node;
}
