// The game in a browser: the same Program as the desktop, its frames driven by the page's animation
// frames instead of a loop of its own. The page (web/shell.js) mounts the save folder on IndexedDB
// before main() runs and passes the arguments; the few calls it makes into the game are below, and
// none of them changes the game: sound and haptics wait for the first touch, as browsers require,
// the device's motion becomes the gyroscope's reading, and two read-only queries serve the page's
// tests (the stored progress and where a button is on the screen).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "app/Program.h"
#include "app/UiLocator.h"
#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Screen.h"
#include "engine/audio/AudioDevice.h"

namespace {

Program* program = nullptr;  // lives as long as the page: the browser owns the loop
bool touched = false;        // a user gesture has happened: sound and vibration are allowed
bool gyroListening = false;
double tickMs = 0.0;  // the time one frame's work takes, smoothed: for the page's frame-rate report

// Asks the page to listen to the device's motion while the game wants the gyroscope, and to stop
// while it does not, to spare the battery.
void FollowGyroscope() {
    const bool wanted = engine::Input::Gyro().enabled;
    if (wanted == gyroListening) return;
    gyroListening = wanted;
    EM_ASM(
        {
            if (Module.gpListenToMotion) Module.gpListenToMotion($0 != 0);
        },
        wanted ? 1 : 0);
}

void Frame() {
    const double start = emscripten_get_now();
    const bool going = program->Tick();
    tickMs += (emscripten_get_now() - start - tickMs) * 0.05;
    if (going) {
        FollowGyroscope();
        if (program->Frames() == 1) {
            // The first picture is on the screen: the page takes its loading cover away.
            EM_ASM({
                Module.gpFirstFrame = performance.now();
                if (Module.gpStarted) Module.gpStarted();
            });
        }
        return;
    }
    // The run is over (the player cannot quit a page, but a test's frame limit can end it).
    emscripten_cancel_main_loop();
    program->Finish();
    EM_ASM({
        if (Module.gpFinished) Module.gpFinished();
    });
}

}  // namespace

extern "C" {

// The first touch, click or key press: browsers let a page start its sound and vibrate only now.
EMSCRIPTEN_KEEPALIVE void gp_web_first_gesture() {
    if (touched) return;
    touched = true;
    engine::AudioDevice::Shared().OpenSpeaker();
    engine::Haptics::SetBackend([] {
        EM_ASM({
            if (navigator.vibrate) navigator.vibrate(12);
        });
    });
}

// The safe area's insets in CSS pixels (env(safe-area-inset-*)), turned into the screen's pixels.
EMSCRIPTEN_KEEPALIVE void gp_web_safe_area(float left, float right, float top, float bottom) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    const float k = cssWidth > 0 ? static_cast<float>(engine::Screen::Width() / cssWidth) : 1.0f;
    engine::Screen::SetSafeAreaInsets({left * k, right * k, top * k, bottom * k});
}

// A device-motion reading, already turned into radians per second about the device's axes.
EMSCRIPTEN_KEEPALIVE void gp_web_motion(float x, float y, float z) {
    if (engine::Input::Gyro().enabled) engine::Input::InjectGyro(glm::vec3(x, y, z));
}

// The store's keys and values as JSON text, read-only. The returned text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* gp_web_state() {
    static std::string text;
    nlohmann::json out = nlohmann::json::object();
    nlohmann::json store = nlohmann::json::object();
    for (const engine::Prefs::Entry& e : engine::Prefs::Current().Entries()) {
        switch (e.type) {
            case engine::PrefsType::Int:
                store[e.key] = e.intValue;
                break;
            case engine::PrefsType::Float:
                store[e.key] = e.floatValue;
                break;
            case engine::PrefsType::String:
                store[e.key] = e.stringValue;
                break;
        }
    }
    out["store"] = std::move(store);
    out["frames"] = program ? program->Frames() : 0;
    out["screen"] = {engine::Screen::Width(), engine::Screen::Height()};
    out["frameWorkMs"] = tickMs;
    const engine::AudioDevice& audio = engine::AudioDevice::Shared();
    out["sound"] = audio.CurrentOutput() == engine::AudioDevice::Output::Speaker ? "speaker" : "silent";
    text = out.dump();
    return text.c_str();
}

// Where the named interface node is: "x y pressable" in screen pixels from the bottom-left corner,
// or an empty text when it is not there.
EMSCRIPTEN_KEEPALIVE const char* gp_web_locate(const char* name) {
    static std::string text;
    text.clear();
    if (!program) return text.c_str();
    if (auto centre = UiLocator::Centre(program->World(), name))
        text = std::to_string(centre->x) + " " + std::to_string(centre->y) + " " +
               (UiLocator::Pressable(program->World(), name) ? "1" : "0");
    return text.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    // Sound starts silent and moves to the speakers on the first gesture (gp_web_first_gesture): a
    // page may not start audio before, and sounds keep their timing across the change.
    engine::AudioDevice::Shared().OpenSilent();
    program = new Program();
    if (auto status = program->Start(std::vector<std::string>(argv + 1, argv + argc))) {
        EM_ASM(
            {
                if (Module.gpFailed) Module.gpFailed($0);
            },
            *status);
        return *status;
    }
    // 0 frames a second: one frame per animation frame, paced by the browser and the display.
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
