// Tests of the engine's random source: the generator's exact sequence, ranges and their bounds,
// how many draws each call consumes, and the spread of the shapes.
#include "engine/RandomSource.h"

#include <climits>
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Vector.h"

using engine::RandomSource;

namespace {

TEST(RandomSourceTest, GeneratorIsTheReferencePcg32) {
    // The published first outputs of PCG32 seeded with state 42 on stream 54.
    const std::uint64_t multiplier = 6364136223846793005ull;
    // The increment selects the stream and has to be odd for the generator to run through its full
    // period; stream 54 gives 109.
    const std::uint64_t increment = (54ull << 1u) | 1u;
    RandomSource r;
    // Restore takes the raw state and increment, so the seeding steps are done by hand: a step
    // from state 0 yields the increment, 42 is added, and one more step multiplies and adds the
    // increment again. The unsigned arithmetic wraps modulo 2^64 as the generator requires.
    r.Restore({(increment + 42u) * multiplier + increment, increment});
    const std::vector<std::uint32_t> expected = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                                 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (std::uint32_t e : expected) EXPECT_EQ(r.Next(), e);
}

TEST(RandomSourceTest, ASeedAlwaysGivesTheSameSequence) {
    // Pinned: replays and recorded runs depend on these never changing.
    RandomSource r(12345u);
    EXPECT_EQ(r.Next(), 0x8630B53Au);
    EXPECT_EQ(r.Next(), 0x16AC2A2Cu);
    EXPECT_EQ(r.Next(), 0xBADE2D7Fu);

    RandomSource a(777u), b(777u), c(778u);
    int differing = 0;
    for (int i = 0; i < 100; ++i) {
        const float va = a.Range(-5.0f, 5.0f);
        EXPECT_EQ(va, b.Range(-5.0f, 5.0f)) << i;
        // The draw from c sits in the condition, so it happens on each pass and the three sources
        // stay at the same position.
        if (va != c.Range(-5.0f, 5.0f)) ++differing;
    }
    // Neighbouring seeds must not give related sequences. A few equal values are tolerated because
    // two floats may coincide by chance.
    EXPECT_GT(differing, 95);

    // Both sources have made 100 draws by now, so Seed is tried on used generators instead of
    // fresh ones.
    a.Seed(777u);
    b.Seed(777u);
    a.Next();
    b.Next();
    EXPECT_EQ(a.Value(), b.Value()) << "Seed restarts the sequence";
}

TEST(RandomSourceTest, SharedIsOneSeedableSource) {
    RandomSource& shared = RandomSource::Shared();
    // Comparing addresses shows that both calls return the same object, not equal copies.
    EXPECT_EQ(&shared, &RandomSource::Shared());
    shared.Seed(99u);
    const float first = shared.Range(0.0f, 1.0f);
    RandomSource::Shared().Seed(99u);
    EXPECT_EQ(RandomSource::Shared().Range(0.0f, 1.0f), first);
    // A separate source with the same seed gives the same value, so the shared one differs in its
    // lifetime and not in its sequence.
    EXPECT_EQ(RandomSource(99u).Range(0.0f, 1.0f), first);
}

TEST(RandomSourceTest, SnapshotContinuesWhereItWas) {
    RandomSource r(5u);
    r.Next();
    const RandomSource::Snapshot saved = r.Save();
    // Declarators separated by commas are initialised from left to right, so a is surely drawn
    // before b.
    const std::uint32_t a = r.Next(), b = r.Next();
    r.Restore(saved);
    EXPECT_EQ(r.Next(), a);
    EXPECT_EQ(r.Next(), b);
}

TEST(RandomSourceTest, FloatRangeIncludesBothBounds) {
    // Seeds whose first draw is the largest and the smallest 24-bit value.
    EXPECT_EQ(RandomSource(7263974u).Value(), 1.0f);
    // Value covers the closed interval from 0 to 1. Dividing a 24-bit draw by 2^24 would top out
    // just below 1, so that scaling could not meet both ends.
    EXPECT_EQ(RandomSource(15621964u).Value(), 0.0f);
    EXPECT_EQ(RandomSource(7263974u).Range(-2.5f, 2.5f), 2.5f);
    EXPECT_EQ(RandomSource(15621964u).Range(-2.5f, 2.5f), -2.5f);
    // Bounds such as 0.08 and 0.3 have no exact float form. The exact comparisons require that
    // scaling and rounding still land on the bound itself, neither short of it nor past it.
    EXPECT_EQ(RandomSource(7263974u).Range(-0.08f, 0.08f), 0.08f);
    EXPECT_EQ(RandomSource(24603629u).Range(0.1f, 0.3f), 0.3f);
    EXPECT_EQ(RandomSource(51180111u).Range(0.1f, 0.3f), 0.1f);
    // Swapped bounds still give a value between them, ends included.
    EXPECT_EQ(RandomSource(7263974u).Range(3.0f, 1.0f), 1.0f);
    // The lowest draw returns the first argument and the highest the second, whichever of them is
    // larger.
    EXPECT_EQ(RandomSource(15621964u).Range(3.0f, 1.0f), 3.0f);
    EXPECT_EQ(RandomSource(7263974u).Range(4.0f, 4.0f), 4.0f);
}

TEST(RandomSourceTest, FloatRangeStaysInsideAndSpreadsEvenly) {
    // The seed is fixed, so the statistical checks below give the same outcome on each run.
    RandomSource r(2024u);
    const int n = 100000;
    std::vector<int> buckets(10, 0);
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const float v = r.Range(-1.0f, 1.0f);
        // ASSERT stops the test at once, because a value outside the bounds could index past the
        // buckets below.
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        // Each bucket is 0.2 wide: v = 0.3 gives 1.3 * 5 = 6.5 and goes to bucket 6. The upper
        // bound itself gives 10, which std::min moves into bucket 9.
        ++buckets[std::min(9, static_cast<int>((v + 1.0f) * 5.0f))];
    }
    // The mean of this many uniform values has a standard deviation of about 0.0018, and a bucket
    // count one of about 95. Both tolerances are more than five times that.
    EXPECT_NEAR(sum / n, 0.0, 0.01);
    for (int count : buckets) EXPECT_NEAR(count, n / 10, n / 100);
    // Huge bounds of opposite sign do not overflow to infinity.
    const float wide = r.Range(-3e38f, 3e38f);
    // The width of this range, 6e38, is beyond the largest float, so max - min computed in float
    // would be infinite.
    EXPECT_TRUE(std::isfinite(wide));
}

