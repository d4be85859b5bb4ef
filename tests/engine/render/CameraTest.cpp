// Camera: world / screen / ray conversions round-trip for many placements, and the screen and
// handedness conventions (origin bottom-left, +x right, +y up, +z forward, left-handed).
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/Quat.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

using engine::Camera;

namespace {

// Cameras are placed in a test world and their conversions checked against each other, against the
// projection matrix and against positions worked out by hand. A shared table of placements varies
// position, rotation, field of view, screen size, viewport and lens shift, and two tests run over
// all of it. MakeCamera sets the global screen size as well as the camera, so conversions are only
// meaningful for the size set last. The final test covers how the main camera is chosen.
struct Placement {
    const char* name;
    glm::vec3 position;
    glm::vec3 euler;  // degrees
    float fov;
    int width, height;
    // Left, bottom, width and height as fractions of the screen; the default covers all of it.
    glm::vec4 viewport{0, 0, 1, 1};
    // Measured in half viewports, so 1 would move the view axis from the centre to the edge.
    glm::vec2 lensShift{0, 0};
};

class CameraTest : public ::testing::Test {
protected:
    // The node belongs to the test world, and the returned pointer is good only until that node is
    // destroyed.
    Camera* MakeCamera(const Placement& p) {
        engine::Screen::SetSize(p.width, p.height);
        auto* node = tw->CreateNode("Camera");
        node->SetPosition(p.position);
        node->SetRotation(engine::Quat::Euler(p.euler));
        auto* cam = node->AddComponent<Camera>();
        cam->SetFieldOfView(p.fov);
        cam->SetViewportRect(p.viewport);
        cam->SetLensShift(p.lensShift);
        return cam;
    }
    // The screen size is shared by the whole process, so it is put back for the tests that follow.
    void TearDown() override { engine::Screen::SetSize(1080, 1920); }
    TestWorld tw;
};

const Placement kPlacements[] = {
    {"at origin", {0, 0, 0}, {0, 0, 0}, 60, 1080, 1920},
    {"raised, pitched down", {3, 12, -20}, {25, 0, 0}, 50, 1080, 1920},
    {"turned right", {-4, 2, 1}, {0, 90, 0}, 70, 540, 960},
    {"turned and rolled", {1, -3, 7}, {-15, 210, 30}, 40, 1920, 1080},
    {"right half of the screen", {0, 5, -10}, {10, -35, 0}, 60, 1000, 800, {0.5f, 0.0f, 0.5f, 1.0f}},
    {"lens shifted up and left", {2, 8, -16}, {12, -45, 0}, 54, 1080, 2520, {0, 0, 1, 1}, {-0.2f, 0.35f}},
};

TEST_F(CameraTest, ProjectedPointsCastBackAsRaysThroughThemselves) {
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(p.name);
        Camera* cam = MakeCamera(p);
        const glm::vec3 eye = cam->GetNode()->Position();
        const glm::vec3 forward = cam->GetNode()->Forward();
        const glm::vec3 right = cam->GetNode()->Right();
        const glm::vec3 up = cam->GetNode()->Up();
        const glm::vec3 offsets[] = {{0, 0, 5}, {1, 0.5f, 8}, {-2, -1, 12}, {0.3f, 2, 30}, {-0.1f, -0.2f, 1}};
        for (const glm::vec3& o : offsets) {
            // The point is built along the camera's own axes, so o.z is its depth in front of the
            // eye whatever the rotation. That is the value expected in screen.z.
            const glm::vec3 world = eye + right * o.x + up * o.y + forward * o.z;
            const glm::vec3 screen = cam->WorldToScreenPoint(world);
            EXPECT_NEAR(screen.z, o.z, 1e-3f);

            const engine::Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // With a unit direction, this dot product is the distance along the ray to the place
            // nearest the point. If the ray passes through the point, GetPoint(along) gives it
            // back.
            const float along = glm::dot(world - ray.origin, ray.direction);
            EXPECT_GT(along, 0.0f);
            // The tolerance grows with depth, as rounding error does: 0.005 at depth 5 and 0.03 at
            // depth 30.
            EXPECT_LT(glm::length(ray.GetPoint(along) - world), 1e-3f * o.z);
            // The ray starts on the near plane.
            EXPECT_NEAR(glm::dot(ray.origin - eye, forward), cam->NearClipPlane(), 1e-4f);

            // The z from the projection must be passed back, because x and y alone fix a ray and
            // not a point.
            const glm::vec3 back = cam->ScreenToWorldPoint(screen);
            EXPECT_LT(glm::length(back - world), 1e-3f * o.z);
            const glm::vec3 vp = cam->WorldToViewportPoint(world);
            EXPECT_LT(glm::length(cam->ViewportToWorldPoint(vp) - world), 1e-3f * o.z);
        }
    }
}

