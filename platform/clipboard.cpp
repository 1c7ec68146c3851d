/*
 * Hands clipboard text to and from the installed backend's hooks, unchanged.
 */
#include "platform/clipboard.h"

#include "platform/backend.h"

namespace Clipboard {
std::string GetText() { return Backend::Current().getClipboard(); }
void SetText(const std::string& text) { Backend::Current().setClipboard(text); }
}  // namespace Clipboard
