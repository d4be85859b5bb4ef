// Component: the base of everything that lives on a node and is called by the frame loop.
// Owned by its node. Derive through ComponentOf<Derived> so copies of templates come for free;
// a component that holds references into its own tree declares them once in DeclareRefs.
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

// Maps references that point inside a copied template tree onto their counterparts in the copy.
class RefRemap {
public:
    virtual ~RefRemap() = default;
    virtual Object* Map(Object* source) const = 0;  // counterpart, or the source itself when outside

    template <class T>
    void operator()(Ref<T>& ref) const {
        if (T* p = ref.Get()) ref = static_cast<T*>(Map(p));
    }
    template <class T>
    void operator()(std::vector<Ref<T>>& refs) const {
        for (Ref<T>& r : refs) (*this)(r);
    }
};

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

    // References into the component's own tree, remapped when the tree is copied.
    virtual void DeclareRefs(const RefRemap& remap) {}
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