// What the renderer draws (the matrices) lands where the conversions say, lens shift included.
TEST_F(CameraTest, TheProjectionAgreesWithTheConversions) {
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(p.name);
        Camera* cam = MakeCamera(p);
        engine::Node* node = cam->GetNode();
        for (const glm::vec3& o : {glm::vec3(0, 0, 5), glm::vec3(1, 0.5f, 8), glm::vec3(-2, -1, 12)}) {
            const glm::vec3 world = p.position + node->Right() * o.x + node->Up() * o.y + node->Forward() * o.z;
            const glm::vec4 clip = cam->ViewProjectionMatrix() * glm::vec4(world, 1.0f);
            const glm::vec3 vp = cam->WorldToViewportPoint(world);
            // Dividing by w gives -1 to 1 across the view, and this maps it to 0 to 1: -1 becomes
            // 0 and 0 becomes 0.5.
            EXPECT_NEAR((clip.x / clip.w + 1.0f) * 0.5f, vp.x, 1e-4f);
            EXPECT_NEAR((clip.y / clip.w + 1.0f) * 0.5f, vp.y, 1e-4f);
        }
        // The axis is drawn off-centre by the shift, in viewport halves.
        const glm::vec3 axis = cam->WorldToViewportPoint(p.position + node->Forward() * 10.0f);
        // A shift of -0.2 puts the axis at 0.5 - 0.1 = 0.4, and 0.35 upwards puts it at 0.675. The
        // placement on the right half of the screen still expects 0.5, since viewport points are
        // relative to the camera's own rectangle.
        EXPECT_NEAR(axis.x, 0.5f + p.lensShift.x * 0.5f, 1e-4f);
        EXPECT_NEAR(axis.y, 0.5f + p.lensShift.y * 0.5f, 1e-4f);
        // Destroys the camera along with its node, so neither pointer may be used after this.
        tw->DestroyImmediate(node);
    }
}

TEST_F(CameraTest, ScreenOriginIsBottomLeftAndViewIsLeftHanded) {
    struct Case {
        const char* name;
        glm::vec3 euler;
        glm::vec3 rightOfView;  // world direction expected to the right of the screen centre
        glm::vec3 aboveView;    // world direction expected above it
        glm::vec3 ahead;
    };
    // A positive turn about y carries +z towards +x; a positive turn about x pitches the view down.
    const Case cases[] = {
        {"unturned", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"turned +90 about y", {0, 90, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
        {"pitched down 90", {90, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera* cam = MakeCamera({c.name, {0, 0, 0}, c.euler, 60, 800, 600});
        const glm::vec3 centre = cam->WorldToScreenPoint(c.ahead * 10.0f);
        EXPECT_NEAR(centre.x, 400.0f, 1e-2f);
        EXPECT_NEAR(centre.y, 300.0f, 1e-2f);
        const glm::vec3 right = cam->WorldToScreenPoint(c.ahead * 10.0f + c.rightOfView);
        // One unit at depth 10 is about 52 pixels here (300 / tan 30° / 10), so the point lands
        // near x = 452. The loose bound tests only the side, while the y check shows there is no
        // roll.
        EXPECT_GT(right.x, 401.0f);
        EXPECT_NEAR(right.y, 300.0f, 1e-2f);
        const glm::vec3 above = cam->WorldToScreenPoint(c.ahead * 10.0f + c.aboveView);
        EXPECT_GT(above.y, 301.0f);
        EXPECT_NEAR(above.x, 400.0f, 1e-2f);
        // The depth is signed, so a caller can tell a point behind the camera by its negative z.
        EXPECT_LT(cam->WorldToScreenPoint(-c.ahead * 10.0f).z, 0.0f);  // behind the camera
        tw->DestroyImmediate(cam->GetNode());
    }
}

TEST_F(CameraTest, ScreenCornersMatchTheFieldOfView) {
    Camera* cam = MakeCamera({"", {0, 0, 0}, {0, 0, 0}, 90, 1000, 500});
    // With a vertical field of view of 90 degrees, the top edge at distance d is d above the axis.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 10, 10}).y, 500.0f, 1e-2f);
    // At depth 10 the half height is 10, and twice the width makes the half width 20, so x = 20
    // lies on the right edge.
    EXPECT_NEAR(cam->WorldToScreenPoint({20, 0, 10}).x, 1000.0f, 1e-2f);  // aspect 2
    EXPECT_NEAR(cam->WorldToScreenPoint({-20, -10, 10}).x, 0.0f, 1e-2f);
    // The top right corner at depth 4 is 4 up and 4 * 2 = 8 to the right.
    const glm::vec3 corner = cam->ViewportToWorldPoint({1, 1, 4});
    EXPECT_NEAR(corner.x, 8.0f, 1e-4f);
    EXPECT_NEAR(corner.y, 4.0f, 1e-4f);
    EXPECT_NEAR(corner.z, 4.0f, 1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledMainCamera) {
    Camera* a = MakeCamera({"", {0, 0, 0}, {0, 0, 0}, 60, 100, 100});
    Camera* b = MakeCamera({"", {0, 0, 0}, {0, 0, 0}, 60, 100, 100});
    // Neither camera was marked as main, so both qualify by default and the one made first wins.
    EXPECT_EQ(Camera::Main(), a);
    a->SetMain(false);
    EXPECT_EQ(Camera::Main(), b);
    // The mark is restored first, so that the inactive node is the only reason for passing over
    // this camera.
    a->SetMain(true);
    a->GetNode()->SetActive(false);
    EXPECT_EQ(Camera::Main(), b);
    tw->DestroyImmediate(b->GetNode());
    // The first camera still exists and is marked main, but its inactive node rules it out, and
    // the result is null.
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
