// The interface drawn for real, offscreen (SDL's offscreen driver, EGL): sprite shapes come out with
// the right inside and outside, the right way up, nine-slices round their corners, text covers its
// strokes, and a filled bar stops at its fill. Skipped when no GL context can be made.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Screen.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "support/OffscreenGl.h"
#include "support/TestWorld.h"

using engine::Color;
using engine::UiBuilder;
using Place = engine::UiBuilder::Place;

namespace {

class UiRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string why = gl.Open(tw.world(), 400, 400); !why.empty()) GTEST_SKIP() << why;
        ui = std::make_unique<engine::UiSystem>(tw.world());
        auto* cam = tw->CreateNode("Camera")->AddComponent<engine::Camera>();
        cam->SetClearMode(engine::CameraClear::SolidColor);
        cam->SetBackgroundColor(Color::Black());
        canvas = UiBuilder::CreateCanvas(tw.world(), "Canvas");
        // One canvas unit per pixel, so positions below are pixels from the bottom-left corner.
        canvas->GetComponent<engine::CanvasScaling>()->SetUiScaleMode(
            engine::CanvasScaling::ScaleMode::ConstantPixelSize);
    }
    void TearDown() override {
        tw->Clear();
        ui.reset();
        gl.Close();
    }
    engine::Node* Root() { return canvas->GetNode(); }
    engine::Image Draw() {
        tw.Step();
        engine::Image image;
        EXPECT_TRUE(gl.renderer->ReadFrame(image));
        return image;
    }
    static void ExpectColor(const engine::Image& image, int x, int y, const Color& want, const char* what) {
        const Color c = image.PixelFromBottom(x, y);
        EXPECT_NEAR(c.r, want.r, 0.06f) << what << " at " << x << "," << y;
        EXPECT_NEAR(c.g, want.g, 0.06f) << what << " at " << x << "," << y;
        EXPECT_NEAR(c.b, want.b, 0.06f) << what << " at " << x << "," << y;
    }

    TestWorld tw;
    OffscreenGl gl;
    std::unique_ptr<engine::UiSystem> ui;
    engine::Canvas* canvas = nullptr;
};

const Color kRed(1, 0, 0), kGreen(0, 1, 0), kWhite(1, 1, 1), kBlack(0, 0, 0);

TEST_F(UiRenderTest, SpritesPanelsTextAndBarsLandOnTheRightPixels) {
    // A red disc of 100 px at (50, 250)-(150, 350).
    UiBuilder::CreateImage(Root(), "disc", Place::At({0, 0}, {50, 250}, {100, 100}, {0, 0}),
                           engine::Sprites::Get("circle"), kRed);
    // An upward arrow of 100 px at (250, 250)-(350, 350).
    UiBuilder::CreateImage(Root(), "arrow", Place::At({0, 0}, {250, 250}, {100, 100}, {0, 0}),
                           engine::Sprites::Get("arrow_up"), kWhite);
    // A green rounded panel (corner radius 32) at (20, 20)-(220, 120).
    UiBuilder::CreateImage(Root(), "panel", Place::At({0, 0}, {20, 20}, {200, 100}, {0, 0}),
                           engine::Sprites::Get("rounded"), kGreen);
    // A white bar at (250, 150)-(350, 170), filled to 30 %.
    auto* bar =
        UiBuilder::CreateImage(Root(), "bar", Place::At({0, 0}, {250, 150}, {100, 20}, {0, 0}), nullptr, kWhite);
    bar->SetType(engine::ImageType::Filled);
    bar->SetFillAmount(0.3f);
    // A tall white "I" centred in (250, 20)-(350, 120).
    UiBuilder::CreateText(Root(), "letter", Place::At({0, 0}, {250, 20}, {100, 100}, {0, 0}), "I", 100, kWhite,
                          engine::TextAnchor::MiddleCenter, true);
    const engine::Image image = Draw();

    ExpectColor(image, 100, 300, kRed, "disc centre");
    ExpectColor(image, 52, 252, kBlack, "outside the disc, inside its square");
    ExpectColor(image, 54, 300, kRed, "just inside the disc's left edge");
    ExpectColor(image, 46, 300, kBlack, "just outside the disc's left edge");

    // Unit space of the icon: x, y from -1 to 1 over the 84 px shape area centred at (300, 300).
    const auto icon = [](float ux, float uy) {
        return glm::ivec2(300 + static_cast<int>(ux * 42), 300 + static_cast<int>(uy * 42));
    };
    const glm::ivec2 head = icon(0.3f, 0.3f), beside = icon(0.3f, -0.4f), shaft = icon(0.0f, -0.5f);
    ExpectColor(image, head.x, head.y, kWhite, "arrow head, up");
    ExpectColor(image, beside.x, beside.y, kBlack, "beside the shaft, down");
    ExpectColor(image, shaft.x, shaft.y, kWhite, "the shaft");

    ExpectColor(image, 120, 70, kGreen, "panel centre");
    ExpectColor(image, 21, 21, kBlack, "rounded-off corner");
    ExpectColor(image, 22, 70, kGreen, "straight left edge");
    ExpectColor(image, 120, 118, kGreen, "straight top edge");

    ExpectColor(image, 270, 160, kWhite, "filled part of the bar");
    ExpectColor(image, 290, 160, kBlack, "empty part of the bar");

    ExpectColor(image, 300, 70, kWhite, "the stroke of the I");
    ExpectColor(image, 270, 70, kBlack, "beside the I");
}

}  // namespace
