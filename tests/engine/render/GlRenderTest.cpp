// The GL backend drawing for real, offscreen (SDL's offscreen driver, EGL): the large-mesh path, items that move and
// change after their upload, scenes beyond the first buffers, the sky gradient, interface blending over the scene and
// the PNG screenshot. Skipped when no GL context can be made.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/Quat.h"
#include "engine/Screen.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/Renderer.h"
#include "support/GlSceneTest.h"
#include "support/OffscreenGl.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using engine::Color;
using engine::Material;
using engine::ShaderKind;

namespace {

class GlRenderTest : public GlSceneTest {
protected:
    // Hands the renderer one interface rectangle (a white atlas tinted `color`) in the UI stage of
    // every frame, until the test stops it.
    struct UiQuad : engine::WorldSystem {
        engine::Renderer* renderer = nullptr;
        engine::UiDrawList list;
        engine::UiAtlas atlas;
        void OnUi(engine::World&) override { renderer->SubmitUi(list, atlas); }
    };
    void SubmitUiQuad(UiQuad& ui, glm::vec2 from, glm::vec2 to, const Color& color) {
        ui.renderer = gl.renderer.get();
        ui.atlas.width = ui.atlas.height = 2;
        ui.atlas.rgba.assign(16, 255);
        ui.atlas.version = 1;
        ui.list.AddRect(from, to, {0, 0}, {1, 1}, engine::UiDrawList::Pack(color));
        tw->AddSystem(&ui);
    }
};

TEST_F(GlRenderTest, LargeMeshesDrawFromTheirOwnBuffers) {
    NeutralLight();
    MakeCamera({0, 5, 0}, {90, 0, 0}, engine::CameraClear::SolidColor);  // looking straight down
    auto* ground = tw->CreateNode("Ground");
    auto mesh = engine::Meshes::Plane({20, 20}, 60);
    // Sixty cells a side give 61 * 61 = 3721 vertices. Should the limit ever rise above that, this
    // stops the test, which would otherwise check the shared batch path instead.
    ASSERT_GT(mesh->VertexCount(), engine::Renderer::batchVertexLimit);
    ground->AddComponent<engine::MeshFilter>(mesh);
    const Color green(0.2f, 0.8f, 0.3f);
    ground->AddComponent<engine::MeshRenderer>(std::vector<Material>{Material(ShaderKind::Unlit, green)});
    const engine::Image image = Draw();
    ExpectColor(image.PixelFromBottom(128, 128), green);
    // A pixel near the upper left corner shows that the mesh arrived whole, not just its middle.
    ExpectColor(image.PixelFromBottom(10, 250), green);
}

// The geometry goes to the GPU once; what changes between frames (the node's place, a mirroring
// scale, the material, an edit of the mesh itself) must show in the very next frame.
TEST_F(GlRenderTest, ItemsDrawAsTheyAreNowAfterMovesMirrorsAndEdits) {
    engine::Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0}, engine::CameraClear::SolidColor);
    auto* node = tw->CreateNode("Quad");
    auto mesh = engine::Meshes::Quad({2, 2});
    node->AddComponent<engine::MeshFilter>(mesh);
    auto* r =
        node->AddComponent<engine::MeshRenderer>(std::vector<Material>{Material(ShaderKind::Unlit, Color(1, 0, 0))});
    // A batched neighbour keeps the quad inside a run of several items.
    auto* other = tw->CreateNode("Other");
    other->SetPosition({0, 3, 0});
    other->AddComponent<engine::MeshFilter>(engine::Meshes::Quad({1, 1}));
    other->AddComponent<engine::MeshRenderer>(std::vector<Material>{Material(ShaderKind::Unlit, Color(0, 0, 1))});

    struct Step {
        const char* what;
        std::function<void()> change;
        float x;  // where the quad should be
        Color want;
    };
    const Step steps[] = {
        {"first frame", [] {}, -2.0f, Color(1, 0, 0)},
        {"moved",
         [&] {
             node->SetPosition({2, 0, 0});
         },
         2.0f, Color(1, 0, 0)},
        {"mirrored by a negative scale",
         [&] {
             node->SetLocalScale({-1, 1, 1});
         },
         2.0f, Color(1, 0, 0)},
        {"material colour", [&] { r->MaterialAt(0)->SetMainColor(Color(1, 1, 0)); }, 2.0f, Color(1, 1, 0)},
        {"mesh edited", [&] { mesh->SetAllColors(Color(0, 1, 1)); }, 2.0f, Color(0, 1, 0)},  // x the yellow
        {"moved back, unmirrored",
         [&] {
             node->SetPosition({-2, 0, 0});
             node->SetLocalScale({1, 1, 1});
         },
         -2.0f, Color(0, 1, 0)},
    };
    node->SetPosition({-2, 0, 0});
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const engine::Image image = Draw();
        const glm::vec3 at = cam->WorldToScreenPoint({step.x, 0, 0});
        const glm::vec3 away = cam->WorldToScreenPoint({-step.x, 0, 0});
        ExpectColor(image.PixelFromBottom(static_cast<int>(at.x), static_cast<int>(at.y)), step.want);
        ExpectColor(image.PixelFromBottom(static_cast<int>(away.x), static_cast<int>(away.y)), Color::Black());
        const glm::vec3 top = cam->WorldToScreenPoint({0, 3, 0});
        ExpectColor(image.PixelFromBottom(static_cast<int>(top.x), static_cast<int>(top.y)), Color(0, 0, 1));
        EXPECT_EQ(gl.renderer->Stats().sceneDrawCalls, 1);
    }
}

