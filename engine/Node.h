// Node: one object of the scene graph — name, active flags, parent and ordered children, a transform
// (local and world position, rotation, scale) and ordered components. Roots are owned by the World,
// every other node by its parent; components by their node.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/Assert.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {

class Component;
class World;

class Node : public Object {
public:
    Node(World& world, std::string name);
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    World& GetWorld() const { return *world_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::string Path() const;  // names from the root joined by "/"

    // Active flags. Deactivating disables the subtree's components and halts their routines.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Hierarchy. Reparenting keeps the world placement unless told otherwise. nullptr = a root.
    Node* Parent() const { return parent_; }
    void SetParent(Node* parent, bool keepWorldPlacement = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Node* Child(int index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    Node* FindChild(std::string_view name) const;  // direct child by exact name
    Node* Find(std::string_view path) const;       // "a/b/c" below this node
    bool IsChildOf(const Node* ancestor) const;    // true for the node itself too
    Node* Root();

    // Transform, world space unless named Local.
    const glm::vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q);
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 WorldScale() const;
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;         // rotation only
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;  // rotation only
    glm::vec3 Forward() const;                                      // +z of the node in world space
    glm::vec3 Right() const;                                        // +x
    glm::vec3 Up() const;                                           // +y
    void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});
    void Translate(const glm::vec3& delta);  // in world space

    // Components, in the order they were added.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents<T>(out);
        for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    Component* ComponentAt(int index) const {
        if (!GP_CHECK(index >= 0 && index < ComponentCount())) return nullptr;
        return components_[static_cast<std::size_t>(index)].get();
    }

    bool SurvivesSceneLoad() const { return survivesSceneLoad_; }

private:
    friend class World;
    friend class Component;

    void Attach(std::unique_ptr<Component> component);
    void MarkDirty();
    void RefreshActiveInHierarchy(bool parentActive);

    World* world_;
    std::string name_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool survivesSceneLoad_ = false;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 localToWorld_{1.0f};
    mutable bool worldDirty_ = true;
};

}  // namespace engine
