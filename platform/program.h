// Ending the system.
#pragma once

namespace Program {
// Closes all files, shows "Press any key to continue" on row 50, waits for a
// key and closes the window. Does not return.
[[noreturn]] void End();

// The exit status of a process that an unexpected exception ended.
constexpr int kUncaughtExceptionStatus = 70;

// For the last-resort catch of a program's main routine: names the exception
// being handled on standard error, after the program's name, and ends the
// process at once with kUncaughtExceptionStatus. No destructor runs, so no
// other thread finds what it uses freed under it. Call it only inside a catch
// block.
[[noreturn]] void EndOnUncaughtException(const char* programName);
}  // namespace Program
