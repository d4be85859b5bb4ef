// CanvasCoreManager: data, start-up and the display proper — money, player level, upgrade buttons
// and purchases. The goal bar and scene flow are in CanvasCoreManagerFlow.cpp, the effects in
// CanvasCoreManagerEffects.cpp.
#include "ui/CanvasCoreManager.h"

#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/Player.h"
#include "game/UpgradeProgress.h"
#include "input/GameInput.h"
#include "ui/PopIn.h"

namespace {

engine::Ref<CanvasCoreManager>& SingletonSlot() {
    static engine::Ref<CanvasCoreManager> slot;
    return slot;
}

void SetText(engine::Text* text, std::string_view value) {
    if (text) text->SetText(value);
}

}  // namespace

CanvasCoreManager::CanvasCoreManager() { autoLoadingClose = true; }

CanvasCoreManager* CanvasCoreManager::Singleton() { return SingletonSlot().Get(); }

::Player* CanvasCoreManager::Player() { return Game::Player(); }

void CanvasCoreManager::InitSingleton() {
    SingletonSlot() = this;
    // Handlers of an earlier scene's hub must not outlive it; this scene's hub subscribes anew.
    restartGame.Clear();
    CanvasManager::InitSingleton();
    goalBarCo.GetOrCreate(this);
}

// ---- start-up ------------------------------------------------------------------------------------

void CanvasCoreManager::InitUi() {
    ::Player* player = Player();
    goalBarTarget = 0.0f;
    if (goalBar) goalBar->SetFillAmount(0.0f);
    if (player) {
        player->onScoreChange += engine::Event<int, int>::Handler::Bind(this, &CanvasCoreManager::GoalBarUpdate);
        if (GameInput* input = Game::GameInput())
            input->onTap += engine::Event<glm::vec2>::Handler::Bind(this, &CanvasCoreManager::ClickBackground);
        player->onMoneyChange += engine::Event<float, float>::Handler::Bind(this, &CanvasCoreManager::OnMoneyChanged);
        player->onLvlUp += engine::Event<int>::Handler::Bind(this, &CanvasCoreManager::OnLevelChanged);
        const auto upgrade = engine::Event<int>::Handler::Bind(this, &CanvasCoreManager::OnUpgradeLevel);
        player->onLvlUpSpeed += upgrade;
        player->onLvlUpMoney += upgrade;
        player->onLvlUpUnit += upgrade;
        // Floor payments show their money effect through this display.
        player->moneyEffect = engine::Delegate<void(glm::vec2, float)>::Bind(this, &CanvasCoreManager::MoneyEffect);
    }
    WhiteFade(false, nullptr);
    RefreshPlayerLevel();
}

void CanvasCoreManager::RefreshGui() {
    ::Player* player = Player();
    if (!player) return;
    RefreshMoney(player->Money());
    RefreshBtns();
    // The level text and the bar were written before the stored progress was loaded; show it now.
    RefreshPlayerLevel();
    if (goalBar) {
        goalBar->SetFillAmount(player->XP());
        if (goalBar->FillAmount() >= 1.0f && levelUpBtn) levelUpBtn->SetActive(true);
    }
}

// ---- display -------------------------------------------------------------------------------------

void CanvasCoreManager::OnMoneyChanged(float oldMoney, float newMoney) {
    ::Player* player = Player();
    if (goalBar && player) {
        goalBar->SetFillAmount(player->XP());
        if (goalBar->FillAmount() >= 1.0f && levelUpBtn) levelUpBtn->SetActive(true);
    }
    RefreshMoney(newMoney);
    RefreshBtns();
}

void CanvasCoreManager::OnLevelChanged(int) { RefreshPlayerLevel(); }

void CanvasCoreManager::OnUpgradeLevel(int) { RefreshBtns(); }

void CanvasCoreManager::RefreshPlayerLevel() {
    if (::Player* player = Player()) SetText(playerLevelText.Get(), fmt::format("level {}", player->PlayerLevel()));
}

