// Log: level letters on the terminal sink's format and the capture used by tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/Log.h"

TEST(LogTest, CaptureRecordsLevelsAndExactMessages) {
    engine::LogCapture capture;
    engine::Log::Info("[GAME] Init game hub.");
    engine::Log::Warning("[AUDIO] no device");
    engine::Log::Error("[GAME] Game cycle ended.");
    ASSERT_EQ(capture.Lines().size(), 3u);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "[GAME] Game cycle ended."));
    // The text was logged, but as an error: a match needs both the level and the message.
    EXPECT_FALSE(capture.Contains(engine::LogLevel::Info, "[GAME] Game cycle ended."));
    EXPECT_EQ(capture.Messages(engine::LogLevel::Warning), std::vector<std::string>{"[AUDIO] no device"});
}

TEST(LogTest, FileSinkWritesLetterSpaceMessageAndKeepsContinuationLines) {
    std::string path = ::testing::TempDir() + "/gp_log_test.txt";
    // Removes what an earlier run may have left, so the comparison sees only this run's lines.
    std::remove(path.c_str());
    {
        engine::LogCapture quiet;
        // The sink lives in the inner scope so that its destructor has closed the file before it
        // is read back. It receives the messages even while a capture is active.
        engine::FileLogSink sink(path);
        ASSERT_TRUE(sink.IsOpen());
        engine::Log::Info("one");
        // The letter is written once per message, not per line, so the second line appears bare.
        engine::Log::Warning("two\nstill two");
        engine::Log::Error("three");
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "I one\nW two\nstill two\nE three\n");
}