// More items and vertices than the backend first makes room for: it grows and draws them all.
TEST_F(GlRenderTest, ScenesLargerThanTheFirstBuffersDrawWhole) {
    engine::Camera* cam = MakeCamera({0, 0, -30}, {0, 0, 0}, engine::CameraClear::SolidColor);
    auto tile = engine::Meshes::Quad({0.9f, 0.9f});
    const int side = 40;  // 1600 items
    for (int i = 0; i < side * side; ++i) {
        auto* n = tw->CreateNode("Tile");
        n->SetPosition({(i % side - side / 2 + 0.5f) * 0.5f, (i / side - side / 2 + 0.5f) * 0.5f, 0.0f});
        n->SetLocalScale({0.5f, 0.5f, 0.5f});
        n->AddComponent<engine::MeshFilter>(tile);
        n->AddComponent<engine::MeshRenderer>(std::vector<Material>{Material(ShaderKind::Unlit, Color(0, 1, 0))});
    }
    auto* big = tw->CreateNode("Ground");
    big->SetPosition({0, 0, 1});
    auto plane = engine::Meshes::Plane({60, 60}, 140);  // more vertices than the first buffer holds
    big->SetRotation(engine::Quat::Euler({-90, 0, 0}));
    big->AddComponent<engine::MeshFilter>(plane);
    Material ground(ShaderKind::Unlit, Color(1, 0, 0));
    ground.SetDoubleSided(true);
    big->AddComponent<engine::MeshRenderer>(std::vector<Material>{ground});
    const engine::Image image = Draw();
    EXPECT_EQ(gl.renderer->Stats().renderersDrawn, side * side + 1);
    const glm::vec3 tileCentre = cam->WorldToScreenPoint({0.25f, 0.25f, 0.0f});
    ExpectColor(image.PixelFromBottom(static_cast<int>(tileCentre.x), static_cast<int>(tileCentre.y)), Color(0, 1, 0));
    ExpectColor(image.PixelFromBottom(3, 3), Color(1, 0, 0));  // the ground beyond the grid
    const engine::Image again = Draw();
    EXPECT_EQ(again.rgba, image.rgba);
}

// A run that keeps only its final picture counts its frames without drawing them, then draws the
// latest one: the scene as it stands and the interface that frame submitted.
TEST_F(GlRenderTest, ACountOnlyRunDrawsItsLatestFrameWhenAsked) {
    engine::Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0}, engine::CameraClear::SolidColor);
    auto* node = tw->CreateNode("Quad");
    node->AddComponent<engine::MeshFilter>(engine::Meshes::Quad({2, 2}));
    node->AddComponent<engine::MeshRenderer>(std::vector<Material>{Material(ShaderKind::Unlit, Color(1, 0, 0))});
    UiQuad submit;
    SubmitUiQuad(submit, {0, 0}, {40, 40}, Color(0, 1, 0, 1));

    gl.renderer->SetCountOnly(true);
    node->SetPosition({-2, 0, 0});
    tw.Step();
    node->SetPosition({2, 0, 0});
    tw.Step();
    EXPECT_EQ(gl.renderer->Stats().sceneDrawCalls, 1);  // counted as if drawn
    EXPECT_EQ(gl.renderer->Stats().uiDrawCalls, 1);
    gl.renderer->DrawLatestFrame(tw.world());
    tw->RemoveSystem(&submit);
    engine::Image image;
    ASSERT_TRUE(gl.renderer->ReadFrame(image));
    const glm::vec3 now = cam->WorldToScreenPoint({2, 0, 0}), before = cam->WorldToScreenPoint({-2, 0, 0});
    ExpectColor(image.PixelFromBottom(static_cast<int>(now.x), static_cast<int>(now.y)), Color(1, 0, 0));
    ExpectColor(image.PixelFromBottom(static_cast<int>(before.x), static_cast<int>(before.y)), Color::Black());
    ExpectColor(image.PixelFromBottom(20, 20), Color(0, 1, 0));  // the interface of that frame
    EXPECT_TRUE(gl.renderer->CountOnly());
}

TEST_F(GlRenderTest, SkyRunsFromGroundThroughHorizonToZenith) {
    engine::Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0}, engine::CameraClear::Sky);
    cam->SetFieldOfView(120.0f);
    engine::SkyGradient sky;
    sky.zenith = Color(0, 0, 1);
    sky.horizon = Color(1, 1, 1);
    sky.ground = Color(0, 1, 0);
    cam->SetSky(sky);
    const engine::Image image = Draw();
    const Color top = image.PixelFromBottom(128, 250), middle = image.PixelFromBottom(128, 128),
                bottom = image.PixelFromBottom(128, 5);
    ExpectColor(middle, sky.horizon, 0.05f);
    EXPECT_GT(top.b, top.r + 0.3f);        // towards the zenith
    EXPECT_GT(bottom.g, bottom.r + 0.3f);  // towards the ground
    EXPECT_EQ(gl.renderer->Stats().skyDrawCalls, 1);
}

TEST_F(GlRenderTest, InterfaceBlendsOverTheSceneAndScreenshotsArePng) {
    MakeCamera({0, 0, 0}, {0, 0, 0}, engine::CameraClear::SolidColor);
    UiQuad submit;
    SubmitUiQuad(submit, {20, 20}, {120, 120}, Color(1, 0, 0, 0.5f));
    const engine::Image image = Draw();
    tw->RemoveSystem(&submit);
    ExpectColor(image.PixelFromBottom(70, 70), Color(0.5f, 0, 0));  // half red over black
    ExpectColor(image.PixelFromBottom(200, 200), Color(0, 0, 0));
    EXPECT_EQ(gl.renderer->Stats().uiDrawCalls, 1);

    TempDir dir;
    const std::string path = dir.Path() + "/shot.png";
    ASSERT_TRUE(gl.renderer->SaveScreenshot(path));
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

}  // namespace
