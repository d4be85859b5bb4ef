// Layout of rectangles under anchors and canvas scaling, and how anchored positions survive parent
// resizes and direct moves.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/Screen.h"
#include "engine/ui/CanvasScaling.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiRect.h"
#include "support/UiTestHelpers.h"

using engine::Rect;
using engine::UiBuilder;
using engine::UiRect;

namespace {

void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
    constexpr float eps = 0.05f;
    EXPECT_NEAR(actual.x, expected.x, eps) << what;
    EXPECT_NEAR(actual.y, expected.y, eps) << what;
    EXPECT_NEAR(actual.width, expected.width, eps) << what;
    EXPECT_NEAR(actual.height, expected.height, eps) << what;
}

struct ScreenCase {
    int width, height;
    float match;
    float scale;  // expected screen pixels per canvas unit
};

class CanvasScalingCase : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CanvasScalingCase, PlacesAnchoredRectanglesInScreenPixels) {
    const ScreenCase c = GetParam();
    UiTestScene scene(c.width, c.height, c.match);
    const float W = static_cast<float>(c.width), H = static_cast<float>(c.height), s = c.scale;

    UiRect* topRight =
        UiBuilder::CreateRect(scene.root(), "topRight", UiBuilder::Place::At({1, 1}, {-20, -20}, {200, 100}));
    UiRect* stretched = UiBuilder::CreateRect(scene.root(), "stretched", UiBuilder::Place::Fill({10, 30, 40, 20}));
    UiRect* bottom = UiBuilder::CreateRect(scene.root(), "bottom", UiBuilder::Place::At({0.5f, 0}, {0, 50}, {300, 80}));
    UiRect* nested =
        UiBuilder::CreateRect(topRight->GetNode(), "nested", UiBuilder::Place::At({0, 0}, {10, 10}, {50, 50}));
    scene.Step();

    EXPECT_NEAR(scene.canvas()->ScaleFactor(), s, 1e-4f);
    const Rect tr(W - 220 * s, H - 120 * s, 200 * s, 100 * s);
    ExpectRect(topRight->ScreenRect(), tr, "top-right corner");
    ExpectRect(stretched->ScreenRect(), Rect(10 * s, 20 * s, W - 40 * s, H - 60 * s), "stretched with margins");
    ExpectRect(bottom->ScreenRect(), Rect(W / 2 - 150 * s, 50 * s, 300 * s, 80 * s), "bottom centre");
    ExpectRect(nested->ScreenRect(), Rect(tr.x + 10 * s, tr.y + 10 * s, 50 * s, 50 * s), "nested in the corner");
    // Sizes stay in canvas units whatever the screen.
    EXPECT_NEAR(topRight->Rect().width, 200.0f, 1e-3f);
    EXPECT_NEAR(stretched->Rect().width, W / s - 40.0f, 1e-2f);
}

// Scale = 2^lerp(log2(w / 1080), log2(h / 1920), match).
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScalingCase,
                         ::testing::Values(ScreenCase{1080, 1920, 0.5f, 1.0f},      // the reference screen
                                           ScreenCase{540, 960, 0.5f, 0.5f},        // half size, same shape
                                           ScreenCase{1080, 2340, 0.0f, 1.0f},      // tall phone, match width
                                           ScreenCase{1080, 2340, 1.0f, 1.21875f},  // tall phone, match height
                                           ScreenCase{1080, 2340, 0.5f, 1.1039701f},
                                           ScreenCase{1920, 1080, 0.5f, 1.0f}));  // landscape: 16/9 x 9/16

// Expand fits the whole reference design on the screen (the smaller ratio), Shrink fills the screen
// with it (the larger); the match blend does not apply to either.
TEST(CanvasScaling, ExpandAndShrinkTakeTheSmallerAndTheLargerRatio) {
    using Mode = engine::CanvasScaling::ScreenMatchMode;
    struct Case {
        Mode mode;
        glm::vec2 screen;
        float scale;
    } cases[] = {{Mode::Expand, {1080, 2340}, 1.0f},    {Mode::Shrink, {1080, 2340}, 1.21875f},
                 {Mode::Expand, {1920, 1080}, 0.5625f}, {Mode::Shrink, {1920, 1080}, 1.7777778f},
                 {Mode::Expand, {540, 960}, 0.5f},      {Mode::MatchWidthOrHeight, {1920, 1080}, 1.0f}};
    for (const Case& c : cases) {
        engine::CanvasScaling scaling;
        scaling.SetReferenceResolution({1080, 1920});
        scaling.SetMatchWidthOrHeight(0.5f);
        scaling.SetScreenMatchMode(c.mode);
        EXPECT_NEAR(scaling.ComputeScaleFactor(c.screen), c.scale, 1e-5f)
            << static_cast<int>(c.mode) << " on " << c.screen.x << "x" << c.screen.y;
    }
}

