// Tests of the vector helpers: spherical interpolation of 3-vectors, stepping, angles and projections.
#include "engine/Vector.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Each axis is held to the tolerance on its own, so the distance between the two vectors may be
// slightly larger. A miss does not stop the test, so one run over a table reports every failing
// case by its name.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Sine and cosine of 45 degrees, about 0.7071 rather than 0.5.
const float Half = std::sqrt(0.5f);

// ---- Spherical interpolation ----

struct SlerpCase {
    const char* name;
    glm::vec3 a, b;
    // May lie outside [0, 1]: some cases do so to check the clamping.
    float t;
    glm::vec3 expected;
};

TEST(VectorTest, SlerpTurnsTheDirectionAndInterpolatesTheLength) {
    // The third of a quarter turn is 30 degrees, 0.5235988 radians. In the vertical opposite case
    // Cross(+y, a) is zero and gives no direction to turn through, so the expected turn goes
    // through +z instead, still at length 2.
    const std::vector<SlerpCase> cases = {
        // Unit vectors a quarter turn apart: half way is 45 degrees round and still of length 1.
        {"quarter turn", {1, 0, 0}, {0, 0, 1}, 0.5f, {Half, 0, Half}},
        {"quarter turn, a third", {1, 0, 0}, {0, 1, 0}, 1.0f / 3.0f, {std::cos(0.5235988f), std::sin(0.5235988f), 0}},
        // Lengths 2 and 3: half way round, length 2.5.
        {"lengths change linearly", {2, 0, 0}, {0, 3, 0}, 0.5f, {2.5f * Half, 2.5f * Half, 0}},
        {"same direction: only the length", {1, 0, 0}, {3, 0, 0}, 0.5f, {2, 0, 0}},
        // A zero vector at either end: the linear interpolation (the pop-in scale animations).
        {"from zero", {0, 0, 0}, {1, 1, 1}, 0.25f, {0.25f, 0.25f, 0.25f}},
        {"to zero", {1, 1, 1}, {0, 0, 0}, 0.25f, {0.75f, 0.75f, 0.75f}},
        {"both zero", {0, 0, 0}, {0, 0, 0}, 0.5f, {0, 0, 0}},
        // t is clamped to [0, 1]: values outside hold the end value.
        {"t above 1 holds b", {1, 0, 0}, {0, 0, 2}, 1.7f, {0, 0, 2}},
        {"t below 0 holds a", {1, 0, 0}, {0, 0, 2}, -0.5f, {1, 0, 0}},
        {"from zero, t above 1", {0, 0, 0}, {1, 1, 1}, 1.5f, {1, 1, 1}},
        // Opposite horizontal directions turn through Cross(+y, a): +x turns through -z.
        {"opposite", {1, 0, 0}, {-1, 0, 0}, 0.5f, {0, 0, -1}},
        {"opposite, vertical", {0, 2, 0}, {0, -2, 0}, 0.5f, {0, 0, 2}},
    };
    for (const SlerpCase& c : cases) ExpectNear(Vector::Slerp(c.a, c.b, c.t), c.expected, 1e-5f, c.name);
}

// The dot of a and b is -3 + 4 - 1 = 0, so the whole turn is 90 degrees: at t 0.25 the result must
// lie 22.5 degrees from a and 67.5 from b. The normal is about 15.5 long, which makes the plane
// check stricter than its tolerance looks.
TEST(VectorTest, SlerpTurnsByTheFractionOfTheAngle) {
    const glm::vec3 a(3.0f, 1.0f, -2.0f), b(-1.0f, 4.0f, 0.5f);
    const float total = Vector::Angle(a, b);
    const glm::vec3 normal = Vector::Cross(a, b);
    for (const float t : {0.1f, 0.25f, 0.5f, 0.8f, 0.95f}) {
        const glm::vec3 r = Vector::Slerp(a, b, t);
        EXPECT_NEAR(Vector::Angle(a, r), total * t, 1e-3f) << "t " << t;
        EXPECT_NEAR(Vector::Angle(r, b), total * (1.0f - t), 1e-3f) << "t " << t;
        EXPECT_NEAR(Vector::Dot(r, normal), 0.0f, 1e-4f) << "stays in the plane of a and b, t " << t;
        EXPECT_NEAR(Vector::Magnitude(r), Scalar::Lerp(Vector::Magnitude(a), Vector::Magnitude(b), t), 1e-5f);
    }
}

