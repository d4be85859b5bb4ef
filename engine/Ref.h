// Object and Ref: the base of nodes and components, and the reference that reads empty once its
// object is destroyed. Nothing in the scene holds a raw pointer across frames; it holds a Ref.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>

namespace engine {

namespace detail {
struct Anchor {
    bool alive = true;
};
}  // namespace detail

class Object {
public:
    Object() : anchor_(std::make_shared<detail::Anchor>()) {}
    Object(const Object&) : Object() {}  // a copy is a new object with its own identity
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): nothing is copied, identity stays
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { anchor_->alive = false; }

    // False from the moment destruction was requested (deferred or immediate).
    bool IsDestroyed() const { return destroyRequested_ || !anchor_->alive; }
    const std::shared_ptr<detail::Anchor>& Anchor() const { return anchor_; }

    // Set by the world when destruction is requested.
    void MarkDestroyRequested() { destroyRequested_ = true; }

private:
    std::shared_ptr<detail::Anchor> anchor_;
    bool destroyRequested_ = false;
};

// A reference to a node or component. Reads as null once the object is destroyed; never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    T* Get() const { return anchor_ && anchor_->alive ? object_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    operator T*() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset(T* object = nullptr) {
        object_ = object;
        anchor_ = object ? static_cast<const Object*>(object)->Anchor() : nullptr;
    }
    Ref& operator=(T* object) {
        Reset(object);
        return *this;
    }

private:
    T* object_ = nullptr;
    std::shared_ptr<detail::Anchor> anchor_;
};

// `f` wrapped so that it runs only while `owner` lives. A callback handed to something that may outlive
// its owner (a node that survives scene loads) is dropped with the owner instead of reaching freed memory.
template <class F>
auto WhileAlive(const Object* owner, F f) {
    return [anchor = owner->Anchor(), f = std::move(f)](auto&&... args) {
        if (anchor->alive) f(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace engine
