// Sdf: signed-distance primitives and combinators the procedural sprites are drawn with. Distances
// are negative inside a shape, in the units of the point passed in. Stateless.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace engine::Sdf {

inline float Circle(glm::vec2 p, float r) { return glm::length(p) - r; }

// A box of half-size b with corners rounded by r (r <= min(b)).
inline float Box(glm::vec2 p, glm::vec2 b, float r = 0.0f) {
    glm::vec2 q = glm::abs(p) - b + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// A stroke of radius r around the segment a-b (a capsule).
inline float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    glm::vec2 pa = p - a, ba = b - a;
    const float len2 = glm::dot(ba, ba);
    const float h = len2 > 0.0f ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * h) - r;
}

// A ring of centre radius r and full thickness t.
inline float Ring(glm::vec2 p, float r, float t) { return std::fabs(glm::length(p) - r) - t * 0.5f; }

// An arc of a ring, symmetric about the +x axis, opening halfAngle (radians) to each side, with round
// caps; r centre radius, t full thickness.
inline float Arc(glm::vec2 p, float halfAngle, float r, float t) {
    // Rotate so the arc is symmetric about +y, where the closed form is simplest.
    glm::vec2 q(std::fabs(p.y), p.x);
    const glm::vec2 sc(std::sin(halfAngle), std::cos(halfAngle));
    const float d = (sc.y * q.x > sc.x * q.y) ? glm::length(q - sc * r) : std::fabs(glm::length(q) - r);
    return d - t * 0.5f;
}

// A closed polygon (any winding, non-self-intersecting).
inline float Polygon(glm::vec2 p, std::span<const glm::vec2> v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        glm::vec2 e = v[j] - v[i];
        glm::vec2 w = p - v[i];
        const float len2 = glm::dot(e, e);
        glm::vec2 b = w - e * (len2 > 0.0f ? std::clamp(glm::dot(w, e) / len2, 0.0f, 1.0f) : 0.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c0 = p.y >= v[i].y, c1 = p.y<v[j].y, c2 = e.x * w.y> e.y * w.x;
        if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) s = -s;
    }
    return s * std::sqrt(d);
}

// An ellipse of radii r (approximate distance, exact on the axes; good for anti-aliased edges).
inline float Ellipse(glm::vec2 p, glm::vec2 r) {
    const float k0 = glm::length(p / r);
    const float k1 = glm::length(p / (r * r));
    return k1 > 0.0f ? k0 * (k0 - 1.0f) / k1 : -std::min(r.x, r.y);
}

inline glm::vec2 Rotate(glm::vec2 p, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * p.x + s * p.y, -s * p.x + c * p.y};  // the point as seen from a frame turned by radians
}

inline float Union(float a, float b) { return std::min(a, b); }
inline float Subtract(float a, float b) { return std::max(a, -b); }
inline float Intersect(float a, float b) { return std::max(a, b); }
inline float Outline(float d, float thickness) { return std::fabs(d) - thickness * 0.5f; }

}  // namespace engine::Sdf
