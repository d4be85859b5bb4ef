// Images: fill amount clamping and the geometry each image type draws.
#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/ui/Sprites.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"
#include "support/UiTestHelpers.h"

using engine::ImageType;
using engine::UiBuilder;
using engine::UiImage;
using Place = engine::UiBuilder::Place;

namespace {

TEST(UiImage, FillAmountStaysWithinZeroAndOne) {
    struct Case {
        float in, out;
    };
    const Case cases[] = {{-1.0f, 0.0f},
                          {2.0f, 1.0f},
                          {0.25f, 0.25f},
                          {0.0f, 0.0f},
                          {1.0f, 1.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                          {std::numeric_limits<float>::infinity(), 1.0f}};
    UiImage image;
    for (const Case& c : cases) {
        image.SetFillAmount(c.in);
        EXPECT_EQ(image.FillAmount(), c.out) << c.in;
    }
}

// Bounds of everything drawn, in screen pixels.
engine::Rect DrawnBounds(const engine::UiDrawList& list) {
    // The corners start inverted so that the first vertex replaces both. With an empty list they
    // stay inverted, and the caller's comparisons fail instead of seeing a plausible rectangle.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const auto& v : list.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    return engine::Rect::MinMax(lo, hi);
}

TEST(UiImage, FilledImagesDrawTheUncoveredPartFromTheOrigin) {
    struct Case {
        const char* name;
        engine::FillMethod method;
        int origin;
        float amount;
        engine::Rect expected;  // image at (100, 200) size 400 x 100 on a half-size screen
    };
    const float s = 0.5f;
    const Case cases[] = {
        {"left quarter", engine::FillMethod::Horizontal, 0, 0.25f, {100 * s, 200 * s, 100 * s, 100 * s}},
        {"right half", engine::FillMethod::Horizontal, 1, 0.5f, {300 * s, 200 * s, 200 * s, 100 * s}},
        {"bottom 60%", engine::FillMethod::Vertical, 0, 0.6f, {100 * s, 200 * s, 400 * s, 60 * s}},
        {"full", engine::FillMethod::Horizontal, 0, 1.0f, {100 * s, 200 * s, 400 * s, 100 * s}},
    };
    for (const Case& c : cases) {
        UiTestScene scene(540, 960);
        UiImage* bar =
            UiBuilder::CreateImage(scene.root(), "bar", Place::At({0, 0}, {100, 200}, {400, 100}, {0, 0}), nullptr);
        bar->SetType(ImageType::Filled);
        bar->SetFillMethod(c.method);
        bar->SetFillOrigin(c.origin);
        bar->SetFillAmount(c.amount);
        scene.Step();
        const engine::Rect r = DrawnBounds(scene.ui().CanvasDrawList());
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f) << c.name;
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f) << c.name;
        EXPECT_NEAR(r.width, c.expected.width, 1e-3f) << c.name;
        EXPECT_NEAR(r.height, c.expected.height, 1e-3f) << c.name;
    }

    UiTestScene scene(540, 960);
    UiImage* empty =
        UiBuilder::CreateImage(scene.root(), "bar", Place::At({0, 0}, {100, 200}, {400, 100}, {0, 0}), nullptr);
    empty->SetType(ImageType::Filled);
    empty->SetFillAmount(0.0f);
    scene.Step();
    EXPECT_TRUE(scene.ui().CanvasDrawList().vertices.empty());
}

TEST(UiImage, SlicedCornersKeepTheirSizeAndShrinkOnlyWhenTheyDoNotFit) {
    const engine::Sprite* rounded = engine::Sprites::Get("rounded");
    ASSERT_NE(rounded, nullptr);
    ASSERT_TRUE(rounded->HasBorder());
    const float border = rounded->border.x;  // texels = canvas units at the default multiplier
    struct Case {
        glm::vec2 size;
        float corner;  // expected width of the corner column (without padding)
    };
    // Two corners share each side, so a width of 40 leaves 20 for each and a height of 30 leaves
    // 15. The last case measures the corner's width although 600 units are ample: a short height
    // narrows the corner too.
    const Case cases[] = {{{600, 300}, border}, {{40, 300}, 20.0f}, {{600, 30}, 15.0f}};
    for (const Case& c : cases) {
        UiTestScene scene(1080, 1920);
        UiBuilder::CreateImage(scene.root(), "panel", Place::At({0, 0}, {0, 0}, c.size, {0, 0}), rounded);
        scene.Step();
        const auto& v = scene.ui().CanvasDrawList().vertices;
        ASSERT_GE(v.size(), 4u);
        // First quad: bottom-left corner; its right edge is the corner's size beyond the rectangle's left.
        EXPECT_NEAR(v[1].position.x, c.corner, 1e-3f) << c.size.x << "x" << c.size.y;
        EXPECT_GT(v[0].sdfSoftness, 0.0f);  // distance-field edges
    }
}

}  // namespace
