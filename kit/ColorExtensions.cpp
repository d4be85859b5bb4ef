// ColorExtensions: the hexcone conversion.
#include "kit/ColorExtensions.h"

#include <algorithm>

// Takes value from the largest channel, saturation from the spread, and hue from which channel
// leads and how the other two differ.
glm::vec3 ColorExtensions::ToHSV(const engine::Color& color) {
    const float r = color.r, g = color.g, b = color.b;
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    const float delta = max - min;
    const float value = max;
    const float saturation = max > 0.0f ? delta / max : 0.0f;
    float hue = 0.0f;
    if (delta > 0.0f) {
        if (max == r)
            hue = (g - b) / delta;
        else if (max == g)
            hue = 2.0f + (b - r) / delta;
        else
            hue = 4.0f + (r - g) / delta;
        hue /= 6.0f;
        // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5 / 6, about -0.083, which
        // wraps to 0.917.
        if (hue < 0.0f) hue += 1.0f;
        if (hue >= 1.0f) hue -= 1.0f;
    }
    return {hue, saturation, value};
}
