// Tests of the haptic pulse: every pulse is counted and reaches the backend, with or without one.
#include "engine/Haptics.h"

#include <gtest/gtest.h>

namespace {

using engine::Haptics;

// Checks the pulse counter and the replaceable backend, both static and shared by the whole
// process. The fixture therefore clears them before and after the test.
class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Haptics::SetBackend(nullptr);
        Haptics::ResetCount();
    }
    void TearDown() override {
        Haptics::SetBackend(nullptr);
        Haptics::ResetCount();
    }
};

TEST_F(HapticsTest, EveryPulseIsCountedAndPlayedByTheBackend) {
    Haptics::Pulse();
    EXPECT_EQ(1, Haptics::PulseCount()) << "counted without a backend";

    int felt = 0;
    // The callback holds a reference to a local, so it must be removed before the test returns.
    Haptics::SetBackend([&felt] { ++felt; });
    EXPECT_TRUE(Haptics::HasBackend());
    Haptics::Pulse();
    Haptics::Pulse();
    // One pulse without a backend plus two with it.
    EXPECT_EQ(3, Haptics::PulseCount());
    EXPECT_EQ(2, felt);

    Haptics::ResetCount();
    EXPECT_EQ(0, Haptics::PulseCount());
    Haptics::SetBackend(nullptr);
    EXPECT_FALSE(Haptics::HasBackend());
    Haptics::Pulse();
    EXPECT_EQ(2, felt);
    EXPECT_EQ(1, Haptics::PulseCount());
}

}  // namespace
