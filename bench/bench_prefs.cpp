// Preference store costs: the end-of-frame flush after a floor payment (the six player keys), a
// flush with nothing to write, and the per-frame option read.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Prefs.h"

namespace {

// A store in a fresh temporary folder, removed afterwards.
class BenchStore {
public:
    // mkdtemp replaces the X characters in place and needs a writable, null-terminated buffer,
    // hence the copy into a vector. folder_ is set only when it succeeds.
    BenchStore() {
        std::string pattern = "/tmp/gondola-bench-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data())) folder_ = buffer.data();
        // An empty folder_ stops the test before Open is tried on a path at the file system root.
        // Aborting keeps a benchmark from timing a store that never opened.
        if (folder_.empty() || !prefs.Open(folder_ + "/prefs.db")) std::abort();
    }
    // The store is closed before its folder goes. The error_code overload reports a failed removal
    // without throwing, which a destructor must not do.
    ~BenchStore() {
        prefs.Close();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    engine::Prefs prefs;

private:
    std::string folder_;
};

// n grows on each pass, so all six values differ from those of the pass before: the first writes
// levels 1 to 4, money 1001 and xp 0.5. The time covers the six setters as well as the flush.
void BM_FlushSixChangedKeys(benchmark::State& state) {
    BenchStore store;
    engine::Prefs& prefs = store.prefs;
    int n = 0;
    for (auto _ : state) {
        ++n;
        prefs.SetInt("player:speedLevel", n);
        prefs.SetInt("player:moneyLevel", n + 1);
        prefs.SetInt("player:unitLevel", n + 2);
        prefs.SetInt("player:playerLevel", n + 3);
        prefs.SetFloat("player:money", 1000.0f + static_cast<float>(n));
        prefs.SetFloat("player:xp", static_cast<float>(n) * 0.5f);
        prefs.Flush();
    }
}
BENCHMARK(BM_FlushSixChangedKeys);

void BM_FlushNothingPending(benchmark::State& state) {
    BenchStore store;
    store.prefs.SetInt("battery", 2);
    // Writes out the setup value, so the flushes in the timed loop find nothing new.
    store.prefs.Flush();
    for (auto _ : state) store.prefs.Flush();
}
BENCHMARK(BM_FlushNothingPending);

// Twelve keys are stored first, so the lookup runs against a filled store. It finds the stored 1,
// not the fallback 2.
void BM_ReadOption(benchmark::State& state) {
    BenchStore store;
    engine::Prefs& prefs = store.prefs;
    const char* keys[] = {"battery",
                          "music",
                          "sfx",
                          "vibrate",
                          "prefs_version",
                          "game:levelCurrent",
                          "player:playerLevel",
                          "player:speedLevel",
                          "player:moneyLevel",
                          "player:unitLevel"};
    for (const char* key : keys) prefs.SetInt(key, 1);
    prefs.SetFloat("player:money", 1000.0f);
    prefs.SetFloat("player:xp", 0.0f);
    prefs.Flush();
    for (auto _ : state) benchmark::DoNotOptimize(prefs.GetInt("battery", 2));
}
BENCHMARK(BM_ReadOption);

void BM_ReadLongKey(benchmark::State& state) {
    BenchStore store;
    store.prefs.SetInt("player:playerLevel", 3);
    store.prefs.SetFloat("player:money", 1000.0f);
    for (auto _ : state) benchmark::DoNotOptimize(store.prefs.GetFloat("player:money", 1000.0f));
}
BENCHMARK(BM_ReadLongKey);

}  // namespace

BENCHMARK_MAIN();
