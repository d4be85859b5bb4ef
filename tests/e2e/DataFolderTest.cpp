// The data folder as the real program meets it: one game per folder, a clean end on SIGTERM and SIGINT,
// a listing that changes nothing, starting over, the move from the old folder, and failed outputs.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "GondolaRun.h"
#include "engine/Prefs.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

void WriteProgress(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    engine::Prefs prefs;
    ASSERT_TRUE(prefs.Open(path));
    prefs.SetInt("prefs_version", 5);
    prefs.SetInt("player:playerLevel", 38);
    prefs.SetFloat("player:money", 4321.5f);
    prefs.SetInt("game:levelCurrent", 2);
    prefs.Close();
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Long(const TempDir& dir) {
    return {"--headless", "--autoplay", "--frames", "100000000", "--data-dir", dir.Path()};
}

}  // namespace

// A second game on the same folder stops before it touches the store, with status 3; the listing may
// run beside the game; a game killed outright leaves no lock behind.
TEST(DataFolderTest, OneGameRunsPerDataFolder) {
    TempDir dir;
    WriteProgress(dir.File("prefs.sqlite"));
    {
        GondolaProcess first(Long(dir));
        ASSERT_TRUE(first.WaitForErr("[GAME] Waiting tap to start.", 30));
        GondolaResult second = RunGondola({"--headless", "--frames", "30", "--data-dir", dir.Path()});
        EXPECT_EQ(second.status, 3) << second.err;
        EXPECT_NE(second.err.find("the game is already running with the data folder '" + dir.Path() + "'"),
                  std::string::npos)
            << second.err;
        EXPECT_EQ(second.err.find("[PREFS]"), std::string::npos) << "the second game opened the store";
        EXPECT_TRUE(second.summary.empty());

        GondolaResult listing = RunGondola({"--print-prefs", "--data-dir", dir.Path()});
        EXPECT_EQ(listing.status, 0) << listing.err;
        EXPECT_NE(listing.out.find("player:playerLevel int 38"), std::string::npos) << listing.out;
        first.Signal(SIGKILL);
        first.Wait();
    }
    GondolaResult after = RunGondola({"--headless", "--frames", "30", "--data-dir", dir.Path()});
    EXPECT_EQ(after.status, 0) << "a killed game's lock blocked the next start: " << after.err;
    EXPECT_EQ(after.summary["player_level"], "38");
}

// SIGTERM and SIGINT in a headless run: the frame finishes, the store is flushed, the summary line is
// printed, and the status is 128 + the signal.
TEST(DataFolderTest, AStopSignalEndsTheRunCleanly) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        TempDir dir;
        GondolaProcess run(Long(dir));
        ASSERT_TRUE(run.WaitForErr("PLAYER xp to", 60)) << "the bot never earned anything";
        run.Signal(signal);
        GondolaResult result = run.Wait();
        EXPECT_EQ(result.status, 128 + signal) << result.err;
        ASSERT_FALSE(result.summary.empty()) << result.err;
        const std::map<std::string, std::string> stored = StoredPrefs(dir.Path());
        ASSERT_TRUE(stored.count("player:money")) << "nothing was saved";
        EXPECT_EQ(stored.at("player:money"), "float " + result.summary["money"]) << "the last changes were not saved";
    }
}

