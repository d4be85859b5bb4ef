// InputScript: a replayable script of timed touches (`--input FILE`), parsed before the run starts
// and played into the engine's input model frame by frame, in game time. Bug reports become replays.
//
//   <seconds> tap <x> <y> | tap <node-name> | down <x> <y> | move <x> <y> | up
//   <seconds> drag <x1> <y1> <x2> <y2> <duration> | key <escape|f|space> | quit   (# starts a comment)
//
// A script is at most maxScriptBytes long, a line at most maxLineLength characters, a drag lasts at
// most maxDuration seconds. A quit comes at its time whatever is still under way. Taps come one a
// frame (press, then lift on the next), so a crowd of taps at one time falls behind the script's
// clock: that is said once in a warning.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "app/TapFinger.h"
#include "engine/Input.h"
#include "engine/World.h"

class InputScript : public engine::WorldSystem {
public:
    enum class Kind { Tap, TapNode, Down, Move, Up, Drag, Key, Quit };
    struct Action {
        double time = 0;
        Kind kind = Kind::Tap;
        glm::vec2 from{0};
        glm::vec2 to{0};
        double duration = 0;
        std::string node;
        engine::Key key = engine::Key::Unknown;  // for Key: pressed, released on the next frame
        int line = 0;
    };

    static constexpr std::size_t maxScriptBytes = 16 * 1024 * 1024;
    static constexpr std::size_t maxLineLength = 1024;
    static constexpr double maxDuration = 3600;

    // Parses the whole text; on the first malformed line returns "line N: what is wrong".
    static std::optional<std::string> Parse(std::string_view text, std::vector<Action>& out);
    // Reads and parses a script file line by line, within the bounds above.
    static std::optional<std::string> Load(const std::string& path, std::vector<Action>& out);

    // Finds the screen centre of a named interface node, for `tap <node-name>`.
    using NodeLocator = std::function<std::optional<glm::vec2>(engine::World&, std::string_view)>;
    // Whether the scene takes touches yet (the game waits for its start prompt); a touch before that is
    // lost, and the script says so.
    using ListenCheck = std::function<bool(engine::World&)>;
    InputScript(std::vector<Action> actions, NodeLocator locator, ListenCheck listening = nullptr);

    void OnPlatformEvents(engine::World& world) override;
    bool Finished() const { return next_ >= actions_.size() && !finger_.Lifting() && !dragging_; }

    static constexpr int fingerId = 0;

private:
    void Begin(engine::World& world, const Action& a);

    std::vector<Action> actions_;
    NodeLocator locator_;
    ListenCheck listening_;
    double quitTime_;  // the first quit's time; infinity without one
    bool saidBehind_ = false;
    std::size_t next_ = 0;
    TapFinger finger_{fingerId};  // a tap's lift comes on the frame after its press
    bool dragging_ = false;
    engine::Key keyHeld_ = engine::Key::Unknown;  // released on the next frame
    Action drag_;
    double dragStart_ = 0;
    glm::vec2 lastPosition_{0};
};
