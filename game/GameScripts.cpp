// Game scripts: what each state of the hub runs, step by step, and the set-up of the current building.
// The machinery that runs them is in Game.cpp.
#include <algorithm>
#include <string>

#include "audio/AudioManager.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Ref.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/Player.h"
#include "input/GameInput.h"
#include "kit/GameData.h"
#include "ui/CanvasCoreManager.h"
#include "ui/LoadingdAnimationManager.h"

namespace {

// A state without a script has a null list and counts as 0 steps. Call it after the last
// AddStateAction of a state, since it counts the list as it stands: the Awake script below logs 3.
void LogStepCount(Game::State state) {
    const Game::ActionList* list = Game::StateActions(state);
    int count = list ? static_cast<int>(list->size()) : 0;
    engine::Log::Info("[GAME] Game has " + std::to_string(count) + " " + Game::StateName(state) + " events.");
}

}  // namespace

// Each script opens with SetStateAction, which replaces the whole list, so nothing left from an
// earlier build can run twice. Steps run in the order they are added, and later ones lean on
// earlier ones: the player model made in Awake is filled by PlayerInit in Start and bound to a
// building in LevelInit. Pause gets no script here.
void Game::InitEvents() {
    using S = State;

    SetStateAction(S::Awake, "[GAME] Awake event.", false);
    AddStateAction(S::Awake, [] { GameData::Init(); });
    AddStateAction(S::Awake, engine::Action::Bind(this, &Game::PlayerInstantiate));
    LogStepCount(S::Awake);

    SetStateAction(S::Start, "[GAME] Start event.", false);
    AddStateAction(S::Start, [this] {
        if (CanvasCoreManager* hud = CanvasCoreManager::Singleton()) hud->InitUi();
        CanvasCoreManager::restartGame += engine::Action::Bind(this, &Game::Restart);
    });
    AddStateAction(S::Start, [] {});
    AddStateAction(S::Start, "[GAME] Start world initialization.", false);
    // The index must be settled before LevelInit, where InitLevel uses it to pick the building and
    // to match the kept floors. The End script stores levelCurrent + 1 without a bound, so the
    // limit is applied here: with 3 buildings, a stored 3 becomes 2 and the last building is
    // played again.
    AddStateAction(S::Start, [this] {
        int stored = engine::Prefs::Current().GetInt(keyLevelCurrent, 0);
        // With an empty list the size minus one is -1; raising it to 0 keeps the bounds of
        // std::clamp in order, which it requires.
        int last = std::max(static_cast<int>(levels.size()) - 1, 0);
        levelCurrent = std::clamp(stored, 0, last);
    });
    AddStateAction(S::Start, engine::Action::Bind(this, &Game::WorldInit));
    AddStateAction(S::Start, engine::Action::Bind(this, &Game::PlayerInit));
    AddStateAction(S::Start, [this] {
        if (gameInput) gameInput->Init();
    });
    AddStateAction(S::Start, [this] {
        // The player is looked up on every call, so a missing player simply means not finished.
        // The second value is constant: a building that is finished counts as won.
        endCondition = [] {
            ::Player* p = Game::Player();
            return std::array<bool, 2>{p && p->LevelProgress() >= 1.0f, true};
        };
    });
    AddStateAction(S::Start, "[GAME] Initialization done.", false);
    AddStateAction(
        S::Start,
        [this] {
            // Set before the call, so that a callback arriving at once still clears it; the other
            // way round the flag would stay true and the step would wait on.
            hold = true;
            // The cover lives on across scene loads and may call back after this hub is gone (a reload
            // before it opened): the callback goes with the hub.
            LoadingdAnimationManager::CloseLoading(engine::WhileAlive(this, [this] { hold = false; }));
        },
        [this] { return LoadingdAnimationManager::Singleton() == nullptr || !hold; });
    AddStateAction(S::Start, engine::Action::Bind(this, &Game::StateAdvanceAutomatic));
    LogStepCount(S::Start);

    SetStateAction(S::LevelInit, "[GAME] Level init event.", false);
    AddStateAction(S::LevelInit, [] {
        if (CanvasCoreManager* hud = CanvasCoreManager::Singleton()) hud->SetTapToStart(true);
    });
    AddStateAction(S::LevelInit, engine::Action::Bind(this, &Game::InitLevel));
    AddStateAction(S::LevelInit, [] {
        if (::GameInput* input = Game::GameInput()) input->LevelInited();
    });
    // The hold returns bool, which selects the holding overload; a callable returning float would
    // be taken as a wait in seconds. Without an input component the step passes at once instead of
    // blocking the flow.
    AddStateAction(
        S::LevelInit, "[GAME] Waiting tap to start.",
        [] {
            ::GameInput* input = Game::GameInput();
            return !input || input->TapToStart();
        },
        false);
    AddStateAction(S::LevelInit, [] {
        if (CanvasCoreManager* hud = CanvasCoreManager::Singleton()) hud->SetTapToStart(false);
    });
    // The camera move is started by the action and awaited by the hold. The action runs first, so
    // the hold asks about the move just started.
    AddStateAction(
        S::LevelInit,
        [] {
            if (::GameInput* input = Game::GameInput()) input->InitLevelCamera();
        },
        [] {
            ::GameInput* input = Game::GameInput();
            return !input || input->InitLevelCameraEnded();
        });
    AddStateAction(S::LevelInit, engine::Action::Bind(this, &Game::StateAdvanceAutomatic));
    LogStepCount(S::LevelInit);

    // Unlike Start and LevelInit, this script has no step that advances the state: Play lasts
    // until the end condition is met, which is tested outside the script.
    SetStateAction(S::Play, "[GAME] play event.", false);
    AddStateAction(S::Play, [] {
        if (::Player* p = Game::Player()) p->GameStateChanged();
    });
    LogStepCount(S::Play);

    SetStateAction(S::End, [] { engine::Log::Info("[GAME] End event."); });
    AddStateAction(S::End, [] {
        if (::Player* p = Game::Player()) p->GameStateChanged();
    });
    // The text is put together when the step runs, not when the script is built, because the
    // result is not known until then.
    AddStateAction(
        S::End, [this] { engine::Log::Info(std::string("[GAME] GAME ENDED! Player: ") + (win ? "WINS!" : "LOSES!")); });
    // Only the stored index moves on; levelCurrent keeps its value, so the next building is chosen
    // when a Start script reads the index again. Without a win the stored index and the kept
    // floors stay as they are.
    AddStateAction(S::End, [this] {
        if (!win) return;
        AudioManager::PlaySfx("win", false);
        if (winParticle) winParticle->SetActive(true);
        engine::Prefs::Current().SetInt(keyLevelCurrent, levelCurrent + 1);
        ClearPaintedFloors();  // the next building starts unpainted
        if (CanvasCoreManager* hud = CanvasCoreManager::Singleton()) hud->GameOver(true);
    });
    AddStateAction(S::End, [] { AudioManager::PlayMusic("mainmenu", false); });
    LogStepCount(S::End);

    engine::Log::Info("[GAME] Events inited.");
}

