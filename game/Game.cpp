// Game: the hub's state machine, its script lists and the class-level accessors.
#include "game/Game.h"

#include <nlohmann/json.hpp>

#include "engine/FrameClock.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "game/Level.h"
#include "game/Player.h"
#include "input/GameInput.h"
#include "ui/CanvasCoreManager.h"

namespace {

// The hub that last woke; reads empty once it is destroyed.
engine::Ref<Game>& HubSlot() {
    // Returned by reference so that InitHub can store itself here; a hub that wakes later takes
    // the place of the earlier one.
    static engine::Ref<Game> hub;
    return hub;
}

int IndexOf(Game::State state) { return static_cast<int>(state); }

// Guards the script array, which is indexed by the state's number, against values cast from
// outside the enum.
bool IsValid(Game::State state) { return IndexOf(state) >= 0 && IndexOf(state) < Game::StateCount; }

}  // namespace

// Defined here, where game/Player.h is included, so the owned player is destroyed with its full
// type known.
Game::Game() = default;
Game::~Game() = default;

const char* Game::StateName(State state) {
    switch (state) {
        case State::Awake:
            return "Awake";
        case State::Start:
            return "Start";
        case State::LevelInit:
            return "LevelInit";
        case State::Play:
            return "Play";
        case State::Pause:
            return "Pause";
        case State::End:
            return "End";
    }
    // Reached only by a value that is no enumerator. With no default case above, a compiler can
    // warn about a state that lacks a name.
    return "Unknown";
}

// ---- Class-level accessors ----

Game* Game::Hub() { return HubSlot().Get(); }

Game::State Game::StateCurrent() {
    Game* hub = Hub();
    return hub ? hub->state.Value() : State::Awake;
}

int Game::Turns() {
    Game* hub = Hub();
    return hub ? hub->turns.Value() : 0;
}

void Game::SetTurns(int value) {
    // Without a hub the value is dropped silently, whereas the script functions below log an
    // error.
    if (Game* hub = Hub()) hub->turns = value;
}

bool Game::Finish() {
    Game* hub = Hub();
    // The end condition is asked only during Play; in other states the answer is false and win
    // keeps its value.
    if (!hub || !hub->endCondition || StateCurrent() != State::Play) return false;
    const std::array<bool, 2> result = hub->endCondition();
    // Element 0 says whether the game is over, element 1 whether it is won. win is updated on each
    // call, even while element 0 is still false.
    hub->win = result[1];
    return result[0];
}

::Level* Game::Level() {
    Game* hub = Hub();
    // An index such as -1, or one past the list, gives null, so callers must be ready for no
    // level.
    if (!hub || hub->levelCurrent < 0 || hub->levelCurrent >= static_cast<int>(hub->levels.size())) return nullptr;
    return hub->levels[static_cast<std::size_t>(hub->levelCurrent)].Get();
}

int Game::LevelCurrent() {
    Game* hub = Hub();
    return hub ? hub->levelCurrent.Value() : 0;
}

int Game::LevelIndex() { return LevelCurrent(); }

::Player* Game::Player() {
    Game* hub = Hub();
    return hub ? hub->player.get() : nullptr;
}

::GameInput* Game::GameInput() {
    Game* hub = Hub();
    return hub ? hub->gameInput.Get() : nullptr;
}

engine::Camera* Game::Cam() {
    Game* hub = Hub();
    return hub ? hub->cam.Get() : nullptr;
}

// ---- Script building ----

engine::Action Game::LogAction(std::string log, bool asError) {
    return [log = std::move(log), asError] {
        if (asError)
            engine::Log::Error(log);
        else
            engine::Log::Info(log);
    };
}

void Game::Append(State state, ActionTimed step) {
    Game* hub = Hub();
    if (!hub || !IsValid(state)) {
        engine::Log::Error("[GAME] A step was added without a game hub.");
        return;
    }
    // A state without a list is an empty script: the first step added opens one.
    std::shared_ptr<const ActionList>& slot = hub->onStateActions[static_cast<std::size_t>(IndexOf(state))];
    // The list is copied and swapped, never edited in place, because a running SetState may be
    // holding the old one across a wait. It sees the new list on its next pass.
    auto next = std::make_shared<ActionList>(slot ? *slot : ActionList{});
    next->push_back(std::move(step));
    slot = std::move(next);
}

void Game::SetStateAction(State state, engine::Action action) {
    Game* hub = Hub();
    if (!hub || !IsValid(state)) {
        engine::Log::Error("[GAME] A script was set without a game hub.");
        return;
    }
    // Replaces the whole script with this single step, which has neither a wait nor a hold.
    auto list = std::make_shared<ActionList>();
    list->push_back(ActionTimed{{}, {}, std::move(action)});
    hub->onStateActions[static_cast<std::size_t>(IndexOf(state))] = std::move(list);
}

void Game::SetStateAction(State state, std::string log, bool asError) {
    SetStateAction(state, LogAction(std::move(log), asError));
}

void Game::AddStateAction(State state, engine::Action action) { Append(state, ActionTimed{{}, {}, std::move(action)}); }

// The analyser loses the std::function's heap copy inside the list (a known false report).
// NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
void Game::AddStateAction(State state, std::string log, bool asError) {
    Append(state, ActionTimed{{}, {}, LogAction(std::move(log), asError)});
}
// NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)

