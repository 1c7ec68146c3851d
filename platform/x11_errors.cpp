// The X error and X I/O error handlers of the window. They live apart from the
// window backend because Xlib's header declares names (Window among them) that
// clash with the backend's own.
#include "platform/x11_errors.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kFailureStatus = 1;  // what Xlib's own handlers exit with

// Any X error that reaches the program-wide handler ends the process: Xlib's
// default would end it too, only through exit(). The handler may make no
// request to the server; XGetErrorText reads Xlib's own tables.
int OnXError(Display* display, XErrorEvent* error) {
    char text[256] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "vantrel: the program ends on an X error: %s (request %d.%d, resource 0x%lx)\n", text,
                 int(error->request_code), int(error->minor_code), error->resourceid);
    std::fflush(stderr);
    std::_Exit(kFailureStatus);
}

int OnXIOError(Display*) {
    std::fputs("vantrel: the program ends: the connection to the X display was lost\n", stderr);
    std::fflush(stderr);
    std::_Exit(kFailureStatus);
}

}  // namespace

namespace X11 {

void EndProcessOnErrors() {
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXIOError);
}

}  // namespace X11
