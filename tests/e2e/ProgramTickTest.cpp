// One frame is one Tick: the program driven a frame at a time in-process runs exactly as many frames
// as it is given and ends as the program run from the command line does, summary and dump alike.
#include "app/Program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GondolaRun.h"
#include "engine/Files.h"
#include "support/TempDir.h"

namespace {

// Drives a whole run in-process and gathers its exit status, tick count, frame count and summary
// line, so tests can check them against the requested frames or a run in a child process. The path
// is Start, then Tick until it says false, then Finish. Start may instead hand back a status,
// which ends the run before its first frame, and the counts then stay 0.
struct Ticked {
    int status = -1;
    int trueTicks = 0;  // Ticks that said more frames are to come
    long long frames = 0;
    std::string summary;  // the last line on standard error
};

Ticked TickThrough(const std::vector<std::string>& args) {
    Ticked out;
    // Capture has to begin before the program exists, and the text is collected after the inner
    // scope has destroyed it, so output from its destructor is caught too.
    testing::internal::CaptureStderr();
    {
        Program program;
        if (auto status = program.Start(args)) {
            out.status = *status;
        } else {
            while (program.Tick()) out.trueTicks++;
            // Ticking once more before the frame count is read means an extra frame here would
            // also spoil the count.
            EXPECT_FALSE(program.Tick()) << "a stopped run stays stopped";
            out.frames = program.Frames();
            out.status = program.Finish();
        }
    }
    const std::string err = testing::internal::GetCapturedStderr();
    const auto start = err.rfind("summary: ");
    // With no newline after the summary, find gives npos and substr simply runs to the end of the
    // text.
    if (start != std::string::npos) out.summary = err.substr(start, err.find('\n', start) - start);
    return out;
}

TEST(ProgramTickTest, NTicksRunNFramesOnTheHeadlessPlatform) {
    struct Case {
        int frames;
    };
    for (const Case c : {Case{0}, Case{1}, Case{7}}) {
        SCOPED_TRACE(c.frames);
        TempDir dir;
        const Ticked run = TickThrough({"--headless", "--data-dir", dir.Path(), "--frames", std::to_string(c.frames)});
        EXPECT_EQ(0, run.status);
        EXPECT_EQ(c.frames, run.frames);
        // Seven frames give six true Ticks and a false one, while zero frames give none, hence the
        // clamp at 0.
        EXPECT_EQ(std::max(0, c.frames - 1), run.trueTicks) << "the last frame's Tick says stop";
        EXPECT_NE(std::string::npos, run.summary.find(" frames=" + std::to_string(c.frames))) << run.summary;
    }
}

TEST(ProgramTickTest, TickingInProcessEndsAsTheProgramDoes) {
    TempDir ticked, child;
    // Separate folders keep saved data and dumps of the two runs apart; the other arguments are
    // identical.
    auto args = [](const TempDir& dir) {
        return std::vector<std::string>{"--headless", "--data-dir", dir.Path(), "--autoplay", "--seed",
                                        "7",          "--seconds",  "20",       "--dump",     dir.File("dump.json")};
    };
    const Ticked run = TickThrough(args(ticked));
    const GondolaResult program = RunGondola(args(child));
    ASSERT_EQ(0, program.status) << program.err;
    ASSERT_EQ(0, run.status);
    const std::vector<std::string> lines = program.ErrLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), run.summary);
    // 20 seconds at 60 frames a second make 1200 frames.
    EXPECT_EQ(run.frames, 1200);
    EXPECT_EQ(engine::Files::ReadText(child.File("dump.json")), engine::Files::ReadText(ticked.File("dump.json")));
}

TEST(ProgramTickTest, ARunThatCannotStartRunsNoFrame) {
    Program program;
    testing::internal::CaptureStderr();
    const auto status = program.Start({"--no-such-option"});
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(2, status);
    EXPECT_FALSE(program.Tick());
    EXPECT_EQ(0, program.Frames());
}

}  // namespace
