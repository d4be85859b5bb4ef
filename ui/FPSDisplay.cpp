// FPSDisplay: smoothing every frame, drawing in every immediate-mode pass.
#include "ui/FPSDisplay.h"

#include <cmath>
#include <iterator>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Color.h"
#include "engine/FrameClock.h"
#include "engine/Screen.h"
#include "engine/ui/Gui.h"

namespace {

// Update keeps a running average of the unscaled frame time, and DrawOverlay turns it into fps,
// msec and the label text before drawing them. FPS, MSec and Describe read what the last draw
// left, so their numbers stand still while nothing is drawn. Awake fills the slot below, which the
// static getters go through.
engine::Ref<FPSDisplay>& SingletonSlot() {
    static engine::Ref<FPSDisplay> slot;
    return slot;
}

constexpr engine::Color labelColor{0.0f, 0.0f, 0.5f, 1.0f};

}  // namespace

FPSDisplay* FPSDisplay::Singleton() { return SingletonSlot().Get(); }

float FPSDisplay::FPS() {
    FPSDisplay* d = Singleton();
    return d ? d->fps : -1.0f;
}

float FPSDisplay::MSec() {
    FPSDisplay* d = Singleton();
    return d ? d->msec : -1.0f;
}

// Replaces the contents of out. For 16.667 ms and 60 fps, 166.67 rounds to 167, so the text is
// "16.7 ms (60 fps)".
void FPSDisplay::FormatTo(std::string& out, float msec, float fps) {
    // Halves round away from zero, as the layout "0.0" and "0." read.
    const double ms = std::round(static_cast<double>(msec) * 10.0) / 10.0;
    const double rate = std::round(static_cast<double>(fps));
    out.clear();
    fmt::format_to(std::back_inserter(out), "{:.1f} ms ({:.0f} fps)", ms, rate);
}

std::string FPSDisplay::Format(float msec, float fps) {
    std::string out;
    FormatTo(out, msec, fps);
    return out;
}

void FPSDisplay::Awake() { SingletonSlot() = this; }

// Each frame closes a tenth of the gap, so a single long frame shows little: from 0.016 s, a frame
// of 0.116 s moves the average to 0.026 s.
void FPSDisplay::Update() { deltaTime += (engine::Time::UnscaledDeltaTime() - deltaTime) * 0.1f; }

void FPSDisplay::DrawOverlay() {
    const int w = engine::Screen::Width();
    const int h = engine::Screen::Height();
    // Multiplied first because the division drops fractions: a height of 1080 gives 21, while 2 /
    // 100 alone would give 0.
    const int size = h * 2 / 100;
    labelRect = engine::Rect(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(size));
    labelFontSize = size;
    // The average is 0 until Update has run.
    fps = deltaTime > 0.0f ? 1.0f / deltaTime : INFINITY;
    msec = deltaTime * 1000.0f;
    // Formatted into the kept buffer: a steady frame allocates nothing once it has grown.
    FormatTo(label, msec, fps);
    engine::Gui::Label(labelRect, label, static_cast<float>(size), labelColor, engine::TextAnchor::UpperLeft);
}

void FPSDisplay::Describe(nlohmann::json& out) const {
    out["text"] = label;
    out["fontSize"] = labelFontSize;
    out["fps"] = fps;
    out["msec"] = msec;
}
