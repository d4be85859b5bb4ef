// RendererReference: the cached lookups.
#include "kit/RendererReference.h"

#include "engine/Node.h"

// Both getters search the node only while their cached reference tests false, and store the result
// in mutable members despite being const.
engine::MeshRenderer* RendererReference::MeshRenderer() const {
    if (!meshRenderer) meshRenderer = GetComponent<engine::MeshRenderer>();
    return meshRenderer.Get();
}

engine::MeshFilter* RendererReference::MeshFilter() const {
    if (!meshFilter) meshFilter = GetComponent<engine::MeshFilter>();
    return meshFilter.Get();
}
