// TestShaders: a game shader as the engine's tests register it — "Column", reading two colours and
// two numbers under the names a painted wall uses — and a strip of quads, one submesh each, for it.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/ShaderRegistry.h"

inline engine::ShaderKind ColumnShader() {
    static const engine::ShaderKind kind = [] {
        engine::ShaderDesc d;
        d.name = "Column";
        d.fragment = "void main() { o_color = vec4(mix(v_color.rgb, v_paint.rgb, v_params.x), v_color.a); }\n";
        d.colorNames = {"_FadeColor", "_WindowColor"};
        d.colorDefaults = {engine::Color::Clear(), engine::Color(0.2f, 0.3f, 0.4f, 1.0f)};
        d.floatNames = {"_Cutoff", "_Windows"};
        d.floatDefaults = {0.0f, 1.0f};
        return engine::ShaderRegistry::Register(std::move(d));
    }();
    return kind;
}

// `count` unit quads side by side along +x, centred, looking towards -z; quad i is submesh i.
inline std::shared_ptr<engine::Mesh> QuadStrip(int count) {
    auto mesh = std::make_shared<engine::Mesh>("QuadStrip");
    std::vector<glm::vec3> positions;
    for (int i = 0; i < count; ++i) {
        const float x = i - count * 0.5f;
        for (glm::vec3 p :
             {glm::vec3(x, -0.5f, 0), glm::vec3(x, 0.5f, 0), glm::vec3(x + 1, 0.5f, 0), glm::vec3(x + 1, -0.5f, 0)})
            positions.push_back(p);
    }
    mesh->SetPositions(std::move(positions));
    mesh->SetSubmeshCount(count);
    for (int i = 0; i < count; ++i) {
        const auto b = static_cast<std::uint32_t>(4 * i);
        mesh->SetIndices(i, {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    return mesh;
}
