// Sprites: the registry of named sprites in the shared atlas. The built-in set (shapes, panels and
// the HUD's icons, all drawn procedurally at first use, no image files) is listed in SpriteArt;
// content may add its own. Lookup by name: Sprites::Get("circle"). Pointers stay valid for the run.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/Color.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Sprites {
public:
    Sprites() = delete;

    // The sprite of that name; logs an error and gives nullptr (an image then draws a plain quad)
    // when there is none.
    static const Sprite* Get(std::string_view name);
    // The same without the error, for optional lookups.
    static const Sprite* Find(std::string_view name);
    static const Sprite* White();  // an opaque white patch: the look of an image without a sprite
    static std::vector<const Sprite*> All();

    // Distance function over the shape area: p in texels from the area's centre (y up); returns the
    // signed distance in texels, negative inside.
    using DistanceFn = std::function<float(glm::vec2 p)>;
    // Colour function over the shape area, p as above; returns straight-alpha colour.
    using ColorFn = std::function<Color(glm::vec2 p)>;

    // A distance-field sprite: shape area w x h texels plus `spread` texels of margin on each side.
    static const Sprite* AddSdf(std::string name, int w, int h, float spread, glm::vec4 border,
                                const DistanceFn& distance);
    // A square icon drawn in unit space: p from -1 to 1 across the shape area, distance in those units.
    static const Sprite* AddIcon(std::string name, const DistanceFn& unitDistance, int size = 128);
    // A full-colour sprite with coverage alpha, supersampled 4 x 4 per texel.
    static const Sprite* AddColored(std::string name, int w, int h, int padding, glm::vec4 border,
                                    const ColorFn& color);
    // A sprite that reuses another's texels with its own borders (a pill is a sliced circle).
    static const Sprite* AddAlias(std::string name, const Sprite& source, glm::vec4 border);

    static constexpr float iconSpread = 8.0f;  // texels of distance field around icons and shapes
};

}  // namespace engine
