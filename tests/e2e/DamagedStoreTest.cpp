// Damaged and unusable stores met by the real program: every one is reported with a "[PREFS] " error,
// the game starts and plays its frames, and progress that can still be read is never silently lost.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "GondolaRun.h"
#include "engine/Prefs.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFrames = "60";

std::string StoreOf(const TempDir& dir) { return dir.File("prefs.sqlite"); }

std::vector<std::string> Headless(const TempDir& dir) {
    return {"--headless", "--frames", kFrames, "--data-dir", dir.Path()};
}

// A store holding some progress, as a player who has played a while has it.
void WriteProgress(const std::string& path) {
    engine::Prefs prefs;
    prefs.Open(path);
    prefs.SetInt("prefs_version", 5);
    prefs.SetInt("player:playerLevel", 7);
    prefs.SetInt("player:speedLevel", 12);
    prefs.SetInt("player:moneyLevel", 9);
    prefs.SetInt("player:unitLevel", 3);
    prefs.SetFloat("player:money", 4321.5f);
    prefs.SetFloat("player:xp", 0.25f);
    prefs.SetInt("game:levelCurrent", 2);
    for (int i = 0; i < 200; ++i) prefs.SetString("note:" + std::to_string(i), std::string(40, 'a' + i % 26));
    prefs.Close();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> PrefsErrors(const GondolaResult& run) {
    std::vector<std::string> errors;
    for (const std::string& line : run.ErrLines())
        if (line.rfind("E [PREFS] ", 0) == 0) errors.push_back(line);
    return errors;
}

// The run started, played every frame and ended normally, with no sanitizer or crash report.
void ExpectPlayedThrough(const GondolaResult& run) {
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.summary.count("frames") ? run.summary.at("frames") : "", kFrames) << run.err;
    EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
}

bool HasAside(const TempDir& dir) {
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        if (entry.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0) return true;
    return false;
}

struct DamageCase {
    std::string name;
    std::function<void(const std::string& path)> make;
};

std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

std::vector<DamageCase> DamageCases() {
    std::vector<DamageCase> cases = {
        {"an empty file", [](const std::string& p) { WriteBytes(p, ""); }},
        {"random bytes", [](const std::string& p) { WriteBytes(p, RandomBytes(12000, 11)); }},
    };
    // Cut at offsets spread over a real store: inside the header, inside the schema page, further on.
    std::mt19937 rng(20261223);
    for (int i = 0; i < 6; ++i) {
        const unsigned draw = static_cast<unsigned>(rng());
        cases.push_back({"truncated (draw " + std::to_string(i) + ")", [draw](const std::string& p) {
                             WriteProgress(p);
                             const auto size = fs::file_size(p);
                             fs::resize_file(p, 1 + draw % (size - 1));
                         }});
    }
    return cases;
}

}  // namespace

