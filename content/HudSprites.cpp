// HudSprites: drawn with the engine's distance primitives; full-colour sprites shade themselves.
#include "content/HudSprites.h"

#include <algorithm>
#include <cmath>

#include "engine/Color.h"
#include "engine/Scalar.h"
#include "engine/ui/Sdf.h"
#include "engine/ui/Sprites.h"

namespace HudSprites {
namespace {

using V = glm::vec2;
using engine::Color;
namespace Sdf = engine::Sdf;

float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

Color Over(const Color& under, const Color& over, float amount) {
    Color c = Color::Lerp(under, over, amount * over.a);
    c.a = std::max(under.a, amount * over.a);
    return c;
}

float BatteryBody(V p) {
    float d = Sdf::Outline(Sdf::Box(p - V(-0.08f, 0.0f), V(0.66f, 0.38f) - V(0.06f), 0.1f), 0.12f);
    d = Sdf::Union(d, Sdf::Box(p - V(0.7f, 0.0f), V(0.08f, 0.15f), 0.04f));
    return Sdf::Union(d, Sdf::Box(p - V(-0.44f, 0.0f), V(0.11f, 0.2f), 0.03f));
}

float BatteryOff(V p) {
    const float gap = Sdf::Segment(p, V(-0.82f, 0.82f), V(0.82f, -0.82f), 0.185f);
    const float line = Sdf::Segment(p, V(-0.82f, 0.82f), V(0.82f, -0.82f), 0.075f);
    return Sdf::Union(Sdf::Subtract(BatteryBody(p), gap), line);
}

// The money label's tag: a green pill with a darker rim and a light top half.
void AddMoneyTag() {
    const float w = 208.0f, h = 88.0f, r = h * 0.5f;
    const Color top = Color::Hex(0x45D884), bottom = Color::Hex(0x1FA456), rim = Color::Hex(0x137A40);
    engine::Sprites::AddColored("money_tag", static_cast<int>(w), static_cast<int>(h), 3, glm::vec4(r), [=](V p) {
        const float d = Sdf::Box(p, V(w * 0.5f - 3.0f, h * 0.5f - 3.0f), r - 3.0f);
        if (d > 1.0f) return Color(rim.r, rim.g, rim.b, 0.0f);
        Color c = Color::Lerp(bottom, top, 0.5f + p.y / h);
        if (d > -5.0f) c = rim;
        if (p.y > 6.0f && d < -8.0f) c = Color::Lerp(c, Color::White(), 0.12f);
        c.a = Coverage(d);
        return c;
    });
}

// The loading cover's emblem: a hot-air balloon striped in the paint colours, with its gondola.
void AddBaloon() {
    const int w = 300, h = 380;
    const Color gores[] = {Color::Hex(0xFF6B4A), Color::Hex(0xFFC83D), Color::Hex(0x2FBF68), Color::Hex(0x3C7BFF),
                           Color::Hex(0x7C5CFF)};
    const Color basket = Color::Hex(0x9A5B2E), basketDark = Color::Hex(0x6E3E1C), rope = Color::Hex(0x5A3A22);
    engine::Sprites::AddColored("baloon", w, h, 4, glm::vec4(0.0f), [=](V p) {
        Color out(1.0f, 1.0f, 1.0f, 0.0f);
        // Envelope: a circle drawn into a point at the bottom.
        const V c(0.0f, 55.0f);
        const float body = Sdf::Circle(p - c, 128.0f);
        static const V cone[] = {{-98.0f, -20.0f}, {98.0f, -20.0f}, {30.0f, -108.0f}, {-30.0f, -108.0f}};
        // The cone matters only below the circle's widest part; elsewhere the circle decides.
        const bool nearCone = p.y < 10.0f && p.y > -118.0f && std::fabs(p.x) < 116.0f;
        const float envelope = nearCone ? Sdf::Union(body, Sdf::Polygon(p, cone) - 6.0f) : body;
        if (envelope < 1.0f) {
            // Vertical gores, narrowing with the envelope's width.
            // Half the envelope's width at this height: the circle above its waist, the cone below.
            const float circleHalf = std::sqrt(std::max(0.0f, 128.0f * 128.0f - (p.y - c.y) * (p.y - c.y)));
            const float coneHalf = 36.0f + (104.0f - 36.0f) * std::clamp((p.y + 108.0f) / 88.0f, 0.0f, 1.0f);
            const float half = std::max(1.0f, p.y > -20.0f ? std::max(circleHalf, coneHalf) : coneHalf);
            const float u = std::clamp(p.x / half * 0.5f + 0.5f, 0.0f, 0.999f);
            Color g = gores[static_cast<int>(u * 5.0f)];
            // Shade: light from the upper left.
            const float light = std::clamp(0.5f - (p.x + 40.0f) / 360.0f + (p.y - c.y) / 520.0f, 0.0f, 1.0f);
            g = Color::Lerp(g * 0.82f, Color::Lerp(g, Color::White(), 0.25f), light);
            const float seam = std::fabs(std::fmod(u * 5.0f, 1.0f) - 0.5f);
            if (seam > 0.47f) g = g * 0.85f;
            g.a = 1.0f;
            out = Over(out, g, Coverage(envelope));
            const float shine = Sdf::Ellipse(Sdf::Rotate(p - V(-58.0f, 120.0f), 0.5f), V(26.0f, 46.0f));
            out = Over(out, Color(1.0f, 1.0f, 1.0f, 0.45f), Coverage(shine));
        }
        // Ropes and the gondola, below the envelope.
        if (p.y > -100.0f || std::fabs(p.x) > 48.0f) return out;
        const float ropes = Sdf::Union(Sdf::Segment(p, V(-28.0f, -108.0f), V(-24.0f, -138.0f), 2.5f),
                                       Sdf::Segment(p, V(28.0f, -108.0f), V(24.0f, -138.0f), 2.5f));
        out = Over(out, rope, Coverage(ropes));
        const float gondola = Sdf::Box(p - V(0.0f, -160.0f), V(34.0f, 24.0f), 6.0f);
        const Color b = Color::Lerp(basketDark, basket, std::clamp((p.y + 184.0f) / 48.0f, 0.0f, 1.0f));
        out = Over(out, Color(b.r, b.g, b.b, 1.0f), Coverage(gondola));
        const float rim = Sdf::Box(p - V(0.0f, -138.0f), V(40.0f, 5.0f), 3.0f);
        out = Over(out, basketDark, Coverage(rim));
        return out;
    });
}

// A vertical sheen: white fading from the top, for large coloured areas.
void AddSheen() {
    engine::Sprites::AddColored("sheen", 8, 128, 0, glm::vec4(0.0f), [](V p) {
        const float t = std::clamp(0.5f + p.y / 128.0f, 0.0f, 1.0f);
        return Color(1.0f, 1.0f, 1.0f, t * t);
    });
}

}  // namespace

void Register() {
    if (engine::Sprites::Find("money_tag")) return;
    AddMoneyTag();
    AddSheen();
    engine::Sprites::AddIcon("battery_off", BatteryOff);
}

void RegisterLoading() {
    Register();
    if (!engine::Sprites::Find("baloon")) AddBaloon();
}

}  // namespace HudSprites
