// The SDL backend's haptics: opening is harmless on a machine without a haptic device, and pulses are
// counted whether or not one plays them.
#include "engine/platform/sdl/SdlHaptics.h"

#include <gtest/gtest.h>

#include "engine/Haptics.h"
#include "engine/Log.h"

namespace {

using engine::Haptics;
using engine::SdlHaptics;

TEST(SdlHapticsTest, SetUpIsHarmlessWithOrWithoutADevice) {
    Haptics::SetBackend(nullptr);
    Haptics::ResetCount();
    engine::LogCapture log;
    const bool opened = SdlHaptics::Open();
    EXPECT_EQ(opened, Haptics::HasBackend());
    EXPECT_EQ(opened, SdlHaptics::Open()) << "a second call changes nothing";
    Haptics::Pulse();
    EXPECT_EQ(1, Haptics::PulseCount());
    SdlHaptics::Close();
    EXPECT_FALSE(Haptics::HasBackend());
    Haptics::Pulse();
    EXPECT_EQ(2, Haptics::PulseCount());
    for (const auto& line : log.Lines()) EXPECT_NE(engine::LogLevel::Error, line.level) << line.message;
}

}  // namespace
