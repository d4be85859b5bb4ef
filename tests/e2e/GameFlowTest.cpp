// The whole game, run headless as a player would meet it: fresh installs, stored progress, quitting
// at awkward moments, damaged stores, the pause button from a script, and the bot playing through.
#include <gtest/gtest.h>

#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "GondolaRun.h"
#include "engine/Files.h"
#include "engine/Prefs.h"
#include "support/TempDir.h"

namespace {

// The tests run the program headless on a temporary data folder and judge it from outside: by exit
// status, summary fields, log lines, a dumped scene or the stored preferences. Store seeds a
// folder before a run, and StoredPrefs reads it back through one more run of the program. Where a
// test runs the program twice on one folder, only what the first process left on disk reaches the
// second. Summary fields are compared as text, so "1000" has to match the printed form exactly.
std::string StoreOf(const TempDir& dir) { return dir.Path() + "/prefs.sqlite"; }

// Flush and Close come before the return, so the child process started next finds the values on
// disk and the test no longer holds the store open.
void Store(const TempDir& dir, const std::function<void(engine::Prefs&)>& fill) {
    engine::Prefs prefs;
    prefs.Open(StoreOf(dir));
    fill(prefs);
    prefs.Flush();
    prefs.Close();
}

// The last argument turns parse exceptions off: a missing or malformed file gives a discarded
// value instead of a throw, and the ASSERTs in the callers catch it.
nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

// The result points into dump, so dump has to outlive it. The first node with the name wins,
// active or not, and null means there is none. Lookups on a const json cannot add a missing key,
// so "nodes" and each "name" must exist.
const nlohmann::json* NodeNamed(const nlohmann::json& dump, const std::string& name) {
    for (const auto& n : dump["nodes"])
        if (n["name"] == name) return &n;
    return nullptr;
}

// The Level components of the scene's active nodes.
std::vector<const nlohmann::json*> ActiveLevels(const nlohmann::json& dump) {
    std::vector<const nlohmann::json*> levels;
    for (const auto& n : dump["nodes"])
        for (const auto& c : n["components"])
            if (c["type"] == "Level" && n["activeInHierarchy"] == true) levels.push_back(&c);
    return levels;
}

std::vector<std::string> Headless(const TempDir& dir, std::vector<std::string> more) {
    std::vector<std::string> args = {"--headless", "--data-dir", dir.Path()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// A store that paints fast enough for a building to take seconds, with `painters` painters hired.
void StoreFastPainting(const TempDir& dir, int painters) {
    Store(dir, [&](engine::Prefs& p) {
        p.SetInt("prefs_version", 5);
        p.SetInt("player:speedLevel", 60);
        p.SetInt("player:unitLevel", painters);
    });
}

struct ScriptRun {
    GondolaResult run;
    nlohmann::json scene;  // dumped at the run's end
};

// Plays a script of touches headless on the folder (more options after it) and reads the scene the
// run dumps at its end.
ScriptRun PlayScript(const TempDir& dir, const std::string& script, const std::vector<std::string>& more = {}) {
    const std::string path = dir.File("script.txt"), dump = dir.File("dump.json");
    engine::Files::WriteText(path, script);
    std::vector<std::string> args = Headless(dir, {"--input", path, "--dump", dump});
    args.insert(args.end(), more.begin(), more.end());
    ScriptRun out{RunGondola(args), {}};
    out.scene = ReadJson(dump);
    return out;
}

}  // namespace

TEST(GameFlowTest, AFreshInstallPlaysBuildingZeroWithAThousandAndWinningStoresOne) {
    TempDir dir;
    GondolaResult start = RunGondola(Headless(dir, {"--frames", "10"}));
    ASSERT_EQ(start.status, 0) << start.err;
    EXPECT_EQ(start.summary["building"], "0");
    EXPECT_EQ(start.summary["money"], "1000");
    EXPECT_EQ(start.summary["player_level"], "1");

    // This run reuses the folder of the first, so the win has to move the stored index from 0 to
    // 1. StoredPrefs puts the type before the value, hence "int 1".
    GondolaResult won = RunGondola(Headless(dir, {"--autoplay", "--levels", "1", "--seconds", "900"}));
    ASSERT_EQ(won.status, 0) << won.err;
    EXPECT_EQ(won.summary["levels_won"], "1");
    EXPECT_EQ(StoredPrefs(dir.Path())["game:levelCurrent"], "int 1");
}

TEST(GameFlowTest, AStoredIndexPastTheLastBuildingPlaysTheLastAndItsWinStoresOneMore) {
    TempDir dir;
    Store(dir, [](engine::Prefs& p) {
        // Version 5 is the one the program keeps. With 4 the store would be wiped and the index 70
        // lost before it was used.
        p.SetInt("prefs_version", 5);
        p.SetInt("game:levelCurrent", 70);
    });
    GondolaResult run = RunGondola(Headless(dir, {"--autoplay", "--levels", "1", "--seconds", "3000"}));
    ASSERT_EQ(run.status, 0) << run.err;
    // The index of the last building is taken from the run, so adding buildings does not break the
    // test. The win must store that index plus one, not 71: if the last is 4, the store reads "int
    // 5".
    int last = std::stoi(run.summary["building"]);
    EXPECT_GE(last, 4);
    EXPECT_EQ(run.summary["levels_won"], "1");
    EXPECT_EQ(StoredPrefs(dir.Path())["game:levelCurrent"], "int " + std::to_string(last + 1));
}

// Leaving mid-building keeps its painted floors (stored as each floor is paid) along with the money
// and levels; coming back paints them again and carries on from there.
TEST(GameFlowTest, QuittingDuringPlayReplaysTheSameBuildingWithItsPaintedFloorsKept) {
    TempDir dir;
    GondolaResult first = RunGondola(Headless(dir, {"--autoplay", "--seconds", "40"}));
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(first.summary["levels_won"], "0");
    std::map<std::string, std::string> stored = StoredPrefs(dir.Path());
    ASSERT_EQ(stored["progress:building"], "int " + first.summary["building"]);
    std::string dump = dir.Path() + "/dump.json";
    GondolaResult again = RunGondola(Headless(dir, {"--frames", "240", "--dump", dump}));
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.summary["building"], first.summary["building"]);
    EXPECT_EQ(again.summary["money"], first.summary["money"]);
    EXPECT_EQ(again.summary["speed_level"], first.summary["speed_level"]);
    EXPECT_EQ(again.summary["unit_level"], first.summary["unit_level"]);
    EXPECT_EQ(again.summary["xp"], first.summary["xp"]);
    nlohmann::json scene = ReadJson(dump);
    ASSERT_TRUE(scene.is_object());
    const std::vector<const nlohmann::json*> levels = ActiveLevels(scene);
    EXPECT_FALSE(levels.empty());
    int paintedSections = 0;
    for (const nlohmann::json* level : levels) {
        const nlohmann::json& c = *level;
        const double floors = c["floorsNumber"].get<double>();
        for (std::size_t i = 0; i < c["paintProgress"].size(); ++i) {
            const std::string kept = stored["progress:floors:" + std::to_string(i)];
            ASSERT_EQ(kept.rfind("int ", 0), 0u) << "section " << i;
            const double expected = std::stod(kept.substr(4)) / floors;
            EXPECT_NEAR(c["paintProgress"][i]["paint"].get<double>(), expected, 1e-6) << "section " << i;
            paintedSections += expected > 0.0 ? 1 : 0;
        }
    }
    EXPECT_GT(paintedSections, 0) << "forty seconds of the bot paint some floors";
}

// Kept floors from a store are taken within reason: out-of-range counts are clamped to the building,
// and floors kept for another building are not painted onto this one.
TEST(GameFlowTest, KeptFloorsOutOfRangeOrForAnotherBuildingAreTakenSafely) {
    struct Case {
        const char* what;
        int building;
        std::vector<int> floors;
        std::vector<double> paint;  // expected, building 0 has six floors
    };
    for (const Case& c : {Case{"clamped", 0, {2, -5, 999, 0}, {2.0 / 6.0, 0.0, 1.0, 0.0}},
                          Case{"another building's", 3, {2, 2, 2, 2}, {0.0, 0.0, 0.0, 0.0}}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Store(dir, [&](engine::Prefs& p) {
            p.SetInt("prefs_version", 5);
            p.SetInt("progress:building", c.building);
            for (std::size_t i = 0; i < c.floors.size(); ++i)
                p.SetInt("progress:floors:" + std::to_string(i), c.floors[i]);
        });
        const std::string dump = dir.Path() + "/dump.json";
        GondolaResult run = RunGondola(Headless(dir, {"--frames", "240", "--dump", dump}));
        ASSERT_EQ(run.status, 0) << run.err;
        const nlohmann::json scene = ReadJson(dump);
        const std::vector<const nlohmann::json*> levels = ActiveLevels(scene);
        EXPECT_FALSE(levels.empty());
        for (const nlohmann::json* level : levels) {
            const nlohmann::json& progress = (*level)["paintProgress"];
            ASSERT_EQ(progress.size(), c.paint.size());
            for (std::size_t i = 0; i < c.paint.size(); ++i)
                EXPECT_NEAR(progress[i]["paint"].get<double>(), c.paint[i], 1e-6) << i;
        }
    }
}

// A won building's floors are not kept: the next building, and a store that never had them, start
// unpainted.
TEST(GameFlowTest, WinningForgetsThePaintedFloors) {
    TempDir dir;
    GondolaResult won = RunGondola(Headless(dir, {"--autoplay", "--levels", "1", "--seconds", "900"}));
    ASSERT_EQ(won.status, 0) << won.err;
    ASSERT_EQ(won.summary["levels_won"], "1");
    for (const auto& [key, value] : StoredPrefs(dir.Path())) EXPECT_NE(key.rfind("progress:", 0), 0u) << key;
}

TEST(GameFlowTest, QuittingOnTheNextBuildingPanelStartsTheNextBuilding) {
    TempDir dir;
    GondolaResult won = RunGondola(Headless(dir, {"--autoplay", "--levels", "1", "--seconds", "900"}));
    ASSERT_EQ(won.status, 0) << won.err;
    // Nothing but the store links the two runs, so building 1 after five frames shows that the win
    // was saved before the first process ended.
    GondolaResult next = RunGondola(Headless(dir, {"--frames", "5"}));
    EXPECT_EQ(next.summary["building"], "1");
}

TEST(GameFlowTest, AnOldStoredVersionWipesTheStoreAndTheCurrentOneKeepsIt) {
    // Version 4 must lose the seeded progress and show money 1000 and building 0. Version 5 must
    // keep 5000 and building 2. In both cases the store ends up at version 5.
    for (int version : {4, 5}) {
        SCOPED_TRACE(version);
        TempDir dir;
        Store(dir, [&](engine::Prefs& p) {
            p.SetInt("prefs_version", version);
            p.SetFloat("player:money", 5000.0f);
            p.SetInt("game:levelCurrent", 2);
        });
        GondolaResult run = RunGondola(Headless(dir, {"--frames", "5"}));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.summary["money"], version == 4 ? "1000" : "5000");
        EXPECT_EQ(run.summary["building"], version == 4 ? "0" : "2");
        EXPECT_EQ(StoredPrefs(dir.Path())["prefs_version"], "int 5");
    }
}

// Under the white cover's first frames the HUD already shows what is stored, not its placeholders.
TEST(GameFlowTest, TheHudShowsTheStoredProgressFromTheFirstFrames) {
    TempDir dir;
    Store(dir, [](engine::Prefs& p) {
        p.SetInt("prefs_version", 5);
        p.SetFloat("player:money", 5000.0f);
        p.SetInt("player:playerLevel", 7);
        p.SetInt("player:speedLevel", 3);
    });
    const std::string dump = dir.Path() + "/dump.json";
    GondolaResult run = RunGondola(Headless(dir, {"--frames", "3", "--dump", dump}));
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json scene = ReadJson(dump);
    auto textOf = [&](const nlohmann::json* node) -> std::string {
        if (node)
            for (const auto& c : (*node)["components"])
                if (c["type"] == "Text") return c["text"];
        return "<none>";
    };
    EXPECT_EQ(textOf(NodeNamed(scene, "txt_money")), "5K");
    EXPECT_EQ(textOf(NodeNamed(scene, "txt_playerLevel")), "level 7");
    const nlohmann::json* speed = NodeNamed(scene, "btn_speed");
    ASSERT_NE(speed, nullptr);
    bool sawLevel = false;
    for (const auto& n : scene["nodes"])
        if (n["path"].get<std::string>().find("btn_speed/") != std::string::npos && n["name"] == "txt_level") {
            EXPECT_EQ(textOf(&n), "3");
            sawLevel = true;
        }
    EXPECT_TRUE(sawLevel);
}

TEST(GameFlowTest, ACorruptStoreStartsAFreshGameWithAnError) {
    TempDir dir;
    {
        // The inner block closes the stream, and so writes out its buffer, before the program
        // opens the file.
        std::ofstream garbage(StoreOf(dir), std::ios::binary);
        // The bytes are the same on every run: 0, 37, 74 and so on, wrapping at 256, so i = 7
        // gives 259 - 256 = 3. As 37 is odd, each byte value appears once in every 256 bytes.
        for (int i = 0; i < 4096; ++i) garbage.put(static_cast<char>((i * 37) & 0xFF));
    }
    GondolaResult run = RunGondola(Headless(dir, {"--frames", "5"}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.summary["money"], "1000");
    bool reported = false;
    // One error with this prefix is enough; its wording is left open here.
    for (const std::string& line : run.ErrLines())
        if (line.rfind("E [PREFS] ", 0) == 0) reported = true;
    EXPECT_TRUE(reported) << run.err;
}

TEST(GameFlowTest, AScriptTapsThePauseButtonOpenAndShut) {
    TempDir dir;
    auto runScript = [&](const std::string& script) {
        ScriptRun r = PlayScript(dir, script);
        EXPECT_EQ(r.run.status, 0) << r.run.err;
        return r.scene;
    };
    nlohmann::json open = runScript("2 tap 540 960\n8 tap btn_pause\n10 quit\n");
    const nlohmann::json* panel = NodeNamed(open, "pnl_pause");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ((*panel)["activeInHierarchy"], true);

    nlohmann::json shut = runScript("2 tap 540 960\n8 tap btn_pause\n10 tap btn_pause\n13 quit\n");
    panel = NodeNamed(shut, "pnl_pause");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ((*panel)["activeInHierarchy"], false);
}

// The end of a building is never a dead end: the pause button (Escape) pressed on the next-building
// panel, or the pause panel closed just before the last floor is paid, leaves the panel offered.
TEST(GameFlowTest, TheNextBuildingPanelSurvivesThePauseButtonAroundTheWin) {
    // Every run starts from a store that paints a building in seconds.
    auto play = [&](const std::string& script, const std::vector<std::string>& more) {
        TempDir dir;
        StoreFastPainting(dir, 4);
        ScriptRun r = PlayScript(dir, script, more);
        EXPECT_EQ(r.run.status, 0) << r.run.err;
        return r;
    };
    // When the last floor is paid with these levels (the run is reproducible frame by frame).
    GondolaResult timing = play("2 tap 540 960\n", {"--levels", "1", "--seconds", "300"}).run;
    ASSERT_EQ(timing.summary["levels_won"], "1") << timing.err;
    const double win = timing.Number("frames") / 60.0;
    ASSERT_GT(win, 8.0) << "the pause panel needs time to open before the win";

    auto at = [](double seconds, const char* action) { return fmt::format("{:.2f} {}\n", seconds, action); };
    struct Case {
        const char* what;
        std::string script;
    };
    for (const Case& c : {
             Case{"Escape twice on the offer", "2 tap 540 960\n" + at(win + 1.0, "key escape") +
                                                   at(win + 2.0, "key escape") + at(win + 4.0, "quit")},
             // The pop-ins take most of a second to close: the offer comes while they do.
             Case{"pause panel closed just before the win", "2 tap 540 960\n" + at(win - 5.0, "tap btn_pause") +
                                                                at(win - 0.5, "tap btn_pause") + at(win + 3.0, "quit")},
         }) {
        SCOPED_TRACE(c.what);
        const nlohmann::json scene = play(c.script, {}).scene;
        const nlohmann::json* offer = NodeNamed(scene, "pnl_nextBuilding");
        const nlohmann::json* pause = NodeNamed(scene, "pnl_pause");
        ASSERT_TRUE(offer && pause);
        EXPECT_EQ((*offer)["activeInHierarchy"], true);
        EXPECT_EQ((*pause)["activeInHierarchy"], false);
    }
}

// The drag hint shows once ever, a little into the first play, and a drag sends it away early.
TEST(GameFlowTest, TheDragHintShowsOnceAndADragEndsIt) {
    auto shownAt = [](const TempDir& dir, const std::string& script) {
        const ScriptRun r = PlayScript(dir, script);
        EXPECT_EQ(r.run.status, 0) << r.run.err;
        const nlohmann::json* hint = NodeNamed(r.scene, "hint_drag");
        return hint && (*hint)["activeInHierarchy"] == true;
    };
    // The start flight ends some seconds after the tap; the hint comes a little into play.
    TempDir dir, other;
    EXPECT_FALSE(shownAt(dir, "2 tap 540 960\n4 quit\n")) << "not before play";
    EXPECT_TRUE(shownAt(dir, "2 tap 540 960\n11 quit\n"));
    EXPECT_FALSE(shownAt(dir, "2 tap 540 960\n11 quit\n")) << "once ever: this store has seen it";
    EXPECT_FALSE(shownAt(other, "2 tap 540 960\n9.5 drag 540 900 540 1300 0.4\n11 quit\n")) << "a drag ends it";
}

// With fewer painters than columns, once the hired ones are done the PAINTERS card calls for more;
// with every column manned it never does.
TEST(GameFlowTest, ThePaintersCardCallsForAPainterWhenTheHiredOnesAreDone) {
    for (int painters : {2, 4}) {
        SCOPED_TRACE(painters);
        TempDir dir;
        StoreFastPainting(dir, painters);
        const ScriptRun r = PlayScript(dir, "2 tap 540 960\n100 quit\n");
        ASSERT_EQ(r.run.status, 0) << r.run.err;
        const nlohmann::json* hint = NodeNamed(r.scene, "hint_hire");
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ((*hint)["activeInHierarchy"], painters == 2);
    }
}

// The bot taps where the buttons are drawn on every shape, so it plays through wide screens too.
TEST(GameFlowTest, TheBotWinsABuildingOnWideAndSmallScreens) {
    for (const char* size : {"1920x1080", "2560x1080", "1200x700", "1080x2520"}) {
        SCOPED_TRACE(size);
        TempDir dir;
        GondolaResult run =
            RunGondola(Headless(dir, {"--autoplay", "--levels", "1", "--seconds", "900", "--size", size}));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.summary["levels_won"], "1");
    }
}

TEST(GameFlowTest, AMalformedScriptOrABadOptionExitsWithTwo) {
    TempDir dir;
    std::string path = dir.Path() + "/bad.txt";
    engine::Files::WriteText(path, "1 tap 10 10\n2 wiggle\n");
    GondolaResult bad = RunGondola(Headless(dir, {"--input", path}));
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("line 2"), std::string::npos) << bad.err;
    EXPECT_EQ(RunGondola({"--bogus"}).status, 2);
}

