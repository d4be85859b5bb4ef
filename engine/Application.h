// Application: process-wide settings the game may read or change — target frame rate, vertical sync,
// the streaming data folder, the per-user data folder, focus and the quit request. Set up by main().
#pragma once

#include <string>

namespace engine {

class Application {
public:
    // Frames per second the frame limiter aims at; -1 means the platform default (60).
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    // 0 = no vertical sync, 1 = every vertical blank. The limiter still runs: sync may be missing.
    static int VSyncCount();
    static void SetVSyncCount(int count);

    // Folder of read-only data installed with the program (no trailing slash).
    static const std::string& StreamingDataPath();
    static void SetStreamingDataPath(const std::string& path);
    // Per-user writable folder where the preference store lives (no trailing slash).
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(const std::string& path);

    static bool IsHeadless();
    static void SetHeadless(bool headless);
    static bool IsFocused();
    static void SetFocused(bool focused);  // the platform layer reports focus changes here

    static void Quit();  // ends the frame loop after the current frame
    static bool QuitRequested();
    static void ClearQuit();
};

}  // namespace engine
