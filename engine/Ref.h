// Object and Ref: the base of nodes and components, and the reference that reads empty once its
// object is destroyed. Nothing in the scene holds a raw pointer across frames; it holds a Ref.
// Copying a template tree points every Ref the copy took over into the copy (see RefCopyLog): a
// component's references need no declaration beyond their fields.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class RefRemap;

namespace detail {
struct Anchor {
    bool alive = true;
};

// While the world copies a template tree, every Ref copy-constructed lands here with the function that
// points it at its counterpart; a Ref destroyed before that leaves. One per copy, on its thread.
class RefCopyLog {
public:
    using RemapFunction = void (*)(void* ref, const RefRemap& remap);
    void Add(void* ref, RemapFunction remap) { entries_.push_back({ref, remap}); }
    void Forget(void* ref) {
        auto it = std::find_if(entries_.rbegin(), entries_.rend(), [ref](const Entry& e) { return e.ref == ref; });
        if (it != entries_.rend()) entries_.erase(std::next(it).base());
    }
    void RemapAll(const RefRemap& remap) const {
        for (const Entry& e : entries_) e.remap(e.ref, remap);
    }

private:
    struct Entry {
        void* ref;
        RemapFunction remap;
    };
    std::vector<Entry> entries_;
};
inline thread_local RefCopyLog* refCopyLog = nullptr;  // set only while a copy is being made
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
        LogCopy();
    }
    Ref(const Ref& other) : object_(other.object_), anchor_(other.anchor_) { LogCopy(); }
    Ref(Ref&& other) noexcept = default;
    Ref& operator=(const Ref&) = default;
    Ref& operator=(Ref&&) noexcept = default;
    ~Ref() {
        if (detail::refCopyLog) detail::refCopyLog->Forget(this);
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
    void LogCopy() {
        if (detail::refCopyLog) detail::refCopyLog->Add(this, &RemapCopy);
    }
    static void RemapCopy(void* ref, const RefRemap& remap);

    T* object_ = nullptr;
    std::shared_ptr<detail::Anchor> anchor_;
};

// Maps references that point inside a copied template tree onto their counterparts in the copy.
class RefRemap {
public:
    virtual ~RefRemap() = default;
    virtual Object* Map(Object* source) const = 0;  // counterpart, or the source itself when outside

    template <class T>
    void operator()(Ref<T>& ref) const {
        if (T* p = ref.Get()) ref = static_cast<T*>(Map(p));
    }
};

// Needs the whole T wherever a Ref<T> is copied (a forward declaration is not enough to find its Object).
template <class T>
void Ref<T>::RemapCopy(void* ref, const RefRemap& remap) {
    remap(*static_cast<Ref<T>*>(ref));
}

// `f` wrapped so that it runs only while `owner` lives. A callback handed to something that may outlive
// its owner (a node that survives scene loads) is dropped with the owner instead of reaching freed memory.
template <class F>
auto WhileAlive(const Object* owner, F f) {
    return [anchor = owner->Anchor(), f = std::move(f)](auto&&... args) {
        if (anchor->alive) f(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace engine
