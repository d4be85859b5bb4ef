// Screen: the safe area the platform reports is kept sane — negatives and non-numbers read as no
// inset, and insets that would cross over each other on an axis are dropped on that axis.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Screen.h"

TEST(ScreenTest, SafeAreaInsetsAreKeptWithinTheScreen) {
    struct Case {
        const char* what;
        engine::ScreenInsets given;
        engine::ScreenInsets read;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {"none", {}, {}},
        {"a notch and a home bar", {0, 0, 141, 102}, {0, 0, 141, 102}},
        {"landscape sides", {141, 141, 0, 63}, {141, 141, 0, 63}},
        {"negatives and non-numbers", {-5, nan, -1, 20}, {0, 0, 0, 20}},
        {"wider than the screen", {800, 400, 10, 10}, {0, 0, 10, 10}},
        {"taller than the screen", {10, 10, 1500, 1000}, {10, 10, 0, 0}},
    };
    engine::Screen::SetSize(1080, 1920);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Screen::SetSafeAreaInsets(c.given);
        const engine::ScreenInsets r = engine::Screen::SafeAreaInsets();
        EXPECT_FLOAT_EQ(r.left, c.read.left);
        EXPECT_FLOAT_EQ(r.right, c.read.right);
        EXPECT_FLOAT_EQ(r.top, c.read.top);
        EXPECT_FLOAT_EQ(r.bottom, c.read.bottom);
    }
    engine::Screen::SetSafeAreaInsets({});
}
