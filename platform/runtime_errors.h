// Runtime errors of platform operations. A failing operation raises its error
// number through the installed handler and yields 0 or an empty text; no C++
// exception leaves the platform.
#pragma once

namespace Platform {
using ErrorHandler = void (*)(int errorCode);
void SetErrorHandler(ErrorHandler handler);
void RaiseError(int errorCode);
}  // namespace Platform
