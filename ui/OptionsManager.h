// OptionsManager: the player's options — music, sound effects, vibration, battery saving — each one
// integer in the preference store (0 off, above 0 on, 2 the first-run value, automatic for the
// battery). Applies them at start, switches them from the pause panel's buttons, shows the music and
// vibration icons, watches the frame rate for the automatic battery mode, and wipes the store once
// when its data version is older than this build's. Sits in the interface; the canvas manager drives it.
#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Node;
class Prefs;
class UiImage;
}  // namespace engine

class OptionsManager : public engine::ComponentOf<OptionsManager> {
public:
    enum class OptionType { NONE = 0, Battery = 1, Music = 2, Sfx = 3, Vibrate = 4 };
    enum class OptionSet { SET = 0, Switch = 1 };

    static constexpr const char* prefsVersionKey = "prefs_version";

    // Designer-set.
    engine::Ref<engine::UiImage> musicImg;
    engine::Ref<engine::UiImage> vibrateImg;
    const engine::Sprite* musicOFF = nullptr;
    const engine::Sprite* musicON = nullptr;
    const engine::Sprite* vibrateOFF = nullptr;
    const engine::Sprite* vibrateON = nullptr;

    // The frame-rate watch.
    float fps = 0.0f;           // smoothed frames per second
    float fpsDeltaTime = 0.0f;  // smoothed frame duration, seconds
    float fpsLow = 0.0f;        // game time spent below 30 fps without a break, seconds
    // Version of the stored data this build expects; an older store is wiped on Init.
    int prefsVersion = 5;

    // ---- class-level ----
    static OptionsManager* Singleton();
    // The stored value is above 0; a missing key reads as on. NONE and unknown types read as off.
    static bool GetOption(OptionType type);
    // Stores and applies; returns whether the option is now on. Unknown types and modes: false,
    // nothing stored. SET with value < 0 re-applies the stored value (2 when missing).
    static bool SetOption(OptionType type, OptionSet set, int value);
    static bool Vibration() { return GetOption(OptionType::Vibrate); }
    static float FPS();  // fps of the Singleton, or -1 without one
    // The preference key of an option ("battery", "music", "sfx", "vibrate"); empty for NONE.
    static std::string_view Key(OptionType type);

    // ---- instance ----
    void Init();            // from the canvas manager's wake: migration, then every option applied
    void BatteryAutoSet();  // every frame, from the canvas manager
    void MusicClick();      // the options buttons of the pause panel
    void VibrateClick();
    void BatteryClick();
    void OnPanelsOpen(engine::Node* panel) {}  // the canvas manager's first panel handler

    void Awake() override;
    void Describe(nlohmann::json& out) const override;

private:
    using OptionAction = void (*)(int);
    static bool StoreOption(OptionType type, int v, OptionAction action);
    static bool SwitchOption(OptionType type, OptionAction action);
    static OptionAction ActionOf(OptionType type);
    void SetBtnImage(OptionType type, bool on);
    // Before the version wipe: keeps a copy of the old store beside it; false when none could be made
    // (then nothing is wiped).
    bool WipeAllowed(engine::Prefs& prefs, double storedVersion) const;
};
