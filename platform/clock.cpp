/*
 * Sends sleeping, pacing and the millisecond clock to the installed backend, while dates and the
 * time of day come from the system's local time.
 */
#include "platform/clock.h"

#include <ctime>

#include "platform/backend.h"

namespace Clock {

void Sleep(double seconds) { Backend::Current().sleep(seconds); }
void LimitRate(int passesPerSecond) { Backend::Current().limitRate(passesPerSecond); }
double NowMs() { return Backend::Current().nowMs(); }

double PaceWaitMs(double& dueMs, double nowMs, int passesPerSecond) {
    if (passesPerSecond <= 0) return 0;
    const double periodMs = 1000.0 / passesPerSecond;
    const double lateMs = nowMs - dueMs;
    // From kNotScheduled lateMs is infinite, so the schedule starts here without a wait.
    if (!(lateMs < periodMs)) {  // also the first pass
        dueMs = nowMs + periodMs;
        return 0;
    }
    // At 50 passes the period is 20 ms: with dueMs 100, a pass ending at 95 waits 5 and one at 107
    // waits 0, yet both move dueMs to 120.
    dueMs += periodMs;
    return lateMs < 0 ? -lateMs : 0;
}

namespace {
std::tm LocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}
std::string Format(const char* format) {
    std::tm local = LocalNow();
    char buffer[32];
    size_t n = std::strftime(buffer, sizeof buffer, format, &local);
    return std::string(buffer, n);
}
}  // namespace

double SecondsSinceMidnight() {
    std::tm local = LocalNow();
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
}
std::string DateText() { return Format("%m-%d-%Y"); }
std::string TimeText() { return Format("%H:%M:%S"); }

}  // namespace Clock
