// Tests of the scalar helpers and of smooth damping (the critically damped spring).
#include "engine/Scalar.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Vector.h"

using namespace engine;

namespace {

// NaN compares unequal to everything, itself included, so the rows that use it can expect nothing
// but false.
const float NaN = std::numeric_limits<float>::quiet_NaN();

// actual is computed while the table is being built, so the helpers have all run before the first
// comparison.
struct ScalarCase {
    const char* name;
    float actual;
    float expected;
};

// The rows also pin choices at the edges: equal bounds or a zero length give 0 instead of a
// division by zero, Sign treats zero as positive, and DeltaAngle lies in (-180, 180], so minus a
// half turn becomes +180. LerpAngle does not wrap its result, which is why 360 is expected and not
// 0.
TEST(ScalarTest, ScalarHelpersGiveTheirDefinedValues) {
    // Some values traced: InverseLerp with reversed bounds is (12.5 - 20) / (10 - 20) = 0.75.
    // PingPong with length 2 repeats after 4, so 4.5 acts as 0.5 and -0.5 as 3.5, which is 0.5 on
    // the way down. SmoothStep at a quarter is 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    const std::vector<ScalarCase> cases = {
        {"Clamp below", Scalar::Clamp(-2.0f, 0.0f, 1.0f), 0.0f},
        {"Clamp above", Scalar::Clamp(7.0f, 0.0f, 5.0f), 5.0f},
        {"Clamp inside", Scalar::Clamp(0.25f, 0.0f, 1.0f), 0.25f},
        {"Clamp01 above", Scalar::Clamp01(1.5f), 1.0f},
        {"Lerp clamps t above", Scalar::Lerp(2.0f, 4.0f, 3.0f), 4.0f},
        {"Lerp clamps t below", Scalar::Lerp(2.0f, 4.0f, -1.0f), 2.0f},
        {"Lerp inside", Scalar::Lerp(25.0f, 5.0f, 0.25f), 20.0f},
        {"LerpUnclamped extrapolates", Scalar::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f},
        {"InverseLerp inside", Scalar::InverseLerp(10.0f, 20.0f, 12.5f), 0.25f},
        {"InverseLerp reversed bounds", Scalar::InverseLerp(20.0f, 10.0f, 12.5f), 0.75f},
        {"InverseLerp clamps above", Scalar::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f},
        {"InverseLerp clamps below", Scalar::InverseLerp(10.0f, 20.0f, 0.0f), 0.0f},
        {"InverseLerp equal bounds", Scalar::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f},
        {"InverseLerp equal bounds, value beyond", Scalar::InverseLerp(3.0f, 3.0f, 9.0f), 0.0f},
        {"MoveTowards steps", Scalar::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f},
        {"MoveTowards steps down", Scalar::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f},
        {"MoveTowards does not pass", Scalar::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f},
        {"Repeat above", Scalar::Repeat(370.0f, 360.0f), 10.0f},
        {"Repeat negative", Scalar::Repeat(-10.0f, 360.0f), 350.0f},
        {"Repeat exact multiple", Scalar::Repeat(720.0f, 360.0f), 0.0f},
        {"Repeat zero length", Scalar::Repeat(5.0f, 0.0f), 0.0f},
        {"PingPong rising", Scalar::PingPong(0.5f, 2.0f), 0.5f},
        {"PingPong falling", Scalar::PingPong(3.0f, 2.0f), 1.0f},
        {"PingPong second rise", Scalar::PingPong(4.5f, 2.0f), 0.5f},
        {"PingPong negative", Scalar::PingPong(-0.5f, 2.0f), 0.5f},
        {"DeltaAngle across 0", Scalar::DeltaAngle(350.0f, 10.0f), 20.0f},
        {"DeltaAngle back across 0", Scalar::DeltaAngle(10.0f, 350.0f), -20.0f},
        {"DeltaAngle half turn", Scalar::DeltaAngle(0.0f, 180.0f), 180.0f},
        {"DeltaAngle minus half turn", Scalar::DeltaAngle(0.0f, -180.0f), 180.0f},
        {"DeltaAngle many turns", Scalar::DeltaAngle(1080.0f, 5.0f), 5.0f},
        {"LerpAngle shortest way", Scalar::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f},
        {"MoveTowardsAngle shortest way", Scalar::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f},
        {"MoveTowardsAngle arrives", Scalar::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f},
        {"Sign of zero", Scalar::Sign(0.0f), 1.0f},
        {"Sign of negative zero", Scalar::Sign(-0.0f), 1.0f},
        {"Sign of negative", Scalar::Sign(-3.0f), -1.0f},
        {"SmoothStep middle", Scalar::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f},
        {"SmoothStep quarter", Scalar::SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f},
        {"SmoothStep clamps", Scalar::SmoothStep(2.0f, 4.0f, 7.0f), 4.0f},
        {"Deg2Rad of 180", 180.0f * Scalar::Deg2Rad, 3.14159265f},
        {"Rad2Deg of PI", Scalar::PI * Scalar::Rad2Deg, 180.0f},
    };
    // EXPECT_FLOAT_EQ allows four units in the last place, so a row expecting 0 accepts
    // practically nothing but zero.
    for (const ScalarCase& c : cases) EXPECT_FLOAT_EQ(c.actual, c.expected) << c.name;
}

