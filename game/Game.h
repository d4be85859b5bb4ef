// Game: the game hub, the one component of the scene that runs the game's flow — six states, a script
// of timed and held steps per state, the player model it owns, and the class-level accessors through
// which everything else finds the hub, the player, the building, the camera and the camera controller.
//
// A state is entered by the frame routine SetState, which runs the state's script one step at a time:
// the step's action, then an optional wait in scaled seconds, then an optional hold until a condition is
// true. Scripts are built on wake (InitEvents) with SetStateAction / AddStateAction. Several state
// routines may be alive at once: a state's last step starts the next state, whose routine runs its first
// steps at once inside that step, and the old routine then finds its list exhausted.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Delegate.h"
#include "engine/Fresh.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/render/Camera.h"
#include "input/GameInput.h"

class Level;
class Player;
namespace engine {
class Camera;
}

class Game : public engine::ComponentOf<Game> {
public:
    // Compared by order: the values index the script lists.
    enum class State : std::int32_t { Awake = 0, Start = 1, LevelInit = 2, Play = 3, Pause = 4, End = 5 };
    static constexpr int StateCount = 6;
    static const char* StateName(State state);  // "Awake", "LevelInit", ...

    // One scripted step. Each field may be empty; the game's own steps always have an action.
    struct ActionTimed {
        std::function<float()> time;  // > 0 after the action: wait that many scaled seconds
        std::function<bool()> hold;   // asked at once, then once per frame, until true
        engine::Action action;
    };
    using ActionList = std::vector<ActionTimed>;

    Game();
    ~Game() override;
    // A copy takes the designer-set references only; its flow starts afresh when it wakes.

    // Designer-set.
    engine::Ref<engine::Camera> cam;
    engine::Ref<::GameInput> gameInput;
    std::vector<engine::Ref<::Level>> levels;  // buildings in playing order; at least one
    engine::Ref<engine::Node> winParticle;     // shown when a level is won; may be empty

    // The stored index of the building to play next.
    static constexpr const char* keyLevelCurrent = "game:levelCurrent";
    // The painted floors of the building being played, kept across a quit: the building's index and,
    // per section i, "progress:floors:i" whole floors. Written when a floor is paid, read when that
    // building is entered again, removed when it is won. Without them a building starts unpainted.
    static constexpr const char* keyPaintedBuilding = "progress:building";
    static constexpr const char* keyPaintedFloors = "progress:floors:";
    // Sections are few (two faces of a handful of columns); a generous bound covers every building.
    static constexpr int maxStoredSections = 64;
    static const std::string& PaintedFloorsKey(int section);

    // Class-level accessors, all reading the hub stored on wake (null / neutral values without one).
    static Game* Hub();
    static State StateCurrent();
    static int Turns();
    static void SetTurns(int turns);
    // True when in Play and the end condition reports the level finished; refreshes the won flag.
    // Outside Play, or without an end condition, false and the condition is not called.
    static bool Finish();
    static ::Level* Level();  // levels[levelCurrent]; null when that index holds no building
    static int LevelCurrent();
    static int LevelIndex();
    static ::Player* Player();
    static ::GameInput* GameInput();
    static engine::Camera* Cam();

    // Script building on the hub's lists; scripts are opened with SetStateAction (below).
    static void AddStateAction(State state, engine::Action action);
    template <class Time>
    requires(!std::same_as<std::invoke_result_t<Time&>, bool> &&
             std::convertible_to<std::invoke_result_t<Time&>, float>) static void AddStateAction(State state,
                                                                                                 engine::Action action,
                                                                                                 Time time) {
        Append(state, ActionTimed{std::function<float()>(std::move(time)), {}, std::move(action)});
    }
    template <class Hold>
    requires std::same_as < std::invoke_result_t<Hold&>,
    bool > static void AddStateAction(State state, engine::Action action, Hold hold) {
        Append(state, ActionTimed{{}, std::function<bool()>(std::move(hold)), std::move(action)});
    }
    // Log steps: the action writes the text to the engine log, at error level when asError is set.
    static void AddStateAction(State state, std::string log, bool asError);
    template <class Time>
    requires(!std::same_as<std::invoke_result_t<Time&>, bool> &&
             std::convertible_to<std::invoke_result_t<Time&>, float>) static void AddStateAction(State state,
                                                                                                 std::string log,
                                                                                                 Time time,
                                                                                                 bool asError) {
        Append(state, ActionTimed{std::function<float()>(std::move(time)), {}, LogAction(std::move(log), asError)});
    }
    template <class Hold>
    requires std::same_as < std::invoke_result_t<Hold&>,
    bool > static void AddStateAction(State state, std::string log, Hold hold, bool asError) {
        Append(state, ActionTimed{{}, std::function<bool()>(std::move(hold)), LogAction(std::move(log), asError)});
    }
    // Removes the first step whose action equals `action` (same object and method); nothing otherwise.
    static void RemoveStateAction(State state, const engine::Action& action);
    // A state's script as it stands; null when the state has none.
    static const ActionList* StateActions(State state);

    // Transitions. StateNext applies the transition rule and starts the resulting state's routine;
    // in End it only logs "[GAME] Game cycle ended." as an error.
    static void StateNext();
    // Starts the routine that logs the transition and calls StateNext (0.01 s later from LevelInit on).
    void StateAdvanceAutomatic();
    // Starts the state routine for `state`, bypassing the rule.
    static void OverrideState(State state);
    // Reloads the game scene (build index 0) at the end of the frame: a new hub, player and building
    // start from the stored progress.
    void Restart();

    void Awake() override;   // InitHub
    void Start() override;   // leaves Awake
    void Update() override;  // in Play: paints this frame and tests the end condition
    void Describe(nlohmann::json& out) const override;

protected:
    // Replace a state's whole list with one step (no time, no hold).
    static void SetStateAction(State state, engine::Action action);
    static void SetStateAction(State state, std::string log, bool asError);

    // Builds the scripts of the states; called once on wake, before the Awake state is entered.
    virtual void InitEvents();
    // Creates the player model with its starting values ("[GAME] Load player.").
    void PlayerInstantiate();
    // Loads the stored progress into the player model ("[GAME] Init player.").
    void PlayerInit();
    // World set-up step of the Start script; nothing to do in this game.
    void WorldInit();
    // Activates the current building, binds the player to it and builds it for play.
    void InitLevel();
    // The kept painted floors: read for the current building, written after a paid floor, removed.
    std::vector<int> StoredPaintedFloors(int sections) const;
    void StorePaintedFloors();
    static void ClearPaintedFloors();

    // Frame routines started on the hub itself.
    engine::Routine SetState(State state);
    engine::Routine StateNextCO();

    engine::Fresh<State> state{State::Awake};  // set only by SetState, at its very start
    // Each state's script; an empty slot is an empty script. Lists are replaced, never edited in
    // place, so a step that rebuilds its own script while it runs stays valid until it returns.
    engine::Fresh<std::array<std::shared_ptr<const ActionList>, StateCount>> onStateActions;
    engine::Fresh<std::function<std::array<bool, 2>()>> endCondition;  // {finished, won}; empty until set
    engine::Fresh<bool> win{false};
    engine::Fresh<int> turns{0};
    engine::Fresh<int> levelCurrent{0};
    engine::Fresh<bool> hold{false};  // true while the loading cover is being drawn back
    engine::Fresh<std::unique_ptr<::Player>> player;

private:
    void InitHub();
    static void Append(State state, ActionTimed step);
    static engine::Action LogAction(std::string log, bool asError);
};
