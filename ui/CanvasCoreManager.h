// CanvasCoreManager: the game's heads-up display, the interface component of the game scene. Shows
// money, player level and the upgrade buttons and buys upgrades; runs the goal bar, the
// level-up offer, the tap-to-start prompt, the next-building panel, the white fades and the pause
// panel with its pop-ins; turns taps and floor payments into effects. Driven by the player's events.
// Reached as CanvasCoreManager::Singleton(); built into the scene by content/Hud.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Delegate.h"
#include "engine/Event.h"
#include "engine/Fresh.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "kit/InstantiatedCoroutine.h"
#include "kit/TransformExtensions.h"
#include "ui/CanvasManager.h"
#include "ui/PopIn.h"

namespace engine {
class Button;
class UiImage;
class Node;
class Text;
}  // namespace engine
class Player;
struct Upgrade;
enum class UpgradeKind;

class CanvasCoreManager : public engine::ComponentOf<CanvasCoreManager, CanvasManager> {
public:
    using PriceFunction = float (*)(int);

    // One upgrade's card: its widgets and its purchase, as members of this class.
    struct UpgradeWidgets {
        engine::Ref<engine::Button> CanvasCoreManager::*button;
        engine::Ref<engine::Text> CanvasCoreManager::*levelText;
        engine::Ref<engine::Text> CanvasCoreManager::*costText;
        engine::Ref<engine::Node> CanvasCoreManager::*coin;  // hidden when a limited kind is at its limit
        void (CanvasCoreManager::*buy)();                    // bound to the button's click list
    };
    static UpgradeWidgets WidgetsOf(UpgradeKind kind);

    CanvasCoreManager();

    // ---- designer-set references ----
    std::vector<engine::Ref<PopIn>> popIns;  // pause panel elements, in opening order
    engine::Ref<engine::UiImage> tapToStart;
    engine::Ref<engine::Button> btnNextBuilding;
    engine::Ref<engine::UiImage> whiteFadeInOut;  // full-screen white cover of the fades
    engine::Ref<engine::Button> speedBtn, moneyBtn, unitsBtn;
    engine::Ref<engine::Node> unitIconCoin;
    engine::Ref<engine::Text> speedLevelTxt, moneyLevelTxt, unitLevelTxt;
    engine::Ref<engine::Text> speedCostTxt, moneyCostTxt, unitCostTxt;
    engine::Ref<engine::Node> levelUpBtn;
    engine::Ref<engine::Text> moneyText;
    engine::Ref<engine::Text> playerLevelText;
    engine::Ref<engine::UiImage> goalBar;       // filled image
    engine::Ref<engine::Node> effectLayer;      // parent of the money effects (screen-overlay canvas)
    engine::Ref<engine::Node> moneyEffect;      // template; carries a FadeOutEffect
    engine::Ref<engine::Node> tapEffect;        // template; switches itself off when played
    engine::Ref<engine::Node> tapEffectHolder;  // parent of the tap effects (world space)
    engine::Ref<engine::Node> moneyRainEffect;  // shown when a level-up is collected
    glm::quat rotation_1{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 position_1{0.0f};
    glm::quat rotation_2{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 position_2{0.0f};
    engine::Ref<engine::Node> levelUpPanel;
    engine::Ref<engine::Text> levelUpQuantity;
    // Declared for the scene; nothing reads them.
    engine::Ref<engine::Button> btnNextLevel;
    engine::Ref<engine::Node> speedIconCoin, moneyIconCoin;
    engine::Ref<engine::Node> levelUpMoneyEffect;

    // ---- run time ----
    engine::Fresh<float> goalBarTarget{0.0f};                              // last score fill sent to the goal bar
    engine::Fresh<InstantiatedCoroutine::Field> whiteInOutCo;              // the white fades; made on first use
    engine::Fresh<InstantiatedCoroutine::Field> goalBarCo;                 // the goal bar steps; made by InitSingleton
    engine::Fresh<InstantiatedCoroutine::Field> initCo;                    // unused slot
    engine::Fresh<std::deque<engine::Action>> goalBarQueue;                // pending goal bar steps, oldest first
    engine::Fresh<bool> nextBuildingOffered{false};                        // from GameOver until its button is pressed
    engine::Fresh<TransformExtensions::Pool<engine::Node>> clickPool;      // money effects
    engine::Fresh<TransformExtensions::Pool<engine::Node>> tapEffectPool;  // tap effects
    engine::Fresh<glm::vec2> clickInput{0.0f};

    // ---- class-level ----
    static CanvasCoreManager* Singleton();
    static ::Player* Player();  // the hub's player model
    // The hub subscribes its restart here; nothing in the interface raises it.
    static inline engine::Event<> restartGame;

    // ---- from the hub's scripts ----
    void InitUi();      // once per scene, in the Start script
    void RefreshGui();  // once the building is set up: money, buttons, level text, goal bar
    void SetTapToStart(bool value);
    void InitLevel(int levelIndex) {}
    void GameOver(bool win);

    // ---- buttons ----
    void SpeedUpgrade();
    void MoneyUpgrade();
    void PaintersUpgrade();
    void LevelUp();
    void CollectLevelUp();
    void OpenPanels(const std::string& name);  // pulse, then OpenPanel
    // "pnl_pause" exactly toggles the pause panel with its pop-ins; anything else as the base.
    void OpenPanel(const std::string& name) override;
    void CamChange(int i);

    // ---- effects ----
    // A floor payment: "+amount" at a screen point, drifting and fading (pooled).
    void MoneyEffect(glm::vec2 pos, float money);

    void Describe(nlohmann::json& out) const override;

protected:
    void InitSingleton() override;

private:
    // Display.
    void OnMoneyChanged(float oldMoney, float newMoney);
    void OnLevelChanged(int level);
    void OnUpgradeLevel(int level);
    void RefreshMoney(float m);
    void RefreshBtns();
    void RefreshBtn(::Player& player, int lvl, PriceFunction price, engine::Button* button, engine::Text* levelText,
                    engine::Text* costText);
    static bool CheckButton(float money, float cost);
    void RefreshPlayerLevel();
    void Purchase(const Upgrade& upgrade);

    // Goal bar.
    void GoalBarUpdate(int o, int n);
    static void AdvanceBar(InstantiatedCoroutine& co, std::deque<engine::Action>& queue, float a,
                           const engine::Ref<engine::UiImage>& filler, const engine::Action& setText);
    static void RunBarStep(InstantiatedCoroutine& co, std::deque<engine::Action>& queue, float a,
                           const engine::Ref<engine::UiImage>& filler, const engine::Action& setText);

    // Flow.
    void ReloadScene();
    void WhiteFade(bool toWhite, engine::Action callback);
    engine::Routine OpenPanelCo(std::string name);

    // Effects.
    void ClickBackground(glm::vec2 pos);
};
