// Vector3Extensions: small edits of 3-vectors — one component replaced, component-wise products, a
// random offset from the engine's shared random source, widening to a 4-vector. Stateless apart from
// the draws RandomOffset takes.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

class Vector3Extensions {
public:
    static glm::vec3 ReplaceY(const glm::vec3& v, float y) { return {v.x, y, v.z}; }
    static glm::vec3 Multiply(const glm::vec3& v, const glm::vec3& multy) { return v * multy; }
    static glm::vec3 Multiply(const glm::vec3& v, float x, float y, float z) { return {v.x * x, v.y * y, v.z * z}; }
    // v plus a uniform random offset in [-range, range] on each axis, drawn x, then y, then z.
    static glm::vec3 RandomOffset(const glm::vec3& v, float range) { return RandomOffset(v, range, range, range); }
    static glm::vec3 RandomOffset(const glm::vec3& v, float rangeX, float rangeY, float rangeZ);
    static glm::vec4 ToVector4(const glm::vec3& v, float w) { return {v.x, v.y, v.z, w}; }
};
