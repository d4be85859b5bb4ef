// InputScript: the parser and the player.
#include "app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/NumberText.h"

namespace {

// Accepts a word only when the number uses it up entirely: for "12px" the parse ends before the p,
// so ptr falls short of the end and the word is refused. Infinity and NaN are refused too, so
// later range checks and sorting see finite values only.
bool ParseDouble(const std::string& text, double& out) {
    auto [ptr, ec] = engine::FromChars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}

// Positions are screen pixels held as floats. A million either way lies far beyond any screen, and keeps
// every position and every drag's span finite and exact enough once it is a float.
constexpr double maxPosition = 1e6;

// The comparison is inclusive, so exactly 1000000 or -1000000 passes.
bool InRange(const double* positions, std::size_t count) {
    return std::all_of(positions, positions + count, [](double p) { return std::fabs(p) <= maxPosition; });
}

// Splits at any run of whitespace. Tabs, doubled spaces and the carriage return of a CRLF line
// ending vanish, and a line of blanks gives an empty list.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// Parses one line, its comment cut off, and adds its action to `out` (a blank line adds none); an
// error for a bad one.
std::optional<std::string> ParseLine(std::string_view line, int lineNumber, std::vector<InputScript::Action>& out) {
    using Kind = InputScript::Kind;
    // The cut happens at the first '#', even inside a word, so a node name in a script can hold
    // neither a '#' nor a space.
    if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string> w = Words(line);
    if (w.empty()) return std::nullopt;
    auto fail = [&](const std::string& why) { return "line " + std::to_string(lineNumber) + ": " + why; };
    InputScript::Action a;
    a.line = lineNumber;
    if (!ParseDouble(w[0], a.time) || a.time < 0)
        return fail("a time in seconds (>= 0) comes first, not '" + w[0] + "'");
    if (w.size() < 2) return fail("an action follows the time (tap, down, move, up, drag, quit)");
    const std::string& verb = w[1];
    // Demands exactly `count` words after the verb, so missing and surplus values both fail.
    // `values` is completely filled only when this returns true.
    auto numbers = [&](std::size_t count, double* values) -> bool {
        if (w.size() != 2 + count) return false;
        for (std::size_t i = 0; i < count; ++i)
            if (!ParseDouble(w[2 + i], values[i])) return false;
        return true;
    };
    double v[5];
    auto outOfRange = [&] { return fail(verb + " positions are pixels from -1000000 to 1000000"); };
    if (verb == "tap") {
        // One word after tap is a node name unless it reads as a number: "tap Play" looks up a
        // node, while "tap 5" drops to the two-number form, fails its word count and gets the
        // error.
        if (w.size() == 3 && !ParseDouble(w[2], v[0])) {
            a.kind = Kind::TapNode;
            a.node = w[2];
        } else if (numbers(2, v)) {
            if (!InRange(v, 2)) return outOfRange();
            a.kind = Kind::Tap;
            a.from = {v[0], v[1]};
        } else {
            return fail("tap wants <x> <y> or a node name");
        }
    } else if (verb == "down" || verb == "move") {
        if (!numbers(2, v)) return fail(verb + " wants <x> <y>");
        if (!InRange(v, 2)) return outOfRange();
        a.kind = verb == "down" ? Kind::Down : Kind::Move;
        a.from = {v[0], v[1]};
    } else if (verb == "up") {
        if (w.size() != 2) return fail("up takes nothing more");
        a.kind = Kind::Up;
    } else if (verb == "drag") {
        // The test on v[4] must stay to the right of numbers(), because v is uninitialised until
        // numbers() has succeeded.
        if (!numbers(5, v) || v[4] < 0) return fail("drag wants <x1> <y1> <x2> <y2> <duration>");
        // Only the first four values are positions; the fifth is the duration and has its own
        // limit below.
        if (!InRange(v, 4)) return outOfRange();
        if (v[4] > InputScript::maxDuration) return fail("a drag lasts at most 3600 seconds");
        a.kind = Kind::Drag;
        a.from = {v[0], v[1]};
        a.to = {v[2], v[3]};
        a.duration = v[4];
    } else if (verb == "key") {
        // The desktop keys a player uses: Escape (the pause button), F (frame rate), Space.
        static constexpr std::pair<std::string_view, engine::Key> keys[] = {
            {"escape", engine::Key::Escape}, {"f", engine::Key::F}, {"space", engine::Key::Space}};
        // A wrong word count yields the end pointer as well, so it shares the error for an unknown
        // key. The match is case-sensitive: "escape" is found, "Escape" is not.
        const auto* found = w.size() == 3 ? std::find_if(std::begin(keys), std::end(keys),
                                                         [&](const auto& k) { return k.first == w[2]; })
                                          : std::end(keys);
        if (found == std::end(keys)) return fail("key wants one of escape, f, space");
        a.kind = Kind::Key;
        a.key = found->second;
    } else if (verb == "quit") {
        if (w.size() != 2) return fail("quit takes nothing more");
        a.kind = Kind::Quit;
    } else {
        return fail("unknown action '" + verb + "'");
    }
    // Reached only after every check has passed, so a bad line never leaves a half-filled action
    // behind.
    out.push_back(std::move(a));
    return std::nullopt;
}

std::string TooLong(int lineNumber) {
    return "line " + std::to_string(lineNumber) + ": longer than " + std::to_string(InputScript::maxLineLength) +
           " characters";
}

// Playback walks the actions with a single index and stops at the first one not yet due, so they
// must be in ascending time. The sort is stable so that a down and an up given the same time keep
// their order in the file.
void SortByTime(std::vector<InputScript::Action>& actions) {
    std::stable_sort(actions.begin(), actions.end(),
                     [](const InputScript::Action& x, const InputScript::Action& y) { return x.time < y.time; });
}

}  // namespace

