// TransformExtensions: helpers on scene nodes — template copies under a parent, pools of copies kept
// in step with a wanted count through their active flags, bulk destruction of children, collecting
// children, and component lookups over a subtree. Stateless; the caller owns every pool list.
#pragma once

#include <algorithm>
#include <functional>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/UiRect.h"

class TransformExtensions {
public:
    template <class T>
    using Pool = std::vector<engine::Ref<T>>;
    template <class T>
    using InitPoolObj = std::type_identity_t<std::function<void(T* member, int index)>>;
    template <class T>
    using Filter = std::type_identity_t<std::function<bool(T*)>>;

    // ---- creation and pools ----------------------------------------------------------------------

    // Copies the template, attaches the copy under parent keeping its world placement, then sets its
    // local position and rotation (and a unit local scale when oneScale). The copy's components wake
    // once it is in place.
    static engine::Node* InstantiateAsChild(engine::Node* parent, const engine::Node* templ,
                                            const glm::vec3& localPosition, const glm::quat& localRotation,
                                            bool oneScale = false);

    // Makes exactly the first `count` members active (creating copies when the pool is short) and
    // initialises all of them, in index order or, with inversePoolInit, from the highest index down.
    // The template is deactivated first; spare members stay in the list, inactive.
    static void SetPoolList(engine::Node* parent, engine::Node* templ, int count, Pool<engine::Node>& pool,
                            const InitPoolObj<engine::Node>& initPoolObj = nullptr, bool inversePoolInit = false,
                            bool oneScale = false);
    template <class T>
    static void SetPoolList(engine::Node* parent, T* templ, int count, Pool<T>& pool,
                            const InitPoolObj<T>& initPoolObj = nullptr, bool inversePoolInit = false,
                            bool oneScale = false);

    // Brings `add` more members into use (reusing spare ones first) and initialises only those, with
    // their index within the batch. Active members are moved before inactive ones.
    static void AddPoolList(engine::Node* parent, engine::Node* templ, int add, Pool<engine::Node>& pool,
                            const InitPoolObj<engine::Node>& initPoolObj = nullptr, bool inversePoolInit = false,
                            bool oneScale = false);
    template <class T>
    static void AddPoolList(engine::Node* parent, T* templ, int add, Pool<T>& pool,
                            const InitPoolObj<T>& initPoolObj = nullptr, bool inversePoolInit = false,
                            bool oneScale = false);

    // A SetPoolList (component form, unit scale) for a row of interface members: afterwards the holder
    // rectangle is as wide as the row — the layout group's left padding, every active member's width
    // (through rectOf), the spacing between them and the right padding; its height is kept.
    template <class T>
    static void SetPoolListLayoutHorizontal(engine::Node* parent, T* templ, engine::UiRect* holder,
                                            const engine::HorizontalLayoutGroup* layoutGroup, int count, Pool<T>& pool,
                                            const std::type_identity_t<std::function<engine::UiRect*(T*)>>& rectOf,
                                            const InitPoolObj<T>& initPoolObj = nullptr, bool inversePoolInit = false);

    // ---- destroying children ---------------------------------------------------------------------

    // Destroys (at the end of the frame) the children with start <= index < count, highest index first.
    // `count` is an exclusive end index, not a number of children; it defaults to the child count.
    static void DestroyChilds(engine::Node* parent);
    static void DestroyChilds(engine::Node* parent, int start);
    static void DestroyChilds(engine::Node* parent, int start, int count);
    // The same with immediate destruction.
    static void DestroyImmediateChilds(engine::Node* parent);
    static void DestroyImmediateChilds(engine::Node* parent, int start);
    static void DestroyImmediateChilds(engine::Node* parent, int start, int count);

    // ---- collecting children (appended; the list is not cleared) --------------------------------

    static void GetChilds(engine::Node* parent, std::vector<engine::Node*>& list);
    // Depth first: each child is added if it passes, then its subtree is searched either way.
    static void GetALLChilds(engine::Node* parent, const Filter<engine::Node>& filter,
                             std::vector<engine::Node*>& list);
    static void GetALLChilds(engine::Node* parent, std::vector<engine::Node*>& list);
    static void FindALLChilds(engine::Node* parent, std::string_view name, std::vector<engine::Node*>& list);

    // ---- component lookups -----------------------------------------------------------------------
    // Descendants are visited depth first in pre-order. Filters on the ...InALL forms are not applied
    // to the node itself, only to its descendants.

    template <class T>
    static T* GetComponent(engine::Node* parent, const Filter<T>& filter = nullptr);
    template <class T>
    static std::vector<T*> GetComponents(engine::Node* parent, const Filter<T>& filter = nullptr);
    template <class T>
    static std::vector<T*> GetComponentInALL(engine::Node* parent, const Filter<T>& filter = nullptr);
    template <class T>
    static std::vector<T*> GetComponentInALLChildren(engine::Node* parent, const Filter<T>& filter = nullptr);
    template <class T>
    static std::vector<T*> GetComponentsInALL(engine::Node* parent, const Filter<T>& filter = nullptr);
    template <class T>
    static std::vector<T*> GetComponentsInALLChildren(engine::Node* parent, const Filter<T>& filter = nullptr);

private:
    template <class T>
    static void GetComponentInALLChildrenRecursive(engine::Node* parent, const Filter<T>& filter,
                                                   std::vector<T*>& list);
    template <class T>
    static void GetComponentsInALLChildrenRecursive(engine::Node* parent, const Filter<T>& filter,
                                                    std::vector<T*>& list);

