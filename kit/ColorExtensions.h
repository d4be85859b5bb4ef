// ColorExtensions: colour edits and conversions — alpha replaced, red-green-blue to hue-saturation-value.
// Stateless.
#pragma once

#include <glm/vec3.hpp>

#include "engine/Color.h"

class ColorExtensions {
public:
    static engine::Color ToAlpha(const engine::Color& color, float alpha) { return {color.r, color.g, color.b, alpha}; }
    // (hue, saturation, value) by the hexcone conversion; the hue is a fraction of a full turn in [0, 1)
    // (0 for greys), saturation is 0 for black. Alpha is ignored.
    static glm::vec3 ToHSV(const engine::Color& color);
};
