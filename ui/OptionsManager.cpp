// OptionsManager: the option table, the store migration and the battery watch.
#include "ui/OptionsManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "engine/Application.h"
#include "engine/FrameClock.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scalar.h"
#include "engine/ui/UiImage.h"
#include "kit/KitCulture.h"
#include "ui/CanvasManager.h"

namespace {

// Keeps four options as integers in the preference store, where anything above 0 means on and 2
// means auto for the battery. Init checks the store's version and then sets each option once, so
// that stored values take effect; the click handlers later switch single options. Option writes go
// through StoreOption, which saves the value and runs the matching apply function. BatteryAutoSet
// may also write, after a long spell of low frame rate.
engine::Ref<OptionsManager>& SingletonSlot() {
    static engine::Ref<OptionsManager> slot;
    return slot;
}

// Values outside 1 to 4 have no key and no action, so SetOption must turn them away before
// StoreOption calls the action unchecked.
bool IsOption(OptionsManager::OptionType type) {
    const int v = static_cast<int>(type);
    return v >= 1 && v <= 4;
}

void ApplyBattery(int) {
    engine::Application::SetVSyncCount(0);
    engine::Application::SetTargetFrameRate(60);
}
// The stored 2 becomes volume 1, so music is either silent or full.
void ApplyMusic(int v) { AudioManager::SetMusicVolume(static_cast<float>(std::clamp(v, 0, 1))); }
void ApplySfx(int v) { AudioManager::SetSfxVolume(static_cast<float>(std::clamp(v, 0, 1))); }
void ApplyVibrate(int) {}  // the pulse reads the option each time

}  // namespace

OptionsManager* OptionsManager::Singleton() { return SingletonSlot().Get(); }

// The rate BatteryAutoSet last worked out, or -1 without an instance.
float OptionsManager::FPS() {
    OptionsManager* m = Singleton();
    return m ? m->fps : -1.0f;
}

// These texts are the names in the store: renaming one would cut players off from the value they
// saved under it.
std::string_view OptionsManager::Key(OptionType type) {
    switch (type) {
        case OptionType::Battery:
            return "battery";
        case OptionType::Music:
            return "music";
        case OptionType::Sfx:
            return "sfx";
        case OptionType::Vibrate:
            return "vibrate";
        default:
            return {};
    }
}

// An option never stored reads as on.
bool OptionsManager::GetOption(OptionType type) {
    if (!IsOption(type)) return false;
    return engine::Prefs::Current().GetInt(Key(type), 1) > 0;
}

OptionsManager::OptionAction OptionsManager::ActionOf(OptionType type) {
    switch (type) {
        case OptionType::Battery:
            return ApplyBattery;
        case OptionType::Music:
            return ApplyMusic;
        case OptionType::Sfx:
            return ApplySfx;
        case OptionType::Vibrate:
            return ApplyVibrate;
        default:
            return nullptr;
    }
}

// Stores first, so an action that reads the store sees the new value. The action must not be null.
// The result is the on state, which the callers pass on to the icons.
bool OptionsManager::StoreOption(OptionType type, int v, OptionAction action) {
    engine::Prefs::Current().SetInt(Key(type), v);
    action(v);
    return v > 0;
}

// Switching goes from 2 to 0 and from then on between 0 and 1, so it never leads back to 2.
bool OptionsManager::SwitchOption(OptionType type, OptionAction action) {
    return StoreOption(type, GetOption(type) ? 0 : 1, action);
}

bool OptionsManager::SetOption(OptionType type, OptionSet set, int value) {
    if (!IsOption(type)) return false;
    const OptionAction action = ActionOf(type);
    switch (set) {
        case OptionSet::Switch:
            return SwitchOption(type, action);
        case OptionSet::SET:
            // A negative value means "apply what is stored", with 2 when there is nothing. For
            // music on an empty store, -1 stores 2, sets volume 1 and returns true.
            if (value < 0) value = engine::Prefs::Current().GetInt(Key(type), 2);
            return StoreOption(type, value, action);
    }
    return false;
}

// Other option types have no icon here and change nothing.
void OptionsManager::SetBtnImage(OptionType type, bool on) {
    if (type == OptionType::Music) {
        if (engine::UiImage* img = musicImg.Get()) img->SetSprite(on ? musicON : musicOFF);
    } else if (type == OptionType::Vibrate) {
        if (engine::UiImage* img = vibrateImg.Get()) img->SetSprite(on ? vibrateON : vibrateOFF);
    }
}

void OptionsManager::Awake() { SingletonSlot() = this; }

