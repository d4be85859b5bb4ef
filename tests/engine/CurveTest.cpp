// Tests of designer curves: Hermite evaluation, held ends, key bookkeeping and bad keys.
#include "engine/Curve.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Log.h"

using engine::Curve;
using Key = engine::Curve::Key;

namespace {

// Checks curve values against figures worked out by hand, mostly through ExpectValues, and the
// order of keys after each kind of edit. Between two keys a curve follows a cubic Hermite blend
// whose tangents are slopes per time unit; outside the keys it holds the first or last value. Keys
// that share a time and infinite tangents turn the blend into a jump. In a Key, time and value
// come first, then the incoming and the outgoing tangent.
const float Inf = std::numeric_limits<float>::infinity();
const float NaN = std::numeric_limits<float>::quiet_NaN();

struct EvalCase {
    float time;
    float expected;
};

void ExpectValues(const Curve& curve, const std::vector<EvalCase>& cases, const char* name) {
    for (const EvalCase& c : cases) EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-6f) << name << " at " << c.time;
}

TEST(CurveTest, EmptyAndSingleKeyCurves) {
    ExpectValues(Curve(), {{-1.0f, 0.0f}, {0.0f, 0.0f}, {5.0f, 0.0f}}, "empty");
    ExpectValues(Curve::Constant(2.5f), {{-100.0f, 2.5f}, {0.0f, 2.5f}, {0.3f, 2.5f}, {100.0f, 2.5f}}, "constant");
    // The steep tangents of 9 have no effect, since a single key has no span to blend over.
    ExpectValues(Curve({Key(4.0f, -1.0f, 9.0f, 9.0f)}), {{0.0f, -1.0f}, {4.0f, -1.0f}, {8.0f, -1.0f}}, "one key");
}

TEST(CurveTest, LinearIsAStraightLineHeldAtTheEnds) {
    ExpectValues(Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f),
                 {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.1f, 0.1f}, {0.5f, 0.5f}, {0.9f, 0.9f}, {1.0f, 1.0f}, {3.0f, 1.0f}},
                 "unit line");
    // The slope is (2 - 10) / (6 - 2) = -2 per time unit, so time 3 gives 8 and time 5 gives 4.
    // Time 7 lies past the end and holds 2.
    ExpectValues(Curve::Linear(2.0f, 10.0f, 6.0f, 2.0f), {{2.0f, 10.0f}, {3.0f, 8.0f}, {5.0f, 4.0f}, {7.0f, 2.0f}},
                 "falling line over 4 time units");
}

TEST(CurveTest, EaseInOutIsFlatAtBothEnds) {
    const Curve ease = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // With flat ends the blend is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    ExpectValues(ease, {{0.0f, 0.0f}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {1.0f, 1.0f}}, "ease");
    const float h = 1e-3f;
    // The difference quotient near a flat end is about 3h = 0.003, not exactly zero, hence the
    // wider tolerance of 0.01.
    EXPECT_NEAR((ease.Evaluate(h) - ease.Evaluate(0.0f)) / h, 0.0f, 0.01f);
    EXPECT_NEAR((ease.Evaluate(1.0f) - ease.Evaluate(1.0f - h)) / h, 0.0f, 0.01f);
    // Time is scaled to the span first: 0.2 of 0.8 is a quarter of the way, so the value is 2 + 2
    // * 0.15625 = 2.3125.
    ExpectValues(Curve::EaseInOut(0.0f, 2.0f, 0.8f, 4.0f), {{0.4f, 3.0f}, {0.2f, 2.3125f}}, "ease over 0.8 s");
}

TEST(CurveTest, TangentsAreSlopesPerTimeUnit) {
    // Span of 2 time units, out-tangent 2 at the first key: at the middle h10 = 1/8, so the tangent adds
    // 1/8 * 2 * 2 = 0.5 to the plain blend of the values (0.5).
    const Curve c({Key(0.0f, 0.0f, 0.0f, 2.0f), Key(2.0f, 1.0f, 0.0f, 0.0f)});
    EXPECT_NEAR(c.Evaluate(1.0f), 1.0f, 1e-6f);
    // The slope at the first key is the tangent itself.
    const float h = 1e-3f;
    EXPECT_NEAR((c.Evaluate(h) - c.Evaluate(0.0f)) / h, 2.0f, 0.01f);
}

TEST(CurveTest, OvershootingCurveHitsItsKeysAndRisesAboveBetween) {
    // A pop-in curve: 0 to 1 with an overshoot key.
    const Curve pop({Key(0.0f, 0.0f, 0.0f, 4.0f), Key(0.6f, 1.2f, 0.0f, 0.0f), Key(1.0f, 1.0f, 0.0f, 0.0f)});
    ExpectValues(pop, {{0.0f, 0.0f}, {0.6f, 1.2f}, {1.0f, 1.0f}, {1.5f, 1.0f}}, "at keys and after");
    // Both keys around this span have flat tangents, so the curve only falls from 1.2 to 1. The
    // loop starts just after 0.6 because the strict bounds do not hold at the keys themselves.
    for (float t = 0.61f; t < 1.0f; t += 0.05f) {
        EXPECT_GT(pop.Evaluate(t), 1.0f) << t;
        EXPECT_LT(pop.Evaluate(t), 1.2f) << t;
    }
    EXPECT_FLOAT_EQ(pop(0.3f), pop.Evaluate(0.3f));
}