TEST(GameFlowTest, TheBotPlaysTwoBuildingsThroughWithTheExpectedLog) {
    TempDir dir;
    GondolaResult run = RunGondola(Headless(dir, {"--autoplay", "--levels", "2", "--seconds", "1800"}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.summary["levels_won"], "2");
    EXPECT_EQ(run.summary["building"], "1");
    EXPECT_EQ(StoredPrefs(dir.Path())["game:levelCurrent"], "int 2");
    const std::vector<std::string> wake = {
        "I [GAME] Init game hub.",
        "I [GAME] Game has 3 Awake events.",
        "I [GAME] Game has 12 Start events.",
        "I [GAME] Game has 8 LevelInit events.",
        "I [GAME] Game has 2 Play events.",
        "I [GAME] Game has 5 End events.",
        "I [GAME] Events inited.",
        "I [GAME] Awake event.",
        "I [GAME] Load player.",
    };
    std::vector<std::string> lines = run.ErrLines();
    auto it = std::search(lines.begin(), lines.end(), wake.begin(), wake.end());
    EXPECT_NE(it, lines.end()) << run.err.substr(0, 2000);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "I [GAME] GAME ENDED! Player: WINS!"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "I [GAME] Init game hub."), 2);  // one reload
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("summary: levels_won=2 building=1 money=", 0), 0u) << lines.back();
}
