// CanvasCoreManager: the goal bar steps, the level-up offer, the tap-to-start prompt, the
// next-building panel with the white fades and the reload, the pause toggle and the camera switch.
#include <utility>

#include "engine/Color.h"
#include "engine/Node.h"
#include "engine/Scalar.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/Game.h"
#include "game/Player.h"
#include "game/UpgradeProgress.h"
#include "ui/CanvasCoreManager.h"
#include "ui/PopIn.h"

namespace {
constexpr float goalBarStepTime = 0.1f;  // seconds of game time per goal bar step
constexpr float whiteFadeTime = 1.0f;    // seconds of game time per white fade
}  // namespace

// ---- goal bar ------------------------------------------------------------------------------------

void CanvasCoreManager::GoalBarUpdate(int, int n) {
    ::Player* player = Player();
    if (!player) return;
    // The player raises the event before it stores the new score, so its ScoreFill still reads the
    // old one here: the fill comes from the new value the event carries.
    const float fill = static_cast<float>(n) / static_cast<float>(player->ScoreMax());
    if (goalBarTarget == fill) return;
    goalBarTarget = fill;
    AdvanceBar(goalBarCo.GetOrCreate(this), goalBarQueue, fill, goalBar, [] {});
}

void CanvasCoreManager::AdvanceBar(InstantiatedCoroutine& co, std::deque<engine::Action>& queue, float a,
                                   const engine::Ref<engine::UiImage>& filler, const engine::Action& setText) {
    queue.push_back([&co, &queue, a, filler, setText] { RunBarStep(co, queue, a, filler, setText); });
    if (!co.IsPlaying()) {
        engine::Action step = std::move(queue.front());
        queue.pop_front();
        step();
    }
}

void CanvasCoreManager::RunBarStep(InstantiatedCoroutine& co, std::deque<engine::Action>& queue, float a,
                                   const engine::Ref<engine::UiImage>& filler, const engine::Action& setText) {
    if (a <= 0.0f) {
        // Empties at once; a step waiting behind this one starts with the next request.
        if (filler) filler->SetFillAmount(0.0f);
        if (setText) setText();
        return;
    }
    const float start = filler ? filler->FillAmount() : 0.0f;
    co.Start(
        goalBarStepTime,
        [filler, start, a, setText](float t) {
            if (engine::UiImage* image = filler.Get())
                image->SetFillAmount(start + (a - start) * engine::Scalar::Clamp01(t));
            if (setText) setText();
        },
        [&queue] {
            if (queue.empty()) return;
            engine::Action next = std::move(queue.front());
            queue.pop_front();
            next();
        },
        true);
}

// ---- level-up ------------------------------------------------------------------------------------

void CanvasCoreManager::LevelUp() {
    ::Player* player = Player();
    if (!player || player->XP() < 1.0f) return;
    Vibrate(1, 0.3f);
    OpenPanel("pnl_levelUp");
    if (levelUpQuantity)
        levelUpQuantity->SetText(UpgradeProgress::MoneyToString(UpgradeProgress::MoneyBonus(player->PlayerLevel())));
}

void CanvasCoreManager::CollectLevelUp() {
    ::Player* player = Player();
    if (!player) return;
    Vibrate(1, 0.3f);
    const float bonus = UpgradeProgress::MoneyBonus(player->PlayerLevel());
    player->SetXP(0.0f);
    player->SetPlayerLevel(::Player::NextLevel(player->PlayerLevel()));
    player->SetMoney(bonus + player->Money());
    // Directly, so no click sound and no panel events.
    if (levelUpBtn) levelUpBtn->SetActive(false);
    if (levelUpPanel) levelUpPanel->SetActive(false);
    if (moneyRainEffect) moneyRainEffect->SetActive(true);
}

// ---- start prompt, end of level, fades -----------------------------------------------------------

void CanvasCoreManager::SetTapToStart(bool value) {
    if (tapToStart && tapToStart->GetNode()) tapToStart->GetNode()->SetActive(value);
}

void CanvasCoreManager::GameOver(bool) {
    if (engine::Button* button = btnNextBuilding.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(engine::Action::Bind(this, &CanvasCoreManager::ReloadScene));
    }
    nextBuildingOffered = false;  // so its own request goes through
    OpenPanel("pnl_nextBuilding");
    nextBuildingOffered = true;
}

void CanvasCoreManager::WhiteFade(bool toWhite, engine::Action callback) {
    whiteInOutCo.GetOrCreate(this).Start(
        whiteFadeTime,
        [this, toWhite](float t) {
            const float k = engine::Scalar::Clamp01(t);
            if (whiteFadeInOut) whiteFadeInOut->SetColor(engine::Color(1.0f, 1.0f, 1.0f, toWhite ? k : 1.0f - k));
        },
        std::move(callback), false);
}

void CanvasCoreManager::ReloadScene() {
    nextBuildingOffered = false;
    // Hidden first, so the button cannot be pressed twice.
    if (btnNextBuilding && btnNextBuilding->GetNode()) btnNextBuilding->GetNode()->SetActive(false);
    WhiteFade(true, [] {
        if (Game* hub = Game::Hub()) hub->Restart();
    });
}

// ---- panels --------------------------------------------------------------------------------------

void CanvasCoreManager::OpenPanels(const std::string& name) {
    Vibrate(1, 0.3f);
    OpenPanel(name);
}

void CanvasCoreManager::OpenPanel(const std::string& name) {
    // The next building is the only way on: nothing hides its panel before its button is pressed,
    // neither the pause toggle (Escape) nor another panel.
    if (nextBuildingOffered) return;
    if (name == "pnl_pause") {
        StartRoutine(OpenPanelCo(PanelOpen() ? std::string() : name));
        return;
    }
    CanvasManager::OpenPanel(name);
}

engine::Routine CanvasCoreManager::OpenPanelCo(std::string name) {
    // Waits on a pop-in's current run; a later request that restarts it ends this wait.
    auto waitFor = [](PopIn* popIn) -> engine::RoutineHandle {
        return popIn && popIn->c ? popIn->c->Coroutine() : engine::RoutineHandle();
    };
    if (!name.empty()) {
        CanvasManager::OpenPanel(name);
        for (std::size_t i = 0; i < popIns.size(); ++i) {
            PopIn* popIn = popIns[i].Get();
            if (popIn) popIn->Open();
            const engine::RoutineHandle run = waitFor(popIn);
            if (run.IsRunning())
                co_await run;
            else
                co_await engine::NextFrame{};
        }
    } else {
        // Only what is open now closes at the end: a panel offered meanwhile stays.
        const PanelList closing = ShownPanels();
        for (std::size_t i = popIns.size(); i-- > 1;) {
            PopIn* popIn = popIns[i].Get();
            if (popIn) popIn->Close();
            const engine::RoutineHandle run = waitFor(popIn);
            if (run.IsRunning())
                co_await run;
            else
                co_await engine::NextFrame{};
        }
        ClosePanels(closing);
    }
}

void CanvasCoreManager::CamChange(int i) {
    engine::Camera* camera = Camera();
    engine::Node* node = camera ? camera->GetNode() : nullptr;
    if (!node) return;
    node->SetLocalRotation(i < 1 ? rotation_1 : rotation_2);
    node->SetLocalPosition(i < 1 ? position_1 : position_2);
}
