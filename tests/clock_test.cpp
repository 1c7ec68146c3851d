// The pacing of the input routines' polling loops, on the headless backend's
// virtual clock: passes keep their schedule on average.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/keyboard.h"

namespace {

class PacingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Headless::Install();
        Keyboard::Reset();
        // A key waits untaken, so the backend never feeds the script while pacing.
        Keyboard::PushTyped("a");
    }
    void TearDown() override { Keyboard::Reset(); }

    // Runs passes of LimitRate(30), pass i working workMs(i) first, then one
    // idle pass; returns the virtual milliseconds they took after a first pass
    // that starts the schedule.
    static double PassesTake(int passes, const std::function<double(int)>& workMs) {
        Clock::LimitRate(30);
        const double start = Clock::NowMs();
        for (int i = 0; i < passes; ++i) {
            Clock::Sleep(workMs(i) / 1000.0);
            Clock::LimitRate(30);
        }
        Clock::LimitRate(30);
        return Clock::NowMs() - start;
    }
};

constexpr double kPeriodMs = 1000.0 / 30;

TEST_F(PacingTest, PassesKeepThirtyASecondOnAverage) {
    struct Case {
        const char* name;
        std::function<double(int)> workMs;
    } cases[] = {
        {"idle passes", [](int) { return 0.0; }},
        {"busy passes shorter than a period", [](int) { return 30.0; }},
        // A late pass shortens the next wait instead of pushing the schedule back.
        {"every 7th pass 50 ms long", [](int i) { return i % 7 == 3 ? 50.0 : 0.0; }},
        {"every other pass 60 ms long", [](int i) { return i % 2 == 0 ? 60.0 : 0.0; }},
        {"passes of uneven length", [](int i) { return double((i * 37) % 60); }},
    };
    for (const Case& c : cases) EXPECT_NEAR(PassesTake(300, c.workMs), 301 * kPeriodMs, 1e-6) << c.name;
}

TEST_F(PacingTest, ALongAbsenceStartsTheScheduleAfresh) {
    // After a second away (a command ran) the loop does not race through the
    // passes it missed: the next ones come a period apart again.
    Clock::LimitRate(30);
    Clock::Sleep(1.0);
    const double back = Clock::NowMs();
    Clock::LimitRate(30);
    EXPECT_DOUBLE_EQ(Clock::NowMs(), back);  // late: no wait
    for (int i = 1; i <= 5; ++i) {
        Clock::LimitRate(30);
        EXPECT_NEAR(Clock::NowMs() - back, i * kPeriodMs, 1e-6) << i;
    }
}

TEST_F(PacingTest, PassesLongerThanAPeriodDoNotWait) {
    // The loop is as slow as its passes; it never waits on top of them.
    Clock::LimitRate(30);
    for (int i = 0; i < 50; ++i) {
        const double before = Clock::NowMs();
        Clock::Sleep(0.040);
        Clock::LimitRate(30);
        EXPECT_NEAR(Clock::NowMs() - before, 40.0, 1e-6) << i;
    }
}

}  // namespace
