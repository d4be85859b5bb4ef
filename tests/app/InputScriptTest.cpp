// Input scripts: parsing every action, line-numbered errors, and playing taps and drags as touches.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/InputScript.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using Kind = InputScript::Kind;

namespace {

// A script played into a test world, the input model reset before and after.
class InputScriptPlayTest : public ::testing::Test {
protected:
    // Input state is static and outlives each test, so touches or keys left by an earlier test
    // would otherwise show up in this one's first frame.
    InputScriptPlayTest() { engine::Input::Reset(); }
    ~InputScriptPlayTest() override {
        // The world holds only a raw pointer to the script, and members are destroyed in reverse
        // order, so the script dies before the world. Removing it first keeps the world from
        // holding a dangling pointer. The pointer is null when the test never called Play or the
        // text did not parse.
        if (script) tw->RemoveSystem(script.get());
        engine::Input::Reset();
    }
    // Parses the text and plays it from the next step on; false (with the parser's message) when it
    // does not parse.
    bool Play(std::string_view text, InputScript::NodeLocator locator = nullptr,
              InputScript::ListenCheck listening = nullptr) {
        std::vector<InputScript::Action> actions;
        // Parse returns an empty value on success and the message otherwise, so entering this
        // branch means failure. ADD_FAILURE records it without leaving the function; the caller's
        // ASSERT_TRUE is what stops the test.
        if (auto error = InputScript::Parse(text, actions)) {
            ADD_FAILURE() << *error;
            return false;
        }
        // Call Play once per test: a second call would free the first script here while the world
        // still has its pointer registered.
        script = std::make_unique<InputScript>(std::move(actions), std::move(locator), std::move(listening));
        tw->AddSystem(script.get());
        return true;
    }

    // Declared before the script, so it outlives it; the destructor's removal depends on the world
    // still being there.
    TestWorld tw;
    std::unique_ptr<InputScript> script;
};

}  // namespace

TEST(InputScriptTest, ParsesEveryActionInTimeOrder) {
    std::vector<InputScript::Action> actions;
    // The adjacent literals join into one ten-line text. The quit stands near the top on purpose:
    // with time 2 it has to be sorted behind the seven other actions.
    auto error = InputScript::Parse(
        "# a comment line\n"
        "2 quit\n"
        "0.5 tap 100 200   # trailing comment\n"
        "\n"
        "1 tap btn_pause\n"
        "1.1 down 10 20\n"
        "1.2 move 11 25\n"
        "1.3 up\n"
        "1.5 drag 0 0 0 500 0.25\n"
        "1.6 key escape\n",
        actions);
    ASSERT_FALSE(error) << *error;
    // Ten lines less the comment and the blank one leave eight. The assertion stops the test here,
    // since the indexing below would run past a shorter vector.
    ASSERT_EQ(actions.size(), 8u);
    EXPECT_EQ(actions[0].kind, Kind::Tap);
    EXPECT_EQ(actions[0].from, glm::vec2(100, 200));
    EXPECT_EQ(actions[1].kind, Kind::TapNode);
    EXPECT_EQ(actions[1].node, "btn_pause");
    EXPECT_EQ(actions[2].kind, Kind::Down);
    EXPECT_EQ(actions[3].kind, Kind::Move);
    EXPECT_EQ(actions[4].kind, Kind::Up);
    EXPECT_EQ(actions[5].kind, Kind::Drag);
    EXPECT_DOUBLE_EQ(actions[5].duration, 0.25);
    EXPECT_EQ(actions[6].kind, Kind::Key);
    EXPECT_EQ(actions[6].key, engine::Key::Escape);
    EXPECT_EQ(actions[7].kind, Kind::Quit);
    EXPECT_EQ(actions[7].line, 2);
}

TEST(InputScriptTest, ReportsTheFirstMalformedLineByNumber) {
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"1 tap 1 2\nx tap 1 2\n", "line 2: a time in seconds (>= 0) comes first, not 'x'"},
        {"1 jump\n", "line 1: unknown action 'jump'"},
        {"1\n", "line 1: an action follows the time (tap, down, move, up, drag, quit)"},
        {"1 down 5\n", "line 1: down wants <x> <y>"},
        {"\n\n1 drag 0 0 1 1\n", "line 3: drag wants <x1> <y1> <x2> <y2> <duration>"},
        {"1 up now\n", "line 1: up takes nothing more"},
        {"-1 quit\n", "line 1: a time in seconds (>= 0) comes first, not '-1'"},
        {"1 tap 1 2 3\n", "line 1: tap wants <x> <y> or a node name"},
        {"1 key q\n", "line 1: key wants one of escape, f, space"},
        {"1 key\n", "line 1: key wants one of escape, f, space"},
        {"1 drag 0 0 1 1 1e300\n1 quit\n", "line 1: a drag lasts at most 3600 seconds"},
        {"1 up\n2 tap 1 1 " + std::string(2000, ' ') + "\n", "line 2: longer than 1024 characters"},
    };
    for (const Case& c : cases) {
        std::vector<InputScript::Action> actions;
        auto error = InputScript::Parse(c.text, actions);
        // Fatal, because the next line dereferences the error; the text is printed to tell which
        // case parsed when it should not.
        ASSERT_TRUE(error) << c.text;
        EXPECT_EQ(*error, c.error);
    }
}

