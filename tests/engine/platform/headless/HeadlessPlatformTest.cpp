// The headless backend: chosen for a headless run that needs no pixels, with a virtual screen of the
// asked size, no GPU, and frames of a fixed step that run back to back.
#include "engine/platform/headless/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Application.h"
#include "engine/Screen.h"
#include "engine/Services.h"
#include "engine/render/RenderBackend.h"

namespace {

TEST(PlatformTest, HeadlessRunsWithoutWindowOrGpu) {
    engine::ProcessServices::Get().ResetForTests();
    engine::PlatformOptions options;
    options.headless = true;
    options.width = 720;
    options.height = 1280;
    std::string error;
    auto platform = engine::Platform::Create(options, error);
    ASSERT_NE(platform, nullptr) << error;
    EXPECT_STREQ(platform->Name(), "headless");
    EXPECT_FALSE(platform->CreateRenderBackend()->DrawsPixels());
    EXPECT_DOUBLE_EQ(platform->FixedStep(), 1.0 / 60.0);
    EXPECT_DOUBLE_EQ(platform->FrameSeconds(), 1.0 / 60.0);
    EXPECT_EQ(engine::Screen::Width(), 720);
    EXPECT_EQ(engine::Screen::Height(), 1280);
    platform->WaitForNextFrame();
    // Every frame is the fixed step long, however long it really took.
    EXPECT_DOUBLE_EQ(platform->FrameSeconds(), 1.0 / 60.0);
    EXPECT_TRUE(engine::Application::IsHeadless());
    engine::ProcessServices::Get().ResetForTests();
    engine::Screen::SetSize(1080, 1920);
}

}  // namespace
