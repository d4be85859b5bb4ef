// TransformExtensions: copies, the node form of the pools, destroying and collecting children.
#include "kit/TransformExtensions.h"

#include "engine/World.h"

engine::Node* TransformExtensions::InstantiateAsChild(engine::Node* parent, const engine::Node* templ,
                                                      const glm::vec3& localPosition, const glm::quat& localRotation,
                                                      bool oneScale) {
    // Returns before BeginBuild, so a null template leaves no build open.
    if (!templ) return nullptr;
    engine::World& world = templ->GetWorld();
    // One build around the whole placement: the copy's components wake once, under their parent.
    world.BeginBuild();
    engine::Node* copy = world.Instantiate(templ);
    // Parenting comes before the local values because they are relative to the parent; position
    // and rotation are then overwritten whatever SetParent left in them. The scale is overwritten
    // only with oneScale.
    copy->SetParent(parent, true);
    copy->SetLocalPosition(localPosition);
    copy->SetLocalRotation(localRotation);
    if (oneScale) copy->SetLocalScale(glm::vec3(1.0f));
    world.EndBuild();
    return copy;
}

// Matches by position in the component list, not by type: a template at index 2 of its node yields
// index 2 of the copy. This relies on the copy keeping its source's component order. Null when the
// copy has too few components to reach that index.
engine::Component* TransformExtensions::CounterpartIn(engine::Node* copy, const engine::Component* templ) {
    const engine::Node* source = templ->GetNode();
    for (int i = 0; i < source->ComponentCount() && i < copy->ComponentCount(); ++i)
        if (source->ComponentAt(i) == templ) return copy->ComponentAt(i);
    return nullptr;
}

void TransformExtensions::SetPoolList(engine::Node* parent, engine::Node* templ, int count, Pool<engine::Node>& pool,
                                      const InitPoolObj<engine::Node>& initPoolObj, bool inversePoolInit,
                                      bool oneScale) {
    SetPool(parent, templ, count, pool, initPoolObj, inversePoolInit, oneScale);
}

void TransformExtensions::AddPoolList(engine::Node* parent, engine::Node* templ, int add, Pool<engine::Node>& pool,
                                      const InitPoolObj<engine::Node>& initPoolObj, bool inversePoolInit,
                                      bool oneScale) {
    AddPool(parent, templ, add, pool, initPoolObj, inversePoolInit, oneScale);
}

// ---- destroying children -------------------------------------------------------------------------

void TransformExtensions::DestroyChilds(engine::Node* parent) {
    if (parent) DestroyChilds(parent, 0, parent->ChildCount());
}

void TransformExtensions::DestroyChilds(engine::Node* parent, int start) {
    if (parent) DestroyChilds(parent, start, parent->ChildCount());
}

// count is the exclusive end index, not a number of children to destroy: with five children, start
// 1 and count 3, children 2 and 1 go. A negative start is taken as 0, and an end beyond the last
// child is cut back.
void TransformExtensions::DestroyChilds(engine::Node* parent, int start, int count) {
    if (!parent) return;
    const int end = std::min(count, parent->ChildCount());
    // Runs from the back so that a child leaving the list cannot shift the ones still to be
    // visited.
    for (int i = end - 1; i >= std::max(start, 0); --i) parent->GetWorld().Destroy(parent->Child(i));
}

void TransformExtensions::DestroyImmediateChilds(engine::Node* parent) {
    if (parent) DestroyImmediateChilds(parent, 0, parent->ChildCount());
}

void TransformExtensions::DestroyImmediateChilds(engine::Node* parent, int start) {
    if (parent) DestroyImmediateChilds(parent, start, parent->ChildCount());
}

void TransformExtensions::DestroyImmediateChilds(engine::Node* parent, int start, int count) {
    if (!parent) return;
    engine::Ref<engine::Node> guard(parent);  // a child's OnDestroy may take the parent with it
    // guard is tested before each pass because the body uses parent again, and the previous
    // child's callbacks may have destroyed it.
    for (int i = std::min(count, parent->ChildCount()) - 1; i >= std::max(start, 0) && guard; --i) {
        // If destroying child 4 of five leaves only two children, indices 3 and 2 are skipped and
        // the walk resumes at 1.
        if (i >= parent->ChildCount()) continue;  // callbacks removed more than one child
        parent->GetWorld().DestroyImmediate(parent->Child(i));
    }
}

// ---- collecting children -------------------------------------------------------------------------

void TransformExtensions::GetChilds(engine::Node* parent, std::vector<engine::Node*>& list) {
    // Appends direct children only; what the list already holds is kept.
    if (!parent) return;
    for (int i = 0; i < parent->ChildCount(); ++i) list.push_back(parent->Child(i));
}

// Walks depth first, adding each child before its own descendants; parent itself is never tested
// or added. An empty filter accepts every node.
void TransformExtensions::GetALLChilds(engine::Node* parent, const Filter<engine::Node>& filter,
                                       std::vector<engine::Node*>& list) {
    if (!parent) return;
    for (int i = 0; i < parent->ChildCount(); ++i) {
        engine::Node* child = parent->Child(i);
        if (!filter || filter(child)) list.push_back(child);
        // Descends even when the filter turned the child down, so a match below a rejected node is
        // still found.
        GetALLChilds(child, filter, list);
    }
}

void TransformExtensions::GetALLChilds(engine::Node* parent, std::vector<engine::Node*>& list) {
    GetALLChilds(parent, nullptr, list);
}

void TransformExtensions::FindALLChilds(engine::Node* parent, std::string_view name, std::vector<engine::Node*>& list) {
    // The lambda holds name as a view, which is enough because the filter is used only during this
    // call.
    GetALLChilds(
        parent, [name](engine::Node* n) { return n->Name() == name; }, list);
}