// Compared without tolerance: an animation that reaches t 1 must land on its target itself, not a
// rounding error away, even when the target is zero.
TEST(VectorTest, SlerpEndsExactlyAtItsEnds) {
    const glm::vec3 a(0.3f, -1.7f, 2.9f), b(12.0f, 0.1f, -4.4f);
    EXPECT_EQ(Vector::Slerp(a, b, 0.0f), a);
    EXPECT_EQ(Vector::Slerp(a, b, 1.0f), b);
    EXPECT_EQ(Vector::Slerp(glm::vec3(1.0f), glm::vec3(0.0f), 1.0f), glm::vec3(0.0f));
}

TEST(VectorTest, SlerpOfNearlyParallelLongVectorsStaysCloseToTheLine) {
    // A money label drifting in screen pixels: p towards p + (2, -1, 0).
    const glm::vec3 p(500.0f, 300.0f, 0.0f);
    // The two vectors are about 583 and 584 long and only about 0.18 degrees apart. Dividing by
    // the sine of so small an angle is delicate, yet the true arc leaves the line by less than
    // 0.001, well inside the limit below.
    const glm::vec3 q = p + glm::vec3(2.0f, -1.0f, 0.0f);
    for (const float t : {0.0f, 0.3f, 0.6f, 1.0f}) {
        const glm::vec3 r = Vector::Slerp(p, q, t);
        EXPECT_LT(Vector::Distance(r, Vector::Lerp(p, q, t)), 0.01f) << "t " << t;
        EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z));
    }
}

TEST(VectorTest, SlerpUnclampedExtrapolatesTheTurn) {
    // Twice the quarter turn from +x to +z is a half turn, ending at -x. Both lengths are 1, so
    // the extrapolated length is 1 too.
    const glm::vec3 r = Vector::SlerpUnclamped(glm::vec3(1, 0, 0), glm::vec3(0, 0, 1), 2.0f);
    ExpectNear(r, glm::vec3(-1, 0, 0), 1e-5f, "two quarter turns");
}

// ---- Lengths, stepping, angles ----

TEST(VectorTest, NormalizeGivesZeroForTinyVectors) {
    ExpectNear(Vector::Normalize(glm::vec3(0, 3, 4)), glm::vec3(0, 0.6f, 0.8f), 1e-6f, "3-4-5");
    // A length of 1e-6 already counts as zero, and the answer is exactly zero rather than a unit
    // vector along x.
    EXPECT_EQ(Vector::Normalize(glm::vec3(1e-6f, 0, 0)), glm::vec3(0.0f));
    EXPECT_EQ(Vector::Normalize(glm::vec2(0.0f)), glm::vec2(0.0f));
    EXPECT_FLOAT_EQ(Vector::Magnitude(glm::vec2(3, 4)), 5.0f);
    EXPECT_FLOAT_EQ(Vector::Distance(glm::vec3(1, 1, 1), glm::vec3(1, 4, 5)), 5.0f);
}

TEST(VectorTest, LerpClampsAndLerpUnclampedDoesNot) {
    // Held at t 1 this gives 2; unclamped, 0 + 2 * 1.5 gives 3.
    EXPECT_EQ(Vector::Lerp(glm::vec3(0.0f), glm::vec3(2.0f), 1.5f), glm::vec3(2.0f));
    EXPECT_EQ(Vector::LerpUnclamped(glm::vec3(0.0f), glm::vec3(2.0f), 1.5f), glm::vec3(3.0f));
    EXPECT_EQ(Vector::Lerp(glm::vec2(0.0f), glm::vec2(4.0f, 8.0f), 0.25f), glm::vec2(1.0f, 2.0f));
}

TEST(VectorTest, MoveTowardsStepsAlongTheLineWithoutPassing) {
    // The target is 5 away, so one unit covers a fifth of each component.
    ExpectNear(Vector::MoveTowards(glm::vec3(0.0f), glm::vec3(3, 0, 4), 1.0f), glm::vec3(0.6f, 0, 0.8f), 1e-6f,
               "one unit");
    // A step of 7 exceeds the distance of 5 and lands exactly on the target.
    EXPECT_EQ(Vector::MoveTowards(glm::vec3(0.0f), glm::vec3(3, 0, 4), 7.0f), glm::vec3(3, 0, 4));
    // Already there: the distance is zero and gives no direction to step in.
    EXPECT_EQ(Vector::MoveTowards(glm::vec2(1.0f), glm::vec2(1.0f), 0.5f), glm::vec2(1.0f));
    EXPECT_EQ(Vector::MoveTowards(glm::vec2(0.0f), glm::vec2(0.0f, 10.0f), 2.0f), glm::vec2(0.0f, 2.0f));
}

