/*
 * Holds the one table of hooks through which platform calls reach the window or headless side.
 * Install copies a whole new table over the defaults, and Current returns a reference to that same
 * table, so a call made after Install goes to the new hooks.
 */
#include "platform/backend.h"

#include <chrono>
#include <thread>

namespace Backend {
namespace {

double SteadyMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Until a backend installs its own hooks, everything behaves like a quiet
// console without a window.
Hooks current = {
    [](const std::string&) {},
    [] {},
    [](double seconds) {
        if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    },
    [](int) {},
    SteadyMs,
    [](double, double seconds, double, double) {
        // A silent tone still takes its full length, so callers keep their timing.
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    },
    [](const std::string&, double) {},
    [] { return std::string(); },
    [](const std::string&) {},
    [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); },
    [] { std::_Exit(0); },
};
}  // namespace

std::atomic<bool> pollHookArmed{false};
void (*pollHook)() = nullptr;

void Install(const Hooks& hooks) { current = hooks; }
const Hooks& Current() { return current; }

}  // namespace Backend
