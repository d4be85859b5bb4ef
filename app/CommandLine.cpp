// CommandLine: option parsing with strict number checks.
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/NumberText.h"

namespace {

// Accepts the text only if the number uses up all of it. "12" passes, while "12x" fails because
// parsing stops at the x, and an empty text fails as well.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    auto [ptr, ec] = engine::FromChars(begin, end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool ParseSize(const std::string& text, int& w, int& h) {
    // Splits at the first x: "1080x1920" gives 1080 and 1920. In "10x20x30" the second part is
    // "20x30", which ParseNumber refuses, and "1080x" leaves an empty height, refused too.
    std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    // Both sides must lie between 1 and 16384. The width is stored before the height is checked,
    // so a refused size can still have changed w.
    return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w > 0 && h > 0 && w <= 16384 &&
           h <= 16384;
}

// The scene names joined: "a|b|c" with separator "|", "'a', 'b' or 'c'" with quotes.
std::string SceneNames(std::string_view separator, std::string_view last, std::string_view quote) {
    std::string out;
    for (std::size_t i = 0; i < CommandLine::sceneNames.size(); ++i) {
        // The last name gets its own joining word. With three names, i = 1 puts the separator
        // before the second and i = 2 puts `last` before the third, giving "'game', 'demo' or
        // 'building'".
        if (i > 0) out += i + 1 == CommandLine::sceneNames.size() ? last : separator;
        out.append(quote).append(CommandLine::sceneNames[i]).append(quote);
    }
    return out;
}

}  // namespace

std::string CommandLine::Usage() {
    // Style and scene names come from the same tables the parser checks against, so a new name
    // shows up here by itself. New options have to be added by hand.
    return "usage: gondola [--headless] [--size WxH] [--autoplay] [--bot-style " + BotStyles::Names() +
           "]\n"
           "               [--levels N] [--frames N] [--seconds S] [--data-dir DIR] [--streaming-dir DIR]\n"
           "               [--seed N] [--input FILE] [--dump FILE] [--screenshot FILE] [--balance-csv FILE]\n"
           "               [--print-prefs] [--reset-progress] [--scene " +
           SceneNames("|", "|", "") + "] [--help]";
}

// Reads from left to right, and a repeated value option keeps its last value. The first mistake
// ends the parsing, with the options before it already stored in out, so out should not be used
// after an error. The list must not contain the program's name, which would be refused as an
// unknown option.
std::optional<std::string> CommandLine::Parse(const std::vector<std::string>& args, CommandLine& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop goes on with the argument after it. The next
        // argument is taken whatever it looks like: "--dump --help" names a file called "--help".
        // The reference a was bound before i moved, so messages still name the option.
        auto value = [&](std::string& v) -> std::optional<std::string> {
            if (i + 1 >= args.size()) return "option " + a + " needs a value";
            v = args[++i];
            return std::nullopt;
        };
        // A value that names a file or folder: it may not be empty.
        auto path = [&](std::string& v, const char* what) -> std::optional<std::string> {
            // A missing value is reported before an empty one, so the two mistakes get different
            // messages.
            if (auto e = value(v)) return e;
            if (v.empty()) return a + " wants " + what;
            return std::nullopt;
        };
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--autoplay") {
            out.autoplay = true;
        } else if (a == "--print-prefs") {
            out.printPrefs = true;
        } else if (a == "--reset-progress") {
            out.resetProgress = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--size") {
            if (auto e = value(v)) return e;
            if (!ParseSize(v, out.width, out.height))
                return "--size wants WxH in pixels (for example 1080x1920), not '" + v + "'";
        } else if (a == "--levels") {
            if (auto e = value(v)) return e;
            // Zero is a valid limit and differs from leaving the option out, which keeps the -1
            // for no limit. That -1 cannot be typed: negative numbers are refused.
            if (!ParseNumber(v, out.levels) || out.levels < 0)
                return "--levels wants a whole number >= 0, not '" + v + "'";
        } else if (a == "--frames") {
            if (auto e = value(v)) return e;
            if (!ParseNumber(v, out.frames) || out.frames < 0)
                return "--frames wants a whole number >= 0, not '" + v + "'";
        } else if (a == "--seconds") {
            if (auto e = value(v)) return e;
            // The finite check is needed besides the sign check: a NaN compares false with < 0 and
            // would pass, and so would infinity.
            if (!ParseNumber(v, out.seconds) || !std::isfinite(out.seconds) || out.seconds < 0)
                return "--seconds wants a number of seconds >= 0, not '" + v + "'";
        } else if (a == "--seed") {
            if (auto e = value(v)) return e;
            // Parsed into a local first, so out.seed stays unset unless the whole number was
            // valid.
            std::uint32_t s = 0;
            if (!ParseNumber(v, s)) return "--seed wants a whole number from 0 to 4294967295, not '" + v + "'";
            out.seed = s;
        } else if (a == "--data-dir") {
            if (auto e = path(out.dataDir, "a folder")) return e;
        } else if (a == "--streaming-dir") {
            if (auto e = path(out.streamingDir, "a folder")) return e;
        } else if (a == "--input") {
            if (auto e = path(out.inputFile, "a script file")) return e;
        } else if (a == "--dump") {
            if (auto e = path(out.dumpFile, "a file to write")) return e;
        } else if (a == "--screenshot") {
            if (auto e = path(out.screenshotFile, "a file to write")) return e;
        } else if (a == "--balance-csv") {
            if (auto e = path(out.balanceCsv, "a file")) return e;
        } else if (a == "--bot-style") {
            if (auto e = value(v)) return e;
            std::optional<BotStyle> style = BotStyles::Parse(v);
            if (!style) return "--bot-style wants one of " + BotStyles::Names() + ", not '" + v + "'";
            out.botStyle = *style;
            out.autoplay = true;  // a style is a way for the bot to play
        } else if (a == "--scene") {
            if (auto e = value(out.scene)) return e;
            // The typed name is checked before "game" is turned into the empty scene below. An
            // empty value is therefore refused, although empty is how the game's scene is stored.
            if (std::find(sceneNames.begin(), sceneNames.end(), out.scene) == sceneNames.end())
                return "--scene wants " + SceneNames(", ", " or ", "'") + ", not '" + out.scene + "'";
            if (out.scene == sceneNames.front()) out.scene.clear();
        } else {
            return "unknown option '" + a + "'";
        }
    }
    return std::nullopt;
}
