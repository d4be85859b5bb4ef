// Facade: the shader's GLSL and its registration, and the column strips.
#include "content/Facade.h"

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace Facade {
namespace {

// Glass stays glass: painters paint walls.
const char* const kFragment = R"(
float Band(float x, float a, float b, float aa) {
    return smoothstep(a - aa, a + aa, x) * (1.0 - smoothstep(b - aa, b + aa, x));
}
void main() {
    float cutoff = v_params.x;
    float windows = floor(v_params.y + 0.5);
    vec3 wall = v_color.rgb;
    float edge = max(fwidth(v_uv.y), 1e-4);
    float painted = cutoff <= 0.0 ? 0.0 : (cutoff >= 1.0 ? 1.0 : 1.0 - smoothstep(cutoff - edge, cutoff + edge, v_uv.y));
    vec3 surface = mix(wall, mix(wall, v_paint.rgb, v_paint.a), painted);
    surface *= mix(1.0, 0.8, smoothstep(0.93 - edge, 0.93 + edge, v_uv.y));
    float x = v_uv.x * max(windows, 1.0);
    float aaX = max(fwidth(x), 1e-4);
    if (windows > 0.0) {
        float cell = fract(x);
        float frame = Band(cell, 0.18, 0.82, aaX) * Band(v_uv.y, 0.26, 0.78, edge);
        float glass = Band(cell, 0.23, 0.77, aaX) * Band(v_uv.y, 0.31, 0.73, edge);
        surface = mix(surface, surface * 0.72, frame - glass);
        vec3 pane = v_detail.rgb * (1.15 - 0.45 * smoothstep(0.31, 0.73, v_uv.y));
        surface = mix(surface, pane, glass);
    }
    o_color = vec4(Shade(surface, SurfaceNormal(v_normal)), v_color.a);
}
)";

}  // namespace

engine::ShaderKind Shader() {
    // The lambda runs once, on the first call, so the shader is registered a single time and every
    // later call returns the same kind.
    static const engine::ShaderKind kind = [] {
        engine::ShaderDesc d;
        d.name = "Facade";
        d.fragment = kFragment;
        d.colorNames = {"_FadeColor", "_WindowColor"};
        // Defaults pair with the names by position. A clear fade colour has no alpha, so the wall
        // keeps its own colour until a material sets a paint.
        d.colorDefaults = {engine::Color::Clear(), engine::Color(0.24f, 0.32f, 0.42f, 1.0f)};
        // The fragment code reads the cutoff from v_params.x and the window count from v_params.y,
        // so this order must match it.
        d.floatNames = {"_Cutoff", "_Windows"};
        d.floatDefaults = {0.0f, 1.0f};
        return engine::ShaderRegistry::Register(std::move(d));
    }();
    return kind;
}

// Each column becomes a submesh of its own, so it can take its own material and cutoff. Numbering
// runs on from face to face in the order given.
std::shared_ptr<engine::Mesh> Columns(std::span<const FacadeFace> faces) {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::vector<std::uint32_t>> columns;
    for (const FacadeFace& f : faces) {
        // Guards the division below; a skipped face takes no submesh numbers, so later faces move
        // up.
        if (f.columns <= 0) continue;
        const glm::vec3 right = glm::normalize(f.right);
        const glm::vec3 out = glm::normalize(f.outward);
        // The order of the cross product matters: right +x and outward -z give +y, while swapping
        // them would turn the face upside down.
        const glm::vec3 up = glm::normalize(glm::cross(right, out));
        const float columnWidth = f.width / f.columns;
        const glm::vec3 u = up * (f.height * 0.5f);
        for (int c = 0; c < f.columns; ++c) {
            // A face 6 wide with 4 columns has left edges at -3, -1.5, 0 and 1.5 from its centre.
            const glm::vec3 left = f.center + right * (-f.width * 0.5f + columnWidth * c);
            const glm::vec3 rightEdge = left + right * columnWidth;
            // Corners seen from outside: bottom-left, top-left, top-right, bottom-right; clockwise.
            const glm::vec3 corners[4] = {left - u, left + u, rightEdge + u, rightEdge - u};
            // v is 0 at the top, and the shader paints where v is below the cutoff, so paint grows
            // downwards: 0.25 covers the top quarter. u restarts in each column, so windows are
            // counted per column.
            const glm::vec2 cornerUvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
            const glm::vec3 n = glm::normalize(glm::cross(corners[1] - corners[0], corners[2] - corners[0]));
            // Neighbouring columns share no vertices, because u is 1 on one side of their common
            // edge and 0 on the other. Column 3 starts at vertex 12 and uses 12, 13, 14 and 12,
            // 14, 15.
            const auto first = static_cast<std::uint32_t>(positions.size());
            for (int k = 0; k < 4; ++k) {
                positions.push_back(corners[k]);
                normals.push_back(n);
                uvs.push_back(cornerUvs[k]);
            }
            columns.push_back({first, first + 1, first + 2, first, first + 2, first + 3});
        }
    }
    auto mesh = std::make_shared<engine::Mesh>("FacadeColumns");
    mesh->SetPositions(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetUvs(std::move(uvs));
    mesh->SetSubmeshCount(static_cast<int>(columns.size()));
    for (std::size_t i = 0; i < columns.size(); ++i) mesh->SetIndices(static_cast<int>(i), std::move(columns[i]));
    return mesh;
}

std::shared_ptr<engine::Mesh> Columns(float width, float height, int columns) {
    // One face centred on the origin and looking along -z; the span to this local is only read
    // during the call.
    const FacadeFace face{{0, 0, 0}, {1, 0, 0}, {0, 0, -1}, width, height, columns};
    return Columns(std::span<const FacadeFace>(&face, 1));
}

std::shared_ptr<engine::Mesh> BoxFacade(float width, float depth, float height, int columnsPerFace, int faces) {
    faces = std::clamp(faces, 1, 4);
    const float hw = width * 0.5f, hd = depth * 0.5f;
    // Each face's right edge meets the next one's left edge, so columns are numbered on round the
    // corners. With 3 columns a face, -z holds submeshes 0 to 2, +x 3 to 5, +z 6 to 8 and -x 9 to
    // 11. A smaller face count drops faces from the end, and 2 leaves -z and +x.
    const FacadeFace all[4] = {
        {{0, 0, -hd}, {1, 0, 0}, {0, 0, -1}, width, height, columnsPerFace},
        {{hw, 0, 0}, {0, 0, 1}, {1, 0, 0}, depth, height, columnsPerFace},
        {{0, 0, hd}, {-1, 0, 0}, {0, 0, 1}, width, height, columnsPerFace},
        {{-hw, 0, 0}, {0, 0, -1}, {-1, 0, 0}, depth, height, columnsPerFace},
    };
    auto mesh = Columns(std::span<const FacadeFace>(all, static_cast<std::size_t>(faces)));
    mesh->SetName("BoxFacade");
    return mesh;
}

}  // namespace Facade
