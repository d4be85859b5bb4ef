// Command line: every option's value checks, and the messages that lead to exit status 2.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {
// An empty result means the arguments were accepted; otherwise it holds the message. The parsed
// values arrive in out.
std::optional<std::string> ParseArgs(const std::vector<std::string>& args, CommandLine& out) {
    return CommandLine::Parse(args, out);
}
}  // namespace

// Passes the options in a single call, so it also shows that flags and options with values can be
// mixed. The bot style and balance file have their own test below.
TEST(CommandLineTest, AcceptsEveryOptionOfTheContract) {
    CommandLine o;
    auto error =
        ParseArgs({"--headless",      "--size", "720x1280",     "--autoplay", "--levels",      "2",
                   "--frames",        "600",    "--seconds",    "12.5",       "--data-dir",    "/tmp/g",
                   "--streaming-dir", "/tmp/s", "--seed",       "42",         "--input",       "in.txt",
                   "--dump",          "d.json", "--screenshot", "s.png",      "--print-prefs", "--reset-progress"},
                  o);
    // The message after << is evaluated only when the assertion fails, that is, when error holds a
    // text, so the dereference is valid.
    ASSERT_FALSE(error) << *error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.levels, 2);
    EXPECT_EQ(o.frames, 600);
    EXPECT_DOUBLE_EQ(o.seconds, 12.5);
    EXPECT_EQ(o.dataDir, "/tmp/g");
    EXPECT_EQ(o.streamingDir, "/tmp/s");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.inputFile, "in.txt");
    EXPECT_EQ(o.dumpFile, "d.json");
    EXPECT_EQ(o.screenshotFile, "s.png");
    EXPECT_TRUE(o.printPrefs);
    EXPECT_TRUE(o.resetProgress);
}

TEST(CommandLineTest, RejectsBadOptionsWithAClearMessage) {
    // One row is a full argument list and the exact message it must give.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The rows separate a missing value from an empty one: --input with "" gets its own message,
    // while --frames with nothing after it "needs a value". "-1" after --frames is read as its
    // value, not as another option. "2x" shows that trailing characters are refused, and "0x100"
    // that a zero width is. A new bot style also changes the list in the expected --bot-style
    // message.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "option --frames needs a value"},
        {{"--frames", "ten"}, "--frames wants a whole number >= 0, not 'ten'"},
        {{"--frames", "-1"}, "--frames wants a whole number >= 0, not '-1'"},
        {{"--levels", "2x"}, "--levels wants a whole number >= 0, not '2x'"},
        {{"--seconds", "nan"}, "--seconds wants a number of seconds >= 0, not 'nan'"},
        {{"--size", "1080"}, "--size wants WxH in pixels (for example 1080x1920), not '1080'"},
        {{"--size", "0x100"}, "--size wants WxH in pixels (for example 1080x1920), not '0x100'"},
        {{"--seed", "-3"}, "--seed wants a whole number from 0 to 4294967295, not '-3'"},
        {{"--data-dir", ""}, "--data-dir wants a folder"},
        {{"--bot-style", "lazy"}, "--bot-style wants one of current|idle|tapper|speed|income|painters, not 'lazy'"},
        {{"--bot-style"}, "option --bot-style needs a value"},
        {{"--balance-csv", ""}, "--balance-csv wants a file"},
        {{"--input", ""}, "--input wants a script file"},
        {{"--dump", ""}, "--dump wants a file to write"},
        {{"--screenshot", ""}, "--screenshot wants a file to write"},
    };
    for (const Case& c : cases) {
        // A fresh object per row keeps values from an earlier row out of the next.
        CommandLine o;
        auto error = ParseArgs(c.args, o);
        // Stops the test if a row is accepted, since the next line dereferences error.
        ASSERT_TRUE(error) << c.args[0];
        EXPECT_EQ(*error, c.message);
    }
}

TEST(CommandLineTest, EveryBotStyleParsesAndTurnsTheBotOn) {
    // The styles are listed by hand, so a new one is covered only once it is added here.
    for (BotStyle style :
         {BotStyle::Current, BotStyle::Idle, BotStyle::Tapper, BotStyle::Speed, BotStyle::Income, BotStyle::Painters}) {
        CommandLine o;
        // Feeds the style's own name back through the parser, so the names and the accepted
        // spellings must agree.
        const std::string name(BotStyles::Name(style));
        auto error = ParseArgs({"--bot-style", name, "--balance-csv", "run.csv"}, o);
        ASSERT_FALSE(error) << *error;
        EXPECT_EQ(o.botStyle, style) << name;
        // No --autoplay was passed, so --bot-style alone must have switched it on.
        EXPECT_TRUE(o.autoplay) << name;
        EXPECT_EQ(o.balanceCsv, "run.csv");
    }
    // The reverse case: --autoplay without a style leaves the style at Current.
    CommandLine plain;
    ASSERT_FALSE(ParseArgs({"--autoplay"}, plain));
    EXPECT_EQ(plain.botStyle, BotStyle::Current);
}