// After an error `out` still holds the actions of the lines before the bad one, unsorted, so use
// it only when nothing is returned.
std::optional<std::string> InputScript::Parse(std::string_view text, std::vector<Action>& out) {
    out.clear();
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        // With no final newline, end is text.size() and pos lands one past it, which ends the
        // loop.
        pos = end + 1;
        lineNumber++;
        if (line.size() > maxLineLength) return TooLong(lineNumber);
        if (auto error = ParseLine(line, lineNumber, out)) return error;
    }
    SortByTime(out);
    return std::nullopt;
}

std::optional<std::string> InputScript::Load(const std::string& path, std::vector<Action>& out) {
    out.clear();
    std::error_code ec;
    // On some platforms a folder opens as a stream and fails only when read, so it is ruled out
    // here with a message of its own.
    if (std::filesystem::is_directory(path, ec)) return "'" + path + "' is a folder, not an input script";
    const std::string tooLarge =
        path + ": the script is larger than " + std::to_string(maxScriptBytes / (1024 * 1024)) + " MiB";
    // An early refusal for ordinary files; the running total below covers everything else. When
    // file_size fails it returns the largest possible value, which would pass the comparison, so
    // !ec has to be tested after it.
    if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) > maxScriptBytes && !ec)
        return tooLarge;
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read the input script '" + path + "'";
    // Read in blocks and cut into lines as they come: only the current line is kept as text, and a
    // file without end (a device, a pipe) stops at the bounds.
    std::vector<char> block(64 * 1024);
    std::string line;
    std::size_t total = 0;
    int lineNumber = 1;
    auto finishLine = [&]() -> std::optional<std::string> {
        if (auto error = ParseLine(line, lineNumber, out)) return path + ": " + *error;
        line.clear();
        ++lineNumber;
        return std::nullopt;
    };
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        // The last read usually comes up short and puts the stream in a failed state, yet its
        // bytes still count. They are handled here before the loop condition looks at the stream
        // again.
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got == 0) break;
        total += got;
        if (total > maxScriptBytes) return tooLarge;
        for (std::size_t i = 0; i < got; ++i) {
            if (block[i] == '\n') {
                if (auto error = finishLine()) return error;
                continue;
            }
            // Tested before appending, so a line of exactly 1024 characters passes and the 1025th
            // is refused, the same limit as in Parse.
            if (line.size() >= maxLineLength) return path + ": " + TooLong(lineNumber);
            line += block[i];
        }
    }
    // Reaching the end of the file also sets the fail state, so only bad() tells a real read error
    // from a normal end.
    if (in.bad()) return "cannot read the input script '" + path + "'";
    // A last line without a newline is still waiting in `line` and is parsed here.
    if (!line.empty())
        if (auto error = finishLine()) return error;
    SortByTime(out);
    return std::nullopt;
}

InputScript::InputScript(std::vector<Action> actions, NodeLocator locator, ListenCheck listening)
    : actions_(std::move(actions)),
      locator_(std::move(locator)),
      listening_(std::move(listening)),
      quitTime_(std::numeric_limits<double>::infinity()) {
    // Reads the member, since the `actions` parameter has already been moved from.
    for (const Action& a : actions_)
        if (a.kind == Kind::Quit) quitTime_ = std::min(quitTime_, a.time);
}

