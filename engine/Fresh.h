// Fresh<T>: run-time state that a copy does not take over. A copy of a template component starts its
// Fresh fields from the value they were declared with; designer fields stay plain, so the compiler's
// copy constructor copies the design and a field is declared once:
//     float humanSpeed = 1.0f;                               // designer data: copied
//     engine::Fresh<int> index;                              // 0 in every copy
//     engine::Fresh<int> slot{-1};                           // -1 in every copy
//     engine::Fresh<std::vector<engine::Ref<Node>>> pool;    // empty in every copy
// Only copy construction starts over: moving keeps the value (a vector of records growing moves them)
// and assigning assigns it.
// A type that cannot be copied starts a copy from its default value.
#pragma once

#include <type_traits>
#include <utility>

namespace engine {

namespace detail {
struct NoInitial {
    template <class T>
    explicit NoInitial(const T&) {}
    NoInitial() = default;
};
}  // namespace detail

template <class T, bool = std::is_class_v<T>>
class Fresh;

// Class types: the wrapper is the value, so members read as before (pool.size(), level->Floors()).
template <class T>
class Fresh<T, true> : public T {
    static constexpr bool copyable = std::is_copy_constructible_v<T>;
    using Initial = std::conditional_t<copyable, T, detail::NoInitial>;

public:
    Fresh() : T(), initial_(Self()) {}
    template <
        class A, class... More,
        class = std::enable_if_t<!std::is_same_v<std::decay_t<A>, Fresh> && std::is_constructible_v<T, A&&, More&&...>>>
    explicit Fresh(A&& first, More&&... more)
        : T(std::forward<A>(first), std::forward<More>(more)...), initial_(Self()) {}
    Fresh(const Fresh& other) : T(Start(other)), initial_(other.initial_) {}
    Fresh(Fresh&&) noexcept(std::is_nothrow_move_constructible_v<T>) = default;
    Fresh& operator=(const Fresh& other) {
        Self() = static_cast<const T&>(other);
        return *this;
    }
    Fresh& operator=(Fresh&&) noexcept(std::is_nothrow_move_assignable_v<T>) = default;
    ~Fresh() = default;
    using T::operator=;

private:
    T& Self() { return *this; }
    static T Start(const Fresh& other) {
        if constexpr (copyable)
            return other.initial_;
        else
            return T();
    }
    [[no_unique_address]] Initial initial_;
};

// Scalars and pointers: a value that converts both ways, and remembers what it started as.
template <class T>
class Fresh<T, false> {
public:
    constexpr Fresh() = default;
    constexpr Fresh(T initial) : value_(initial), initial_(initial) {}
    constexpr Fresh(const Fresh& other) : value_(other.initial_), initial_(other.initial_) {}
    constexpr Fresh(Fresh&& other) noexcept : value_(other.value_), initial_(other.initial_) {}
    constexpr Fresh& operator=(const Fresh& other) {
        value_ = other.value_;
        return *this;
    }
    constexpr Fresh& operator=(Fresh&& other) noexcept {
        value_ = other.value_;
        initial_ = other.initial_;
        return *this;
    }
    constexpr Fresh& operator=(T value) {
        value_ = value;
        return *this;
    }
    constexpr operator T&() { return value_; }
    constexpr operator const T&() const { return value_; }
    constexpr T& Value() { return value_; }
    constexpr const T& Value() const { return value_; }
    constexpr T operator->() const requires std::is_pointer_v<T> { return value_; }

private:
    T value_{};
    T initial_{};
};

}  // namespace engine
