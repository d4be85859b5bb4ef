// RendererReference: a scene-side handle that finds the node's mesh renderer and mesh filter on first
// use and remembers them. Lives on the node it looks at.
#pragma once

#include "engine/Component.h"
#include "engine/Fresh.h"
#include "engine/Ref.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

class RendererReference : public engine::ComponentOf<RendererReference> {
public:
    RendererReference() = default;

    // The node's mesh renderer / mesh filter, or null when it has none (looked up again while null).
    engine::MeshRenderer* MeshRenderer() const;
    engine::MeshFilter* MeshFilter() const;

private:
    mutable engine::Fresh<engine::Ref<engine::MeshRenderer>> meshRenderer;
    mutable engine::Fresh<engine::Ref<engine::MeshFilter>> meshFilter;
};
