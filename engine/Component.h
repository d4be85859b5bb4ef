// Component: the base of everything that lives on a node and is called by the frame loop.
// Owned by its node. Derive through ComponentOf<Derived> so copies of templates come for free: the
// compiler's copy constructor copies the designer fields, run-time state sits in Fresh fields
// (engine/Fresh.h) and references into the component's own tree are pointed into the copy by the world.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {

class Node;
class World;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    Node* GetNode() const { return node_; }
    World& GetWorld() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsLive() const;

    // Needs the whole Node where it is called (engine/Node.h); N only defers that to the call.
    template <class T, class N = Node>
    T* GetComponent() const {
        const N* node = node_;
        return node ? node->template GetComponent<T>() : nullptr;
    }

    // Frame routines run on this component; they halt when its node is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Engine callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void AfterStep() {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void DrawOverlay() {}  // the immediate-mode drawing pass
    virtual void OnDestroy() {}

    // The type's short name ("Button") and the fields a tester looks at, for scene dumps.
    virtual std::string TypeName() const;
    virtual void Describe(nlohmann::json& out) const {}

    virtual std::unique_ptr<Component> Clone() const = 0;

private:
    friend class Node;
    friend class World;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledState_ = false;  // between OnEnable and OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool wakeQueued_ = false;
    std::size_t worldIndex_ = 0;  // place in the world's creation-order list
};

// CRTP helper: gives a component its copy for templates from its copy constructor.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// Demangled type name without namespaces.
std::string ShortTypeName(const std::type_info& type);

}  // namespace engine