    // The pools' shared steps; M is engine::Node or a component kind.
    static engine::Node* NodeOf(engine::Node* n) { return n; }
    static engine::Node* NodeOf(engine::Component* c) { return c ? c->GetNode() : nullptr; }
    static engine::Node* TemplateNode(engine::Node* n) { return n; }
    static engine::Node* TemplateNode(engine::Component* c) { return c ? c->GetNode() : nullptr; }
    static engine::Component* CounterpartIn(engine::Node* copy, const engine::Component* templ);

    template <class M>
    static M* MakeMember(engine::Node* parent, M* templ, bool oneScale);
    template <class M>
    static void DropDestroyed(Pool<M>& pool);
    template <class M>
    static void SetPool(engine::Node* parent, M* templ, int count, Pool<M>& pool, const InitPoolObj<M>& init,
                        bool inverse, bool oneScale);
    template <class M>
    static void AddPool(engine::Node* parent, M* templ, int add, Pool<M>& pool, const InitPoolObj<M>& init,
                        bool inverse, bool oneScale);
};

// ---- templates -----------------------------------------------------------------------------------

template <class M>
M* TransformExtensions::MakeMember(engine::Node* parent, M* templ, bool oneScale) {
    engine::Node* source = TemplateNode(templ);
    if (!source) return nullptr;
    engine::Node* copy =
        InstantiateAsChild(parent, source, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), oneScale);
    if constexpr (std::is_same_v<M, engine::Node>) {
        return copy;
    } else {
        return dynamic_cast<M*>(CounterpartIn(copy, templ));
    }
}

template <class M>
void TransformExtensions::DropDestroyed(Pool<M>& pool) {
    // A member destroyed from outside can no longer be used; the pool forgets it.
    std::erase_if(pool, [](const engine::Ref<M>& r) {
        M* m = r.Get();
        return !m || m->IsDestroyed() || !NodeOf(m) || NodeOf(m)->IsDestroyed();
    });
}

template <class M>
void TransformExtensions::SetPool(engine::Node* parent, M* templ, int count, Pool<M>& pool, const InitPoolObj<M>& init,
                                  bool inverse, bool oneScale) {
    DropDestroyed(pool);
    if (engine::Node* t = TemplateNode(templ)) t->SetActive(false);
    for (std::size_t p = 0; p < pool.size(); ++p)
        if (engine::Node* n = NodeOf(pool[p].Get())) n->SetActive(static_cast<int>(p) < count);
    while (static_cast<int>(pool.size()) < count) {
        M* member = MakeMember(parent, templ, oneScale);
        if (!member) break;
        pool.emplace_back(member);
        NodeOf(member)->SetActive(true);
    }
    if (!init) return;
    const int n = std::min(count, static_cast<int>(pool.size()));
    if (!inverse) {
        for (int p = 0; p < n; ++p) init(pool[static_cast<std::size_t>(p)].Get(), p);
    } else {
        for (int p = n - 1; p >= 0; --p) init(pool[static_cast<std::size_t>(p)].Get(), p);
    }
}

