// Runs the whole monitor in-process on the headless backend from a key script.
#pragma once
#include <string>

#include "platform/console.h"
#include "platform/headless.h"

namespace Harness {

// Starts the monitor with a fixed seed, types the script and returns when the
// script is used up (or Q ended the system). The screen stays for inspection.
void RunMonitor(const std::string& script, double seed = 1);

// Sets up the headless backend with a blank screen and empty queues.
void ResetPlatform();

// Row text (UTF-8) without trailing blanks.
std::string Row(int row);

// The foreground and background of a cell.
int Fg(int row, int column);
int Bg(int row, int column);

// Runs build/vantrel-script with options and a script; returns its output.
std::string RunDriver(const std::string& options, const std::string& script, int* exitCode = nullptr);
// The same, with a shell command line put before the driver's (such as a
// change of folder, or a launcher that runs it as another user).
std::string RunDriverWith(const std::string& launcher, const std::string& options, const std::string& script,
                          int* exitCode = nullptr);

}  // namespace Harness