TEST(UiRect, KeepsAnchoredPositionWhenParentResizesAndFollowsScreenChanges) {
    UiTestScene scene(1080, 1920);
    UiRect* panel =
        UiBuilder::CreateRect(scene.root(), "panel", UiBuilder::Place::At({0.5f, 0.5f}, {0, 0}, {400, 400}));
    UiRect* corner =
        UiBuilder::CreateRect(panel->GetNode(), "corner", UiBuilder::Place::At({1, 0}, {-10, 10}, {40, 40}));
    scene.Step();
    ExpectRect(corner->ScreenRect(), Rect(540 + 200 - 50, 960 - 200 + 10, 40, 40), "before");

    panel->SetSizeDelta({600, 200});
    scene.Step();
    EXPECT_EQ(corner->AnchoredPosition(), glm::vec2(-10, 10));
    ExpectRect(corner->ScreenRect(), Rect(540 + 300 - 50, 960 - 100 + 10, 40, 40), "after the parent grew");

    engine::Screen::SetSize(540, 960);  // the window halves: everything scales by 0.5
    scene.Step();
    ExpectRect(corner->ScreenRect(), Rect((540 + 300 - 50) * 0.5f, (960 - 100 + 10) * 0.5f, 20, 20), "half screen");
}

TEST(UiRect, DirectMovesOfTheNodeBecomeItsAnchoredPosition) {
    UiTestScene scene(1080, 1920);
    UiRect* label = UiBuilder::CreateRect(scene.root(), "label", UiBuilder::Place::At({0, 0}, {0, 0}, {100, 50}));
    scene.Step();
    // Effects place labels at a screen point through the world position (screen pixels).
    label->GetNode()->SetPosition({300, 700, 0});
    scene.Step();
    EXPECT_NEAR(label->GetNode()->Position().x, 300.0f, 1e-3f);
    EXPECT_NEAR(label->GetNode()->Position().y, 700.0f, 1e-3f);
    const glm::vec2 ap = label->AnchoredPosition();
    EXPECT_NEAR(ap.x, 300.0f, 1e-3f);  // pivot (0,0) at the bottom-left anchor
    EXPECT_NEAR(ap.y, 700.0f, 1e-3f);

    // Reparenting keeps the place on the screen.
    UiRect* other =
        UiBuilder::CreateRect(scene.root(), "other", UiBuilder::Place::At({1, 1}, {-100, -100}, {200, 200}));
    scene.Step();
    label->GetNode()->SetParent(other->GetNode());
    scene.Step();
    EXPECT_NEAR(label->GetNode()->Position().x, 300.0f, 1e-3f);
    EXPECT_NEAR(label->GetNode()->Position().y, 700.0f, 1e-3f);
}

TEST(UiRect, EdgeAndOffsetSetters) {
    UiTestScene scene(1080, 1920);
    UiRect* r = UiBuilder::CreateRect(scene.root(), "r", UiBuilder::Place::At({0.5f, 0.5f}, {0, 0}, {100, 100}));
    r->SetInsetAndSizeFromParentEdge(UiRect::Edge::Left, 30, 200);
    r->SetInsetAndSizeFromParentEdge(UiRect::Edge::Top, 40, 60);
    scene.Step();
    ExpectRect(r->ScreenRect(), Rect(30, 1920 - 40 - 60, 200, 60), "inset from the top-left");

    r->SetAnchors({0, 0}, {1, 0});  // stretch along the bottom edge; size delta and position kept
    r->SetSizeWithCurrentAnchors(UiRect::Axis::Horizontal, 500);
    EXPECT_NEAR(r->Size().x, 500.0f, 1e-3f);
    r->SetOffsetMin({15, 5});
    r->SetOffsetMax({-25, 105});
    scene.Step();
    ExpectRect(r->ScreenRect(), Rect(15, 5, 1080 - 40, 100), "offsets");
}

}  // namespace