template <class M>
void TransformExtensions::AddPool(engine::Node* parent, M* templ, int add, Pool<M>& pool, const InitPoolObj<M>& init,
                                  bool inverse, bool oneScale) {
    DropDestroyed(pool);
    if (engine::Node* t = TemplateNode(templ)) t->SetActive(false);
    // Active members first, each group keeping its order (in place: no allocation).
    std::size_t used = 0;
    for (std::size_t i = 0; i < pool.size(); ++i) {
        if (engine::Node* n = NodeOf(pool[i].Get()); !n || !n->ActiveSelf()) continue;
        if (i != used)
            std::rotate(pool.begin() + static_cast<std::ptrdiff_t>(used), pool.begin() + static_cast<std::ptrdiff_t>(i),
                        pool.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        used++;
    }
    const int first = static_cast<int>(used);
    const int wanted = first + std::max(add, 0);
    for (std::size_t p = used; p < pool.size(); ++p)
        if (engine::Node* n = NodeOf(pool[p].Get())) n->SetActive(static_cast<int>(p) < wanted);
    while (static_cast<int>(pool.size()) < wanted) {
        M* member = MakeMember(parent, templ, oneScale);
        if (!member) break;
        pool.emplace_back(member);
        NodeOf(member)->SetActive(true);
    }
    if (!init) return;
    const int n = std::min(wanted, static_cast<int>(pool.size())) - first;
    if (!inverse) {
        for (int k = 0; k < n; ++k) init(pool[static_cast<std::size_t>(first + k)].Get(), k);
    } else {
        for (int k = n - 1; k >= 0; --k) init(pool[static_cast<std::size_t>(first + k)].Get(), k);
    }
}

template <class T>
void TransformExtensions::SetPoolList(engine::Node* parent, T* templ, int count, Pool<T>& pool,
                                      const InitPoolObj<T>& initPoolObj, bool inversePoolInit, bool oneScale) {
    static_assert(std::is_base_of_v<engine::Component, T>, "the component form pools components");
    SetPool(parent, templ, count, pool, initPoolObj, inversePoolInit, oneScale);
}

template <class T>
void TransformExtensions::AddPoolList(engine::Node* parent, T* templ, int add, Pool<T>& pool,
                                      const InitPoolObj<T>& initPoolObj, bool inversePoolInit, bool oneScale) {
    static_assert(std::is_base_of_v<engine::Component, T>, "the component form pools components");
    AddPool(parent, templ, add, pool, initPoolObj, inversePoolInit, oneScale);
}

template <class T>
void TransformExtensions::SetPoolListLayoutHorizontal(
    engine::Node* parent, T* templ, engine::UiRect* holder, const engine::HorizontalLayoutGroup* layoutGroup, int count,
    Pool<T>& pool, const std::type_identity_t<std::function<engine::UiRect*(T*)>>& rectOf,
    const InitPoolObj<T>& initPoolObj, bool inversePoolInit) {
    float width = layoutGroup ? layoutGroup->Padding().left : 0.0f;
    const float spacing = layoutGroup ? layoutGroup->Spacing() : 0.0f;
    SetPoolList<T>(
        parent, templ, count, pool,
        [&](T* member, int i) {
            if (initPoolObj) initPoolObj(member, i);
            if (engine::UiRect* rect = rectOf ? rectOf(member) : nullptr) width += rect->Size().x;
            if (i < count - 1) width += spacing;
        },
        inversePoolInit, true);
    if (layoutGroup) width += layoutGroup->Padding().right;
    if (holder) holder->SetSizeWithCurrentAnchors(engine::UiRect::Axis::Horizontal, width);
}

template <class T>
T* TransformExtensions::GetComponent(engine::Node* parent, const Filter<T>& filter) {
    if (!parent) return nullptr;
    if (!filter) return parent->GetComponent<T>();
    for (int i = 0; i < parent->ComponentCount(); ++i) {
        engine::Component* c = parent->ComponentAt(i);
        if (c->IsDestroyed()) continue;
        if (T* t = dynamic_cast<T*>(c); t && filter(t)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> TransformExtensions::GetComponents(engine::Node* parent, const Filter<T>& filter) {
    std::vector<T*> list;
    if (!parent) return list;
    for (int i = 0; i < parent->ComponentCount(); ++i) {
        engine::Component* c = parent->ComponentAt(i);
        if (c->IsDestroyed()) continue;
        if (T* t = dynamic_cast<T*>(c); t && (!filter || filter(t))) list.push_back(t);
    }
    return list;
}

template <class T>
void TransformExtensions::GetComponentInALLChildrenRecursive(engine::Node* parent, const Filter<T>& filter,
                                                             std::vector<T*>& list) {
    for (int i = 0; i < parent->ChildCount(); ++i) {
        engine::Node* child = parent->Child(i);
        if (T* t = GetComponent<T>(child, filter)) list.push_back(t);
        GetComponentInALLChildrenRecursive<T>(child, filter, list);
    }
}

template <class T>
void TransformExtensions::GetComponentsInALLChildrenRecursive(engine::Node* parent, const Filter<T>& filter,
                                                              std::vector<T*>& list) {
    for (int i = 0; i < parent->ChildCount(); ++i) {
        engine::Node* child = parent->Child(i);
        for (T* t : GetComponents<T>(child, filter)) list.push_back(t);
        GetComponentsInALLChildrenRecursive<T>(child, filter, list);
    }
}

template <class T>
std::vector<T*> TransformExtensions::GetComponentInALL(engine::Node* parent, const Filter<T>& filter) {
    std::vector<T*> list;
    if (!parent) return list;
    if (T* own = GetComponent<T>(parent)) list.push_back(own);
    GetComponentInALLChildrenRecursive<T>(parent, filter, list);
    return list;
}

template <class T>
std::vector<T*> TransformExtensions::GetComponentInALLChildren(engine::Node* parent, const Filter<T>& filter) {
    std::vector<T*> list;
    if (parent) GetComponentInALLChildrenRecursive<T>(parent, filter, list);
    return list;
}

template <class T>
std::vector<T*> TransformExtensions::GetComponentsInALL(engine::Node* parent, const Filter<T>& filter) {
    std::vector<T*> list;
    if (!parent) return list;
    list = GetComponents<T>(parent);
    GetComponentsInALLChildrenRecursive<T>(parent, filter, list);
    return list;
}

template <class T>
std::vector<T*> TransformExtensions::GetComponentsInALLChildren(engine::Node* parent, const Filter<T>& filter) {
    std::vector<T*> list;
    if (parent) GetComponentsInALLChildrenRecursive<T>(parent, filter, list);
    return list;
}
