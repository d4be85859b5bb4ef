// Sprites: registry and the rasterisers that draw procedural sprites into the shared atlas.
#include "engine/ui/Sprites.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include <glm/common.hpp>

#include "engine/Log.h"
#include "engine/ui/SharedUiAtlas.h"
#include "engine/ui/SpriteArt.h"

namespace engine {
namespace {

// Keeps every named sprite and rasterises new ones into the shared atlas. Any lookup or addition
// first makes sure the built-ins exist, so their names are taken before content can add its own.
// An addition reserves a region, writes its texels if pixels are kept, marks the atlas changed and
// passes the finished sprite to Register, which owns it from then on. Nothing is removed again,
// which is what keeps the returned pointers valid.
struct Registry {
    // Each sprite has its own heap allocation, so its address stays the same when the vector
    // grows.
    std::vector<std::unique_ptr<Sprite>> sprites;
    // Points into sprites without owning. The transparent comparison lets Find search with a
    // string_view without building a string.
    std::map<std::string, const Sprite*, std::less<>> byName;
    bool builtIns = false;
    const Sprite* white = nullptr;
};

Registry& R() {
    static Registry r;
    return r;
}

void EnsureBuiltIns() {
    Registry& r = R();
    if (r.builtIns) return;
    // Set before the work starts: AddBuiltIns calls the Add methods, which come back here and
    // would otherwise recurse without end.
    r.builtIns = true;
    // The white patch first, so plain quads and "white" sample the same texels.
    const glm::vec2 w = SharedUiAtlas::WhiteTexel();
    auto white = std::make_unique<Sprite>();
    white->name = "white";
    // The white point is the middle of a 4 x 4 patch, so this 2 x 2 region keeps a white texel on
    // each side and filtering stays white. A point at (3, 3) gives a region starting at (2, 2).
    white->region = {static_cast<int>(w.x) - 1, static_cast<int>(w.y) - 1, 2, 2};
    r.white = white.get();
    r.byName.emplace(white->name, white.get());
    r.sprites.push_back(std::move(white));
    SpriteArt::AddBuiltIns();
}

// Takes ownership of the sprite. For a name already in use the caller receives the earlier sprite,
// which may look different from the one just passed in.
const Sprite* Register(std::unique_ptr<Sprite> sprite) {
    Registry& r = R();
    if (auto it = r.byName.find(sprite->name); it != r.byName.end()) {
        Log::Warning("[UI] A sprite named " + sprite->name + " exists already; the new one is dropped.");
        return it->second;
    }
    const Sprite* raw = sprite.get();
    r.byName.emplace(sprite->name, raw);
    r.sprites.push_back(std::move(sprite));
    return raw;
}

// Centre of texel (x, y) of a region of size (rw, rh), relative to the region's centre, y up.
glm::vec2 TexelCentre(int x, int y, int rw, int rh) { return {x + 0.5f - rw * 0.5f, rh * 0.5f - (y + 0.5f)}; }

}  // namespace

const Sprite* Sprites::Find(std::string_view name) {
    EnsureBuiltIns();
    Registry& r = R();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const Sprite* Sprites::Get(std::string_view name) {
    const Sprite* s = Find(name);
    if (!s) Log::Error("[UI] No sprite named \"" + std::string(name) + "\".");
    return s;
}

const Sprite* Sprites::White() {
    EnsureBuiltIns();
    return R().white;
}

// In order of registration, with white first and aliases included. The vector is a copy, so later
// additions do not appear in it.
std::vector<const Sprite*> Sprites::All() {
    EnsureBuiltIns();
    std::vector<const Sprite*> out;
    for (const auto& s : R().sprites) out.push_back(s.get());
    return out;
}

// Returns null when the atlas is full, and the name then stays unknown to Find. The spread must be
// above 0, since the distance is divided by it.
const Sprite* Sprites::AddSdf(std::string name, int w, int h, float spread, glm::vec4 border,
                              const DistanceFn& distance) {
    EnsureBuiltIns();
    // Rounded up so that the whole fade fits into the margin even for a fractional spread.
    const int pad = static_cast<int>(std::ceil(spread));
    const int rw = w + 2 * pad, rh = h + 2 * pad;
    glm::ivec4 region;
    if (!SharedUiAtlas::Allocate(rw, rh, region)) return nullptr;
    const int rows = SharedUiAtlas::KeepsPixels() ? rh : 0;  // no image kept: the region alone
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < rw; ++x) {
            const float d = distance(TexelCentre(x, y, rw, rh));
            // Maps the distance to alpha with the edge at one half. For a spread of 8, -8 gives
            // 255, 0 gives 128, 4 gives 64 and 8 gives 0.
            const float a = std::clamp(0.5f - d / (2.0f * spread), 0.0f, 1.0f);
            // Writes alpha alone; the colour stays the white that the atlas fills its rows with.
            SharedUiAtlas::Texel(region.x + x, region.y + y)[3] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
        }
    SharedUiAtlas::MarkChanged();
    auto s = std::make_unique<Sprite>();
    s->name = std::move(name);
    s->region = region;
    s->padding = static_cast<float>(pad);
    s->border = border;
    s->sdfSpread = spread;
    return Register(std::move(s));
}

// The size includes the margins: 128 leaves an area of 112, to which AddSdf adds 8 on each side
// again. It must therefore exceed 16.
const Sprite* Sprites::AddIcon(std::string name, const DistanceFn& unitDistance, int size) {
    const float half = (size - 2.0f * iconSpread) * 0.5f;  // texels per unit
    const int area = size - 2 * static_cast<int>(iconSpread);
    return AddSdf(std::move(name), area, area, iconSpread, glm::vec4(0.0f),
                  [&](glm::vec2 p) { return unitDistance(p / half) * half; });
}

const Sprite* Sprites::AddColored(std::string name, int w, int h, int padding, glm::vec4 border, const ColorFn& color) {
    EnsureBuiltIns();
    const int rw = w + 2 * padding, rh = h + 2 * padding;
    glm::ivec4 region;
    if (!SharedUiAtlas::Allocate(rw, rh, region)) return nullptr;
    // 4 x 4 samples a texel, premultiplied and averaged. The four corner samples go first: where they
    // agree (inside a flat or gently shaded area, or empty space) their mean stands for all sixteen,
    // and only texels on an edge pay for the other twelve.
    constexpr int n = 4;
    // About a quarter of one 8-bit step, so treating such corners as equal makes no visible
    // difference.
    constexpr float flat = 1.0f / 1024.0f;
    const auto sample = [&](int x, int y, int sx, int sy) {
        const glm::vec2 p{x + (sx + 0.5f) / n - rw * 0.5f, rh * 0.5f - (y + (sy + 0.5f) / n)};
        const Color c = color(p);
        // Weighting by alpha keeps the colour of clear samples out of the average.
        return glm::vec4(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
    };
    const int rows = SharedUiAtlas::KeepsPixels() ? rh : 0;  // no image kept: the region alone
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < rw; ++x) {
            const glm::vec4 corners[4] = {sample(x, y, 0, 0), sample(x, y, n - 1, 0), sample(x, y, 0, n - 1),
                                          sample(x, y, n - 1, n - 1)};
            glm::vec4 sum = corners[0] + corners[1] + corners[2] + corners[3];
            bool agree = true;
            for (int k = 1; k < 4 && agree; ++k) {
                const glm::vec4 d = glm::abs(corners[k] - corners[0]);
                agree = std::max({d.x, d.y, d.z, d.w}) < flat;
            }
            if (agree) {
                // Scales the four samples to the weight of sixteen, so the code below can treat
                // both cases alike.
                sum *= (n * n) / 4.0f;
            } else {
                for (int sy = 0; sy < n; ++sy)
                    for (int sx = 0; sx < n; ++sx)
                        if ((sx != 0 && sx != n - 1) || (sy != 0 && sy != n - 1)) sum += sample(x, y, sx, sy);
            }
            float r = sum.x, g = sum.y, b = sum.z, a = sum.w;
            std::uint8_t* t = SharedUiAtlas::Texel(region.x + x, region.y + y);
            if (a > 0.0f) {
                // Undoes the weighting while a is still the sum. With eight opaque white samples
                // and eight clear ones, 8 / 8 gives full white, and alpha then becomes 8 / 16.
                r /= a, g /= a, b /= a;
            } else {
                // A fully clear texel has no weighted colour, so it takes the one at its centre;
                // filtering against visible neighbours would otherwise pull in black.
                const Color c = color(TexelCentre(x, y, rw, rh));
                r = c.r, g = c.g, b = c.b;
            }
            a /= n * n;
            const auto byte = [](float v) {
                return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
            };
            t[0] = byte(r), t[1] = byte(g), t[2] = byte(b), t[3] = byte(a);
        }
    SharedUiAtlas::MarkChanged();
    auto s = std::make_unique<Sprite>();
    s->name = std::move(name);
    s->region = region;
    s->padding = static_cast<float>(padding);
    s->border = border;
    return Register(std::move(s));
}

// Copies the source's region, padding and spread, so no atlas space is used and the source object
// is not needed afterwards.
const Sprite* Sprites::AddAlias(std::string name, const Sprite& source, glm::vec4 border) {
    EnsureBuiltIns();
    auto s = std::make_unique<Sprite>(source);
    s->name = std::move(name);
    s->border = border;
    return Register(std::move(s));
}

}  // namespace engine
