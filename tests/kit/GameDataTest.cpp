// Loading the game-data record from the streaming data folder.
#include "kit/GameData.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "StreamingFolderFixture.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "kit/FileLoader.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using Strings = std::vector<std::string>;

// The fixture writes gameData.json into the temporary Database folder, calls GameData::Init and
// compares the static record and the log with what the file should give. The record outlives a
// single test, so it is reset on both sides of each one. The debug field, "fail" by default, works
// as a marker: it shows whether a value from the file came through, and the success message
// repeats it.
class GameDataTest : public StreamingFolderFixture {
protected:
    void SetUp() override {
        // The folder is set up before the record is reset, and TearDown undoes the two in the
        // opposite order.
        StreamingFolderFixture::SetUp();
        GameData::ResetForTests();
    }
    void TearDown() override {
        GameData::ResetForTests();
        StreamingFolderFixture::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before Init
    // reads it. Opening also empties an earlier file, which lets the loops reuse the name.
    void WriteDataFile(const std::string& text) { std::ofstream(root / "Database/gameData.json") << text; }
    std::string DataPath() const { return root.string() + "/Database/gameData.json"; }
    std::string Loaded(const std::string& marker) const {
        return "[GAME DATA] Game data loaded from database json file 'gameData'. Load result is '" + marker + "'.";
    }
};

TEST_F(GameDataTest, WithoutAFileTheDefaultsAreUsedQuietly) {
    LogCapture log;
    GameData::Init();
    ASSERT_NE(GameData::Data(), nullptr);
    EXPECT_EQ(GameData::IntData(), 0);
    EXPECT_EQ(GameData::Data()->debug, "fail");
    // A missing file counts as a normal start: there is no error and not even the success message.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(GameDataTest, BeforeInitThereIsNoRecordAndIntDataIsTheDefault) {
    EXPECT_EQ(GameData::Data(), nullptr);
    // IntData has to answer without a record, so code that asks too early gets 0 instead of a null
    // access.
    EXPECT_EQ(GameData::IntData(), 0);
}

TEST_F(GameDataTest, KeysOfTheFileSetTheirFields) {
    struct Case {
        const char* json;
        int intData;
        const char* debug;
    };
    // Unknown keys such as "other" are ignored and absent ones keep their defaults. 2147483647 is
    // the largest value a 32-bit field holds, and the bytes EF BB BF are a UTF-8 byte order mark,
    // which must not break parsing.
    const std::vector<Case> cases = {
        {R"({"intData": 5})", 5, "fail"},
        {R"({"debug": "ok", "intData": -12})", -12, "ok"},
        {R"({"debug": "ok", "other": [1, 2], "intData": 2147483647})", 2147483647, "ok"},
        {"\xEF\xBB\xBF{\"debug\": \"bom\"}", 0, "bom"},
        {"{}", 0, "fail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        WriteDataFile(c.json);
        LogCapture log;
        // Each Init starts from fresh defaults: "{}" follows the case that set "bom" and still
        // gives "fail".
        GameData::Init();
        EXPECT_EQ(GameData::IntData(), c.intData);
        EXPECT_EQ(GameData::Data()->debug, c.debug);
        EXPECT_EQ(log.Messages(LogLevel::Error), Strings{});
        // Only the last info line is compared, as loading the file logs a line of its own before
        // it.
        EXPECT_EQ(log.Messages(LogLevel::Info).back(), Loaded(c.debug));
    }
}

TEST_F(GameDataTest, AFileThatIsNotAJsonObjectKeepsTheDefaults) {
    struct Case {
        const char* text;
        std::string errorStart;
    };
    // The first text breaks off after a complete "intData": 5, yet the field stays 0, so nothing
    // is taken from a file that fails to parse. "[1, 2]" is valid JSON but has no keys to read,
    // hence its own message.
    const std::vector<Case> cases = {
        {R"({"intData": 5,)", "[GAME DATA] ERROR: '" + DataPath() + "' is not valid JSON, keeping the defaults: "},
        {"", "[GAME DATA] ERROR: '" + DataPath() + "' is not valid JSON, keeping the defaults: "},
        {"[1, 2]", "[GAME DATA] ERROR: '" + DataPath() + "' does not hold a JSON object, keeping the defaults."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteDataFile(c.text);
        LogCapture log;
        GameData::Init();
        EXPECT_EQ(GameData::IntData(), 0);
        EXPECT_EQ(GameData::Data()->debug, "fail");
        const Strings errors = log.Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        // Only the start is compared, because the parser's own description follows it.
        EXPECT_EQ(errors[0].substr(0, c.errorStart.size()), c.errorStart);
        EXPECT_FALSE(log.Contains(Loaded("fail")));
    }
    // The parse error itself is named.
    WriteDataFile("{oops}");
    LogCapture log;
    GameData::Init();
    // Column 2 is the "o" right after the brace, where a quoted key was expected.
    EXPECT_NE(log.Messages(LogLevel::Error).at(0).find("parse error at line 1, column 2"), std::string::npos);
}

TEST_F(GameDataTest, AValueOfTheWrongKindKeepsItsDefault) {
    // 4000000000 is an integer but exceeds 2147483647, so it is refused instead of wrapping to a
    // negative number.
    WriteDataFile(R"({"debug": 3, "intData": 4000000000})");
    LogCapture log;
    GameData::Init();
    EXPECT_EQ(GameData::IntData(), 0);
    EXPECT_EQ(GameData::Data()->debug, "fail");
    EXPECT_EQ(log.Messages(LogLevel::Error), (Strings{"[GAME DATA] ERROR: the key 'debug' in '" + DataPath() +
                                                          "' is not a string, keeping its default.",
                                                      "[GAME DATA] ERROR: the key 'intData' in '" + DataPath() +
                                                          "' is not a 32-bit integer, keeping its default."}));
    // Keys are judged one by one, so bad values do not fail the load as a whole and the success
    // message still comes.
    EXPECT_TRUE(log.Contains(LogLevel::Info, Loaded("fail")));

    // A fraction is refused, not rounded to 2 or 3, and the valid "debug" beside it is still
    // taken.
    WriteDataFile(R"({"intData": 2.5, "debug": "x"})");
    // The same capture is still running, so the two earlier errors must go before the new one is
    // counted.
    log.Clear();
    GameData::Init();
    EXPECT_EQ(GameData::IntData(), 0);
    EXPECT_EQ(GameData::Data()->debug, "x");
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1u);
}

}  // namespace
