// The procedural sprites: every built-in exists, is a real shape (inside and outside texels), and
// lookups of unknown names are reported.
#include <string>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/ui/SharedUiAtlas.h"
#include "engine/ui/Sprites.h"

namespace {

float AlphaAt(const engine::Sprite& s, float fx, float fy) {  // fractions of the region, fy from the top
    const int x = s.region.x + static_cast<int>(fx * (s.region.z - 1));
    const int y = s.region.y + static_cast<int>(fy * (s.region.w - 1));
    return engine::SharedUiAtlas::Texel(x, y)[3] / 255.0f;
}

TEST(Sprites, EveryBuiltInIsAShapeWithInsideAndOutside) {
    const char* names[] = {"white",
                           "rounded",
                           "rounded_outline",
                           "pill",
                           "circle",
                           "ring",
                           "glow",
                           "shadow",
                           "coin",
                           "pause",
                           "play",
                           "music",
                           "music_off",
                           "speaker",
                           "speaker_off",
                           "vibration",
                           "vibration_off",
                           "battery",
                           "brush",
                           "roller",
                           "bucket",
                           "painter",
                           "arrow_up",
                           "star",
                           "check",
                           "cross",
                           "plus",
                           "gear",
                           "lock",
                           "lightning",
                           "building",
                           "tap"};
    for (const char* name : names) {
        const engine::Sprite* s = engine::Sprites::Get(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->name, name);
        if (std::string(name) == "white") continue;
        // Inside is alpha above one half (the distance field's edge, or half coverage).
        int inside = 0, outside = 0;
        for (int y = 0; y < s->region.w; ++y)
            for (int x = 0; x < s->region.z; ++x) {
                const int a = engine::SharedUiAtlas::Texel(s->region.x + x, s->region.y + y)[3];
                inside += a >= 128;
                outside += a < 128;
            }
        const int area = s->region.z * s->region.w;
        EXPECT_GT(inside, area / 20) << name << " is nearly empty";
        EXPECT_GT(outside, area / 20) << name << " is nearly full";
    }
}

TEST(Sprites, ShapesAreDistanceFieldsWithTheEdgeAtHalf) {
    const engine::Sprite& circle = *engine::Sprites::Get("circle");
    ASSERT_TRUE(circle.IsSdf());
    EXPECT_GT(AlphaAt(circle, 0.5f, 0.5f), 0.9f);  // centre: deep inside
    EXPECT_LT(AlphaAt(circle, 0.0f, 0.0f), 0.1f);  // corner: far outside
    // On the shape's edge (the padding's inner border) the field reads about one half.
    const float edge = circle.padding / circle.region.z;
    EXPECT_NEAR(AlphaAt(circle, edge, 0.5f), 0.5f, 0.1f);
    // A pill is the circle sliced at its radius.
    const engine::Sprite& pill = *engine::Sprites::Get("pill");
    EXPECT_EQ(pill.region, circle.region);
    EXPECT_EQ(pill.border.x, circle.Size().x / 2);
}

TEST(Sprites, UnknownNamesAreReported) {
    engine::LogCapture log;
    EXPECT_EQ(engine::Sprites::Get("no_such_icon"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[UI] No sprite named \"no_such_icon\"."));
    EXPECT_EQ(engine::Sprites::Find("no_such_icon"), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
