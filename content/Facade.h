// Facade: the buildings' walls — the facade shader (wall colour, a window per cell, a ledge along the
// floor's lower edge, paint from the upper edge down to "_Cutoff") registered with the engine's
// shader registry, and the column meshes it draws (one submesh per column, so each column has its
// own material). Stateless; the shader is registered on first use.
#pragma once

#include <memory>
#include <span>

#include <glm/vec3.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

// One face of a facade strip: a rectangle split into equal columns, each its own submesh.
struct FacadeFace {
    glm::vec3 center{0.0f};                // middle of the face
    glm::vec3 right{1.0f, 0.0f, 0.0f};     // along the face, left to right as seen from outside
    glm::vec3 outward{0.0f, 0.0f, -1.0f};  // the way the face looks
    float width = 1.0f;
    float height = 1.0f;
    int columns = 1;
};

namespace Facade {

// The facade shader. Its properties besides "_Color" (the wall):
// "_FadeColor" (colour, transparent black): the paint, laid over the wall by its alpha;
// "_WindowColor" (colour, dark glass): the window panes;
// "_Cutoff" (0..1, 0): painted fraction of the column, from its upper edge down;
// "_Windows" (1): windows across one column; 0 draws a plain wall.
engine::ShaderKind Shader();

// Facade strips: every column of every face is one submesh, in face order, columns left to right.
// uv.x runs 0..1 across a column, uv.y is 0 at the upper edge and 1 at the lower edge.
std::shared_ptr<engine::Mesh> Columns(std::span<const FacadeFace> faces);
// One face looking towards -z, centred on the origin.
std::shared_ptr<engine::Mesh> Columns(float width, float height, int columns);
// The faces of a floor of a box-shaped building, centred on the origin: face 0 looks towards -z
// (columns along +x), face 1 towards +x (along +z), face 2 towards +z, face 3 towards -x.
// faces is 1 to 4; width is along x, depth along z.
std::shared_ptr<engine::Mesh> BoxFacade(float width, float depth, float height, int columnsPerFace, int faces = 4);

}  // namespace Facade