TEST(RandomSourceTest, IntRangeExcludesMaxAndCoversTheRest) {
    RandomSource r(31u);
    std::vector<int> counts(10, 0);
    const int n = 50000;
    for (int i = 0; i < n; ++i) {
        const int v = r.Range(-3, 7);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 7);
        // Adding 3 maps -3..6 onto the indices 0..9; the two ASSERTs above keep v within that
        // span.
        ++counts[v + 3];
    }
    for (int count : counts) EXPECT_NEAR(count, n / 10, n / 50);
    // Empty and reversed ranges return the lower argument, min, unlike the float version, which
    // accepts swapped bounds.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 3), 5);
    EXPECT_EQ(r.Range(0, 1), 0);
    // The widest range: no overflow, both signs appear.
    bool negative = false, positive = false;
    for (int i = 0; i < 64; ++i) {
        // The width is 2^32 - 1, which does not fit in an int, so the subtraction has to be done
        // in a wider or unsigned type.
        const int v = r.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

// draws is the number of Next() calls that move a generator exactly as far as call does.
struct DrawCase {
    const char* name;
    std::function<void(RandomSource&)> call;
    int draws;
};

TEST(RandomSourceTest, EachCallConsumesItsDocumentedDraws) {
    // The empty range still costs a draw, so the sequence that follows does not depend on the
    // bounds. The shapes have constant counts too, which a loop that redraws rejected points could
    // not promise.
    const std::vector<DrawCase> cases = {
        {"Next", [](RandomSource& r) { r.Next(); }, 1},
        {"Value", [](RandomSource& r) { r.Value(); }, 1},
        {"Range(float)", [](RandomSource& r) { r.Range(-1.0f, 1.0f); }, 1},
        {"Range(int)", [](RandomSource& r) { r.Range(0, 10); }, 1},
        {"Range(int), empty", [](RandomSource& r) { r.Range(4, 4); }, 1},
        {"InsideUnitCircle", [](RandomSource& r) { r.InsideUnitCircle(); }, 2},
        {"OnUnitCircle", [](RandomSource& r) { r.OnUnitCircle(); }, 1},
        {"OnUnitSphere", [](RandomSource& r) { r.OnUnitSphere(); }, 2},
        {"InsideUnitSphere", [](RandomSource& r) { r.InsideUnitSphere(); }, 3},
        {"Rotation", [](RandomSource& r) { r.Rotation(); }, 3},
    };
    for (const DrawCase& c : cases) {
        // Both start from one seed. Comparing the saved states instead of the next outputs shows
        // the position in the sequence directly.
        RandomSource used(8u), counted(8u);
        c.call(used);
        for (int i = 0; i < c.draws; ++i) counted.Next();
        EXPECT_EQ(used.Save(), counted.Save()) << c.name;
    }
    // The camera shake draws its two offsets in order from one source.
    RandomSource shake(3u), manual(3u);
    const float u1 = shake.Range(-0.5f, 0.5f), u2 = shake.Range(-0.5f, 0.5f);
    EXPECT_EQ(u1, manual.Range(-0.5f, 0.5f));
    EXPECT_EQ(u2, manual.Range(-0.5f, 0.5f));
}

TEST(RandomSourceTest, ShapesAreUniform) {
    RandomSource r(11u);
    const int n = 40000;
    int innerDisc = 0, innerBall = 0, upper = 0;
    glm::vec3 sphereMean(0.0f);
    for (int i = 0; i < n; ++i) {
        const glm::vec2 disc = r.InsideUnitCircle();
        // The small margin allows for rounding in the sine, cosine and square root of a point
        // right on the edge.
        ASSERT_LE(engine::Vector::Magnitude(disc), 1.0f + 1e-6f);
        if (engine::Vector::Magnitude(disc) < 0.5f) ++innerDisc;

        const glm::vec2 ring = r.OnUnitCircle();
        ASSERT_NEAR(engine::Vector::Magnitude(ring), 1.0f, 1e-5f);

        const glm::vec3 onSphere = r.OnUnitSphere();
        ASSERT_NEAR(engine::Vector::Magnitude(onSphere), 1.0f, 1e-5f);
        sphereMean += onSphere;
        if (onSphere.y > 0.5f) ++upper;  // a cap of height 0.5 holds a quarter of the surface

        const glm::vec3 ball = r.InsideUnitSphere();
        ASSERT_LE(engine::Vector::Magnitude(ball), 1.0f + 1e-6f);
        if (engine::Vector::Magnitude(ball) < 0.5f) ++innerBall;

        const glm::quat q = r.Rotation();
        ASSERT_NEAR(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z, 1.0f, 1e-5f);
    }
    // Area grows with the square of the radius, hence 0.5^2 = 0.25, and volume with the cube,
    // hence 0.5^3 = 0.125. Using the raw draw as the radius would crowd the centre and put half of
    // the points inside.
    EXPECT_NEAR(innerDisc / double(n), 0.25, 0.015);  // area fraction of the inner half radius
    EXPECT_NEAR(innerBall / double(n), 0.125, 0.01);  // volume fraction
    EXPECT_NEAR(upper / double(n), 0.25, 0.015);
    sphereMean /= float(n);
    // The mean of 40000 independent unit vectors has a typical length of 1 / sqrt(40000) = 0.005.
    // Points crowding evenly at both poles would still average to zero; the cap count above
    // catches that case.
    EXPECT_LT(engine::Vector::Magnitude(sphereMean), 0.02f);
}

}  // namespace