TEST_F(InputScriptPlayTest, PlaysATapAsAPressAndALaterLiftAndANodeTapAtItsCentre) {
    // The locator stands in for the scene: it knows one name, "target", so the node tap must land
    // at (500, 600) without any node being built.
    ASSERT_TRUE(Play("0 tap 30 40\n0.1 tap target\n0.2 quit\n",
                     [](engine::World&, std::string_view name) -> std::optional<glm::vec2> {
                         if (name == "target") return glm::vec2(500, 600);
                         return std::nullopt;
                     }));
    std::vector<std::pair<engine::TouchPhase, glm::vec2>> seen;
    // The loop ends at the script's quit, and the cap of 20 steps keeps a quit that never comes
    // from hanging the test.
    for (int i = 0; i < 20 && !engine::Application::QuitRequested(); ++i) {
        tw.Step();
        // Touches are read after every step because a phase may last a single frame. Only presses
        // and lifts are kept, so the frames a finger merely rests do not change the count: two
        // taps give exactly four entries.
        for (const engine::Touch& t : engine::Input::Touches())
            if (t.phase == engine::TouchPhase::Began || t.phase == engine::TouchPhase::Ended)
                seen.emplace_back(t.phase, t.position);
    }
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].first, engine::TouchPhase::Began);
    EXPECT_EQ(seen[0].second, glm::vec2(30, 40));
    EXPECT_EQ(seen[1].first, engine::TouchPhase::Ended);
    // Entry 2 is the press of the second tap, so its position is the one the locator returned.
    EXPECT_EQ(seen[2].second, glm::vec2(500, 600));
    EXPECT_TRUE(engine::Application::QuitRequested());
}

TEST_F(InputScriptPlayTest, DragMovesTheFingerAcrossFramesAndLiftsAtTheEnd) {
    ASSERT_TRUE(Play("0 drag 100 100 100 400 0.1\n"));
    std::vector<float> ys;
    bool ended = false;
    for (int i = 0; i < 20; ++i) {
        tw.Step();
        for (const engine::Touch& t : engine::Input::Touches()) {
            ys.push_back(t.position.y);
            if (t.phase == engine::TouchPhase::Ended) ended = true;
        }
    }
    EXPECT_TRUE(ended);
    // The first and last positions alone would make two samples; asking for four shows that the
    // finger passes through points between them instead of jumping.
    ASSERT_GE(ys.size(), 4u);
    EXPECT_FLOAT_EQ(ys.front(), 100.0f);
    EXPECT_FLOAT_EQ(ys.back(), 400.0f);
    // Equal neighbours count as sorted, so a finger that rests for a frame passes, while any step
    // back towards 100 fails.
    EXPECT_TRUE(std::is_sorted(ys.begin(), ys.end()));
}

TEST_F(InputScriptPlayTest, AKeyIsDownForOneFrameThenReleased) {
    ASSERT_TRUE(Play("0.05 key escape\n"));
    // Two counters tell the press edge from the held state. Over 20 steps both must be exactly 1:
    // 0 would mean the key never came, and a higher held count that it was released late.
    int downFrames = 0, heldFrames = 0;
    for (int i = 0; i < 20; ++i) {
        tw.Step();
        downFrames += engine::Input::GetKeyDown(engine::Key::Escape) ? 1 : 0;
        heldFrames += engine::Input::GetKey(engine::Key::Escape) ? 1 : 0;
    }
    EXPECT_EQ(downFrames, 1);
    EXPECT_EQ(heldFrames, 1);
}

