// SpriteArt: the built-in shapes and icons, drawn with signed-distance primitives. Icons are authored
// in unit space (-1 to 1 across the icon, y up); shapes in texels.
#include "engine/ui/SpriteArt.h"

#include <cmath>
#include <vector>

#include "engine/Scalar.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sdf.h"
#include "engine/ui/SharedUiAtlas.h"
#include "engine/ui/Sprites.h"

namespace engine::SpriteArt {
namespace {

using namespace Sdf;
using V = glm::vec2;
// Supplies the drawing functions behind the built-in sprites and registers them by name. Each icon
// function takes a point in unit space and returns a signed distance, negative inside, built by
// uniting, cutting and intersecting simple shapes. AddBuiltIns hands these functions to Sprites,
// which calls them per texel while it rasterises and not at all when no pixels are kept. Panels
// and the coin work in texels instead, and the coin returns colours rather than distances. Cuts
// remove only what has been united before them, so the order of steps inside a function shapes the
// result.
constexpr float kPi = Scalar::PI;

// Strikes out an icon whose distance at p is d. The wider band is cut first and the line laid
// inside it, which leaves 0.11 units of clear space on each side; the other order would erase the
// line too.
float Slash(V p, float d, float r = 0.075f) {
    const float gap = Segment(p, V(-0.82f, 0.82f), V(0.82f, -0.82f), r + 0.11f);
    const float line = Segment(p, V(-0.82f, 0.82f), V(0.82f, -0.82f), r);
    return Union(Subtract(d, gap), line);
}

float Pause(V p) {
    return Union(Box(p - V(-0.34f, 0.0f), V(0.17f, 0.68f), 0.08f), Box(p - V(0.34f, 0.0f), V(0.17f, 0.68f), 0.08f));
}

float Play(V p) {
    static const V tri[] = {{-0.4f, -0.6f}, {0.66f, 0.0f}, {-0.4f, 0.6f}};
    // Taking a constant off a distance moves the outline outwards and rounds its corners, so the
    // right side grows by 0.1 from the corner at 0.66. The other polygons here use the same step.
    return Polygon(p, tri) - 0.1f;
}

float Music(V p) {
    const V c1(-0.42f, -0.5f), c2(0.46f, -0.36f);
    float d = Ellipse(Rotate(p - c1, 0.4f), V(0.27f, 0.19f));
    d = Union(d, Ellipse(Rotate(p - c2, 0.4f), V(0.27f, 0.19f)));
    d = Union(d, Segment(p, V(-0.2f, -0.46f), V(-0.2f, 0.55f), 0.065f));
    d = Union(d, Segment(p, V(0.68f, -0.32f), V(0.68f, 0.7f), 0.065f));
    // The beam ends flush with the stems' outer edges: -0.2 - 0.065 = -0.265 on the left and 0.68
    // + 0.065 = 0.745 on the right. Moving a stem means moving these corners.
    static const V beam[] = {{-0.265f, 0.4f}, {0.745f, 0.56f}, {0.745f, 0.82f}, {-0.265f, 0.66f}};
    return Union(d, Polygon(p, beam));
}

// Shared by Speaker and SpeakerOff, so the body stays identical when one icon replaces the other.
float SpeakerBody(V p) {
    static const V cone[] = {{-0.52f, 0.22f}, {-0.12f, 0.58f}, {-0.12f, -0.58f}, {-0.52f, -0.22f}};
    return Union(Box(p - V(-0.64f, 0.0f), V(0.16f, 0.23f), 0.05f), Polygon(p, cone) - 0.03f);
}

float Speaker(V p) {
    float d = SpeakerBody(p);
    d = Union(d, Arc(p - V(-0.1f, 0.0f), 0.72f, 0.38f, 0.12f));
    return Union(d, Arc(p - V(-0.1f, 0.0f), 0.78f, 0.68f, 0.12f));
}

float SpeakerOff(V p) {
    float d = SpeakerBody(p);
    d = Union(d, Segment(p, V(0.22f, 0.28f), V(0.76f, -0.28f), 0.075f));
    return Union(d, Segment(p, V(0.22f, -0.28f), V(0.76f, 0.28f), 0.075f));
}

float Vibration(V p) {
    // The stroke is centred on the box's edge, so the box is first shrunk by half the stroke,
    // 0.065, to keep the outer size at 0.3 x 0.6. Battery does the same with 0.06.
    float d = Outline(Box(p, V(0.3f, 0.6f) - V(0.065f), 0.08f), 0.13f);
    d = Union(d, Segment(p, V(-0.07f, -0.42f), V(0.07f, -0.42f), 0.045f));
    // Folding x onto its positive side makes the arcs drawn on the right appear on the left as
    // well.
    const V m(std::fabs(p.x), p.y);
    d = Union(d, Arc(m, 0.5f, 0.56f, 0.1f));
    return Union(d, Arc(m, 0.45f, 0.8f, 0.1f));
}

float Battery(V p) {
    float d = Outline(Box(p - V(-0.08f, 0.0f), V(0.66f, 0.38f) - V(0.06f), 0.1f), 0.12f);
    d = Union(d, Box(p - V(0.7f, 0.0f), V(0.08f, 0.15f), 0.04f));
    // The three bars are spaced 0.36 apart around -0.08, the centre of the case, not around the
    // icon's centre.
    for (float x : {-0.44f, -0.08f, 0.28f}) d = Union(d, Box(p - V(x, 0.0f), V(0.11f, 0.2f), 0.03f));
    return d;
}

float Brush(V p) {
    const V q = Rotate(p - V(0.02f, -0.02f), -kPi * 0.25f);  // authored upright, shown leaning right
    float d = Segment(q, V(0.0f, -1.0f), V(0.0f, -0.3f), 0.1f);
    // The cutting box is wider than the ferrule (0.4 against 0.25), so the groove runs out through
    // both sides.
    const float ferrule =
        Subtract(Box(q - V(0.0f, -0.13f), V(0.25f, 0.15f), 0.03f), Box(q - V(0.0f, -0.13f), V(0.4f, 0.022f)));
    d = Union(d, ferrule);
    static const V bristles[] = {{-0.2f, 0.1f}, {0.2f, 0.1f}, {0.26f, 0.8f}, {-0.26f, 0.8f}};
    return Union(d, Polygon(q, bristles) - 0.06f);
}

float Roller(V p) {
    float d = Box(p - V(0.02f, 0.58f), V(0.62f, 0.2f), 0.1f);
    const float w = 0.055f;
    d = Union(d, Segment(p, V(0.6f, 0.58f), V(0.84f, 0.58f), w));
    d = Union(d, Segment(p, V(0.84f, 0.58f), V(0.84f, 0.16f), w));
    d = Union(d, Segment(p, V(0.84f, 0.16f), V(0.0f, 0.16f), w));
    d = Union(d, Segment(p, V(0.0f, 0.16f), V(0.0f, -0.18f), w));
    return Union(d, Box(p - V(0.0f, -0.6f), V(0.12f, 0.42f), 0.1f));
}

float Bucket(V p) {
    static const V body[] = {{-0.6f, 0.26f}, {0.6f, 0.26f}, {0.45f, -0.8f}, {-0.45f, -0.8f}};
    float d = Polygon(p, body) - 0.04f;
    d = Union(d, Box(p - V(0.0f, 0.3f), V(0.72f, 0.1f), 0.06f));
    // The handle is centred at y = 0.3, the height of the rim, and turned a quarter turn.
    d = Union(d, Arc(Rotate(p - V(0.0f, 0.3f), kPi * 0.5f), 1.25f, 0.62f, 0.09f));
    // A band of paint round the body.
    return Subtract(d, Box(p - V(0.0f, -0.12f), V(0.8f, 0.035f)));
}

float Painter(V p) {
    float head = Circle(p - V(0.0f, 0.3f), 0.27f);
    // The slit is cut from the head before the hat is added; cutting it later would also slice the
    // brim, which reaches down to 0.41 while the slit spans 0.365 to 0.435.
    head = Subtract(head, Box(p - V(0.0f, 0.4f), V(0.6f, 0.035f)));
    // 0.44 - p.y is negative above y = 0.44, so the intersection keeps just the top of the circle.
    // The brim spans 0.41 to 0.5 and covers that flat cut.
    const float dome = Intersect(Circle(p - V(0.0f, 0.36f), 0.3f), 0.44f - p.y);
    const float brim = Box(p - V(0.14f, 0.455f), V(0.34f, 0.045f), 0.04f);
    const float body = Box(p - V(0.0f, -0.58f), V(0.62f, 0.42f), 0.34f);
    return Union(Union(head, Union(dome, brim)), body);
}

float ArrowUp(V p) {
    static const V head[] = {{-0.6f, 0.04f}, {0.0f, 0.68f}, {0.6f, 0.04f}};
    return Union(Polygon(p, head) - 0.08f, Box(p - V(0.0f, -0.36f), V(0.18f, 0.46f), 0.06f));
}

float Star(V p) {
    // The corners are computed on the first call and then reused, as this function runs for every
    // texel of the icon.
    static const std::vector<V> pts = [] {
        std::vector<V> v;
        for (int i = 0; i < 10; ++i) {
            // Ten corners 36 degrees apart, starting straight up, alternate between the outer
            // radius 0.86 and the inner 0.37, which gives five points.
            const float a = kPi * 0.5f + i * kPi / 5.0f;
            const float r = (i % 2 == 0) ? 0.86f : 0.37f;
            v.push_back(V(std::cos(a), std::sin(a)) * r);
        }
        return v;
    }();
    // The top point reaches 0.86 but the lower ones only about -0.70, so the star is moved down by
    // 0.06 to sit nearer the middle.
    return Polygon(p - V(0.0f, -0.06f), pts) - 0.06f;
}

float Check(V p) {
    return Union(Segment(p, V(-0.62f, 0.02f), V(-0.2f, -0.42f), 0.13f),
                 Segment(p, V(-0.2f, -0.42f), V(0.64f, 0.5f), 0.13f));
}

float Cross(V p) {
    return Union(Segment(p, V(-0.54f, -0.54f), V(0.54f, 0.54f), 0.13f),
                 Segment(p, V(-0.54f, 0.54f), V(0.54f, -0.54f), 0.13f));
}

float Plus(V p) { return Union(Box(p, V(0.14f, 0.66f), 0.06f), Box(p, V(0.66f, 0.14f), 0.06f)); }

// Draws one tooth and repeats it by folding the angle, so the cost does not grow with the number
// of teeth.
float Gear(V p) {
    const float sector = 2.0f * kPi / 8.0f;
    const float a = std::atan2(p.y, p.x);
    // The angle is measured from the nearest of the eight tooth axes: 100 degrees rounds to tooth
    // 2 at 90 and leaves 10. The point keeps its distance from the centre, so a single box on the
    // x axis stands for all teeth.
    const float local = a - sector * std::round(a / sector);
    const V q = V(std::cos(local), std::sin(local)) * glm::length(p);
    // The tooth starts at 0.72 - 0.17 = 0.55, inside the disc of radius 0.6, so no gap opens
    // between them.
    const float d = Union(Circle(p, 0.6f), Box(q - V(0.72f, 0.0f), V(0.17f, 0.15f), 0.04f));
    return Subtract(d, Circle(p, 0.24f));
}

float Lock(V p) {
    float body = Box(p - V(0.0f, -0.3f), V(0.6f, 0.45f), 0.12f);
    body = Subtract(body, Union(Circle(p - V(0.0f, -0.22f), 0.12f), Box(p - V(0.0f, -0.42f), V(0.055f, 0.16f), 0.02f)));
    // Keeps the half of the ring above y = 0.2. The legs continue it downwards with radius 0.07,
    // half the ring's width, and end at -0.05, below the body's top edge at 0.15, so the parts
    // join.
    float shackle = Intersect(Ring(p - V(0.0f, 0.2f), 0.34f, 0.14f), 0.2f - p.y);
    shackle = Union(shackle, Segment(p, V(-0.34f, 0.2f), V(-0.34f, -0.05f), 0.07f));
    shackle = Union(shackle, Segment(p, V(0.34f, 0.2f), V(0.34f, -0.05f), 0.07f));
    return Union(body, shackle);
}

float Lightning(V p) {
    static const V bolt[] = {{0.18f, 0.95f},  {-0.55f, -0.1f}, {-0.04f, -0.1f},
                             {-0.2f, -0.95f}, {0.55f, 0.16f},  {0.04f, 0.16f}};
    return Polygon(p, bolt) - 0.03f;
}

float Building(V p) {
    float d = Box(p - V(0.0f, -0.12f), V(0.5f, 0.84f), 0.04f);
    d = Union(d, Box(p - V(0.0f, 0.74f), V(0.6f, 0.06f), 0.03f));
    // Door and windows are collected into one shape and cut once at the end. The door's lower
    // edge, -0.8 - 0.16 = -0.96, meets the bottom of the building, so it is open at the ground.
    float holes = Box(p - V(0.0f, -0.8f), V(0.12f, 0.16f), 0.02f);
    for (float x : {-0.26f, 0.0f, 0.26f})
        for (float y : {0.48f, 0.2f, -0.08f, -0.36f}) holes = Union(holes, Box(p - V(x, y), V(0.08f, 0.09f), 0.015f));
    return Subtract(d, holes);
}

float Tap(V p) {
    // A hand pointing up with its index finger, and the ripple of the touch above the fingertip.
    float d = Segment(p, V(-0.12f, -0.25f), V(-0.12f, 0.32f), 0.13f);
    d = Union(d, Box(p - V(0.08f, -0.58f), V(0.32f, 0.3f), 0.2f));
    d = Union(d, Segment(p, V(0.1f, -0.3f), V(0.1f, -0.12f), 0.11f));
    d = Union(d, Segment(p, V(0.3f, -0.34f), V(0.3f, -0.18f), 0.1f));
    d = Union(d, Segment(p, V(-0.3f, -0.62f), V(-0.45f, -0.35f), 0.1f));
    // The ripple's centre is the end of the index finger's segment; if the finger moves, this
    // point has to move with it.
    const V q = Rotate(p - V(-0.12f, 0.32f), kPi * 0.5f);
    d = Union(d, Arc(q, 0.8f, 0.3f, 0.08f));
    return Union(d, Arc(q, 0.75f, 0.52f, 0.08f));
}

// The coin: gold disc, rim, groove, embossed "$" and a soft highlight; full colour.
void AddCoin() {
    int gw = 0, gh = 0, gx = 0, gy = 0;
    // The glyph only matters for the coin's pixels: none are kept headless.
    std::vector<std::uint8_t> glyph;
    if (SharedUiAtlas::KeepsPixels()) glyph = Font::Get(true).RenderSdf(U'$', 76.0f, 4, gw, gh, gx, gy);
    // Samples the glyph bilinearly, with its bitmap centred on the coin.
    const auto symbol = [&](V p) {  // coverage of the "$" at p (texels from the coin's centre)
        if (glyph.empty()) return 0.0f;
        // Bitmap rows run downwards while p.y runs up, hence the flip. The half texel puts texel
        // centres on whole numbers: with gw = 40, p.x = 0 gives 19.5, midway between columns 19
        // and 20.
        const float bx = p.x + gw * 0.5f - 0.5f, by = gh * 0.5f - p.y - 0.5f;
        const int x0 = static_cast<int>(std::floor(bx)), y0 = static_cast<int>(std::floor(by));
        const auto at = [&](int x, int y) {
            // Outside the bitmap counts as 0, which is no ink, so sampling past its border needs
            // no other check.
            if (x < 0 || y < 0 || x >= gw || y >= gh) return 0.0f;
            return static_cast<float>(glyph[static_cast<std::size_t>(y) * gw + x]);
        };
        const float fx = bx - x0, fy = by - y0;
        const float v = (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
                        (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
        // Turns the field into a narrow ramp around its edge value 128: 112 gives 0, 128 gives 0.5
        // and 144 gives 1.
        return std::clamp(0.5f + (v - 128.0f) / 32.0f, 0.0f, 1.0f);
    };
    const float radius = 60.0f;
    const Color rim = Color::Hex(0xC98410), groove = Color::Hex(0xE29C18), ink = Color::Hex(0xC07A08);
    const Color top = Color::Hex(0xFFE36E), bottom = Color::Hex(0xF5B21C);
    Sprites::AddColored("coin", 120, 120, 4, glm::vec4(0.0f), [&](V p) {
        const float r = glm::length(p) / radius;
        // Clear texels still carry the rim's colour, so filtering at the coin's edge blends
        // towards the rim and not towards another colour.
        if (r > 1.0f) return Color(rim.r, rim.g, rim.b, 0.0f);
        Color c = rim;
        if (r < 0.86f) c = Color::Lerp(bottom, top, 0.5f + p.y / radius * 0.6f);
        // The groove overwrites the disc's gradient between 43.2 and 46.8 texels from the centre,
        // so this test must follow the one for the disc.
        if (r > 0.72f && r < 0.78f) c = groove;
        const float s = symbol(p);
        c = Color::Lerp(c, ink, s);
        const float h = Ellipse(Rotate(p - V(-20.0f, 24.0f), 0.6f), V(24.0f, 11.0f));
        // The highlight weakens with the symbol's coverage, so it brightens the gold but leaves
        // the ink dark.
        if (h < 0.0f && r < 0.86f) c = Color::Lerp(c, Color::White(), 0.35f * (1.0f - s));
        return Color(c.r, c.g, c.b, 1.0f);
    });
}

}  // namespace

// Runs from inside the registry's own setup. The Sprites methods called here check for that setup
// again and return at once because it is already marked as done.
void AddBuiltIns() {
    // Panels and bars.
    Sprites::AddSdf("rounded", 96, 96, 8.0f, glm::vec4(32.0f), [](V p) { return Box(p, V(48.0f), 32.0f); });
    // Half the 7 texel stroke is taken off both the size and the corner radius, so the outer edge
    // matches "rounded": 44.5 + 3.5 = 48 and 28.5 + 3.5 = 32.
    Sprites::AddSdf("rounded_outline", 96, 96, 8.0f, glm::vec4(32.0f),
                    [](V p) { return Outline(Box(p, V(48.0f - 3.5f), 28.5f), 7.0f); });
    const Sprite* circle =
        Sprites::AddSdf("circle", 128, 128, 8.0f, glm::vec4(0.0f), [](V p) { return Circle(p, 64.0f); });
    // The circle is null when the atlas had no room, and then there is nothing to alias. A border
    // of 64, the circle's radius, leaves no middle: the four corners are the whole circle.
    if (circle) Sprites::AddAlias("pill", *circle, glm::vec4(64.0f));
    // A width of 18 around radius 55 spans 46 to 64, so the outer edge touches the area's sides.
    Sprites::AddSdf("ring", 128, 128, 8.0f, glm::vec4(0.0f), [](V p) { return Ring(p, 55.0f, 18.0f); });
    Sprites::AddColored("glow", 128, 128, 0, glm::vec4(0.0f), [](V p) {
        // Without the limit the alpha would rise again in the corners, where the distance exceeds
        // 64 and the squared term turns upwards.
        const float r = std::min(glm::length(p) / 64.0f, 1.0f);
        const float a = (1.0f - r) * (1.0f - r);
        return Color(1.0f, 1.0f, 1.0f, a);
    });
    Sprites::AddColored("shadow", 96, 96, 32, glm::vec4(40.0f), [](V p) {
        const float d = Box(p, V(48.0f), 32.0f);
        // The fade starts 8 texels inside the edge and ends 30 outside, (30 + 8) / 38 = 1, which
        // fits in the 32 texels of padding. The smooth curve gives about 0.89 alpha on the edge
        // itself.
        const float t = std::clamp((d + 8.0f) / 38.0f, 0.0f, 1.0f);
        const float a = 1.0f - t * t * (3.0f - 2.0f * t);
        return Color(0.0f, 0.0f, 0.0f, a);
    });
    AddCoin();

    // Icons.
    Sprites::AddIcon("pause", Pause);
    Sprites::AddIcon("play", Play);
    Sprites::AddIcon("music", Music);
    Sprites::AddIcon("music_off", [](V p) { return Slash(p, Music(p)); });
    Sprites::AddIcon("speaker", Speaker);
    Sprites::AddIcon("speaker_off", SpeakerOff);
    Sprites::AddIcon("vibration", Vibration);
    Sprites::AddIcon("vibration_off", [](V p) { return Slash(p, Vibration(p)); });
    Sprites::AddIcon("battery", Battery);
    Sprites::AddIcon("brush", Brush);
    Sprites::AddIcon("roller", Roller);
    Sprites::AddIcon("bucket", Bucket);
    Sprites::AddIcon("painter", Painter);
    Sprites::AddIcon("arrow_up", ArrowUp);
    Sprites::AddIcon("star", Star);
    Sprites::AddIcon("check", Check);
    Sprites::AddIcon("cross", Cross);
    Sprites::AddIcon("plus", Plus);
    Sprites::AddIcon("gear", Gear);
    Sprites::AddIcon("lock", Lock);
    Sprites::AddIcon("lightning", Lightning);
    Sprites::AddIcon("building", Building);
    Sprites::AddIcon("tap", Tap);
}

}  // namespace engine::SpriteArt
