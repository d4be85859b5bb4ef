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

// With the argument --print-words (libFuzzer leaves "--" arguments alone) the program prints the words
// its target takes from the program's own lists, one dictionary line each, and exits: run-fuzzers adds
// them to the target's dictionary, so a list and the dictionary cannot drift apart.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    target = FuzzEntries::Find(GP_FUZZ_TARGET);
    if (!target) {
        std::fprintf(stderr, "no fuzz target named '%s'\n", GP_FUZZ_TARGET);
        std::abort();
    }
    for (int i = 1; i < *argc; ++i) {
        if (std::string((*argv)[i]) != "--print-words") continue;
        if (target->words)
            for (const std::string& word : target->words())
                std::printf("%s\n", FuzzEntries::DictionaryLine(word).c_str());
        std::exit(0);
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
