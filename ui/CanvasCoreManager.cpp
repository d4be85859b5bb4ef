// CanvasCoreManager: data, start-up and the display proper — money, player level, upgrade buttons
// and purchases. The goal bar and scene flow are in CanvasCoreManagerFlow.cpp, the effects in
// CanvasCoreManagerEffects.cpp.
#include "ui/CanvasCoreManager.h"

#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Assert.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/Game.h"
#include "game/Player.h"
#include "game/UpgradeProgress.h"
#include "game/Upgrades.h"
#include "input/GameInput.h"
#include "ui/PopIn.h"

namespace {

// Made on the first call and kept for the whole run. The base class has its own slot of its own
// type, and InitSingleton sets both.
engine::Ref<CanvasCoreManager>& SingletonSlot() {
    static engine::Ref<CanvasCoreManager> slot;
    return slot;
}

// A widget the scene did not set arrives as null and is skipped, so callers can pass Ref::Get()
// without a test.
void SetText(engine::Text* text, std::string_view value) {
    if (text) text->SetText(value);
}

}  // namespace

// Set here because the base's InitSingleton reads it: with true, it closes the loading animation
// at the end of that call.
CanvasCoreManager::CanvasCoreManager() { autoLoadingClose = true; }

CanvasCoreManager* CanvasCoreManager::Singleton() { return SingletonSlot().Get(); }

::Player* CanvasCoreManager::Player() { return Game::Player(); }

// Reached through the base's Awake, which calls this override in place of the base version.
void CanvasCoreManager::InitSingleton() {
    SingletonSlot() = this;
    // Handlers of an earlier scene's hub must not outlive it; this scene's hub subscribes anew.
    restartGame.Clear();
    // Fills the base slot too. Camera(), PanelOpen() and Vibrate() find this object through that
    // slot and do nothing useful while it is empty.
    CanvasManager::InitSingleton();
    goalBarCo.GetOrCreate(this);
}

// ---- start-up ------------------------------------------------------------------------------------

void CanvasCoreManager::InitUi() {
    ::Player* player = Player();
    // Target and bar go to zero together. GoalBarUpdate ignores a fill equal to the target, so a
    // leftover target could swallow the first step of the new scene.
    goalBarTarget = 0.0f;
    if (goalBar) goalBar->SetFillAmount(0.0f);
    // Without a player nothing is subscribed, but the fade below still runs, so the white cover
    // does not stay on the screen.
    if (player) {
        player->onScoreChange += engine::Event<int, int>::Handler::Bind(this, &CanvasCoreManager::GoalBarUpdate);
        if (GameInput* input = Game::GameInput())
            input->onTap += engine::Event<glm::vec2>::Handler::Bind(this, &CanvasCoreManager::ClickBackground);
        player->onMoneyChange += engine::Event<float, float>::Handler::Bind(this, &CanvasCoreManager::OnMoneyChanged);
        player->onLvlUp += engine::Event<int>::Handler::Bind(this, &CanvasCoreManager::OnLevelChanged);
        // One handler serves every kind. onLevelUp is a pointer to member, so player->*u.onLevelUp
        // picks the event of that kind, and a kind added to Upgrades::All() is subscribed without
        // a change here.
        const auto upgrade = engine::Event<int>::Handler::Bind(this, &CanvasCoreManager::OnUpgradeLevel);
        for (const Upgrade& u : Upgrades::All()) player->*u.onLevelUp += upgrade;
        // Floor payments show their money effect through this display.
        player->moneyEffect = engine::Delegate<void(glm::vec2, float)>::Bind(this, &CanvasCoreManager::MoneyEffect);
    }
    // With false the cover goes from opaque to clear, so the scene appears out of white; nothing
    // needs to run afterwards.
    WhiteFade(false, nullptr);
    RefreshPlayerLevel();
}

// Redraws everything from the player's current values, without waiting for an event to report a
// change.
void CanvasCoreManager::RefreshGui() {
    ::Player* player = Player();
    if (!player) return;
    RefreshMoney(player->Money());
    RefreshBtns();
    // The level text and the bar were written before the stored progress was loaded; show it now.
    RefreshPlayerLevel();
    if (goalBar) {
        goalBar->SetFillAmount(player->XP());
        // A full bar turns the level-up button on. A bar below full does not turn it off again;
        // CollectLevelUp does that once the bonus is taken.
        if (goalBar->FillAmount() >= 1.0f && levelUpBtn) levelUpBtn->SetActive(true);
    }
}

// ---- display -------------------------------------------------------------------------------------

void CanvasCoreManager::OnMoneyChanged(float oldMoney, float newMoney) {
    ::Player* player = Player();
    // The bar is written straight from XP here, past the step queue that GoalBarUpdate uses.
    if (goalBar && player) {
        goalBar->SetFillAmount(player->XP());
        if (goalBar->FillAmount() >= 1.0f && levelUpBtn) levelUpBtn->SetActive(true);
    }
    RefreshMoney(newMoney);
    RefreshBtns();
}

void CanvasCoreManager::OnLevelChanged(int) { RefreshPlayerLevel(); }

// The level in the event is ignored: all cards are redrawn from the levels the player holds.
void CanvasCoreManager::OnUpgradeLevel(int) { RefreshBtns(); }

