// The seeded random record: reproducible sequences, ranges, and resuming from a stored state.
#include "kit/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/Log.h"

namespace {

// The record is taken by reference, so drawing moves it on and a second call continues the
// sequence. The upper end, 1000, is not among the results.
std::vector<int> Draw(Random& random, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(random.Next(0, 1000));
    return out;
}

TEST(RandomTest, EqualSeedsGiveEqualSequences) {
    Random a(42), b(42), c(43);
    const auto first = Draw(a, 20);
    EXPECT_EQ(first, Draw(b, 20));
    EXPECT_NE(first, Draw(c, 20));

    Random t1("level-3"), t2(std::string("level-3")), t3("level-4");
    const auto fromText = Draw(t1, 20);
    EXPECT_EQ(fromText, Draw(t2, 20));
    EXPECT_NE(fromText, Draw(t3, 20));
}

TEST(RandomTest, TheSequenceOfASeedIsFixed) {
    // Pinned values: a seed must give these numbers on every platform and standard library.
    Random random(12345);
    // The three checks share one sequence and depend on their order: Next comes after six draws,
    // NextF after seven. Another draw in between would shift the later values.
    EXPECT_EQ(Draw(random, 6), (std::vector<int>{929, 890, 316, 130, 183, 39}));
    EXPECT_EQ(random.Next(), -1268903939);
    EXPECT_EQ(random.NextF(0.0f, 1.0f), 0.826436102f);
}

TEST(RandomTest, TextSeedsUseAFixedHash) {
    EXPECT_EQ(Random::HashSeed(""), static_cast<int>(2166136261u));
    // The hash uses all 32 bits, so a value above INT_MAX becomes a negative int with the same
    // bits.
    EXPECT_EQ(Random::HashSeed("a"), static_cast<int>(0xE40C292Cu));
    EXPECT_EQ(Random::HashSeed("foobar"), static_cast<int>(0xBF9CF968u));
    EXPECT_EQ(Random("a").Seed(), Random(static_cast<int>(0xE40C292Cu)).Seed());
}

TEST(RandomTest, IntegerDrawsStayInTheirRange) {
    Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // The upper end is excluded, which leaves the 7 values -3 to 3; the 2000 draws must hit
        // each of them.
        const int v = random.Next(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 7u);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_LT(random.Next(), INT_MAX);
        const int v = random.Next(10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
    }
    // An empty range gives its lower end; a reversed one throws.
    EXPECT_EQ(random.Next(5, 5), 5);
    EXPECT_THROW(random.Next(5, 4), std::invalid_argument);
    EXPECT_THROW(random.Next(-1), std::invalid_argument);
}

TEST(RandomTest, FloatDrawsIncludeBothEnds) {
    Random random(99);
    // Each starts at the opposite end of the range, so the draws have to move it to the end it is
    // tested against.
    float lowest = 4.0f, highest = 2.0f;
    for (int i = 0; i < 5000; ++i) {
        const float v = random.NextF(2.0f, 4.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 4.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        // 0.1f and 0.3f aren't exact in binary, so this checks that rounding doesn't carry a
        // result past either end.
        const float w = random.NextF(0.1f, 0.3f);
        ASSERT_GE(w, 0.1f);
        ASSERT_LE(w, 0.3f);
        const float u = random.NextF(1.0f);
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    // 0.01 is 0.5% of the range, about 25 of 5000 evenly spread draws, and the fixed seed makes
    // the outcome repeatable.
    EXPECT_LT(lowest, 2.01f);
    EXPECT_GT(highest, 3.99f);
}

TEST(RandomTest, EveryDrawCountsOneIteration) {
    Random random(1);
    EXPECT_EQ(random.State(), 0);
    random.Next();
    random.NextF(2.0f, 4.0f);
    random.Next(3);
    EXPECT_EQ(random.State(), 3);
    // A range with a single possible result still uses up a draw, so the count doesn't depend on
    // the ranges asked for.
    random.Next(8, 8);
    EXPECT_EQ(random.State(), 4);
}

TEST(RandomTest, ARecordMadeFromASeedAndAStateResumesTheSequence) {
    Random original(2024);
    Draw(original, 5);
    original.NextF(-1.0f, 1.0f);
    original.Next();
    ASSERT_EQ(original.State(), 7);

    Random resumed(2024, original.State());
    // The state counts draws of either kind, 5 + 1 + 1 = 7. Seed and count are enough to resume;
    // the ranges drawn before don't matter.
    EXPECT_EQ(resumed.State(), 7);
    EXPECT_EQ(Draw(resumed, 10), Draw(original, 10));

    Random fromText("seed", 3), reference("seed");
    Draw(reference, 3);
    EXPECT_EQ(Draw(fromText, 5), Draw(reference, 5));
    EXPECT_THROW(Random(1, -1), std::invalid_argument);
}

TEST(RandomTest, ALoadedRecordResumesWhereItWasStored) {
    Random original(555);
    Draw(original, 4);
    original.OnBeforeSerialize();
    const int storedSeed = original.seed, storedState = original.iterations;

    Random loaded;  // the storage fills the fields, then calls back
    loaded.seed = storedSeed;
    loaded.iterations = storedState;
    // From the two fields alone, this call puts the sequence 4 draws in.
    loaded.OnAfterDeserialize();
    EXPECT_EQ(loaded.State(), 4);
    EXPECT_EQ(Draw(loaded, 10), Draw(original, 10));
}

TEST(RandomTest, ANegativeStoredStateStartsTheSequenceAgain) {
    Random loaded, reference(9);
    loaded.seed = 9;
    loaded.iterations = -4;
    engine::LogCapture log;
    // A negative stored state is logged and replaced by 0, while the constructor throws for one.
    loaded.OnAfterDeserialize();
    EXPECT_EQ(log.Messages(engine::LogLevel::Error),
              (std::vector<std::string>{
                  "[RANDOM] ERROR: stored state -4 is negative, starting the sequence of seed 9 again."}));
    EXPECT_EQ(loaded.State(), 0);
    EXPECT_EQ(Draw(loaded, 5), Draw(reference, 5));
}

}  // namespace
