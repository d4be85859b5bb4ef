// CanvasManager: panels by name, the shared click and pulse, the options and the loading reveal.
#include "ui/CanvasManager.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "engine/Haptics.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaling.h"
#include "engine/ui/UiRect.h"
#include "ui/LoadingdAnimationManager.h"
#include "ui/OptionsManager.h"

namespace {

// The static helpers below reach the live object through this slot, so callers need no pointer of
// their own.
engine::Ref<CanvasManager>& SingletonSlot() {
    static engine::Ref<CanvasManager> slot;
    return slot;
}

// For references the scene must supply. The error is logged on each call while the reference is
// unset, and the caller still gets null.
template <class T>
T* Checked(const engine::Ref<T>& ref, const char* kind) {
    if (T* p = ref.Get()) return p;
    engine::Log::Error(std::string("[CANVAS] Reference to the ") + kind + " is null, please set it.");
    return nullptr;
}

// Without leading and trailing white space.
std::string_view Trimmed(std::string_view s) {
    // The text kept is the half-open range from b to e. For blank text b runs up to e, the second
    // loop does not start and the result is empty. The casts matter because std::isspace is
    // undefined for negative char values.
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    // A view into the caller's text, valid only as long as that text is.
    return s.substr(b, e - b);
}

// Equal ignoring case; compares in place, so a panel lookup on a press allocates nothing.
bool EqualNoCase(std::string_view a, std::string_view b) {
    // Equal lengths are settled first, so the loop can index b with a's positions.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

CanvasManager* CanvasManager::Singleton() { return SingletonSlot().Get(); }

// Null has two causes: no manager yet, which is silent, or a manager without a camera, which is
// logged.
engine::Camera* CanvasManager::Camera() {
    CanvasManager* m = Singleton();
    return m ? Checked(m->cam, "camera") : nullptr;
}

engine::UiRect* CanvasManager::CanvasRect() {
    CanvasManager* m = Singleton();
    return m ? Checked(m->canvasRect, "canvas rect") : nullptr;
}

engine::CanvasScaling* CanvasManager::CanvasScaling() {
    CanvasManager* m = Singleton();
    return m ? Checked(m->canvasScaler, "canvas scaler") : nullptr;
}

::OptionsManager* CanvasManager::OptionsManager() {
    // Read without Checked, so a scene without an options manager logs no error.
    CanvasManager* m = Singleton();
    return m ? m->optionsManager.Get() : nullptr;
}

// Looks at each panel's own active flag, not at its parents.
bool CanvasManager::PanelOpen() {
    CanvasManager* m = Singleton();
    if (!m) return false;
    for (const auto& panel : m->panels)
        if (panel && panel->ActiveSelf()) return true;
    return false;
}

void CanvasManager::SoundClick() { AudioManager::PlaySfx("ClickMenu", false); }

void CanvasManager::Vibrate() { Vibrate(1, 0.3f); }

void CanvasManager::Vibrate(int times, float interval) {
    // The routine runs on the manager, so the request is dropped while the manager's node is
    // inactive.
    if (CanvasManager* m = Singleton(); m && m->GetNode() && m->GetNode()->ActiveInHierarchy())
        m->StartRoutine(_Vibrate(times, interval));
}

engine::Routine CanvasManager::_Vibrate(int times, float interval) {
    // The option is read once at the start; switching it off does not stop pulses already under
    // way.
    if (!::OptionsManager::GetOption(::OptionsManager::OptionType::Vibrate)) co_return;
    // With 1 and 0.3 there is a pulse at t = 0, then t = 0.3 ends the loop. An interval of zero
    // gives no pulse at all.
    for (float t = 0.0f; t < interval * static_cast<float>(times); t += interval) {
        engine::Haptics::Pulse();
        co_await engine::WaitSeconds(interval);
    }
}

bool CanvasManager::IsPanel(const engine::Node* panel, std::string_view name) {
    if (!panel) return false;
    const std::string_view n = Trimmed(panel->Name());
    const std::string_view m = Trimmed(name);
    constexpr std::string_view prefix = "pnl_";
    // The prefix is optional in the request only: "pause" and "PNL_Pause" both find a node named
    // "pnl_pause", but "pnl_pause" does not find a node named "pause". The length test keeps
    // substr within the name.
    return EqualNoCase(n, m) || (n.size() >= prefix.size() && EqualNoCase(n.substr(0, prefix.size()), prefix) &&
                                 EqualNoCase(n.substr(prefix.size()), m));
}

// Only stores the reference. Binding onPanelOpen and calling Init happen in InitSingleton, so a
// manager set after that gets neither from here.
void CanvasManager::SetOptionsManagerRef(::OptionsManager* manager) { optionsManager = manager; }

// A virtual call, so a derived manager can add its own set-up and call the base version from it.
void CanvasManager::Awake() { InitSingleton(); }

void CanvasManager::InitSingleton() {
    SingletonSlot() = this;
    // Both callbacks get at least an empty function, because OpenPanel and ClosePanels call them
    // without a test.
    onPanelChanged = [](const PanelList&) {};
    ::OptionsManager* options = optionsManager.Get();
    if (options) {
        onPanelOpen = engine::Event<engine::Node*>::Handler::Bind(options, &::OptionsManager::OnPanelsOpen);
        options->Init();
    } else {
        onPanelOpen = [](engine::Node*) {};
    }
    // Last, so the slot, the callbacks and the options are ready before the reveal starts.
    if (autoLoadingClose) LoadingdAnimationManager::CloseLoading(nullptr);
}

void CanvasManager::Update() {
    if (::OptionsManager* options = optionsManager.Get()) options->BatteryAutoSet();
}

// Shows the panels that match and hides all others in one pass. A name that matches none therefore
// closes everything.
void CanvasManager::OpenPanel(const std::string& name) {
    SoundClick();
    bool shown = false;
    for (const auto& ref : panels) {
        engine::Node* panel = ref.Get();
        if (!panel) continue;
        panel->SetActive(IsPanel(panel, name));
        if (panel->ActiveSelf()) {
            onPanelOpen(panel);
            shown = true;
        }
    }
    // Null tells the listener that no panel is shown now.
    if (!shown) onPanelOpen(nullptr);
    onPanelChanged(panels);
}

void CanvasManager::ClosePanels(const PanelList& which) {
    SoundClick();
    for (const auto& ref : which)
        if (engine::Node* panel = ref.Get()) panel->SetActive(false);
    // Collected after the hiding, so the listener hears only of panels still open: closing pause
    // while level-up is shown reports level-up. The loop runs over a copy, so a callback that
    // changes the panel list does not disturb it.
    const PanelList shown = ShownPanels();
    for (const auto& ref : shown) onPanelOpen(ref.Get());
    if (shown.empty()) onPanelOpen(nullptr);
    onPanelChanged(panels);
}

// Returns a snapshot. The pause closing in OpenPanelCo keeps one across its waits, so panels
// opened meanwhile are not in it.
CanvasManager::PanelList CanvasManager::ShownPanels() const {
    PanelList open;
    for (const auto& ref : panels)
        if (engine::Node* panel = ref.Get(); panel && panel->ActiveSelf()) open.push_back(ref);
    return open;
}

void CanvasManager::Describe(nlohmann::json& out) const {
    nlohmann::json open = nlohmann::json::array();
    for (const auto& p : panels)
        if (p && p->ActiveSelf()) open.push_back(p->Name());
    out["openPanels"] = open;
    out["autoLoadingClose"] = autoLoadingClose;
}