void CanvasCoreManager::RefreshPlayerLevel() {
    if (::Player* player = Player()) SetText(playerLevelText.Get(), fmt::format("level {}", player->PlayerLevel()));
}

void CanvasCoreManager::RefreshMoney(float m) { SetText(moneyText.Get(), UpgradeProgress::MoneyToString(m)); }

// Exactly enough counts as enough: 50 money covers a cost of 50. Purchase makes the same
// comparison, so the button state and the purchase agree at the boundary.
bool CanvasCoreManager::CheckButton(float money, float cost) { return money >= cost; }

void CanvasCoreManager::RefreshBtn(::Player& player, int lvl, PriceFunction price, engine::Button* button,
                                   engine::Text* levelText, engine::Text* costText) {
    // The price function gets the level owned now, not the next one. Purchase charges NextCost, so
    // both must give the same amount for the card to show the true price.
    const float cost = price(lvl);
    if (button) button->SetInteractable(CheckButton(player.Money(), cost));
    SetText(levelText, fmt::format("{}", lvl));
    SetText(costText, UpgradeProgress::MoneyToString(cost));
}

void CanvasCoreManager::RefreshBtns() {
    ::Player* player = Player();
    if (!player) return;
    for (const Upgrade& u : Upgrades::All()) {
        // These are pointers to members, not widgets: this->*w.button reads the field of this
        // object, and Get() may still give null.
        const UpgradeWidgets w = WidgetsOf(u.kind);
        const int lvl = u.LevelOf(*player);
        // Only a kind with a limit shows and hides its coin; the others' stay as the scene made them.
        engine::Node* coin = u.onePerSection ? (this->*w.coin).Get() : nullptr;
        if (u.ForSale(*player)) {
            // Undoes the hiding below when a limited kind is for sale again.
            if (coin) coin->SetActive(true);
            RefreshBtn(*player, lvl, u.cost, (this->*w.button).Get(), (this->*w.levelText).Get(),
                       (this->*w.costText).Get());
        } else {
            // Off whatever the money. The level stays readable while the cost gives way to MAX.
            if (engine::Button* button = (this->*w.button).Get()) button->SetInteractable(false);
            if (coin) coin->SetActive(false);
            SetText((this->*w.costText).Get(), "MAX");
            SetText((this->*w.levelText).Get(), fmt::format("{}", lvl));
        }
    }
}

// The one table that ties a kind to its widgets and purchase method. It needs no object, which is
// why it can be static; a new kind needs a case here.
CanvasCoreManager::UpgradeWidgets CanvasCoreManager::WidgetsOf(UpgradeKind kind) {
    using M = CanvasCoreManager;
    switch (kind) {
        case UpgradeKind::Speed:
            return {&M::speedBtn, &M::speedLevelTxt, &M::speedCostTxt, &M::speedIconCoin, &M::SpeedUpgrade};
        case UpgradeKind::Money:
            return {&M::moneyBtn, &M::moneyLevelTxt, &M::moneyCostTxt, &M::moneyIconCoin, &M::MoneyUpgrade};
        case UpgradeKind::Units:
            return {&M::unitsBtn, &M::unitLevelTxt, &M::unitCostTxt, &M::unitIconCoin, &M::PaintersUpgrade};
    }
    // Reached only by a value outside the three cases. Should the check return, the Speed card
    // stands in; the call cannot recurse further because Speed returns from the switch.
    GP_CHECK(false);
    return WidgetsOf(UpgradeKind::Speed);
}

// ---- purchases -----------------------------------------------------------------------------------

void CanvasCoreManager::Purchase(const Upgrade& upgrade) {
    ::Player* player = Player();
    if (!player) return;
    // Read before the level is raised, since the cost depends on the level. With 100 money and a
    // cost of 30, the player keeps 70 and then gets the next level.
    const float cost = upgrade.NextCost(*player);
    if (player->Money() >= cost) {
        // The money change refreshes the display with the old level, the level event with the new.
        player->SetMoney(player->Money() - cost);
        (player->*upgrade.setLevel)(::Player::NextLevel(upgrade.LevelOf(*player)));
        Vibrate(1, 0.3f);
    } else if (engine::Button* button = (this->*WidgetsOf(upgrade.kind).button).Get()) {
        // Too little money takes nothing and only turns the button off. RefreshBtns turns it on
        // again once the money suffices.
        button->SetInteractable(false);
    }
}

// Takes no arguments and returns nothing, as UpgradeWidgets::buy requires of a click handler.
void CanvasCoreManager::SpeedUpgrade() { Purchase(Upgrades::Of(UpgradeKind::Speed)); }

void CanvasCoreManager::MoneyUpgrade() { Purchase(Upgrades::Of(UpgradeKind::Money)); }

void CanvasCoreManager::PaintersUpgrade() { Purchase(Upgrades::Of(UpgradeKind::Units)); }

// ---- scene dumps and copies ----------------------------------------------------------------------

void CanvasCoreManager::Describe(nlohmann::json& out) const {
    CanvasManager::Describe(out);
    out["goalBarTarget"] = goalBarTarget.Value();
    // Counts only waiting steps: AdvanceBar removes a step from the queue before running it, so 0
    // can still mean that one is in progress.
    out["goalBarQueue"] = goalBarQueue.size();
    out["moneyEffects"] = clickPool.size();
    out["tapEffects"] = tapEffectPool.size();
}
