// Time: sleeping, pacing a polling loop, dates and the seed.
#pragma once
#include <limits>
#include <string>

namespace Clock {
void Sleep(double seconds);
// Paces the calling loop to passesPerSecond passes a second.
void LimitRate(int passesPerSecond);

// The pacing rule behind LimitRate, on whichever clock a backend runs by.
// dueMs is the loop's schedule: when its current pass is due to end (start it
// at kNotScheduled). The result is how long the pass that ends at nowMs waits.
// Passes keep to a fixed schedule, so one that comes late shortens the wait of
// the next instead of pushing every later pass back; a pass more than a whole
// period late (the loop was away: a command ran, the system was paused) starts
// the schedule afresh, so the loop never races to make up for lost passes.
inline constexpr double kNotScheduled = -std::numeric_limits<double>::infinity();
double PaceWaitMs(double& dueMs, double nowMs, int passesPerSecond);
double SecondsSinceMidnight();
std::string DateText();  // MM-DD-YYYY
std::string TimeText();  // HH:MM:SS
// Milliseconds on the clock the system runs by (virtual in the headless backend).
double NowMs();
}  // namespace Clock