// --print-prefs reads only: it makes no folder and no file, moves nothing, prints nothing for a
// missing store, and says so with status 1 for one it cannot read.
TEST(DataFolderTest, TheListingChangesNothing) {
    struct Case {
        std::string name;
        std::function<void(const TempDir&)> make;
        int status;
        std::string out;  // a line the listing holds; empty: prints nothing
    };
    const std::vector<Case> cases = {
        {"an empty folder", [](const TempDir&) {}, 0, ""},
        {"a store", [](const TempDir& d) { WriteProgress(d.File("prefs.sqlite")); }, 0, "player:money float 4321.5"},
        {"a store with odd keys and texts",
         [](const TempDir& d) {
             engine::Prefs prefs;
             prefs.Open(d.File("prefs.sqlite"));
             prefs.SetString("a key\n", std::string("tab\there\0nul\x1b", 13));
         },
         0, "a\\x20key\\n string tab\\there\\0nul\\x1b"},
        {"a damaged store", [](const TempDir& d) { std::ofstream(d.File("prefs.sqlite")) << std::string(5000, 'x'); },
         1, ""},
        {"an empty store file", [](const TempDir& d) { std::ofstream(d.File("prefs.sqlite")); }, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.make(dir);
        const std::vector<std::string> before = FilesIn(dir.Path());
        const std::string bytes = ReadBytes(dir.File("prefs.sqlite"));
        GondolaResult run = RunGondola({"--print-prefs", "--data-dir", dir.Path()});
        EXPECT_EQ(run.status, c.status) << run.err;
        if (c.out.empty()) {
            EXPECT_EQ(run.out, "");
        } else {
            EXPECT_NE(run.out.find(c.out + "\n"), std::string::npos) << run.out;
        }
        if (c.status == 1) {
            EXPECT_NE(run.err.find("cannot list the preference store"), std::string::npos) << run.err;
        }
        EXPECT_EQ(FilesIn(dir.Path()), before) << "the listing made or moved a file";
        EXPECT_TRUE(ReadBytes(dir.File("prefs.sqlite")) == bytes) << "the listing changed the store";
    }
    TempDir dir;
    GondolaResult typo = RunGondola({"--print-prefs", "--data-dir", dir.File("no-such-folder")});
    EXPECT_EQ(typo.status, 0) << typo.err;
    EXPECT_EQ(typo.out, "");
    EXPECT_FALSE(fs::exists(dir.File("no-such-folder"))) << "the listing made the folder";
}

TEST(DataFolderTest, ResetProgressSetsTheStoreAsideAndStartsOver) {
    TempDir dir;
    WriteProgress(dir.File("prefs.sqlite"));
    GondolaResult run = RunGondola({"--headless", "--frames", "30", "--reset-progress", "--data-dir", dir.Path()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.summary["player_level"], "1");
    EXPECT_EQ(run.summary["money"], "1000");
    const std::string said = "I [PREFS] Progress reset: the old preference store is kept at '";
    std::string kept;
    for (const std::string& line : run.ErrLines())
        if (line.rfind(said, 0) == 0) kept = line.substr(said.size(), line.size() - said.size() - 2);
    ASSERT_FALSE(kept.empty()) << run.err;
    EXPECT_EQ(kept.rfind(dir.File("prefs.sqlite.reset-"), 0), 0u) << kept;
    engine::Prefs old;
    ASSERT_TRUE(old.Open(kept));
    EXPECT_EQ(old.GetInt("player:playerLevel"), 38);
    old.Close();
    GondolaResult again = RunGondola({"--headless", "--frames", "30", "--data-dir", dir.Path()});
    EXPECT_EQ(again.summary["money"], "1000") << "the reset did not last";
}

// The store of an earlier build, one folder too deep, moves up once with its journal; where it cannot
// move it is used where it is.
TEST(DataFolderTest, AStoreInTheOldFolderMovesOnce) {
    TempDir home;
    const std::string folder = home.File("data/GondolaPainters");
    const std::string oldStore = folder + "/GondolaPainters/prefs.sqlite";
    const RunOptions options{.ordinaryUser = true,
                             .env = {{"XDG_DATA_HOME", home.File("data")}, {"HOME", home.Path()}}};
    fs::permissions(home.Path(), fs::perms::all);
    WriteProgress(oldStore);
    for (const auto& entry : fs::recursive_directory_iterator(home.Path())) fs::permissions(entry, fs::perms::all);

    GondolaResult run = RunGondola({"--headless", "--frames", "30"}, options);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.summary["player_level"], "38") << run.err;
    EXPECT_TRUE(fs::exists(folder + "/prefs.sqlite"));
    EXPECT_FALSE(fs::exists(oldStore));
    EXPECT_TRUE(run.Logged("I [PREFS] Moved the preference store from the old folder '" + folder +
                           "/GondolaPainters' to '" + folder + "/prefs.sqlite'."))
        << run.err;
    GondolaResult again = RunGondola({"--headless", "--frames", "30"}, options);
    EXPECT_EQ(again.summary["player_level"], "38");
    EXPECT_EQ(again.err.find("Moved the preference store"), std::string::npos) << "moved twice";

    // An old store that cannot be moved (its folder is read-only) is still played.
    fs::remove(folder + "/prefs.sqlite");
    WriteProgress(oldStore);
    fs::permissions(oldStore, fs::perms::all);
    fs::permissions(folder + "/GondolaPainters",
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    GondolaResult stuck = RunGondola({"--headless", "--frames", "30"}, options);
    EXPECT_EQ(stuck.status, 0) << stuck.err;
    EXPECT_EQ(stuck.summary["player_level"], "38") << stuck.err;
    EXPECT_NE(stuck.err.find("could not be moved from the old folder"), std::string::npos) << stuck.err;
    EXPECT_TRUE(fs::exists(oldStore));
    EXPECT_FALSE(fs::exists(folder + "/prefs.sqlite"));
}

// A screenshot or dump that cannot be written is an error with status 1; empty option values and a
// script that is a folder, endless or too large are refused with status 2.
TEST(DataFolderTest, FailedOutputsAndBadInputsEndTheRunWithAnError) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const std::vector<Case> cases = {
        {{"--screenshot", "/dev/full"}, 1},
        {{"--dump", "/dev/full"}, 1},
        {{"--screenshot", ""}, 2},
        {{"--dump", ""}, 2},
        {{"--input", ""}, 2},
        {{"--input", dir.Path()}, 2},
        {{"--input", "/dev/zero"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " '" + c.args[1] + "'");
        std::vector<std::string> args = {"--headless", "--frames", "3", "--data-dir", dir.Path()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        GondolaResult run = RunGondola(args);
        EXPECT_EQ(run.status, c.status) << run.err;
    }
}
