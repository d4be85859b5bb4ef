// Colour edits and the hue-saturation-value conversion.
#include "kit/ColorExtensions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks two pure colour functions by value: one swaps the alpha and leaves the other channels as
// they were, the other turns a colour into hue, saturation and value.
TEST(ColorExtensionsTest, ToAlphaReplacesOnlyAlpha) {
    EXPECT_EQ(ColorExtensions::ToAlpha(engine::Color(0.1f, 0.2f, 0.3f, 1.0f), 0.25f),
              engine::Color(0.1f, 0.2f, 0.3f, 0.25f));
}

TEST(ColorExtensionsTest, ToHSV) {
    struct Case {
        const char* name;
        engine::Color color;
        glm::vec3 hsv;
    };
    // Hue is a fraction of a full turn, and greys get hue and saturation 0. Pink shows the wrap
    // below red: (0.5 - 0.75) / 0.5 = -0.5 sixths, or -1/12, which becomes 11/12. Alpha plays no
    // part, as white with alpha 0 shows.
    const std::vector<Case> cases = {
        {"red", {1, 0, 0, 1}, {0, 1, 1}},
        {"mid grey", {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0.5f}},
        {"black", {0, 0, 0, 1}, {0, 0, 0}},
        {"white", {1, 1, 1, 0}, {0, 0, 1}},
        {"green", {0, 1, 0, 1}, {1.0f / 3.0f, 1, 1}},
        {"blue", {0, 0, 1, 1}, {2.0f / 3.0f, 1, 1}},
        {"yellow", {1, 1, 0, 1}, {1.0f / 6.0f, 1, 1}},
        {"magenta", {1, 0, 1, 1}, {5.0f / 6.0f, 1, 1}},
        {"dark orange", {0.5f, 0.25f, 0, 1}, {1.0f / 12.0f, 1, 0.5f}},
        {"pink", {1, 0.5f, 0.75f, 1}, {11.0f / 12.0f, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 hsv = ColorExtensions::ToHSV(c.color);
        EXPECT_NEAR(hsv.x, c.hsv.x, 1e-6f);
        EXPECT_NEAR(hsv.y, c.hsv.y, 1e-6f);
        EXPECT_NEAR(hsv.z, c.hsv.z, 1e-6f);
    }
}

}  // namespace
