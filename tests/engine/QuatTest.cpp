// Tests of the rotation helpers: the engine's Euler convention and its read-back, look and from-to
// rotations, interpolation and stepping.
#include "engine/Quat.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Scalar.h"
#include "engine/Vector.h"

using namespace engine;

namespace {

// These axes fix the frame that the expected values are written in: +x right, +y up, +z forward.
// Cross(Up, Forward) gives Right, the same order the look tests use.
const glm::vec3 Right(1, 0, 0), Up(0, 1, 0), Forward(0, 0, 1);

// The tolerance bounds each component on its own, not the distance between the vectors. EXPECT is
// used instead of ASSERT, so a failure in x still lets y and z report.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// std::to_string prints six decimals, so a component of 1e-7 shows up as 0.000000 in a failure
// message.
std::string Text(const glm::vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// One row turns input by Euler(euler) and expects expected. The angles are in degrees, with pitch
// in x, yaw in y and roll in z.
struct TurnCase {
    const char* name;
    glm::vec3 euler;
    glm::vec3 input;
    glm::vec3 expected;
};

TEST(QuatTest, EulerFollowsTheEngineConventions) {
    // The order rows use two quarter turns, so a wrong order lands on a different axis instead of
    // slightly off. Traced for "x before y": the pitch takes Up to Forward, then the yaw takes
    // Forward to Right. In the 25 degree row, 0.436332 is the same angle in radians, so the
    // expected vector is about (0, -0.423, 0.906).
    const std::vector<TurnCase> cases = {
        {"yaw +90 turns forward to right", {0, 90, 0}, Forward, Right},
        {"pitch +90 turns forward down", {90, 0, 0}, Forward, -Up},
        {"pitch 25 looks down a little", {25, 0, 0}, Forward, {0, -std::sin(0.436332f), std::cos(0.436332f)}},
        {"roll +90 turns right to up", {0, 0, 90}, Right, Up},
        {"yaw -90 per face", {0, -90, 0}, Forward, -Right},
        // The order: z first, then x, then y.
        {"z before y", {0, 90, 90}, Right, Up},       // y first would give -forward
        {"x before y", {90, 90, 0}, Up, Right},       // y first would give forward
        {"z before x", {90, 0, 90}, Right, Forward},  // x first would give up
    };
    for (const TurnCase& c : cases) ExpectNear(Quat::Euler(c.euler) * c.input, c.expected, 1e-5f, c.name);
}

TEST(QuatTest, AngleAxisMatchesEulerOnTheMainAxes) {
    // Comparing through Quat::Angle instead of component by component accepts q and -q alike,
    // since both stand for the same rotation.
    EXPECT_NEAR(Quat::Angle(Quat::AngleAxis(90.0f, Up), Quat::Euler(0, 90, 0)), 0.0f, 1e-3f);
    // The axis has length 5. It has to be normalised on the way in, or the result would not be a
    // plain 30 degree pitch.
    EXPECT_NEAR(Quat::Angle(Quat::AngleAxis(30.0f, glm::vec3(5, 0, 0)), Quat::Euler(30, 0, 0)), 0.0f, 1e-3f);
    // A zero axis names no direction to turn about, so the 45 degrees are dropped and the identity
    // is expected exactly.
    EXPECT_EQ(Quat::AngleAxis(45.0f, glm::vec3(0.0f)), Quat::Identity());

    float degrees = 0.0f;
    glm::vec3 axis(0.0f);
    // The axis goes in with length 2 and must come back with length 1 and its sign kept: 70
    // degrees about -z, not -70 about +z.
    Quat::ToAngleAxis(Quat::AngleAxis(70.0f, glm::vec3(0, 0, -2)), degrees, axis);
    EXPECT_NEAR(degrees, 70.0f, 1e-3f);
    ExpectNear(axis, glm::vec3(0, 0, -1), 1e-5f, "axis");
    // The identity has no axis of its own, so a fixed answer is pinned: 0 degrees about Right.
    // Both outputs still hold the previous result here, so the call has to overwrite them.
    Quat::ToAngleAxis(Quat::Identity(), degrees, axis);
    EXPECT_EQ(degrees, 0.0f);
    EXPECT_EQ(axis, Right);
}

TEST(QuatTest, EulerAnglesReadBackWhatEulerMade) {
    // The rows mix plain angles with pitches past 90, negative angles, angles beyond a full turn
    // and pitches close to 90 and 270, where the read-back is most delicate.
    const std::vector<glm::vec3> angles = {
        {0, 0, 0},      {30, 0, 0},        {0, 45, 0},     {0, 0, 60},      {10, 20, 30},
        {80, 170, 350}, {350, 5, 181},     {300, 270, 90}, {45, 315, 135},  {89.5f, 10, 20},
        {271, 200, 10}, {5, 359.5f, 0.5f}, {0, 180, 0},    {-30, -90, -10}, {400, 725, -400},
    };
    for (const glm::vec3& v : angles) {
        const glm::quat q = Quat::Euler(v);
        const glm::vec3 back = Quat::EulerAngles(q);
        for (int i = 0; i < 3; ++i) {
            // The range is half open: an angle that comes out as a full turn has to be folded to
            // 0, not returned as 360.
            EXPECT_GE(back[i], 0.0f) << Text(v);
            EXPECT_LT(back[i], 360.0f) << Text(v);
        }
        // The same rotation (the angles themselves may differ by the x -> 180 - x, y,z -> +180 twin).
        EXPECT_LT(Quat::Angle(Quat::Euler(back), q), 0.01f) << Text(v) << " read back as " << Text(back);
        // Pitches inside (-90, 90) read back as the very angles, wrapped into [0, 360).
        const float pitch = Scalar::Repeat(v.x + 90.0f, 360.0f) - 90.0f;
        // Pitch 350 becomes Repeat(440, 360) - 90 = -10 and is checked. Pitch 271 becomes exactly
        // -89 and 89.5 stays as it is, so both fail the strict bounds and are covered by the
        // rotation comparison alone.
        if (pitch > -89.0f && pitch < 89.0f) {
            // DeltaAngle compares modulo a full turn, so an input yaw of 725 matches a read-back
            // of 5.
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(Scalar::DeltaAngle(back[i], v[i]), 0.0f, 0.01f) << Text(v) << " component " << i;
        }
    }
}

TEST(QuatTest, EulerAnglesAtTheGimbalPitchPutTheTurnInY) {
    // At these pitches yaw and roll turn about the same vertical line, so just their combination
    // can be recovered. At pitch 90 the roll subtracts: (90, 30, 10) is the same rotation as (90,
    // 20, 0). At pitch 270 it adds: (270, 30, 10) equals (270, 40, 0).
    for (const glm::vec3& v : {glm::vec3(90, 30, 10), glm::vec3(270, 30, 10), glm::vec3(90, 0, 45)}) {
        const glm::quat q = Quat::Euler(v);
        const glm::vec3 back = Quat::EulerAngles(q);
        EXPECT_NEAR(back.x, v.x, 0.01f) << Text(v);
        // The comparison is exact: roll has to be a true zero here, not a small remainder of the
        // arithmetic.
        EXPECT_EQ(back.z, 0.0f) << Text(v);
        EXPECT_LT(Quat::Angle(Quat::Euler(back), q), 0.05f) << Text(v) << " read back as " << Text(back);
    }
}

TEST(QuatTest, EulerAnglesOfAYawOnlyHolderStepInY) {
    // The camera holder gains yaw through its Euler angles frame after frame.
    glm::quat q = Quat::Identity();
    // The rotation goes through a full read-back and rebuild on each pass, so rounding errors add
    // up over the 100 steps. The total yaw is 100 * 7.3 = 730 degrees, which is 10 after two full
    // turns.
    for (int i = 0; i < 100; ++i) q = Quat::Euler(Quat::EulerAngles(q) + glm::vec3(0, 7.3f, 0));
    const glm::vec3 e = Quat::EulerAngles(q);
    // Pitch 180 with roll 180 and the yaw shifted by 180 would be the same rotation. This check
    // and the one on z make sure the read-back does not switch to that form as the yaw passes 90.
    EXPECT_NEAR(Scalar::DeltaAngle(e.x, 0.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(Scalar::DeltaAngle(e.y, Scalar::Repeat(730.0f, 360.0f)), 0.0f, 0.05f);
    EXPECT_NEAR(Scalar::DeltaAngle(e.z, 0.0f), 0.0f, 1e-3f);
}

// ---- Look and from-to rotations ----

TEST(QuatTest, LookRotationPointsForwardAndKeepsUpUp) {
    ExpectNear(Quat::LookRotation(Right) * Forward, Right, 1e-6f, "look right");
    ExpectNear(Quat::LookRotation(Right) * Up, Up, 1e-6f, "up kept");
    ExpectNear(Quat::LookRotation(-Forward) * Right, -Right, 1e-6f, "looking back turns right to left");
    EXPECT_LT(Quat::Angle(Quat::LookRotation(Forward), Quat::Identity()), 1e-3f);

    // None of these has unit length, and {0, -1, 0.01} points almost straight down, where little
    // is left of the horizontal part that decides the heading.
    const std::vector<glm::vec3> directions = {{1, 2, 3}, {-4, -1, 0.5f}, {0, -1, 0.01f}, {0.3f, 0, -7}};
    for (const glm::vec3& d : directions) {
        const glm::quat q = Quat::LookRotation(d);
        const glm::vec3 f = Quat::Forward(q), u = Quat::Up(q), r = Quat::Right(q);
        ExpectNear(f, Vector::Normalize(d), 1e-5f, "forward along " + Text(d));
        // Right is perpendicular to the world's up as well as to the view direction, so it has no
        // height at any pitch.
        EXPECT_NEAR(r.y, 0.0f, 1e-5f) << "no roll: right stays level for " << Text(d);
        EXPECT_GE(u.y, 0.0f) << "up stays on the up side for " << Text(d);
        ExpectNear(Vector::Cross(u, f), r, 1e-5f, "a left-handed frame for " + Text(d));
    }
}

TEST(QuatTest, LookRotationWithACustomUp) {
    // Right is already perpendicular to Forward, so the rotated up axis can land exactly on it.
    // The result is a roll of -90 degrees.
    const glm::quat q = Quat::LookRotation(Forward, Right);
    ExpectNear(q * Forward, Forward, 1e-6f, "forward");
    ExpectNear(q * Up, Right, 1e-6f, "up rolled onto right");
}

TEST(QuatTest, LookRotationDegenerateCases) {
    EXPECT_EQ(Quat::LookRotation(glm::vec3(0.0f)), Quat::Identity());
    // A vertical cable looks straight up: forward must still point along it.
    for (const glm::vec3& d : {Up, -Up, glm::vec3(0, 3, 0)}) {
        // A direction parallel to the default up gives a zero cross product, so the right axis
        // cannot be derived from the pair. The roll is left open here; just the direction and the
        // unit length are checked.
        const glm::quat q = Quat::LookRotation(d);
        ExpectNear(q * Forward, Vector::Normalize(d), 1e-6f, "forward along " + Text(d));
        EXPECT_NEAR(std::sqrt(Quat::Dot(q, q)), 1.0f, 1e-6f);
    }
    // A zero up vector gives no hint for the roll, yet the view direction must still be honoured.
    ExpectNear(Quat::LookRotation(Right, glm::vec3(0.0f)) * Forward, Right, 1e-6f, "zero up");
}

// The two directions may have any length; the test normalises them before comparing.
struct FromToCase {
    glm::vec3 from, to;
};

TEST(QuatTest, FromToRotationCarriesOneDirectionOntoTheOther) {
    // Equal and opposite pairs have a zero cross product and so supply no turning axis. The last
    // row is opposite with unequal lengths, which catches a comparison that skips normalising.
    const std::vector<FromToCase> cases = {
        {Forward, Right},    {Right, Up}, {{1, 2, 3}, {-3, 0.5f, 2}}, {Forward, Forward},
        {Forward, -Forward}, {Up, -Up},   {{1, 1, 0}, {-2, -2, 0}},
    };
    for (const FromToCase& c : cases) {
        const glm::quat q = Quat::FromToRotation(c.from, c.to);
        ExpectNear(q * Vector::Normalize(c.from), Vector::Normalize(c.to), 1e-5f, Text(c.from) + " to " + Text(c.to));
        // Many rotations carry one direction onto another. Requiring the turn to equal the angle
        // between the two vectors singles out the shortest, without any extra twist about the
        // target.
        EXPECT_NEAR(Quat::Angle(Quat::Identity(), q), Vector::Angle(c.from, c.to), 1e-2f);
    }
    // Opposite horizontal directions turn about +y.
    ExpectNear(Quat::FromToRotation(Forward, -Forward) * Up, Up, 1e-6f, "half turn about y");
    EXPECT_EQ(Quat::FromToRotation(glm::vec3(0.0f), Right), Quat::Identity());
}

// ---- Interpolation, stepping and angles ----

TEST(QuatTest, SlerpAndLerpGoTheShortWay) {
    const glm::quat a = Quat::Euler(0, 10, 0), b = Quat::Euler(0, 100, 0);
    EXPECT_LT(Quat::Angle(Quat::Slerp(a, b, 0.5f), Quat::Euler(0, 55, 0)), 1e-2f);
    // Negating b makes the dot product with a negative. Without a sign flip the path would run 270
    // degrees backwards and its middle would lie at yaw 235 instead of 55.
    EXPECT_LT(Quat::Angle(Quat::Slerp(a, -b, 0.5f), Quat::Euler(0, 55, 0)), 1e-2f) << "-b is the same rotation";
    // Halfway between the ends, a normalised linear blend meets the spherical one by symmetry, so
    // the same yaw can be expected here. At other fractions the two differ.
    EXPECT_LT(Quat::Angle(Quat::Lerp(a, -b, 0.5f), Quat::Euler(0, 55, 0)), 1e-2f);
    EXPECT_LT(Quat::Angle(Quat::Slerp(a, b, 2.0f), b), 1e-2f) << "t clamped";
    // Extrapolating continues at the same rate: 10 + 2 * 90 = 190.
    EXPECT_LT(Quat::Angle(Quat::SlerpUnclamped(a, b, 2.0f), Quat::Euler(0, 190, 0)), 1e-2f);
    // Constant speed: a quarter of the way is a quarter of the angle.
    const glm::quat c = Quat::Euler(40, 0, 0), d = Quat::Euler(0, 0, 120);
    EXPECT_NEAR(Quat::Angle(c, Quat::Slerp(c, d, 0.25f)), 0.25f * Quat::Angle(c, d), 1e-2f);
    // Nearly equal rotations do not blow up.
    const glm::quat e = Quat::Euler(0, 10.001f, 0);
    // The rotations are 0.001 degrees apart. The usual slerp weights divide by the sine of the
    // angle between them, which is close to 0 / 0 here.
    EXPECT_LT(Quat::Angle(Quat::Slerp(a, e, 0.5f), a), 1e-2f);
}

TEST(QuatTest, RotateTowardsStepsWithoutPassing) {
    const glm::quat from = Quat::Identity(), to = Quat::Euler(0, 90, 0);
    EXPECT_LT(Quat::Angle(Quat::RotateTowards(from, to, 30.0f), Quat::Euler(0, 30, 0)), 1e-2f);
    EXPECT_LT(Quat::Angle(Quat::RotateTowards(from, to, 500.0f), to), 1e-3f);
    // With no angle left, the fraction to move would be 5 / 0. The target has to come back
    // exactly, not as NaN.
    EXPECT_EQ(Quat::RotateTowards(to, to, 5.0f), to);
}

TEST(QuatTest, AngleIgnoresTheSignOfTheQuaternion) {
    const glm::quat q = Quat::Euler(0, 30, 0);
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), q), 30.0f, 1e-3f);
    EXPECT_NEAR(Quat::Angle(q, -q), 0.0f, 1e-4f);
    // A yaw of 200 degrees is also one of 160 the other way, and the shorter one is reported.
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(0, 200, 0)), 160.0f, 1e-3f);
    // The cosine of the half angle differs from 1 by about 4e-9, which float cannot hold. A plain
    // acos of the dot product would therefore return 0 and miss the tolerance.
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(0, 0.01f, 0)), 0.01f, 1e-4f);
}

TEST(QuatTest, InverseUndoesAndNormalizeRepairs) {
    const glm::quat q = Quat::Euler(12, 34, 56);
    EXPECT_LT(Quat::Angle(q * Quat::Inverse(q), Quat::Identity()), 1e-3f);
    ExpectNear(Quat::Inverse(q) * (q * glm::vec3(1, 2, 3)), glm::vec3(1, 2, 3), 1e-5f, "round trip");
    const glm::quat scaled = q * 3.0f;
    // Comparing the dot product with 1 also checks the length: the scaled quaternion would give 3.
    EXPECT_NEAR(Quat::Dot(Quat::Normalize(scaled), q), 1.0f, 1e-6f);
    // A zero quaternion has no length to divide by, so the identity stands in for it.
    EXPECT_EQ(Quat::Normalize(glm::quat(0, 0, 0, 0)), Quat::Identity());
    ExpectNear(Quat::Rotate(Quat::Euler(0, 90, 0), Forward), Right, 1e-6f, "Rotate is q * v");
}

}  // namespace