// A store that cannot be read is reported, kept aside, and replaced by a fresh one the game saves into —
// unless what is left still reads whole, in which case the progress is kept.
TEST(DamagedStoreTest, ADamagedStoreIsReportedAndTheGameStartsFresh) {
    for (const DamageCase& c : DamageCases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.make(StoreOf(dir));
        GondolaResult run = RunGondola(Headless(dir));
        ExpectPlayedThrough(run);
        const std::vector<std::string> errors = PrefsErrors(run);
        if (errors.empty()) {
            // Nothing was reported: then nothing may have been lost.
            EXPECT_EQ(run.summary["money"], "4321.5") << "progress lost without a word: " << run.err;
            EXPECT_EQ(run.summary["player_level"], "7") << run.err;
            continue;
        }
        EXPECT_NE(errors[0].find("damaged"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(StoreOf(dir)), std::string::npos) << errors[0];
        EXPECT_EQ(run.summary["money"], "1000") << "a fresh game starts with a thousand";
        EXPECT_TRUE(HasAside(dir)) << "the damaged file was not kept for the player";
        // The new store works: the next start reads it without a word.
        GondolaResult again = RunGondola(Headless(dir));
        ExpectPlayedThrough(again);
        EXPECT_TRUE(PrefsErrors(again).empty()) << again.err;
        EXPECT_EQ(StoredPrefs(dir.Path())["prefs_version"], "int 5");
    }
}

TEST(DamagedStoreTest, AFolderWhereTheStoreShouldBePlaysOnInMemory) {
    TempDir dir;
    fs::create_directory(StoreOf(dir));
    GondolaResult run = RunGondola(Headless(dir));
    ExpectPlayedThrough(run);
    const std::vector<std::string> errors = PrefsErrors(run);
    ASSERT_EQ(errors.size(), 1u) << run.err;
    EXPECT_NE(errors[0].find("it is a folder"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Progress cannot be saved"), std::string::npos) << errors[0];
    EXPECT_EQ(run.summary["money"], "1000");
    EXPECT_TRUE(fs::is_directory(StoreOf(dir))) << "the folder in the way was touched";
    EXPECT_TRUE(fs::is_empty(StoreOf(dir)));
}

// A read-only data folder: the stored progress is loaded and played with, and the player is told it
// cannot be saved. Root writes anywhere, so as root the game runs as nobody.
TEST(DamagedStoreTest, AReadOnlyFolderLoadsTheProgressAndSaysItCannotBeSaved) {
    TempDir dir;
    WriteProgress(StoreOf(dir));
    const std::string before = ReadBytes(StoreOf(dir));
    fs::permissions(StoreOf(dir), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

    GondolaResult run = RunGondola(Headless(dir), {.ordinaryUser = true});
    ExpectPlayedThrough(run);
    const std::vector<std::string> errors = PrefsErrors(run);
    ASSERT_FALSE(errors.empty()) << run.err;
    EXPECT_NE(errors[0].find("read-only"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Progress cannot be saved"), std::string::npos) << errors[0];
    EXPECT_EQ(run.summary["money"], "4321.5") << "the stored progress was not loaded";
    EXPECT_EQ(run.summary["player_level"], "7");
    EXPECT_TRUE(ReadBytes(StoreOf(dir)) == before) << "the read-only store was changed";
}

// Stores that SQLite does not prove damaged: the game plays, says why in one error, keeps the file
// byte for byte, sets nothing aside, and plays the real save once the cause is gone.
TEST(DamagedStoreTest, AStoreThatIsNotProvenDamagedIsNeverThrownAway) {
    struct KeptCase {
        std::string name;
        std::function<void(const std::string& path)> spoil;
        std::function<void(const std::string& path)> mend;  // none: the file stays as it is
        std::string phrase;
    };
    auto setFormat = [](int version) {
        return [version](const std::string& p) {
            std::string bytes = ReadBytes(p);
            bytes[18] = bytes[19] = static_cast<char>(version);
            WriteBytes(p, bytes);
        };
    };
    const std::vector<KeptCase> cases = {
        {"a store the player cannot read", [](const std::string& p) { fs::permissions(p, fs::perms::none); },
         [](const std::string& p) { fs::permissions(p, fs::perms::all); }, "Permission denied"},
        {"a newer file format", setFormat(3), setFormat(2), "newer version of the game"},
        {"an SQLite header over bytes SQLite cannot read",
         [](const std::string& p) {
             WriteBytes(p, std::string("SQLite format 3\0\0\x07\x01\x01", 20) + RandomBytes(8172, 12));
         },
         nullptr, "cannot read it"},
    };
    for (const KeptCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::permissions(dir.Path(), fs::perms::all);  // nobody may write here
        WriteProgress(StoreOf(dir));
        fs::permissions(StoreOf(dir), fs::perms::all);
        c.spoil(StoreOf(dir));
        const std::string before = [&] {
            fs::perms old = fs::status(StoreOf(dir)).permissions();
            fs::permissions(StoreOf(dir), fs::perms::owner_read, fs::perm_options::add);
            std::string bytes = ReadBytes(StoreOf(dir));
            fs::permissions(StoreOf(dir), old);
            return bytes;
        }();
        GondolaResult run = RunGondola(Headless(dir), {.ordinaryUser = true});
        ExpectPlayedThrough(run);
        const std::vector<std::string> errors = PrefsErrors(run);
        ASSERT_EQ(errors.size(), 1u) << run.err;
        EXPECT_NE(errors[0].find(c.phrase), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("kept as it is"), std::string::npos) << errors[0];
        EXPECT_FALSE(HasAside(dir));
        fs::permissions(StoreOf(dir), fs::perms::owner_read, fs::perm_options::add);
        EXPECT_TRUE(ReadBytes(StoreOf(dir)) == before) << "the kept store was changed";
        if (!c.mend) continue;
        c.mend(StoreOf(dir));
        GondolaResult again = RunGondola(Headless(dir), {.ordinaryUser = true});
        ExpectPlayedThrough(again);
        EXPECT_TRUE(PrefsErrors(again).empty()) << again.err;
        EXPECT_EQ(again.summary["money"], "4321.5") << "the real save did not come back";
        EXPECT_EQ(again.summary["player_level"], "7");
    }
}