void Game::RemoveStateAction(State state, const engine::Action& action) {
    Game* hub = Hub();
    if (!hub || !IsValid(state)) return;
    std::shared_ptr<const ActionList>& slot = hub->onStateActions[static_cast<std::size_t>(IndexOf(state))];
    if (!slot) return;
    for (std::size_t i = 0; i < slot->size(); ++i) {
        // Only the first match is removed, so an action added twice has to be removed twice.
        if ((*slot)[i].action == action) {
            auto next = std::make_shared<ActionList>(*slot);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            slot = std::move(next);
            return;
        }
    }
}

const Game::ActionList* Game::StateActions(State state) {
    Game* hub = Hub();
    if (!hub || !IsValid(state)) return nullptr;
    // The pointer does not own the list: adding, setting or removing a step swaps the list and may
    // free this one, so do not keep it.
    return hub->onStateActions[static_cast<std::size_t>(IndexOf(state))].get();
}

// ---- Transitions ----

engine::Routine Game::SetState(State entered) {
    // Set before the first step runs, so actions that ask for the current state see the new one.
    state = entered;
    const std::size_t script = static_cast<std::size_t>(IndexOf(entered));
    for (std::size_t i = 0;; ++i) {
        // The list is read afresh on every pass: steps appended meanwhile run too, and a new list for
        // this state replaces the rest of the script. The step's list is held while the step runs.
        const std::shared_ptr<const ActionList> list = onStateActions[script];
        if (!list || i >= list->size()) co_return;
        // This reference stays valid across the waits below only because the local list shares
        // ownership.
        const ActionTimed& step = (*list)[i];
        if (step.action) step.action();
        // The time is asked for after the action has run, so the action can influence it. The hold
        // comes last and is polled once per frame; one that is already true costs no frame.
        if (step.time && step.time() > 0.0f) co_await engine::WaitSeconds(step.time());
        if (step.hold)
            while (!step.hold()) co_await engine::NextFrame();
    }
}

void Game::StateNext() {
    Game* hub = Hub();
    if (!hub) {
        engine::Log::Error("[GAME] StateNext without a game hub.");
        return;
    }
    State next;
    // The end is tested before the normal order, and since Finish is true only in Play, the other
    // states always go on to the switch.
    if (Finish()) {
        next = State::End;
    } else {
        switch (hub->state) {
            case State::Pause:
                next = State::Play;
                break;
            // Play has no successor of its own; it lasts until Finish reports the end.
            case State::Play:
                return;
            case State::End:
                engine::Log::Error("[GAME] Game cycle ended.");
                return;
            case State::Awake:
            case State::Start:
            case State::LevelInit:
                // Relies on the order of the enumerators: a state inserted between these changes
                // the path.
                next = static_cast<State>(IndexOf(hub->state) + 1);
                break;
            default:
                return;
        }
    }
    hub->StartRoutine(hub->SetState(next));
}

engine::Routine Game::StateNextCO() {
    engine::Log::Info("[GAME HUB] Turn " + std::to_string(Turns()) + " state " + StateName(state) + " next animation.");
    // The earlier states move on without this pause. The next state is chosen after it, from
    // whatever state holds by then.
    if (IndexOf(state) >= IndexOf(State::LevelInit)) co_await engine::WaitSeconds(0.01);
    StateNext();
}

void Game::StateAdvanceAutomatic() { StartRoutine(StateNextCO()); }

void Game::OverrideState(State entered) {
    Game* hub = Hub();
    if (!hub || !IsValid(entered)) {
        engine::Log::Error("[GAME] OverrideState without a game hub.");
        return;
    }
    // Skips both the end condition and the usual order, and runs the state's script again even if
    // that state is already current.
    hub->StartRoutine(hub->SetState(entered));
}

void Game::Restart() { GetWorld().LoadScene(0); }

// ---- Engine entry points ----

void Game::Awake() { InitHub(); }

void Game::InitHub() {
    engine::Log::Info("[GAME] Init game hub.");
    // Must come first, because the static script functions reach the hub through this slot. The
    // lists are cleared before InitEvents so that steps it adds survive, and the Awake script
    // starts once they are in place.
    HubSlot() = this;
    onStateActions.fill(nullptr);
    InitEvents();
    StartRoutine(SetState(State::Awake));
}

void Game::Start() { StartRoutine(StateNextCO()); }

void Game::Update() {
    if (state != State::Play) return;
    // The player moves before StateNext asks the end condition, so the game can end in the same
    // frame as the deciding move.
    if (player) player->PlayUpdate(engine::Time::DeltaTime());
    StateNext();
}

void Game::PlayerInstantiate() {
    engine::Log::Info("[GAME] Load player.");
    player = std::make_unique<::Player>();
}

void Game::PlayerInit() {
    engine::Log::Info("[GAME] Init player.");
    // Without an earlier PlayerInstantiate both the set-up and the display refresh are skipped.
    if (player) player->Init();
    // The stored progress shows from the first frame the white cover lets through, not the scene's
    // placeholder texts; the level set-up refreshes the display again once the building is ready.
    if (CanvasCoreManager* hud = CanvasCoreManager::Singleton(); hud && player) hud->RefreshGui();
}

void Game::Describe(nlohmann::json& out) const {
    // Written as a name rather than a number, so the output does not change when enumerators are
    // renumbered.
    out["state"] = StateName(state);
    out["levelCurrent"] = levelCurrent.Value();
    out["turns"] = turns.Value();
    out["win"] = win.Value();
}
