// Portable: the few language-library pieces that not every standard library we build with has yet.
// The browser's libc++ 13 keeps coroutines under <experimental/coroutine> and has no std::bit_cast;
// the engine takes the names into its own namespace so the rest of the code spells them one way.
#pragma once

#include <cstring>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif

namespace engine {

// The bits of one value read as another type of the same size.
template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>) To
    BitCast(const From& from) {
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

}  // namespace engine
