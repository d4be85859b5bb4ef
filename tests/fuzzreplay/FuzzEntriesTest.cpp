// FuzzEntries: how a file becomes the lines the stored-dictionary and command-line entries read, the
// command-line check against the parser's scene list, and the dictionary lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/BotStyle.h"
#include "app/CommandLine.h"
#include "fuzz/FuzzEntries.h"

TEST(FuzzEntriesTest, LinesEndAtLineBreaksAndKeepEmptyLinesBetween) {
    struct Case {
        std::string_view input;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"\n", {""}},
        {"--headless", {"--headless"}},
        {"--size\n1080x1920\n", {"--size", "1080x1920"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\n\n", {"a", ""}},
        {std::string_view("x\0y\n", 4), {std::string("x\0y", 3)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FuzzEntries::Lines(c.input), c.lines) << testing::PrintToString(std::string(c.input));
}

TEST(FuzzEntriesTest, EveryTargetIsFoundByItsName) {
    ASSERT_EQ(FuzzEntries::Targets().size(), 5u);
    // Comparing addresses requires Find to return the entry inside the list itself, not a copy;
    // two targets sharing a name would fail as well.
    for (const FuzzEntries::Target& target : FuzzEntries::Targets()) EXPECT_EQ(FuzzEntries::Find(target.name), &target);
    EXPECT_EQ(FuzzEntries::Find("no_such_target"), nullptr);
}

// The check of the command line knows the scenes from the parser's list, and the fuzzer's dictionary
// offers each of them, the bot's styles and the options.
TEST(FuzzEntriesTest, EverySceneOfTheParserPassesTheCheckAndIsADictionaryWord) {
    const FuzzEntries::Target* commandLine = FuzzEntries::Find("command_line");
    ASSERT_NE(commandLine, nullptr);
    ASSERT_NE(commandLine->words, nullptr);
    const std::vector<std::string> words = commandLine->words();
    for (const std::string_view scene : CommandLine::sceneNames) {
        SCOPED_TRACE(scene);
        EXPECT_EQ(FuzzEntries::CommandLineArgs("--headless\n--scene\n" + std::string(scene)), "");
        EXPECT_NE(std::find(words.begin(), words.end(), scene), words.end());
    }
    EXPECT_EQ(FuzzEntries::CommandLineArgs("--scene\nnowhere"), "") << "a refused scene is no fault";
    for (const std::string_view option : {"--headless", "--size", "--scene", "--bot-style", "--help"})
        EXPECT_NE(std::find(words.begin(), words.end(), option), words.end()) << option;
    for (const BotStyle style : {BotStyle::Current, BotStyle::Idle, BotStyle::Painters})
        EXPECT_NE(std::find(words.begin(), words.end(), BotStyles::Name(style)), words.end()) << BotStyles::Name(style);
}

TEST(FuzzEntriesTest, DictionaryLinesAreQuotedWithTheirSpecialBytesEscaped) {
    struct Case {
        std::string_view word;
        const char* line;
    };
    const Case cases[] = {
        {"building", R"("building")"},
        {R"(a"b\c)", R"("a\"b\\c")"},
        {std::string_view("\n\0\xff", 3), R"("\x0a\x00\xff")"},
    };
    for (const Case& c : cases) EXPECT_EQ(FuzzEntries::DictionaryLine(c.word), c.line);
}
