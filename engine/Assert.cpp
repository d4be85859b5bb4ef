// The one place a broken invariant is reported.
#include "engine/Assert.h"

#include <cstdlib>

#include <fmt/format.h>

#include "engine/Log.h"

namespace engine {

bool CheckFailed(const char* condition, const char* file, int line) {
    Log::Error(fmt::format("[CHECK] {}:{}: {} does not hold", file, line, condition));
#ifndef NDEBUG
    std::abort();
#endif
    return false;
}

}  // namespace engine
