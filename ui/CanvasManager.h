// CanvasManager: the base of the interface layer, on the interface root. Keeps the interface camera,
// the canvas references and the options component; shows panels by name and publishes every switch;
// gives the buttons their shared click sound and haptic pulse; drives the options manager and opens
// the loading cover at start. The game's HUD manager (CanvasCoreManager) derives from it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Fresh.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaling.h"
#include "engine/ui/UiRect.h"
#include "ui/OptionsManager.h"

namespace engine {
class Node;
}  // namespace engine

class CanvasManager : public engine::ComponentOf<CanvasManager> {
public:
    using PanelList = std::vector<engine::Ref<engine::Node>>;

    CanvasManager() = default;

    // Designer-set.
    engine::Ref<engine::Camera> cam;  // turns taps into rays; CamChange moves it
    engine::Ref<engine::UiRect> canvasRect;
    engine::Ref<engine::CanvasScaling> canvasScaler;
    PanelList panels;              // what OpenPanel switches, in this order
    bool autoLoadingClose = true;  // InitSingleton reveals the loading cover

    // Raised by OpenPanel for each panel shown, or once with none; then onPanelChanged once.
    engine::Fresh<engine::Event<engine::Node*>> onPanelOpen;
    engine::Fresh<engine::Event<const PanelList&>> onPanelChanged;

    // ---- class-level ----
    static CanvasManager* Singleton();
    // The references of Singleton; a missing one logs "[CANVAS] Reference to the ... is null, please
    // set it." and gives none.
    static engine::Camera* Camera();
    static engine::UiRect* CanvasRect();
    static engine::CanvasScaling* CanvasScaling();
    static ::OptionsManager* OptionsManager();
    // Some panel of Singleton has its own active flag set.
    static bool PanelOpen();
    // The interface click: sound effect "ClickMenu", no pitch variation.
    static void SoundClick();
    // `times` light haptic pulses `interval` seconds of game time apart, the first at once; none
    // while the vibrate option is off. Runs on Singleton and returns at once.
    static void Vibrate();
    static void Vibrate(int times, float interval);

    // Name matching: case and surrounding blanks do not matter, "pnl_" may be left out.
    static bool IsPanel(const engine::Node* panel, std::string_view name);

    // The designer's hook for the options component (the field itself is for derived classes).
    void SetOptionsManagerRef(::OptionsManager* manager);

    void Awake() override;
    void Update() override;
    void Describe(nlohmann::json& out) const override;

    // Shows every panel whose name matches, hides all others, plays the click sound.
    virtual void OpenPanel(const std::string& name);
    // Hides only the given panels (those a closing sequence found open), with the click sound and the
    // same events as OpenPanel; panels opened meanwhile stay shown.
    void ClosePanels(const PanelList& which);
    // The panels whose own active flag is set, in array order.
    PanelList ShownPanels() const;

protected:
    virtual void InitSingleton();

    engine::Ref<::OptionsManager> optionsManager;  // designer-set; see SetOptionsManagerRef

private:
    static engine::Routine _Vibrate(int times, float interval);
};
