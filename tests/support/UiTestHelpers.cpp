// UiTestScene: the interface test fixture.
#include "support/UiTestHelpers.h"

#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/ui/UiBuilder.h"

// Prepares input, screen, UI system and canvas for one test, then plays touches by injecting one
// event and stepping a frame, so each event gets a frame of its own. Input and screen size are
// process-wide and are reset on both ends.
UiTestScene::UiTestScene(int w, int h, float match) {
    engine::Input::Reset();
    engine::Screen::SetSize(w, h);
    ui_ = std::make_unique<engine::UiSystem>(tw_.world());
    canvas_ = engine::UiBuilder::CreateCanvas(tw_.world(), "Canvas", {1080.0f, 1920.0f}, match);
}

UiTestScene::~UiTestScene() {
    // The nodes go while the UI system still exists.
    tw_.world().Clear();
    ui_.reset();
    engine::Input::Reset();
    engine::Screen::SetSize(1080, 1920);
}

void UiTestScene::Down(glm::vec2 p, int finger) {
    engine::Input::InjectTouchDown(finger, p);
    Step();
}

void UiTestScene::Move(glm::vec2 p, int finger) {
    engine::Input::InjectTouchMove(finger, p);
    Step();
}

void UiTestScene::Up(glm::vec2 p, int finger) {
    engine::Input::InjectTouchUp(finger, p);
    Step();
}

void UiTestScene::Tap(glm::vec2 p, int finger) {
    Down(p, finger);
    Up(p, finger);
}

void UiTestScene::Drag(glm::vec2 from, glm::vec2 to, int moves, int finger) {
    Down(from, finger);
    // From x 0 to 100 in 4 moves gives 25, 50, 75 and 100, so the finger is already at `to` when
    // it lifts.
    for (int i = 1; i <= moves; ++i) Move(from + (to - from) * (static_cast<float>(i) / moves), finger);
    Up(to, finger);
}
