// UiTestScene: a headless world with a UI system and one canvas, plus touch and mouse injection, for
// the interface tests. Sets the screen size and resets input around each test.
#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

class UiTestScene {
public:
    explicit UiTestScene(int screenWidth = 1080, int screenHeight = 1920, float match = 0.5f);
    ~UiTestScene();

    engine::World& world() { return tw_.world(); }
    engine::UiSystem& ui() { return *ui_; }
    engine::Canvas* canvas() { return canvas_; }
    engine::Node* root() { return canvas_->GetNode(); }

    void Step(int frames = 1) { tw_.Step(frames); }
    // A finger down, held for a frame, and up again at the same point.
    void Tap(glm::vec2 p, int finger = 0);
    void Down(glm::vec2 p, int finger = 0);  // each injects and steps one frame
    void Move(glm::vec2 p, int finger = 0);
    void Up(glm::vec2 p, int finger = 0);
    // Down at from, steps moves to `to` over `moves` frames, up at `to`.
    void Drag(glm::vec2 from, glm::vec2 to, int moves, int finger = 0);

private:
    TestWorld tw_;
    std::unique_ptr<engine::UiSystem> ui_;
    engine::Canvas* canvas_ = nullptr;
};
