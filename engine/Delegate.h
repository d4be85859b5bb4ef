// Delegate: a callable with identity. One made from an object and a member function equals any other
// made from the same pair, so it can be unsubscribed later; one made from a lambda equals only its copies.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/Ref.h"

namespace engine {

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // Any callable. Each construction from a callable gets a fresh identity; copies share it.
    template <class F, class = std::enable_if_t<!std::is_base_of_v<Delegate, std::decay_t<F>> &&
                                                std::is_invocable_r_v<R, F&, Args...>>>
    Delegate(F&& f) : fn_(std::forward<F>(f)), id_(NextId()) {}

    // A member function bound to an object: equal to every other binding of the same pair. Bound to a
    // node or component, the call is skipped once that object is destroyed (a non-void result is then
    // a value-initialised R), so a list that outlives its subscriber never calls into freed memory.
    template <class T, class M>
    static Delegate Bind(T* object, M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey), "member pointer too large");
        Delegate d;
        if constexpr (std::is_base_of_v<Object, T>) {
            d.fn_ = [object, method, anchor = static_cast<const Object*>(object)->Anchor()](Args... args) -> R {
                if (!anchor->alive) return R();
                return (object->*method)(std::forward<Args>(args)...);
            };
        } else {
            d.fn_ = [object, method](Args... args) -> R { return (object->*method)(std::forward<Args>(args)...); };
        }
        d.target_ = static_cast<const void*>(object);
        std::memcpy(d.method_.data(), &method, sizeof(M));
        d.methodType_ = &typeid(M);
        return d;
    }

    R operator()(Args... args) const { return fn_(std::forward<Args>(args)...); }
    explicit operator bool() const { return static_cast<bool>(fn_); }

    bool operator==(const Delegate& other) const {
        if (target_ || other.target_)
            return target_ == other.target_ && methodType_ == other.methodType_ && method_ == other.method_;
        return id_ != 0 && id_ == other.id_;
    }
    bool operator==(std::nullptr_t) const { return !fn_; }

private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;

    static std::uint64_t NextId() {
        static std::uint64_t next = 0;
        return ++next;
    }

    std::function<R(Args...)> fn_;
    const void* target_ = nullptr;
    MethodKey method_{};
    const std::type_info* methodType_ = nullptr;
    std::uint64_t id_ = 0;
};

// Shorthand for the parameterless callbacks the game passes around.
using Action = Delegate<void()>;

}  // namespace engine
