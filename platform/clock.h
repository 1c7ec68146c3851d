// Time: sleeping, pacing a polling loop, dates and the seed.
#pragma once
#include <string>

namespace Clock {
void Sleep(double seconds);
// Paces the calling loop to at most passesPerSecond passes a second.
void LimitRate(int passesPerSecond);
double SecondsSinceMidnight();
std::string DateText();  // MM-DD-YYYY
std::string TimeText();  // HH:MM:SS
// Milliseconds on the clock the system runs by (virtual in the headless backend).
double NowMs();
}  // namespace Clock
