// FrameLimiter: the deadline schedule — steady periods that pay back a late wake-up, a fresh start
// after a hitch instead of a burst of frames, and a restart when the target rate changes.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/platform/FrameLimiter.h"

using engine::FrameLimiter;
using namespace std::chrono_literals;

namespace {

using Clock = FrameLimiter::Clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

TEST(FrameLimiterTest, SchedulesWholePeriodsAndRecoversFromHitches) {
    struct Step {
        double atMs;  // when the frame starts, from the first one
        double fps;
        double sleepMs;  // expected sleep before it
    };
    const Step steps[] = {
        {0, 60, 0},                     // the first frame starts at once
        {5, 60, 11.667},                // a quick frame sleeps to the 16.7 ms deadline
        {17.5, 60, 15.833},             // woke 0.8 ms late: the next deadline stays at 33.3 ms
        {33.4, 60, 16.6},               // on time
        {120, 60, 0},                   // a hitch of more than a frame: start again from now...
        {121, 60, 15.667},              // ...so the next frame is a whole period later, not at once
        {150, 30, 0},                   // a new rate starts a new schedule
        {160, 30, 23.333},  {0, 0, 0},  // marker: end
    };
    FrameLimiter limiter;
    const Clock::time_point start = Clock::now();
    for (const Step& s : steps) {
        if (s.fps == 0) break;
        SCOPED_TRACE(testing::Message() << "frame at " << s.atMs << " ms");
        const auto at =
            start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(s.atMs));
        EXPECT_NEAR(Ms(limiter.Plan(at, s.fps)), s.sleepMs, 0.01);
    }
}

TEST(FrameLimiterTest, NonPositiveRateMeansSixty) {
    FrameLimiter limiter;
    const auto t0 = Clock::now();
    limiter.Plan(t0, -1);
    EXPECT_NEAR(Ms(limiter.Plan(t0, -1)), 1000.0 / 60.0, 0.01);
}

}  // namespace