// Files are read within bounds, line by line: a file without end, an endless line, a huge file and a
// folder are refused with a clear message instead of filling the memory.
TEST(InputScriptTest, LoadRefusesWhatIsNoScriptOrTooLarge) {
    TempDir dir;
    const std::string longLine = dir.File("long.txt");
    std::ofstream(longLine) << "0.5 tap 1 1\n1 up\n" << std::string(5000, '7') << "\n";
    const std::string huge = dir.File("huge.txt");
    {
        // The enclosing block closes the stream, and so flushes the file, before the cases run.
        std::ofstream out(huge);
        const std::string line = "0 tap 1 1\n";
        // The condition is tested before each write, so the last line takes the file just past the
        // limit. Every line is short and valid, which leaves the total size as the only reason to
        // refuse it.
        for (std::size_t written = 0; written <= InputScript::maxScriptBytes; written += line.size()) out << line;
    }
    const std::string good = dir.File("good.txt");
    std::ofstream(good) << "0.5 tap 1 1\n# no newline at the end\n2 quit";
    struct Case {
        std::string path;
        std::string error;  // empty: loads
    };
    // /dev/zero never ends and holds no newline, so it can only be refused by giving up in the
    // middle of a line; reading it whole would never return.
    const std::vector<Case> cases = {
        {"/dev/zero", "/dev/zero: line 1: longer than 1024 characters"},
        {longLine, longLine + ": line 3: longer than 1024 characters"},
        {huge, huge + ": the script is larger than 16 MiB"},
        {dir.Path(), "'" + dir.Path() + "' is a folder, not an input script"},
        {dir.File("missing.txt"), "cannot read the input script '" + dir.File("missing.txt") + "'"},
        {good, ""},
    };
    for (const Case& c : cases) {
        std::vector<InputScript::Action> actions;
        const auto error = InputScript::Load(c.path, actions);
        // A successful load has no error and becomes the empty string here, which is what the good
        // case expects.
        EXPECT_EQ(error.value_or(""), c.error);
    }
    std::vector<InputScript::Action> actions;
    ASSERT_FALSE(InputScript::Load(good, actions));
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[1].kind, Kind::Quit);
    // The last line counts although no newline ends it, and the comment line before it is numbered
    // too.
    EXPECT_EQ(actions[1].line, 3);
}

// A quit comes at its time even while a long drag holds the finger or a crowd of taps is still
// queued; a script that falls behind its clock says so once.
TEST(InputScriptTest, AQuitComesAtItsTimeWhateverIsStillQueued) {
    std::string crowd;
    // All the taps are due at time 0, and each needs a press and a later lift, so they cannot all
    // be played within the one second before the quit.
    for (int i = 0; i < 100000; ++i) crowd += "0 tap 5 5\n";
    // The number is how many behind-the-clock warnings to expect. The 3000-second drag stays below
    // the parser's 3600-second limit and is on schedule when the quit comes, so it expects none.
    const std::vector<std::pair<std::string, int>> cases = {
        {"0 drag 0 0 100 100 3000\n1 quit\n", 0},
        {crowd + "1 quit\n", 1},
    };
    for (const auto& [text, behindWarnings] : cases) {
        // Made anew for each case, so warnings from the previous case are not counted again.
        engine::LogCapture log;
        TestWorld tw;
        engine::ProcessServices::Get().ResetForTests();
        std::vector<InputScript::Action> actions;
        ASSERT_FALSE(InputScript::Parse(text, actions));
        // Destroyed before the world because it is declared after it, hence the removal below. No
        // locator is needed, as these scripts name no node.
        InputScript script(actions, nullptr);
        tw->AddSystem(&script);
        EXPECT_TRUE(tw.StepUntil([] { return engine::Application::QuitRequested(); }, 600));
        EXPECT_NEAR(tw->Clock().Time(), 1.0, 0.05);
        tw->RemoveSystem(&script);
        int behind = 0;
        for (const std::string& m : log.Messages(engine::LogLevel::Warning))
            if (m.find("[INPUT] The script runs behind its clock") == 0) ++behind;
        EXPECT_EQ(behind, behindWarnings);
        engine::ProcessServices::Get().ResetForTests();
    }
}

TEST_F(InputScriptPlayTest, ATouchBeforeTheSceneListensIsReportedWithItsLine) {
    engine::LogCapture log;
    ASSERT_TRUE(Play("# warm-up\n0.1 tap 5 5\n0.5 drag 1 1 2 2 0.1\n1 tap 5 5\n", nullptr,
                     [](engine::World& w) { return w.Clock().Time() >= 0.8; }));
    tw.Step(90);
    std::vector<std::string> early;
    for (const std::string& m : log.Messages(engine::LogLevel::Warning))
        if (m.find("before the game listens") != std::string::npos) early.push_back(m);
    // The drag spans several frames yet may be reported only once, so two early touches give two
    // messages.
    ASSERT_EQ(early.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(early[0].rfind("[INPUT] Line 2: the touch at 0.10 s", 0), 0u) << early[0];
    EXPECT_EQ(early[1].rfind("[INPUT] Line 3: the touch at 0.50 s", 0), 0u) << early[1];
}
