// CommandLine: the program's options and their parser. Parsing never exits the process: it returns
// the options or a clear message, and main() turns a message into exit status 2.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/BotStyle.h"

struct CommandLine {
    bool headless = false;
    int width = 0;  // 0 = the mode's default
    int height = 0;
    bool autoplay = false;
    int levels = -1;        // stop after this many buildings won; -1 = no limit
    long long frames = -1;  // stop after this many frames; -1 = no limit
    double seconds = -1;    // stop after this much game time; < 0 = no limit
    std::string dataDir;
    std::string streamingDir;
    std::optional<std::uint32_t> seed;
    std::string inputFile;
    std::string dumpFile;
    std::string screenshotFile;
    std::string balanceCsv;  // where to write the economy's time series of the run
    bool printPrefs = false;
    bool resetProgress = false;  // set the store aside (kept) and start over
    bool help = false;
    std::string scene;  // "" = the game; "demo" = the engine's demo scene; "building" = a building preview
    BotStyle botStyle = BotStyle::Current;  // how the bot plays; naming one turns the bot on

    // Every scene --scene can name, the game first (it reads back as the empty `scene`). The fuzzer's
    // check of the parser and its dictionary take their names from here too.
    static constexpr std::array<std::string_view, 3> sceneNames{"game", "demo", "building"};

    // Fills the options from argv; returns an error message, or nothing on success.
    static std::optional<std::string> Parse(const std::vector<std::string>& args, CommandLine& out);
    static std::string Usage();
};