void CanvasCoreManager::RefreshMoney(float m) { SetText(moneyText.Get(), UpgradeProgress::MoneyToString(m)); }

bool CanvasCoreManager::CheckButton(float money, float cost) { return money >= cost; }

void CanvasCoreManager::RefreshBtn(::Player& player, int lvl, PriceFunction price, engine::Button* button,
                                   engine::Text* levelText, engine::Text* costText) {
    const float cost = price(lvl);
    if (button) button->SetInteractable(CheckButton(player.Money(), cost));
    SetText(levelText, fmt::format("{}", lvl));
    SetText(costText, UpgradeProgress::MoneyToString(cost));
}

void CanvasCoreManager::RefreshBtns() {
    ::Player* player = Player();
    if (!player) return;
    RefreshBtn(*player, player->SpeedLvl(), UpgradeProgress::SpeedCost, speedBtn.Get(), speedLevelTxt.Get(),
               speedCostTxt.Get());
    RefreshBtn(*player, player->MoneyLvl(), UpgradeProgress::MoneyCost, moneyBtn.Get(), moneyLevelTxt.Get(),
               moneyCostTxt.Get());
    // One painter per paint section at most.
    const ::Level* level = Game::Level();
    // Before the building is set up its sections are not made yet; it will have one per entry of
    // its section order.
    const std::size_t sections = !level                           ? 0
                                 : level->PaintProgress().empty() ? level->sectionOrder.size()
                                                                  : level->PaintProgress().size();
    const int maxUnits = static_cast<int>(sections);
    if (player->UnitLvl() < maxUnits) {
        if (unitIconCoin) unitIconCoin->SetActive(true);
        RefreshBtn(*player, player->UnitLvl(), UpgradeProgress::UnitCost, unitsBtn.Get(), unitLevelTxt.Get(),
                   unitCostTxt.Get());
    } else {
        if (unitsBtn) unitsBtn->SetInteractable(false);
        if (unitIconCoin) unitIconCoin->SetActive(false);
        SetText(unitCostTxt.Get(), "MAX");
        SetText(unitLevelTxt.Get(), fmt::format("{}", player->UnitLvl()));
    }
}

// ---- purchases -----------------------------------------------------------------------------------

void CanvasCoreManager::Purchase(PriceFunction price, int (::Player::*level)() const, void (::Player::*setLevel)(int),
                                 engine::Button* button) {
    ::Player* player = Player();
    if (!player) return;
    const float cost = price((player->*level)());
    if (player->Money() >= cost) {
        // The money change refreshes the display with the old level, the level event with the new.
        player->SetMoney(player->Money() - cost);
        (player->*setLevel)(::Player::NextLevel((player->*level)()));
        Vibrate(1, 0.3f);
    } else if (button) {
        button->SetInteractable(false);
    }
}

void CanvasCoreManager::SpeedUpgrade() {
    Purchase(UpgradeProgress::SpeedCost, &::Player::SpeedLvl, &::Player::SetSpeedLvl, speedBtn.Get());
}

void CanvasCoreManager::MoneyUpgrade() {
    Purchase(UpgradeProgress::MoneyCost, &::Player::MoneyLvl, &::Player::SetMoneyLvl, moneyBtn.Get());
}

void CanvasCoreManager::PaintersUpgrade() {
    Purchase(UpgradeProgress::UnitCost, &::Player::UnitLvl, &::Player::SetUnitLvl, unitsBtn.Get());
}

// ---- scene dumps and copies ----------------------------------------------------------------------

void CanvasCoreManager::Describe(nlohmann::json& out) const {
    CanvasManager::Describe(out);
    out["goalBarTarget"] = goalBarTarget.Value();
    out["goalBarQueue"] = goalBarQueue.size();
    out["moneyEffects"] = clickPool.size();
    out["tapEffects"] = tapEffectPool.size();
}