// Decides whether Init may delete the store, and deletes nothing itself. A store worth keeping is
// copied first; if that fails the answer is false and the old data stays.
bool OptionsManager::WipeAllowed(engine::Prefs& prefs, double storedVersion) const {
    // Nothing stored, or nothing that reaches a file: nothing is lost by the wipe.
    if (!prefs.IsPersistent() || prefs.Entries().empty()) return true;
    std::string error;
    const std::string copy = prefs.KeepCopy("old-version", error);
    const std::string version = KitCulture::Format(static_cast<float>(storedVersion));
    if (copy.empty()) {
        engine::Log::Error("[PREFS] The stored data is of version " + version + ", older than this build's " +
                           std::to_string(prefsVersion) + ", but no copy of it could be kept (" + error +
                           "); it is left as it is this time.");
        return false;
    }
    engine::Log::Info("[PREFS] The stored data is of version " + version + ", older than this build's " +
                      std::to_string(prefsVersion) + ": it starts over, and the old store is kept at '" + copy + "'.");
    return true;
}

void OptionsManager::Init() {
    // Repeated from Awake, so Singleton also works if Init runs first.
    SingletonSlot() = this;
    engine::Prefs& prefs = engine::Prefs::Current();
    // A version stored as a float or a text (an edited store) counts by its value.
    const double stored = prefs.GetNumber(prefsVersionKey).value_or(0.0);
    // A missing version counts as 0. WipeAllowed runs only for an older store, so a current one is
    // neither copied nor logged.
    if (stored < prefsVersion && WipeAllowed(prefs, stored)) {
        // Stored data from an older build: everything goes, progress and current level included.
        prefs.DeleteAll();
        // Written after DeleteAll, which would remove it, so that the next start does not wipe
        // again. After a refused wipe the old version stays, and the next start tries once more.
        prefs.SetInt(prefsVersionKey, prefsVersion);
    }
    // On an empty store these calls leave battery at 2, music at 2, sfx at 1 and vibrate at 2.
    SetOption(OptionType::Battery, OptionSet::SET, -1);
    SetBtnImage(OptionType::Music, SetOption(OptionType::Music, OptionSet::SET, -1));
    // Sfx follows music, so music has to be set before this line.
    SetOption(OptionType::Sfx, OptionSet::SET, GetOption(OptionType::Music) ? 1 : 0);
    SetBtnImage(OptionType::Vibrate, SetOption(OptionType::Vibrate, OptionSet::SET, -1));
}

void OptionsManager::MusicClick() {
    CanvasManager::Vibrate(1, 0.3f);
    // Asked for before the switch, while the previous sound setting still holds.
    CanvasManager::SoundClick();
    SetBtnImage(OptionType::Music, SetOption(OptionType::Music, OptionSet::Switch, -1));
    SetOption(OptionType::Sfx, OptionSet::SET, GetOption(OptionType::Music) ? 1 : 0);
}

void OptionsManager::VibrateClick() {
    CanvasManager::SoundClick();
    SetBtnImage(OptionType::Vibrate, SetOption(OptionType::Vibrate, OptionSet::Switch, -1));
    CanvasManager::Vibrate(1, 0.3f);  // felt only when vibration is now on: a confirmation
}

void OptionsManager::BatteryClick() {
    CanvasManager::SoundClick();
    SetOption(OptionType::Battery, OptionSet::Switch, -1);
}

// Moves the average one step per call, whatever the battery option is, because FPS reports it.
void OptionsManager::BatteryAutoSet() {
    fpsDeltaTime += (engine::Time::UnscaledDeltaTime() - fpsDeltaTime) * 0.1f;
    fps = fpsDeltaTime > 0.0f ? 1.0f / fpsDeltaTime : engine::Scalar::Infinity;
    // Only 2 is watched; an explicit 0 or 1 is left alone.
    if (engine::Prefs::Current().GetInt(Key(OptionType::Battery), 2) != 2) return;
    if (fps < 30.0f) {
        fpsLow += engine::Time::DeltaTime();
        // Takes more than 5 s below 30 fps without a break, as any call at 30 or above restarts
        // the count. Storing 0 also ends the watch, since the check above no longer finds 2.
        if (fpsLow > 5.0f) SetOption(OptionType::Battery, OptionSet::SET, 0);
    } else {
        fpsLow = 0.0f;
    }
}

void OptionsManager::Describe(nlohmann::json& out) const {
    out["music"] = GetOption(OptionType::Music);
    out["sfx"] = GetOption(OptionType::Sfx);
    out["vibrate"] = GetOption(OptionType::Vibrate);
    // Given as the number, so that auto can be told from on.
    out["battery"] = engine::Prefs::Current().GetInt(Key(OptionType::Battery), 2);
    out["fps"] = fps;
}