TEST(ScalarTest, RepeatStaysBelowLengthForTinyNegativeValues) {
    // -1e-8 + 360 rounds to 360 in float; the result must still lie in [0, 360).
    const float r = Scalar::Repeat(-1e-8f, 360.0f);
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 360.0f);
    // Wrapping to just below 360 and then taking off a full turn would leave about -0.00003, which
    // this comparison does not accept as zero.
    EXPECT_FLOAT_EQ(Scalar::DeltaAngle(0.0f, -1e-8f), 0.0f);
}

TEST(ScalarTest, RoundingToIntegers) {
    // A cast to int truncates toward zero and would give -1 here.
    EXPECT_EQ(Scalar::FloorToInt(-1.5f), -2);
    EXPECT_EQ(Scalar::CeilToInt(-1.5f), -1);
    // Halves go to the even neighbour: 2.5 goes down to 2 while 3.5 goes up to 4. std::round would
    // give 3 for the first.
    EXPECT_EQ(Scalar::RoundToInt(2.5f), 2);
    EXPECT_EQ(Scalar::RoundToInt(3.5f), 4);
    EXPECT_EQ(Scalar::RoundToInt(-2.6f), -3);
}

struct ApproxCase {
    float a, b;
    bool expected;
};

TEST(ScalarTest, ApproximatelyUsesARelativeToleranceOfOneMillionth) {
    // The tolerance scales with the larger magnitude: at 1e6 it is about 1, so a gap of 0.5 passes
    // and one of 2 does not. Infinity is not even equal to itself here, because the difference of
    // two infinities is NaN and comparisons with NaN are false.
    const std::vector<ApproxCase> cases = {
        {1.0f, 1.0f, true},
        {1.0f, 1.0000005f, true},        // within a millionth
        {1.0f, 1.00001f, false},         // ten millionths apart
        {1000000.0f, 1000000.5f, true},  // 0.5 < 1e-6 * 1e6
        {1000000.0f, 1000002.0f, false},
        {0.0f, 1e-7f, true},  // the absolute floor near zero
        {0.0f, 1e-5f, false},
        {-1.0f, 1.0f, false},
        {NaN, NaN, false},
        {Scalar::Infinity, Scalar::Infinity, false},
    };
    for (const ApproxCase& c : cases) {
        EXPECT_EQ(Scalar::Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        // Swapping the arguments shows that the tolerance does not depend on which value comes
        // first.
        EXPECT_EQ(Scalar::Approximately(c.b, c.a), c.expected) << c.b << " vs " << c.a << " (swapped)";
    }
}

// ---- Smooth damping ----

struct OneStepCase {
    // velocity is the speed before the step and expectedVelocity the speed after it; the function
    // carries both through one reference parameter.
    float current, target, velocity, smoothTime, maxSpeed, deltaTime;
    float expectedOutput, expectedVelocity;
};

// The ideal spring explains the rows. With w = 2 / smoothTime, the third row has w = 20 and leaves
// (-1 + (30 - 20) * 0.05) * e^(-1) = -0.184, so the output is near 0.816. In the last row the same
// formula gives +0.27, a stop past the target, which the function has to replace by the target
// itself and zero speed.
TEST(ScalarTest, SmoothDampOneStepMatchesTheSpringStep) {
    // Values worked out independently from the closed-form step (double precision).
    const std::vector<OneStepCase> cases = {
        {0.0f, 10.0f, 0.0f, 0.3f, Scalar::Infinity, 1.0f / 60.0f, 0.0559201036f, 6.6293866f},
        // The pull is capped at maxSpeed * smoothTime = 2 although the target is 5 away.
        {2.0f, -3.0f, 1.5f, 0.5f, 4.0f, 0.1f, 1.97742385f, -1.54172029f},
        {0.0f, 1.0f, 30.0f, 0.1f, Scalar::Infinity, 0.05f, 0.81583794f, 7.3664825f},
        // This step would carry past the target: it stops on it, at rest.
        {0.0f, 1.0f, 50.0f, 0.1f, Scalar::Infinity, 0.1f, 1.0f, 0.0f},
    };
    for (const OneStepCase& c : cases) {
        // SmoothDamp writes the new speed back through its parameter, so a copy is needed: the
        // table row is const.
        float velocity = c.velocity;
        const float output = Scalar::SmoothDamp(c.current, c.target, velocity, c.smoothTime, c.maxSpeed, c.deltaTime);
        EXPECT_NEAR(output, c.expectedOutput, 2e-6f) << c.current << " -> " << c.target;
        EXPECT_NEAR(velocity, c.expectedVelocity, 2e-5f) << c.current << " -> " << c.target;
    }
}

// from and to must differ, because the settling test divides by the gap between them.
struct SettleCase {
    float smoothTime;
    float deltaTime;
    float from, to;
};

// Runs a step response for the given span of time and returns the values after every frame.
std::vector<float> StepResponse(const SettleCase& c, float seconds, float* velocityOut = nullptr) {
    std::vector<float> values;
    float value = c.from;
    // Value and velocity together are the whole state of the spring. The velocity has to live
    // outside the loop; resetting it on each frame would restart the motion from rest again and
    // again.
    float velocity = 0.0f;
    // Rounding to the nearest frame matters because a quotient such as 599.99997 would lose a
    // frame if truncated. Callers that read back() need at least one frame; the shortest run here
    // is 0.3 s at 0.05 s, which is 6 frames.
    const int frames = static_cast<int>(std::lround(seconds / c.deltaTime));
    for (int i = 0; i < frames; ++i) {
        value = Scalar::SmoothDamp(value, c.to, velocity, c.smoothTime, Scalar::Infinity, c.deltaTime);
        values.push_back(value);
    }
    if (velocityOut) *velocityOut = velocity;
    return values;
}

TEST(ScalarTest, SmoothDampSettlesLikeACriticallyDampedSpring) {
    const std::vector<SettleCase> cases = {
        {1.0f, 1.0f / 60.0f, 1.0f, 3.0f},                               // the tap boost's smoothing, rising
        {1.0f, 1.0f / 60.0f, 3.0f, 1.0f},                               // and falling
        {0.2f, 1.0f / 60.0f, 0.0f, -50.0f},                             // drag input
        {0.5f, 1.0f / 30.0f, 10.0f, 0.0f},  {0.1f, 0.05f, 0.0f, 1.0f},  // long frames against a short smoothing time
    };
    for (const SettleCase& c : cases) {
        // The gap keeps its sign, so the fraction left runs from 1 down to 0 for rising and
        // falling moves alike, and one set of checks serves both.
        const float gap = c.to - c.from;
        const std::vector<float> values = StepResponse(c, 10.0f * c.smoothTime);
        const float dt = c.deltaTime;
        const float omega = 2.0f / c.smoothTime;
        for (std::size_t i = 0; i < values.size(); ++i) {
            const float left = (c.to - values[i]) / gap;  // fraction of the way still to go
            // A negative fraction means that the value has crossed the target.
            ASSERT_GE(left, 0.0f) << "overshoot at frame " << i << ", smoothTime " << c.smoothTime;
            if (i > 0) {
                // Being no larger than the frame before makes the approach monotone, which a check
                // against overshoot alone would not show.
                ASSERT_LE(left, (c.to - values[i - 1]) / gap) << "moved back at frame " << i;
            }
            // The ideal spring: (1 + w t) e^(-w t) of the gap is left at time t.
            const float t = static_cast<float>(i + 1) * dt;
            // At t = smoothTime the exponent is -2 and 3 * e^(-2) = 0.41 of the gap is left, so
            // smoothTime is a scale for the motion and not the time of arrival. The tolerance of
            // 0.01 leaves room for the difference between frame steps and the continuous curve.
            const float ideal = (1.0f + omega * t) * std::exp(-omega * t);
            EXPECT_NEAR(left, ideal, 0.01f) << "frame " << i << ", smoothTime " << c.smoothTime;
        }
        // Slower than a smoothTime, done within a few: more than 1% left after 3 smoothTimes, under 1% after 3.5.
        float velocity = 0.0f;
        // The ideal curve leaves 7 * e^(-6) = 1.7% after 3 smoothTimes and 8 * e^(-7) = 0.7% after
        // 3.5, so the 1% line lies between the two.
        const std::vector<float> at3 = StepResponse(c, 3.0f * c.smoothTime);
        const std::vector<float> at35 = StepResponse(c, 3.5f * c.smoothTime);
        EXPECT_GT((c.to - at3.back()) / gap, 0.01f);
        EXPECT_LT((c.to - at35.back()) / gap, 0.01f);
        const std::vector<float> atEnd = StepResponse(c, 10.0f * c.smoothTime, &velocity);
        // The limits scale with the gap, and for the speed with gap / smoothTime, so a move of 50
        // units and one of 1 unit are held to the same relative accuracy.
        EXPECT_NEAR(atEnd.back(), c.to, std::fabs(gap) * 1e-3f);
        EXPECT_NEAR(velocity, 0.0f, std::fabs(gap) / c.smoothTime * 1e-2f);
    }
}

TEST(ScalarTest, SmoothDampMaxSpeedCapsTheApproachSpeed) {
    const float dt = 1.0f / 60.0f;
    const float maxSpeed = 5.0f;
    float value = 0.0f, velocity = 0.0f;
    float fastest = 0.0f;
    for (int i = 0; i < 600; ++i) {
        const float next = Scalar::SmoothDamp(value, 100.0f, velocity, 1.0f, maxSpeed, dt);
        // The speed is measured from the positions and not read from velocity, so it is the motion
        // itself that is held to the cap.
        fastest = std::fmax(fastest, (next - value) / dt);
        value = next;
    }
    EXPECT_LE(fastest, maxSpeed * 1.001f);
    // The lower limit matters as well: a spring that crawled along would satisfy the check above.
    EXPECT_NEAR(fastest, maxSpeed, maxSpeed * 0.03f);  // it cruises at the cap (a little under, per frame step)
    // The continuous spring pulled across a fixed 5 units with w = 2 has v = 5 (1 - e^(-4t)), so
    // x(10) = 50 - 1.25; the frame-stepped one trails it by under 1%.
    EXPECT_NEAR(value, 48.75f, 0.5f);

    float freeValue = 0.0f, freeVelocity = 0.0f;
    for (int i = 0; i < 600; ++i)
        freeValue = Scalar::SmoothDamp(freeValue, 100.0f, freeVelocity, 1.0f, Scalar::Infinity, dt);
    // The same spring without a cap has practically arrived after these 10 seconds, so it was the
    // cap that held the first run near 48.75.
    EXPECT_GT(freeValue, 99.0f);
}

TEST(ScalarTest, SmoothDampHoldsStillOnAPausedFrame) {
    // Zero and negative frame times are both covered; dividing a distance by either would give
    // infinity, NaN or a reversed speed.
    for (const float dt : {0.0f, -0.016f}) {
        // A moving spring is used so that the speed can be seen to survive the pause: it is
        // neither applied to the value nor cleared, and the motion resumes as before.
        float velocity = 2.0f;
        EXPECT_EQ(Scalar::SmoothDamp(1.0f, 3.0f, velocity, 0.1f, Scalar::Infinity, dt), 1.0f);
        EXPECT_EQ(velocity, 2.0f);
        float restVelocity = 0.0f;  // at the target already: no 0 / 0
        EXPECT_EQ(Scalar::SmoothDamp(3.0f, 3.0f, restVelocity, 0.1f, Scalar::Infinity, dt), 3.0f);
        EXPECT_EQ(restVelocity, 0.0f);
        // The vector overload has to keep the same rule, with each component of the speed
        // unchanged.
        glm::vec3 velocity3(1.0f, 0.0f, 0.0f);
        EXPECT_EQ(Scalar::SmoothDamp(glm::vec3(1.0f), glm::vec3(2.0f), velocity3, 0.1f, Scalar::Infinity, dt),
                  glm::vec3(1.0f));
        EXPECT_EQ(velocity3, glm::vec3(1.0f, 0.0f, 0.0f));
    }
}

TEST(ScalarTest, SmoothDampRaisesATinySmoothTime) {
    // Zero or negative smoothing behaves as 0.0001 s: the value arrives at once, without NaN.
    for (const float smoothTime : {0.0f, -1.0f}) {
        float velocity = 0.0f;
        // With 0.0001 s, w is 20000 and one frame spans w * t = 333, so nothing measurable of the
        // gap is left. A smoothing time of zero taken literally would divide by zero.
        const float v = Scalar::SmoothDamp(0.0f, 4.0f, velocity, smoothTime, Scalar::Infinity, 1.0f / 60.0f);
        EXPECT_NEAR(v, 4.0f, 1e-3f);
        EXPECT_TRUE(std::isfinite(velocity));
    }
}

TEST(ScalarTest, SmoothDampVectorMatchesTheFloatSpringAlongOneAxis) {
    // The motion runs along y alone, starting at 2 and heading for -1, so the vector springs have
    // a float spring to be compared with.
    glm::vec3 v3(0.0f, 2.0f, 0.0f), vel3(0.0f);
    glm::vec2 v2(0.0f, 2.0f), vel2(0.0f);
    float f = 2.0f, velF = 0.0f;
    for (int i = 0; i < 120; ++i) {
        v3 = Scalar::SmoothDamp(v3, glm::vec3(0.0f, -1.0f, 0.0f), vel3, 0.3f, Scalar::Infinity, 1.0f / 60.0f);
        v2 = Scalar::SmoothDamp(v2, glm::vec2(0.0f, -1.0f), vel2, 0.3f, Scalar::Infinity, 1.0f / 60.0f);
        f = Scalar::SmoothDamp(f, -1.0f, velF, 0.3f, Scalar::Infinity, 1.0f / 60.0f);
        ASSERT_NEAR(v3.y, f, 1e-5f) << "frame " << i;
        ASSERT_NEAR(v2.y, f, 1e-5f) << "frame " << i;
        // The resting axes start and end at 0 and are compared exactly, so any leak from the
        // moving axis would show.
        ASSERT_EQ(v3.x, 0.0f);
        ASSERT_EQ(v3.z, 0.0f);
    }
}

TEST(ScalarTest, SmoothDampVectorCapsTheLengthNotEachComponent) {
    // A diagonal move with a cap: the speed along the diagonal stays at the cap, where a per-axis cap
    // would allow sqrt(2) times as much.
    const float dt = 1.0f / 60.0f;
    // The target is 141 units away and 10 seconds at speed 3 cover about 30, so the value is still
    // cruising at the end and never slows down for its arrival.
    glm::vec2 value(0.0f), velocity(0.0f), target(100.0f, 100.0f);
    float fastest = 0.0f;
    for (int i = 0; i < 600; ++i) {
        const glm::vec2 next = Scalar::SmoothDamp(value, target, velocity, 0.5f, 3.0f, dt);
        fastest = std::fmax(fastest, Vector::Distance(next, value) / dt);
        value = next;
    }
    // A cap on each axis would let the diagonal reach 3 * 1.414 = 4.24, far above this limit.
    EXPECT_LE(fastest, 3.0f * 1.001f);
    EXPECT_GT(fastest, 3.0f * 0.97f);
}

TEST(ScalarTest, SmoothDampVectorNeverPassesTheTarget) {
    // Moving fast across the target: the step that would pass it stops on it.
    glm::vec3 velocity(0.0f, 0.0f, 60.0f);
    const glm::vec3 target(0.0f, 0.0f, 1.0f);
    glm::vec3 value(0.0f);
    for (int i = 0; i < 30; ++i) {
        const glm::vec3 before = value;
        value = Scalar::SmoothDamp(value, target, velocity, 0.1f, Scalar::Infinity, 0.1f);
        // The dot product turns positive as soon as the value lies beyond the target as seen from
        // where it was: from 0 to 1.3 with the target at 1 gives 1 * 0.3. Once it rests on the
        // target both differences are zero and the check still holds.
        ASSERT_LE(Vector::Dot(target - before, value - target), 0.0f) << "passed the target at frame " << i;
    }
    // Equality is exact because the stop assigns the target itself. The speed is zero too, so the
    // remaining frames do not move the value away again.
    EXPECT_EQ(value, target);
    EXPECT_EQ(velocity, glm::vec3(0.0f));
}

TEST(ScalarTest, SmoothDampAngleTurnsTheShortWay) {
    // The short way from 350 to 10 is 20 degrees upward, so the angle climbs through 360 to 370.
    // The long way would go down by 340, which the check in the loop catches on the first frame
    // that moves backwards.
    float angle = 350.0f, velocity = 0.0f;
    for (int i = 0; i < 300; ++i) {
        const float next = Scalar::SmoothDampAngle(angle, 10.0f, velocity, 0.2f, Scalar::Infinity, 1.0f / 60.0f);
        ASSERT_GE(next, angle) << "turned the long way at frame " << i;
        angle = next;
    }
    EXPECT_NEAR(Scalar::DeltaAngle(angle, 10.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(angle, 370.0f, 1e-3f);  // not wrapped
}

}  // namespace
