// Grid cells: arithmetic, comparisons, texts and world positions.
#include "kit/Int2.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Checks the grid cell type against literal expected values, mostly in tables whose rows are
// independent of each other. The edges of the 32-bit range get rows of their own, since arithmetic
// wraps there while distances, absolute values and converted positions are held at the limit. No
// state is shared between tests. A failing row is named by the trace text set before its check.
TEST(Int2Test, Constants) {
    EXPECT_EQ(Int2::zero, Int2(0, 0));
    EXPECT_EQ(Int2::one, Int2(1, 1));
    EXPECT_EQ(Int2::right, Int2(1, 0));
    EXPECT_EQ(Int2::left, Int2(-1, 0));
    EXPECT_EQ(Int2::up, Int2(0, 1));
    EXPECT_EQ(Int2::down, Int2(0, -1));
    EXPECT_EQ(Int2::min, Int2(INT_MIN, INT_MIN));
    EXPECT_EQ(Int2::max, Int2(INT_MAX, INT_MAX));
}

TEST(Int2Test, ComponentWiseArithmetic) {
    struct Case {
        const char* name;
        Int2 result;
        Int2 expected;
    };
    // Division drops the fraction towards zero on each axis, so -7 / 3 gives -2. A zero divisor
    // gives 0 on its own axis only: (7, -7) / (2, 0) is (3, 0).
    const Int2 a(7, -7), b(2, 3);
    const std::vector<Case> cases = {
        {"a + b", a + b, {9, -4}},
        {"a - b", a - b, {5, -10}},
        {"-b", -b, {-2, -3}},
        {"n - b", 10 - b, {8, 7}},
        {"a * b", a * b, {14, -21}},
        {"a * n", a * -3, {-21, 21}},
        {"a / b", a / b, {3, -2}},
        {"(7, -7) / (2, 0)", Int2(7, -7) / Int2(2, 0), {3, 0}},
        {"(-7, 5) / 2", Int2(-7, 5) / 2, {-3, 2}},
        {"a / 0", a / 0, {0, 0}},
        {"Min", Int2::Min(a, b), {2, -7}},
        {"Max", Int2::Max(a, b), {7, 3}},
        {"Abs", Int2::Abs(a), {7, 7}},
        // 32-bit wrap-around, as the integers themselves do it
        {"max + one", Int2::max + Int2::one, Int2::min},
        {"-min", -Int2::min, Int2::min},
        {"min / -1", Int2::min / -1, Int2::min},
        {"max * 2", Int2::max * 2, {-2, -2}},
        // absolute values never turn negative
        {"Abs(min)", Int2::Abs(Int2::min), Int2::max},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, c.expected);
    }
    Int2 sum(1, 2);
    // Unlike the operators, Add changes the cell it is called on.
    sum.Add(Int2(10, -20));
    EXPECT_EQ(sum, Int2(11, -18));
}

// The distance is the sum of both axis differences, with no diagonal steps: |1 + 3| + |2 - 5| = 4
// + 3 = 7.
TEST(Int2Test, DistanceCountsGridSteps) {
    EXPECT_EQ(Int2::Distance(Int2(1, 2), Int2(-3, 5)), 7);
    EXPECT_EQ(Int2::Distance(Int2::zero, Int2::zero), 0);
    EXPECT_EQ(Int2::Distance(Int2::min, Int2::max), INT_MAX);  // held at the largest integer
}

TEST(Int2Test, EqualityAndHash) {
    const Int2 a(3, 4);
    EXPECT_TRUE(a.Equals(Int2(3, 4)));
    EXPECT_TRUE(a.Equals(3, 4));
    EXPECT_FALSE(a.Equals(4, 3));
    EXPECT_TRUE(a != Int2(4, 3));
    EXPECT_TRUE(a.Equals(std::any(Int2(3, 4))));
    EXPECT_FALSE(a.Equals(std::any(Int2(3, 5))));
    // An empty any, or one that holds another type, compares as unequal instead of throwing.
    EXPECT_FALSE(a.Equals(std::any()));
    EXPECT_FALSE(a.Equals(std::any(7)));
    EXPECT_EQ(a.GetHashCode(), 7);
    // The hash is x + y with 32-bit wrap-around, so INT_MAX twice gives -2. Different cells may
    // share a hash, as (3, 4) and (4, 3) do.
    EXPECT_EQ(Int2::max.GetHashCode(), -2);
}

TEST(Int2Test, Texts) {
    EXPECT_EQ(Int2(-5, 12).Log(), "(-5, 12)");
    EXPECT_EQ(Int2(1, 2) + " cell", "(1, 2) cell");
    EXPECT_EQ(std::string("at ") + Int2(1, 2), "at (1, 2)");
}

// Positions are divided by the slot size and rounded down, not towards zero: -0.5 falls in cell -1
// and -0.01 / 2 too. The flag picks z instead of y for the second axis. Values beyond the integer
// range are held at its ends, and NaN gives 0.
TEST(Int2Test, WorldPositionsAndCells) {
    struct Case {
        glm::vec3 pos;
        float slot;
        bool yToZ;
        Int2 cell;
    };
    const std::vector<Case> cases = {
        {{-0.5f, 0.0f, 2.5f}, 1.0f, true, {-1, 2}},
        {{-0.5f, 0.0f, 2.5f}, 1.0f, false, {-1, 0}},
        {{4.0f, -4.0f, 0.0f}, 2.0f, false, {2, -2}},
        {{3.99f, 0.0f, -0.01f}, 2.0f, true, {1, -1}},
        {{1e30f, -1e30f, 0.0f}, 1.0f, false, {INT_MAX, INT_MIN}},
        {{std::nanf(""), 1.0f, 0.0f}, 1.0f, false, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos.x << ", " << c.pos.y << ", " << c.pos.z);
        EXPECT_EQ(Int2::PosToGrid(c.pos, c.slot, c.yToZ), c.cell);
    }
    // The way back multiplies by the slot size, -3 * 1.5 = -4.5, and leaves the unused axis at 0.
    EXPECT_EQ(Int2::GridToPos(Int2(2, -3), 1.5f, true), glm::vec3(3.0f, 0.0f, -4.5f));
    EXPECT_EQ(Int2::GridToPos(Int2(2, -3), 1.5f, false), glm::vec3(3.0f, -4.5f, 0.0f));
}

// Both axis differences must be below the range. Around (5, 5) with range 3, (3, 7) is 2 away on
// each axis and inside, while (3, 8) is 3 away and outside. Range 0 excludes even the point
// itself.
TEST(Int2Test, InRangeIsStrictOnBothAxes) {
    struct Case {
        Int2 point;
        Int2 coord;
        int range;
        bool inRange;
    };
    const std::vector<Case> cases = {
        {{0, 0}, {2, 0}, 2, false},      {{0, 0}, {1, -1}, 2, true}, {{0, 0}, {0, 0}, 0, false},
        {{0, 0}, {0, 0}, 1, true},       {{5, 5}, {3, 7}, 3, true},  {{5, 5}, {3, 8}, 3, false},
        {Int2::max, Int2::max, 1, true},  // no overflow at the grid's edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point + " " + c.coord.Log() + " range " + std::to_string(c.range));
        EXPECT_EQ(Int2::InRange(c.point, c.coord, c.range), c.inRange);
        EXPECT_EQ(Int2::InRange(c.point, c.coord.x, c.coord.y, c.range), c.inRange);
    }
}

}  // namespace
