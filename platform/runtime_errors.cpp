#include "platform/runtime_errors.h"

namespace Platform {
namespace {
ErrorHandler installedHandler = nullptr;
}

void SetErrorHandler(ErrorHandler handler) { installedHandler = handler; }

void RaiseError(int errorCode) {
    // Before a handler is installed errors pass silently.
    if (installedHandler) installedHandler(errorCode);
}
}  // namespace Platform
