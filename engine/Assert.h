// GP_CHECK: an invariant of our own code, not a check of outside data (bad data is logged, not asserted).
// A broken one stops a debug build at once with the place and the condition; a release build logs it
// as an error and the caller goes on with its neutral fallback:
//     if (!GP_CHECK(index >= 0 && index < count)) return nullptr;
#pragma once

namespace engine {

// Reports a broken invariant; aborts unless NDEBUG is defined. Always returns false.
bool CheckFailed(const char* condition, const char* file, int line);

}  // namespace engine

#define GP_CHECK(condition) ((condition) ? true : ::engine::CheckFailed(#condition, __FILE__, __LINE__))