TEST(CurveTest, KeysAreSortedWhateverTheirOrder) {
    const Curve c({Key(1.0f, 10.0f), Key(0.0f, 0.0f), Key(0.5f, 5.0f)});
    ASSERT_EQ(c.Length(), 3);
    EXPECT_EQ(c[0].time, 0.0f);
    EXPECT_EQ(c[1].time, 0.5f);
    EXPECT_EQ(c[2].time, 1.0f);
    EXPECT_EQ(c.StartTime(), 0.0f);
    EXPECT_EQ(c.EndTime(), 1.0f);
    EXPECT_NEAR(c.Evaluate(0.5f), 5.0f, 1e-6f);
    // Both sides sort their keys on construction, so the order in which they were given does not
    // affect equality.
    EXPECT_EQ(Curve::FromKeys({Key(1.0f, 10.0f), Key(0.0f, 0.0f)}), Curve({Key(0.0f, 0.0f), Key(1.0f, 10.0f)}));
}

TEST(CurveTest, AddMoveAndRemoveKeepTheOrder) {
    Curve c;
    // AddKey returns the index where the key landed after sorting: time 0 goes in front of time 1
    // and gets 0, time 0.5 lands between them at 1, and time 2 goes last at 3.
    EXPECT_EQ(c.AddKey(1.0f, 1.0f), 0);
    EXPECT_EQ(c.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(c.AddKey(0.5f, 3.0f), 1);
    EXPECT_EQ(c.AddKey(2.0f, 7.0f), 3);
    EXPECT_NEAR(c.Evaluate(0.5f), 3.0f, 1e-6f);

    // The times were 0, 0.5, 1 and 2. Moving 0.5 to 1.5 gives 0, 1, 1.5 and 2, so the key is now
    // at index 2 and the one at time 1 slides down to index 1.
    EXPECT_EQ(c.MoveKey(1, Key(1.5f, -2.0f)), 2);  // moved past the key at 1
    EXPECT_EQ(c[1].time, 1.0f);
    EXPECT_EQ(c[2].value, -2.0f);
    EXPECT_EQ(c.MoveKey(9, Key(0.0f, 0.0f)), -1);

    c.RemoveKey(0);
    // Indexes outside the curve are ignored, so of the four keys only the one at time 0 is
    // removed.
    c.RemoveKey(-1);
    c.RemoveKey(99);
    ASSERT_EQ(c.Length(), 3);
    EXPECT_EQ(c.StartTime(), 1.0f);
    EXPECT_NEAR(c.Evaluate(0.0f), 1.0f, 1e-6f);
    c.Clear();
    EXPECT_EQ(c.Length(), 0);
    EXPECT_EQ(c.Evaluate(1.0f), 0.0f);
}

TEST(CurveTest, KeysAtTheSameTimeMakeAJump) {
    const Curve c({Key(0.0f, 0.0f), Key(1.0f, 0.0f), Key(1.0f, 5.0f), Key(2.0f, 5.0f)});
    EXPECT_NEAR(c.Evaluate(0.999f), 0.0f, 1e-5f);
    EXPECT_EQ(c.Evaluate(1.0f), 5.0f);  // the later key's value from the jump on
    EXPECT_EQ(c.Evaluate(1.5f), 5.0f);
    // Two keys at the very start: from time 0 on the later one counts and gives 2, while any
    // earlier time holds the first key's value, 1.
    const Curve atStart({Key(0.0f, 1.0f), Key(0.0f, 2.0f), Key(1.0f, 2.0f)});
    EXPECT_EQ(atStart.Evaluate(0.0f), 2.0f);
    EXPECT_EQ(atStart.Evaluate(-1.0f), 1.0f);
}

TEST(CurveTest, InfiniteTangentMakesAStep) {
    // An infinite tangent on either side of a span is enough, and its sign does not matter: the
    // first span has it leaving the left key, the second entering the right one. Both hold the
    // left value until the right key's time.
    const Curve step({Key(0.0f, 1.0f, 0.0f, Inf), Key(1.0f, 3.0f), Key(2.0f, 5.0f, -Inf, 0.0f)});
    EXPECT_EQ(step.Evaluate(0.0f), 1.0f);
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 3.0f);
    EXPECT_EQ(step.Evaluate(1.99f), 3.0f);
    EXPECT_EQ(step.Evaluate(2.0f), 5.0f);
}

TEST(CurveTest, BadTimesAreHandledWithoutGarbage) {
    // The capture has to exist before the curve is built, because the errors are logged during
    // construction.
    engine::LogCapture log;
    const Curve c({Key(0.0f, 1.0f), Key(NaN, 50.0f), Key(1.0f, 3.0f), Key(Inf, 9.0f)});
    // The keys at NaN and at infinity are dropped with one error each, leaving those at 0 and 1.
    EXPECT_EQ(c.Length(), 2);
    EXPECT_EQ(log.Messages(engine::LogLevel::Error).size(), 2u);
    Curve added;
    // A refused key returns -1, the same answer MoveKey gives for a bad index, and leaves the
    // curve empty.
    EXPECT_EQ(added.AddKey(NaN, 1.0f), -1);
    EXPECT_EQ(added.Length(), 0);
    // A NaN time evaluates to the first key's value rather than reading past the keys.
    EXPECT_EQ(c.Evaluate(NaN), 1.0f);
}

TEST(CurveTest, KeysKeepTheirStoredWeights) {
    const Key k(0.25f, 2.0f, 1.0f, -1.0f, 0.2f, 0.7f);
    const Curve c({k});
    EXPECT_EQ(c.Keys()[0], k);
    EXPECT_FLOAT_EQ(Key().inWeight, 1.0f / 3.0f);
}

}  // namespace
