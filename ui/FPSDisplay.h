// FPSDisplay: the diagnostic overlay in the top-left corner — smoothed frame time and frame rate,
// "16.7 ms (60 fps)", in dark blue at 2 % of the screen height. Hidden unless asked for; the
// content's toggle key shows it on the desktop.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Rect.h"

class FPSDisplay : public engine::ComponentOf<FPSDisplay> {
public:
    float fps = 0.0f;        // as last drawn
    float msec = 0.0f;       // as last drawn
    float deltaTime = 0.0f;  // smoothed unscaled frame duration, seconds

    static FPSDisplay* Singleton();
    static float FPS();   // fps of the Singleton, or -1 without one
    static float MSec();  // msec of the Singleton, or -1 without one

    // The label as last drawn, in GUI pixels from the top-left corner.
    const std::string& LabelText() const { return label; }
    const engine::Rect& LabelRect() const { return labelRect; }
    int LabelFontSize() const { return labelFontSize; }
    // "{msec with one decimal} ms ({fps rounded} fps)".
    static std::string Format(float msec, float fps);
    static void FormatTo(std::string& out, float msec, float fps);

    void Awake() override;
    void Update() override;
    void DrawOverlay() override;
    void Describe(nlohmann::json& out) const override;

private:
    std::string label;
    engine::Rect labelRect;
    int labelFontSize = 0;
};
