// InputHandler, UiHoverListener, GyroPan and CameraFollow: pointer readings on a mouse and a touch screen, the pan
// disc, the eased follow.
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/Screen.h"
#include "input/CameraFollow.h"
#include "input/GyroPan.h"
#include "input/InputHandler.h"
#include "input/UiHoverListener.h"
#include "support/TestWorld.h"

TEST(InputHandlerTest, NormalisesThePointerAndReadsTheMiddleButtonAsPan) {
    engine::Input::Reset();
    InputHandler::ResetForTests();
    engine::Screen::SetSize(1000, 2000);
    TestWorld tw;
    InputHandler* first = tw->CreateNode("a")->AddComponent<InputHandler>();
    tw->CreateNode("b")->AddComponent<InputHandler>();
    EXPECT_EQ(InputHandler::Singleton(), first);

    engine::Input::InjectMouseMove({250, 500});
    engine::Input::InjectMouseButton(2, true);
    engine::Input::InjectMouseButton(2, false);  // pressed and released within one frame
    tw.Step();
    EXPECT_EQ(InputHandler::MousePos(), glm::vec2(0.25f, 0.25f));
    EXPECT_EQ(InputHandler::Pan(), InputState::Down);
    tw.Step();
    EXPECT_EQ(InputHandler::Pan(), InputState::Up);
    tw.Step();
    EXPECT_EQ(InputHandler::Pan(), InputState::NONE);
    engine::Input::Reset();
    InputHandler::ResetForTests();
    engine::Screen::SetSize(1080, 1920);
}

// A phone: no mouse events (the mouse stays at the origin), the pointer is the primary touch.
TEST(InputHandlerTest, OnATouchScreenThePointerIsThePrimaryTouch) {
    engine::Input::Reset();
    InputHandler::ResetForTests();
    UiHoverListener::ResetForTests();
    engine::Input::SetMouseAsTouch(false);
    engine::Screen::SetSize(1000, 2000);
    TestWorld tw;
    tw->CreateNode("pointer")->AddComponent<InputHandler>();
    tw->CreateNode("hover")->AddComponent<UiHoverListener>();

    struct Case {
        glm::vec2 touch;
        glm::vec2 mousePos;
        bool inScreen;
    };
    const Case cases[] = {
        {{250, 500}, {0.25f, 0.25f}, true},
        {{999, 1999}, {0.999f, 0.9995f}, true},
        {{0, 500}, {0.0f, 0.25f}, false},    // on the left edge
        {{500, 2000}, {0.5f, 1.0f}, false},  // on the top edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "touch at " << c.touch.x << ", " << c.touch.y);
        engine::Input::InjectTouchDown(5, c.touch);
        tw.Step();
        EXPECT_EQ(InputHandler::MousePos(), c.mousePos);
        EXPECT_EQ(UiHoverListener::IsPointerInScreen(), c.inScreen);
        engine::Input::InjectTouchUp(5, c.touch);
        tw.Step(2);
    }

    // A second finger does not take the pointer from the first one.
    engine::Input::InjectTouchDown(1, {100, 200});
    tw.Step();
    engine::Input::InjectTouchDown(2, {900, 1800});
    engine::Input::InjectTouchMove(1, {500, 1000});
    tw.Step();
    EXPECT_EQ(InputHandler::MousePos(), glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(InputHandler::PointerPosition(), glm::vec2(500, 1000));

    // With every finger up the pointer is the mouse again.
    engine::Input::InjectTouchUp(1, {500, 1000});
    engine::Input::InjectTouchUp(2, {900, 1800});
    tw.Step(2);
    EXPECT_EQ(InputHandler::MousePos(), glm::vec2(0.0f));
    EXPECT_FALSE(UiHoverListener::IsPointerInScreen());

    engine::Input::Reset();
    InputHandler::ResetForTests();
    UiHoverListener::ResetForTests();
    engine::Screen::SetSize(1080, 1920);
}

TEST(GyroPanTest, StaysInsideItsDiscAndSnapsHomeWhenSwitchedOff) {
    engine::Input::Reset();
    TestWorld tw;
    engine::Node* n = tw->CreateNode("pan");
    auto* pan = n->AddComponent<GyroPan>();
    tw.Step();
    EXPECT_TRUE(pan->GyroEnabled());
    for (int i = 0; i < 200; ++i) {
        engine::Input::InjectGyro({0.0f, 2.0f, 0.0f});
        tw.Step();
    }
    EXPECT_NEAR(glm::length(pan->panTarget), pan->maxPan, 1e-5f);
    EXPECT_NEAR(n->LocalPosition().x, pan->maxPan, 1e-3f);
    pan->SetGyroEnabled(false);
    EXPECT_EQ(n->LocalPosition(), glm::vec3(0.0f));
    engine::Input::Reset();
}

TEST(CameraFollowTest, KeepsItsHorizontalOffsetAndItsOwnHeight) {
    TestWorld tw(0.05);  // at 0.05 s a frame the follow arrives in one frame
    engine::Node* target = tw->CreateNode("target");
    engine::Node* cam = tw->CreateNode("cam");
    cam->SetPosition({2, 5, -3});
    auto* follow = cam->AddComponent<CameraFollow>();
    follow->target = target;
    tw.Step();
    // The offset is taken in the first step from where the two nodes stand then.
    EXPECT_FLOAT_EQ(follow->XOffset, 2.0f);
    EXPECT_FLOAT_EQ(follow->ZOffset, -3.0f);
    target->SetPosition({10, 100, 10});
    tw.Step();
    // Target plus offset: 10 + 2 = 12 in x and 10 - 3 = 7 in z, while y stays 5 although the
    // target rose to 100.
    EXPECT_NEAR(cam->Position().x, 12.0f, 1e-5f);
    EXPECT_NEAR(cam->Position().y, 5.0f, 1e-5f);
    EXPECT_NEAR(cam->Position().z, 7.0f, 1e-5f);
}
