// Lists of grid cells: bounds, membership, free areas, mean and middle, quarter turns.
#include "kit/Int2Extensions.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

namespace {

using Cells = std::vector<Int2>;

// Bounds are taken per axis, so a corner need not be a listed cell: -2 comes from the second cell
// and -1 from the first. An empty list gives the extreme starting values, so Min is then larger
// than Max.
TEST(Int2ExtensionsTest, BoundsOfALists) {
    const Cells cells = {{3, -1}, {-2, 4}, {0, 0}};
    EXPECT_EQ(Int2Extensions::Min(cells), Int2(-2, -1));
    EXPECT_EQ(Int2Extensions::Max(cells), Int2(3, 4));
    EXPECT_EQ(Int2Extensions::Min(Cells{}), Int2::max);
    EXPECT_EQ(Int2Extensions::Max(Cells{}), Int2::min);
    const std::array<Int2, 1> single = {Int2(3, 5)};
    EXPECT_EQ(Int2Extensions::Middle(single), Int2(3, 5));
    EXPECT_EQ(Int2Extensions::Middle(cells), Int2(0, 1));  // (1, 3) / 2
    // Adding the two equal corners would overflow 32 bits, so the halving has to survive that.
    EXPECT_EQ(Int2Extensions::Middle(Cells{{INT_MAX, INT_MIN}}), Int2(INT_MAX, INT_MIN));
}

TEST(Int2ExtensionsTest, Membership) {
    const Cells cells = {{1, 2}, {3, 4}};
    EXPECT_TRUE(Int2Extensions::Has(cells, Int2(3, 4)));
    EXPECT_TRUE(Int2Extensions::Has(cells, 1, 2));
    EXPECT_FALSE(Int2Extensions::Has(cells, 2, 1));
    EXPECT_FALSE(Int2Extensions::Has(Cells{}, 0, 0));
}

// The area is half-open: from the position up to, but not including, position plus size. A width
// or height of zero or less contains no cell and so fits whatever is listed.
TEST(Int2ExtensionsTest, FitsWhenNoListedCellIsInTheArea) {
    struct Case {
        Cells cells;
        int xPos, yPos, xSize, ySize;
        bool fits;
    };
    const std::vector<Case> cases = {
        {{}, 0, 0, 5, 5, true},
        {{{0, 0}}, 0, 0, 0, 3, true},   // no width
        {{{0, 0}}, 0, 0, 3, 0, true},   // no height
        {{{0, 0}}, 0, 0, -2, 3, true},  // negative size
        {{{0, 0}}, 0, 0, 1, 1, false},
        {{{2, 1}}, 0, 0, 3, 2, false},
        {{{3, 1}}, 0, 0, 3, 2, true},  // x end is excluded
        {{{2, 2}}, 0, 0, 3, 2, true},  // y end is excluded
        {{{-1, 0}}, 0, 0, 3, 2, true},
        {{{5, 5}, {1000000, 1000000}}, 0, 0, 2000000000, 2000000000, false},  // huge area, answered at once
        {{{INT_MAX, INT_MAX}}, INT_MAX - 1, INT_MAX - 1, 10, 10, false},      // no overflow at the edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xPos << "," << c.yPos << " size " << c.xSize << "x" << c.ySize);
        EXPECT_EQ(Int2Extensions::Fits(c.cells, c.xPos, c.yPos, c.xSize, c.ySize), c.fits);
    }
}

TEST(Int2ExtensionsTest, AverageTruncatesTowardsZero) {
    EXPECT_EQ(Int2Extensions::Average(Cells{{1, -1}, {2, -2}}), Int2(1, -1));  // (1.5, -1.5)
    EXPECT_EQ(Int2Extensions::Average(Cells{}), Int2::zero);
    // The sum of two such cells exceeds 32 bits, yet the mean must come out exact.
    EXPECT_EQ(Int2Extensions::Average(Cells{{INT_MAX, INT_MIN}, {INT_MAX, INT_MIN}}), Int2(INT_MAX, INT_MIN));
}

// One clockwise turn maps (x, y) to (y, -x), so (2, 5) becomes (5, -2). Counts above three wrap:
// 11 turns equal 3, giving (-5, 2). A negative count leaves the cell as it is rather than turning
// it back.
TEST(Int2ExtensionsTest, QuarterTurnsClockwise) {
    struct Case {
        Int2 value;
        int rotations;
        Int2 expected;
    };
    const std::vector<Case> cases = {
        {Int2::right, 1, Int2::down},  {Int2::right, 2, Int2::left}, {Int2::right, 3, Int2::up},
        {Int2::right, 4, Int2::right}, {{1, 0}, 5, {0, -1}},         {{1, 2}, 0, {1, 2}},
        {{1, 2}, -1, {1, 2}},          {{2, 5}, 1, {5, -2}},         {{2, 5}, 11, {-5, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value + " by " + std::to_string(c.rotations));
        EXPECT_EQ(Int2Extensions::RotateCW(c.value, c.rotations), c.expected);
    }
    const Cells shape = {{1, 0}, {2, 5}};
    EXPECT_EQ(Int2Extensions::RotateCW(shape, 1), (Cells{{0, -1}, {5, -2}}));
    // The list form returns a new list and leaves its input unchanged.
    EXPECT_EQ(shape, (Cells{{1, 0}, {2, 5}}));
}

}  // namespace
