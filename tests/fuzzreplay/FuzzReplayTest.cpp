// Fuzz replay: every kept regression input (tests/fuzz-regressions/<target>/) and every seed of the fuzz
// corpora (fuzz/corpus/<target>/) goes through the same entry its fuzz program drives, so a fault the
// fuzzers once found stays fixed in every build, sanitized or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/FuzzEntries.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzReplayTest : public testing::TestWithParam<FuzzEntries::Target> {
protected:
    fs::path Folder(const char* base) const { return fs::path(GP_SOURCE_DIR) / base / std::string(GetParam().name); }

    void Replay(const fs::path& folder) const {
        for (const fs::path& file : FilesIn(folder)) {
            SCOPED_TRACE(file.string());
            EXPECT_EQ(GetParam().run(ReadBytes(file.string())), "");
        }
    }
};

TEST_P(FuzzReplayTest, RegressionInputsPass) {
    // An empty folder would make this test pass without replaying anything.
    ASSERT_FALSE(FilesIn(Folder("tests/fuzz-regressions")).empty()) << Folder("tests/fuzz-regressions");
    Replay(Folder("tests/fuzz-regressions"));
}

TEST_P(FuzzReplayTest, SeedCorpusPasses) {
    ASSERT_FALSE(FilesIn(Folder("fuzz/corpus")).empty()) << Folder("fuzz/corpus");
    Replay(Folder("fuzz/corpus"));
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest,
                         testing::ValuesIn(FuzzEntries::Targets().begin(), FuzzEntries::Targets().end()),
                         [](const testing::TestParamInfo<FuzzEntries::Target>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
