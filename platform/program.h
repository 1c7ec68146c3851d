// Ending the system.
#pragma once

namespace Program {
// Closes all files, shows "Press any key to continue" on row 50, waits for a
// key and closes the window. Does not return.
[[noreturn]] void End();
}  // namespace Program
