// The window backend: opens the 120 x 50 text window, runs the system's logic
// on a thread of its own and serves the window from the main thread.
#pragma once

namespace Window {
// Runs logic until the system ends; returns only when the window cannot be
// opened (with the exit status for that case).
int Run(void (*logic)());
}  // namespace Window
