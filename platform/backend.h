// What differs between the window and the headless backend. The system's code
// never sees this; only the platform's own facilities call the hooks.
#pragma once
#include <atomic>
#include <string>

namespace Backend {

struct Hooks {
    void (*setTitle)(const std::string& title);
    void (*centerWindow)();
    void (*sleep)(double seconds);
    void (*limitRate)(int passesPerSecond);  // an input routine's idle pass
    double (*nowMs)();
    void (*playTone)(double frequency, double seconds, double articulation, double volume);
    void (*playWav)(const std::string& path, double volume);
    std::string (*getClipboard)();
    void (*setClipboard)(const std::string& text);
    void (*waitKey)();  // an input routine waits for a key with an empty buffer
    void (*endProgram)();  // closes the window and ends the process (must not return)
};

void Install(const Hooks& hooks);
const Hooks& Current();

// Set by a backend that wants to look in on the keyboard polls (the headless
// driver's timed keys and guard, the window's Pause); checked with one load per
// poll. An armed hook runs once every kPollsPerHook polls: within microseconds
// during a run, yet rarely enough that what it does (reading the clock) costs
// the run nothing. Input routines that wait go through the hooks above, which
// act at once.
extern std::atomic<bool> pollHookArmed;
extern void (*pollHook)();
constexpr int kPollsPerHook = 4096;
// The countdown to the next hook call; the logic thread's own.
extern int pollsUntilHook;

inline void CountPoll() {
    if (--pollsUntilHook > 0) return;
    pollsUntilHook = kPollsPerHook;
    pollHook();
}

}  // namespace Backend
