// The window's X connection: what happens when it fails.
#pragma once

namespace X11 {
// Makes an X error (a request on a window destroyed under the program, such
// as BadWindow) and a lost connection end the process at once, with a line on
// standard error and exit status 1. Xlib's own handlers call exit(), whose
// static destructors would free what the logic thread is still using. Call it
// before SDL's video starts: SDL's handler, which puts the display mode back,
// then hands each error on to this one.
void EndProcessOnErrors();
}  // namespace X11
