// InputScript: the parser and the player.
#include "app/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"

namespace {

bool ParseDouble(const std::string& text, double& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}

// Positions are screen pixels held as floats. A million either way lies far beyond any screen, and keeps
// every position and every drag's span finite and exact enough once it is a float.
constexpr double maxPosition = 1e6;

bool InRange(const double* positions, std::size_t count) {
    return std::all_of(positions, positions + count, [](double p) { return std::fabs(p) <= maxPosition; });
}

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

}  // namespace

std::optional<std::string> InputScript::Parse(std::string_view text, std::vector<Action>& out) {
    out.clear();
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        lineNumber++;
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::vector<std::string> w = Words(line);
        if (w.empty()) {
            if (end == text.size()) break;
            continue;
        }
        auto fail = [&](const std::string& why) { return "line " + std::to_string(lineNumber) + ": " + why; };
        Action a;
        a.line = lineNumber;
        if (!ParseDouble(w[0], a.time) || a.time < 0)
            return fail("a time in seconds (>= 0) comes first, not '" + w[0] + "'");
        if (w.size() < 2) return fail("an action follows the time (tap, down, move, up, drag, quit)");
        const std::string& verb = w[1];
        auto numbers = [&](std::size_t count, double* values) -> bool {
            if (w.size() != 2 + count) return false;
            for (std::size_t i = 0; i < count; ++i)
                if (!ParseDouble(w[2 + i], values[i])) return false;
            return true;
        };
        double v[5];
        auto outOfRange = [&] { return fail(verb + " positions are pixels from -1000000 to 1000000"); };
        if (verb == "tap") {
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
            if (!numbers(5, v) || v[4] < 0) return fail("drag wants <x1> <y1> <x2> <y2> <duration>");
            if (!InRange(v, 4)) return outOfRange();
            a.kind = Kind::Drag;
            a.from = {v[0], v[1]};
            a.to = {v[2], v[3]};
            a.duration = v[4];
        } else if (verb == "key") {
            // The desktop keys a player uses: Escape (the pause button), F (frame rate), Space.
            static constexpr std::pair<std::string_view, engine::Key> keys[] = {
                {"escape", engine::Key::Escape}, {"f", engine::Key::F}, {"space", engine::Key::Space}};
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
        out.push_back(a);
        if (end == text.size()) break;
    }
    std::stable_sort(out.begin(), out.end(), [](const Action& x, const Action& y) { return x.time < y.time; });
    return std::nullopt;
}

std::optional<std::string> InputScript::Load(const std::string& path, std::vector<Action>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read the input script '" + path + "'";
    std::stringstream text;
    text << in.rdbuf();
    if (auto error = Parse(text.str(), out)) return path + ": " + *error;
    return std::nullopt;
}

InputScript::InputScript(std::vector<Action> actions, NodeLocator locator)
    : actions_(std::move(actions)), locator_(std::move(locator)) {}

void InputScript::Begin(engine::World& world, const Action& a) {
    switch (a.kind) {
        case Kind::Tap:
        case Kind::TapNode: {
            glm::vec2 at = a.from;
            if (a.kind == Kind::TapNode) {
                std::optional<glm::vec2> found = locator_ ? locator_(world, a.node) : std::nullopt;
                if (!found) {
                    engine::Log::Error("[INPUT] Line " + std::to_string(a.line) + ": no interface node named '" +
                                       a.node + "' to tap.");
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
            engine::Input::InjectTouchUp(fingerId, lastPosition_);
            break;
        case Kind::Drag:
            engine::Input::InjectTouchDown(fingerId, a.from);
            lastPosition_ = a.from;
            dragging_ = true;
            drag_ = a;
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

void InputScript::OnPlatformEvents(engine::World& world) {
    double now = world.Clock().Time();
    if (keyHeld_ != engine::Key::Unknown) {
        engine::Input::InjectKey(keyHeld_, false);
        keyHeld_ = engine::Key::Unknown;
    }
    // A press is always lifted on a later frame than the one it happened in.
    if (finger_.LiftIfPending()) return;
    if (dragging_) {
        double t = drag_.duration > 0 ? (now - dragStart_) / drag_.duration : 1.0;
        glm::vec2 at = drag_.from + (drag_.to - drag_.from) * static_cast<float>(std::clamp(t, 0.0, 1.0));
        if (t >= 1.0) {
            engine::Input::InjectTouchMove(fingerId, drag_.to);
            finger_.LiftNextFrame(drag_.to);
            dragging_ = false;
        } else {
            engine::Input::InjectTouchMove(fingerId, at);
        }
        lastPosition_ = at;
        return;
    }
    while (next_ < actions_.size() && actions_[next_].time <= now + 1e-9) {
        const Action& a = actions_[next_++];
        Begin(world, a);
        if (finger_.Lifting() || dragging_) return;  // the gesture owns the finger until it ends
    }
}