TEST(VectorTest, ClampMagnitudeShortensOnlyLongVectors) {
    ExpectNear(Vector::ClampMagnitude(glm::vec3(0, 6, 8), 5.0f), glm::vec3(0, 3, 4), 1e-6f, "shortened");
    EXPECT_EQ(Vector::ClampMagnitude(glm::vec3(0, 0.3f, 0.4f), 5.0f), glm::vec3(0, 0.3f, 0.4f));
    EXPECT_EQ(Vector::ClampMagnitude(glm::vec2(3, 4), 0.0f), glm::vec2(0.0f));
    // Length 50 cut to 2 gives (1.2, -1.6); the ratio of the components shows the direction is
    // kept.
    const glm::vec2 c = Vector::ClampMagnitude(glm::vec2(30, -40), 2.0f);
    EXPECT_NEAR(Vector::Magnitude(c), 2.0f, 1e-6f);
    EXPECT_NEAR(c.x / c.y, -0.75f, 1e-6f);
}

struct AngleCase {
    glm::vec3 from, to;
    float expected;
};

TEST(VectorTest, AngleIsInDegreesAndAccurateForSmallAngles) {
    const std::vector<AngleCase> cases = {
        {{1, 0, 0}, {0, 1, 0}, 90.0f}, {{1, 0, 0}, {-2, 0, 0}, 180.0f},         {{1, 0, 0}, {5, 0, 0}, 0.0f},
        {{1, 0, 0}, {1, 1, 0}, 45.0f}, {{1, 0, 0}, {1, 0.001f, 0}, 0.0572958f},  // acos of the dot would lose this
        {{0, 0, 0}, {1, 0, 0}, 0.0f},
    };
    // For the 0.001 slope the cosine is only about 5e-7 below 1, some eight float steps. An error
    // of one step would shift the angle by about 0.003 degrees, far beyond this tolerance. A zero
    // vector reads as angle 0.
    for (const AngleCase& c : cases) EXPECT_NEAR(Vector::Angle(c.from, c.to), c.expected, 1e-4f);
}

TEST(VectorTest, SignedAnglesFollowTheEngineConventions) {
    // 2D: counter-clockwise is positive.
    EXPECT_NEAR(Vector::SignedAngle(glm::vec2(1, 0), glm::vec2(0, 1)), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector::SignedAngle(glm::vec2(1, 0), glm::vec2(0, -1)), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector::Angle(glm::vec2(1, 0), glm::vec2(0, -1)), 90.0f, 1e-4f);
    // 3D: a positive turn about +y carries +z towards +x.
    EXPECT_NEAR(Vector::SignedAngle(glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)), 90.0f, 1e-4f);
    // Swapping the two directions about the same axis flips the sign.
    EXPECT_NEAR(Vector::SignedAngle(glm::vec3(1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)), -90.0f, 1e-4f);
}

TEST(VectorTest, CrossFollowsTheLeftHandedAxes) {
    // right x up = forward, up x forward = right, forward x right = up.
    EXPECT_EQ(Vector::Cross(glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)), glm::vec3(0, 0, 1));
    EXPECT_EQ(Vector::Cross(glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)), glm::vec3(1, 0, 0));
    EXPECT_EQ(Vector::Cross(glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)), glm::vec3(0, 1, 0));
    // By components: 3*7 - 4*6 = -3, 4*5 - 2*7 = 6, 2*6 - 3*5 = -3.
    EXPECT_EQ(Vector::Cross(glm::vec3(2, 3, 4), glm::vec3(5, 6, 7)), glm::vec3(-3, 6, -3));
}

TEST(VectorTest, ProjectionsAndReflection) {
    // The axis need not be of unit length: 8 / 4 = 2 times (0, 2, 0) gives (0, 4, 0).
    ExpectNear(Vector::Project(glm::vec3(3, 4, 5), glm::vec3(0, 2, 0)), glm::vec3(0, 4, 0), 1e-6f, "onto y");
    EXPECT_EQ(Vector::Project(glm::vec3(3, 4, 5), glm::vec3(0.0f)), glm::vec3(0.0f));
    // The worker's turn: a direction flattened onto the ground plane.
    ExpectNear(Vector::ProjectOnPlane(glm::vec3(3, 4, 5), glm::vec3(0, 1, 0)), glm::vec3(3, 0, 5), 1e-6f, "flattened");
    // A zero normal defines no plane, so the vector comes back unchanged.
    EXPECT_EQ(Vector::ProjectOnPlane(glm::vec3(3, 4, 5), glm::vec3(0.0f)), glm::vec3(3, 4, 5));
    ExpectNear(Vector::Reflect(glm::vec3(1, -1, 0), glm::vec3(0, 1, 0)), glm::vec3(1, 1, 0), 1e-6f, "bounce");
    // The vector points along the normal here, not against it, and is still mirrored: 2 - 2*2 = -2
    // in x.
    EXPECT_EQ(Vector::Reflect(glm::vec2(2, -3), glm::vec2(1, 0)), glm::vec2(-2, -3));
}

}  // namespace