void Game::WorldInit() {}

// The per-section keys, made once: storing the painted floors runs on every paid floor and should not
// build key texts each time.
const std::string& Game::PaintedFloorsKey(int section) {
    // Function-local and static, so the keys are built on the first call and the returned
    // reference stays valid. Section 3 gives "progress:floors:3".
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (int i = 0; i < maxStoredSections; ++i) k.push_back(std::string(keyPaintedFloors) + std::to_string(i));
        return k;
    }();
    // An index outside the range shares the key of the nearest end, so 70 would give the key of
    // 63. Callers that read or write must therefore stop at maxStoredSections themselves, as the
    // two below do.
    return keys[static_cast<std::size_t>(std::clamp(section, 0, maxStoredSections - 1))];
}

// An empty result means nothing is kept for this building, and Level::Init then restores no
// section. Otherwise there is one entry per section, with 0 for a section that has no key or lies
// beyond the stored bound.
std::vector<int> Game::StoredPaintedFloors(int sections) const {
    const engine::Prefs& prefs = engine::Prefs::Current();
    if (!prefs.HasKey(keyPaintedBuilding) || prefs.GetInt(keyPaintedBuilding, -1) != levelCurrent) return {};
    std::vector<int> floors;
    for (int i = 0; i < sections; ++i)
        floors.push_back(i < maxStoredSections ? prefs.GetInt(PaintedFloorsKey(i), 0) : 0);
    return floors;
}

void Game::StorePaintedFloors() {
    const ::Level* level = Game::Level();
    if (!level) return;
    engine::Prefs& prefs = engine::Prefs::Current();
    // The building index is written along with the floors, because reading compares it with
    // levelCurrent and ignores counts that belong to another building.
    prefs.SetInt(keyPaintedBuilding, levelCurrent);
    const int sections = std::min(static_cast<int>(level->PaintProgress().size()), maxStoredSections);
    for (int i = 0; i < sections; ++i) prefs.SetInt(PaintedFloorsKey(i), level->PaintedFloor(i));
}

void Game::ClearPaintedFloors() {
    engine::Prefs& prefs = engine::Prefs::Current();
    prefs.DeleteKey(keyPaintedBuilding);
    // Goes through the full key range rather than the sections of the current building, so no
    // count survives from a building with more sections.
    for (int i = 0; i < maxStoredSections; ++i)
        if (prefs.HasKey(PaintedFloorsKey(i))) prefs.DeleteKey(PaintedFloorsKey(i));
}

// The order matters: the chosen building is activated after all are switched off, the player
// starts on it, and the kept floors are handed over before Level::Init, which reads them once.
void Game::InitLevel() {
    for (auto& level : levels)
        if (level) level->GetNode()->SetActive(false);
    ::Level* level = Game::Level();
    if (level) level->GetNode()->SetActive(true);
    if (player) player->StartLevel(level);
    if (level && player) {
        // Sized by sectionOrder because paintProgress is only filled inside Level::Init.
        level->paintedFloorsAtStart = StoredPaintedFloors(static_cast<int>(level->sectionOrder.size()));
        level->Init(*player);
        // The player and this hub live and go with the scene; InitLevel runs once in it.
        player->onSectionFloorCompleted += [hub = engine::Ref<Game>(this)](::Level::PaintSection&) {
            if (hub) hub->StorePaintedFloors();
        };
    }
    if (CanvasCoreManager* hud = CanvasCoreManager::Singleton()) {
        hud->InitLevel(levelCurrent);
        hud->RefreshGui();
    }
}