void InputScript::Begin(engine::World& world, const Action& a) {
    const double now = world.Clock().Time();
    // Half a second of delay is tolerated: an action due at 2.00 s that starts at 2.60 s warns,
    // one that starts at 2.40 s does not.
    if (!saidBehind_ && now - a.time > 0.5) {
        saidBehind_ = true;
        engine::Log::Warning(fmt::format(
            "[INPUT] The script runs behind its clock: line {}, due at {:.2f} s, came at {:.2f} s (taps come one a "
            "frame, and a drag holds the finger until it ends).",
            a.line, a.time, now));
    }
    const bool touches = a.kind == Kind::Tap || a.kind == Kind::TapNode || a.kind == Kind::Down || a.kind == Kind::Drag;
    // This only warns; the touch is still injected below. Without a listening check there is no
    // warning.
    if (touches && listening_ && !listening_(world)) {
        engine::Log::Warning(fmt::format(
            "[INPUT] Line {}: the touch at {:.2f} s comes before the game listens for touches (when the "
            "tap-to-start prompt shows, a second or two after the start) and is lost; give it a later time.",
            a.line, a.time));
    }
    switch (a.kind) {
        case Kind::Tap:
        case Kind::TapNode: {
            glm::vec2 at = a.from;
            if (a.kind == Kind::TapNode) {
                // The node is looked up when the tap plays, not when the script loads, so the tap
                // goes where the node is in this frame. An empty locator counts as not found.
                std::optional<glm::vec2> found = locator_ ? locator_(world, a.node) : std::nullopt;
                if (!found) {
                    engine::Log::Error("[INPUT] Line " + std::to_string(a.line) + ": no interface node named '" +
                                       a.node + "' to tap.");
                    // Nothing was pressed, so the caller's loop carries on with the next due
                    // action in the same frame.
                    return;
                }
                at = *found;
            }
            finger_.Press(at);
            lastPosition_ = at;
            break;
        }
        case Kind::Down:
            engine::Input::InjectTouchDown(fingerId, a.from);
            lastPosition_ = a.from;
            break;
        case Kind::Move:
            engine::Input::InjectTouchMove(fingerId, a.from);
            lastPosition_ = a.from;
            break;
        case Kind::Up:
            // An up carries no position in the script, so the finger lifts where it was last put.
            engine::Input::InjectTouchUp(fingerId, lastPosition_);
            break;
        case Kind::Drag:
            engine::Input::InjectTouchDown(fingerId, a.from);
            lastPosition_ = a.from;
            dragging_ = true;
            drag_ = a;
            // The drag is timed from when it really starts, not from its scripted time, so one
            // that starts late still takes its full duration.
            dragStart_ = world.Clock().Time();
            break;
        case Kind::Key:
            engine::Input::InjectKey(a.key, true);
            keyHeld_ = a.key;
            break;
        case Kind::Quit:
            engine::Application::Quit();
            break;
    }
}

// The order matters: quit first, then the release of last frame's key, then a pending lift, then a
// running drag, and only then new actions. A lift or a drag step ends the frame's work, so no new
// action can start while the finger is busy.
void InputScript::OnPlatformEvents(engine::World& world) {
    double now = world.Clock().Time();
    // A quit comes at its time, whatever taps are still queued or a drag is still under way.
    if (now + 1e-9 >= quitTime_) {
        engine::Application::Quit();
        return;
    }
    if (keyHeld_ != engine::Key::Unknown) {
        engine::Input::InjectKey(keyHeld_, false);
        keyHeld_ = engine::Key::Unknown;
    }
    // A press is always lifted on a later frame than the one it happened in.
    if (finger_.LiftIfPending()) return;
    if (dragging_) {
        // A drag of 2 s begun at 5.0 s has t = 0.25 at 5.5 s, a quarter of the way along. A zero
        // duration skips the division and finishes at the first step after the press.
        double t = drag_.duration > 0 ? (now - dragStart_) / drag_.duration : 1.0;
        glm::vec2 at = drag_.from + (drag_.to - drag_.from) * static_cast<float>(std::clamp(t, 0.0, 1.0));
        if (t >= 1.0) {
            // The finger moves to the exact end point first and is lifted a frame later, so the
            // end position is seen while the touch is still down.
            engine::Input::InjectTouchMove(fingerId, drag_.to);
            finger_.LiftNextFrame(drag_.to);
            dragging_ = false;
        } else {
            engine::Input::InjectTouchMove(fingerId, at);
        }
        lastPosition_ = at;
        return;
    }
    // The tiny margin lets an action play when rounding leaves the clock a hair short of its time.
    // Downs, moves, ups and keys that are due together all start in this one frame.
    while (next_ < actions_.size() && actions_[next_].time <= now + 1e-9) {
        // The index advances before Begin, so an action that gives up early is not tried again.
        const Action& a = actions_[next_++];
        Begin(world, a);
        if (finger_.Lifting() || dragging_) return;  // the gesture owns the finger until it ends
    }
}
