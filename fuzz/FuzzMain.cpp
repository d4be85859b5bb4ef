// The libFuzzer program of one target: GP_FUZZ_TARGET names the entry of FuzzEntries it drives. A check
// that fails aborts with its message, so libFuzzer keeps the input as a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "fuzz/FuzzEntries.h"

namespace {
const FuzzEntries::Target* target = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    target = FuzzEntries::Find(GP_FUZZ_TARGET);
    if (!target) {
        std::fprintf(stderr, "no fuzz target named '%s'\n", GP_FUZZ_TARGET);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string problem = target->run({reinterpret_cast<const char*>(data), size});
    if (!problem.empty()) {
        std::fprintf(stderr, "\n%s: %s\n", GP_FUZZ_TARGET, problem.c_str());
        std::abort();
    }
    return 0;
}
