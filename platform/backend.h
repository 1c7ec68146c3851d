// What differs between the window and the headless backend. Only the
// platform's own facilities call these hooks; the system's code calls the
// facilities. keyboard.h includes this header because its inline polls check
// the poll hook themselves.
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

// Set by a backend that needs to act inside the keyboard polls: the headless
// driver once a timed key or its guard is due, the window while it is paused.
// Until then a poll checks it with one load.
extern std::atomic<bool> pollHookArmed;
extern void (*pollHook)();

}  // namespace Backend
