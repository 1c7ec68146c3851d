// The keyboard: a 15-key typed-key buffer and a key-event queue, both filled by
// the console layer and read by the system's logic.
#pragma once
#include <cstdint>
#include <string>

namespace Keyboard {

constexpr int kTypeAhead = 15;

// Key event codes of the modifier keys.
constexpr int32_t kRightShift = 100303;
constexpr int32_t kLeftShift = 100304;
constexpr int32_t kRightCtrl = 100305;
constexpr int32_t kLeftCtrl = 100306;
constexpr int32_t kRightAlt = 100307;
constexpr int32_t kLeftAlt = 100308;

// "" when the buffer is empty; one character for an ordinary key; NUL and the
// PC keyboard scan code for an extended key. Never waits.
std::string PollKey();
// The next key event: +code for a press, -code for a release, 0 when none.
int32_t PollKeyEvent();
// Whether the key with this event code is held, as of the last event handed out.
bool IsKeyDown(int32_t code);
// Waits for a typed key and returns it.
std::string WaitKey();
// Drops every typed key and event not yet taken.
void Flush();

// Producer side, used by the backends: a typed entry and the events of one key.
bool PushTyped(const std::string& entry);
bool PushEvent(int32_t code);
// Whether a typed key or an event waits (either queue).
bool HasPending();
// Whether the last PollKey found no key.
bool LastPollWasEmpty();
// Consumer-side reset for tests.
void Reset();

}  // namespace Keyboard
