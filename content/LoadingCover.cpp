// LoadingCover: the covered layout; the manager moves it from there.
#include "content/LoadingCover.h"

#include "content/HudSprites.h"
#include "content/HudStyle.h"
#include "content/HudWidgets.h"
#include "engine/Curve.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaling.h"
#include "ui/LoadingdAnimationManager.h"

using HudWidgets::Place;
using HudWidgets::TextStyle;
namespace S = HudStyle;

namespace {

constexpr float halfWidth = 544.0f;  // a little over half the canvas, so the halves meet without a gap

// One half: anchored on its screen edge, resting just outside it, laid out covering its half.
engine::UiRect* Half(engine::World& world, engine::Node* parent, const char* name, bool left,
                     const engine::Color& colour) {
    const float edge = left ? 0.0f : 1.0f;
    const Place rest{{edge, 0.0f}, {edge, 1.0f}, {left ? 1.0f : 0.0f, 0.5f}, {0, 0}, {halfWidth, 0}};
    engine::UiImage* face = HudWidgets::Panel(world, parent, name, rest, "", colour, true);
    HudWidgets::Panel(world, face->GetNode(), "Sheen", Place::Fill(), "sheen", engine::Color(1, 1, 1, 0.16f));
    // A light edge where the halves meet.
    const float inner = left ? 1.0f : 0.0f;
    HudWidgets::Panel(world, face->GetNode(), "Edge", {{inner, 0.0f}, {inner, 1.0f}, {inner, 0.5f}, {0, 0}, {8, 0}}, "",
                      engine::Color(1, 1, 1, 0.22f));
    auto* rect = face->GetNode()->GetComponent<engine::UiRect>();
    rect->SetAnchoredPosition({left ? halfWidth : -halfWidth, 0.0f});  // covered
    return rect;
}

}  // namespace

LoadingdAnimationManager* BuildLoadingCover(engine::World& world) {
    HudSprites::RegisterLoading();
    world.BeginBuild();
    engine::Node* canvas = world.CreateNode("LoadingCanvas");
    canvas->AddComponent<engine::UiRect>();
    canvas->AddComponent<engine::Canvas>()->SetSortingOrder(100);
    auto* scaler = canvas->AddComponent<engine::CanvasScaling>();
    scaler->SetReferenceResolution({S::referenceWidth, S::referenceHeight});
    scaler->SetMatchWidthOrHeight(0.0f);
    auto* cover = canvas->AddComponent<LoadingdAnimationManager>();

    engine::UiImage* tint = HudWidgets::Panel(world, canvas, "Tint", Place::Fill(), "", S::loadingTintCovered, false);
    cover->i = tint;
    cover->a = S::loadingTintCovered;
    cover->b = S::loadingTintRevealed;
    cover->c_Sx = Half(world, canvas, "c_Sx", true, S::loadingLeft);
    cover->c_Dx = Half(world, canvas, "c_Dx", false, S::loadingRight);

    engine::Node* emblem = HudWidgets::Rect(world, canvas, "baloon", Place::Centered({520, 720}, {0, 60}));
    HudWidgets::Panel(world, emblem, "Glow", Place::Centered({560, 560}, {0, 110}), "glow",
                      engine::Color(1, 1, 1, 0.28f));
    HudWidgets::Icon(world, emblem, "Art", Place::Centered({330, 418}, {0, 110}), "baloon", S::white);
    HudWidgets::Label(world, emblem, "Title", Place::Centered({900, 100}, {0, -190}), "GONDOLA",
                      TextStyle{92.0f, S::white, engine::TextAnchor::MiddleCenter, true, true});
    HudWidgets::Label(world, emblem, "Subtitle", Place::Centered({900, 80}, {0, -280}), "PAINTERS",
                      TextStyle{64.0f, S::gold, engine::TextAnchor::MiddleCenter, true, true});
    emblem->SetLocalScale({1.0f, 1.0f, 0.0f});  // covered
    cover->baloon = emblem->GetComponent<engine::UiRect>();
    // Each step eases from where the elements stand by the curve's value, so a curve that stays
    // low for a while spreads the movement over the run instead of spending it in the first frames.
    // Close to t^5: the cover holds a moment, then opens over the second half of the run.
    cover->anim_curve = engine::Curve({{0.0f, 0.0f, 0.0f, 0.0f},
                                       {0.6f, 0.078f, 0.648f, 0.648f},
                                       {0.85f, 0.444f, 2.61f, 2.61f},
                                       {1.0f, 1.0f, 5.0f, 0.0f}});
    world.EndBuild();
    return cover;
}
