// GlSceneTest: the fixture of the tests that draw a scene for real on an offscreen GL surface and
// read its pixels — a neutral light, cameras, one frame drawn and read, colours compared loosely.
// Skips when no GL context can be made.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/Color.h"
#include "engine/Quat.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "support/OffscreenGl.h"
#include "support/TestWorld.h"

class GlSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string why = gl.Open(tw.world(), 256, 256); !why.empty()) GTEST_SKIP() << why;
    }
    void TearDown() override {
        tw->Clear();
        gl.Close();
    }

    // Light that leaves colours exactly as they are: no sun, white ambient from everywhere.
    void NeutralLight() {
        auto* l = tw->CreateNode("Light")->AddComponent<engine::Light>();
        l->SetIntensity(0.0f);
        l->SetAmbientSky(engine::Color::White());
        l->SetAmbientGround(engine::Color::White());
    }
    engine::Camera* MakeCamera(glm::vec3 position, glm::vec3 euler, engine::CameraClear clear) {
        auto* n = tw->CreateNode("Camera");
        n->SetPosition(position);
        n->SetRotation(engine::Quat::Euler(euler));
        auto* cam = n->AddComponent<engine::Camera>();
        cam->SetClearMode(clear);
        cam->SetBackgroundColor(engine::Color::Black());
        return cam;
    }
    engine::Image Draw() {
        tw.Step();
        engine::Image image;
        EXPECT_TRUE(gl.renderer->ReadFrame(image));
        EXPECT_EQ(image.width, engine::Screen::Width());
        EXPECT_EQ(image.height, engine::Screen::Height());
        return image;
    }
    static void ExpectColor(const engine::Color& got, const engine::Color& want, float tolerance = 0.02f) {
        EXPECT_NEAR(got.r, want.r, tolerance);
        EXPECT_NEAR(got.g, want.g, tolerance);
        EXPECT_NEAR(got.b, want.b, tolerance);
    }

    TestWorld tw;
    OffscreenGl gl;
};
