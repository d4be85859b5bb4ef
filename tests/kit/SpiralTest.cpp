// The square walk outward from the origin.
#include "kit/Spiral.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

// Checks the spiral walk by its first cells, by the area it covers and by restarting it at a
// chosen cell. The walk starts at the origin, steps right and then turns anticlockwise in growing
// rings.
TEST(SpiralTest, TheFirst25Cells) {
    const std::vector<Int2> expected = {{0, 0},   {1, 0},  {1, 1},  {0, 1},  {-1, 1}, {-1, 0},  {-1, -1},
                                        {0, -1},  {1, -1}, {2, -1}, {2, 0},  {2, 1},  {2, 2},   {1, 2},
                                        {0, 2},   {-1, 2}, {-2, 2}, {-2, 1}, {-2, 0}, {-2, -1}, {-2, -2},
                                        {-1, -2}, {0, -2}, {1, -2}, {2, -2}};
    Spiral spiral;
    std::vector<Int2> walked = {spiral.Coord()};
    while (walked.size() < expected.size()) walked.push_back(spiral.NextCoord());
    EXPECT_EQ(walked, expected);
}

TEST(SpiralTest, AfterNTimesNCellsTheSquareOfSideNIsCovered) {
    Spiral spiral;
    std::set<std::pair<int, int>> seen = {{0, 0}};
    for (int n = 3; n <= 41; n += 2) {
        // Each step must add a new cell. The assertion ends the test on a repeat; otherwise the
        // set would stop growing and the loop might not end.
        while (static_cast<int>(seen.size()) < n * n) {
            spiral.Next();
            ASSERT_TRUE(seen.insert({spiral.X(), spiral.Y()}).second) << "visited twice: " << spiral.Coord();
        }
        // For side 3 the half is 1, so the nine distinct cells within -1 to 1 are the full square.
        const int half = n / 2;
        for (const auto& [x, y] : seen) {
            ASSERT_LE(std::abs(x), half);
            ASSERT_LE(std::abs(y), half);
        }
    }
}

TEST(SpiralTest, ResetAndSetCoord) {
    Spiral spiral;
    spiral.Next();
    spiral.Next();
    spiral.Reset();
    EXPECT_EQ(spiral.Coord(), Int2::zero);
    EXPECT_EQ(spiral.NextCoord(), Int2(1, 0));
    spiral.SetCoord(2, -1);
    // The walk goes on from a set cell as if it had walked there: (2, -1) is followed by (2, 0) in
    // the list above.
    EXPECT_EQ(spiral.NextCoord(), Int2(2, 0));
    EXPECT_EQ(spiral.X(), 2);
    EXPECT_EQ(spiral.Y(), 0);
}

}  // namespace
