// The keyboard: the typed-key buffer and the key-event queue, both filled by
// the console layer and read by the system's logic.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/backend.h"

namespace Keyboard {

// The typed-key buffer holds this many keys, the key-event queue four times as
// many (a key makes a press and a release, and Shift two more). A key that
// arrives while its queue is full is held back by the console layer and moves
// in, in order, as soon as there is room: keys typed faster than they are taken
// wait, none is lost.
constexpr int kTypeAhead = 1024;
constexpr int kEventQueue = 4 * kTypeAhead;

// Key event codes of the modifier keys.
constexpr int32_t kRightShift = 100303;
constexpr int32_t kLeftShift = 100304;
constexpr int32_t kRightCtrl = 100305;
constexpr int32_t kLeftCtrl = 100306;
constexpr int32_t kRightAlt = 100307;
constexpr int32_t kLeftAlt = 100308;

// How many typed keys and events wait. The queues keep them; the polls below
// read them so that a poll with nothing waiting (once per emulated
// instruction during a run) costs two loads.
namespace Queue {
extern std::atomic<int> typedWaiting;
extern std::atomic<int> eventsWaiting;
extern bool lastPollEmpty;
std::string TakeTyped();
int32_t TakeEvent();
}  // namespace Queue

// "" when the buffer is empty; one character for an ordinary key; NUL and the
// PC keyboard scan code for an extended key. Never waits.
inline std::string PollKey() {
    if (Backend::pollHookArmed.load(std::memory_order_relaxed)) [[unlikely]]
        Backend::pollHook();
    if (Queue::typedWaiting.load(std::memory_order_acquire) == 0) {
        Queue::lastPollEmpty = true;
        return std::string();
    }
    return Queue::TakeTyped();
}
// The next key event: +code for a press, -code for a release, 0 when none.
inline int32_t PollKeyEvent() {
    if (Backend::pollHookArmed.load(std::memory_order_relaxed)) [[unlikely]]
        Backend::pollHook();
    if (Queue::eventsWaiting.load(std::memory_order_acquire) == 0) return 0;
    return Queue::TakeEvent();
}
// Whether the key with this event code is held, as of the last event handed out.
bool IsKeyDown(int32_t code);
// The typed entry of the key press that the last event handed out belongs to
// (a press, or the release of that press) never reaches PollKey: taken out of
// the typed-key buffer if it waits there, or as soon as it arrives. Every
// other typed key stays where it is. Nothing happens when that press typed
// nothing or its entry has been read already.
void DropEntryOfLastEvent();
// Waits for a typed key and returns it.
std::string WaitKey();
// Drops every typed key and event waiting in the queues. (Keys the console
// layer still holds back, which happens only while more than a full buffer
// waits, come in after.)
void Flush();

// Producer side, used by the backends. A key that finds its queue full is
// held back.
// A typed entry without an event of its own (a key repeat); false only for an
// empty entry.
bool PushTyped(const std::string& entry);
// An event: a press that types nothing, or a release.
bool PushEvent(int32_t code);
// A key press with its typed entry ("" for a key that types nothing). The
// event goes in first, so that no reader takes the entry before the press can
// be seen; the press and its release remember the entry for
// DropEntryOfLastEvent.
void PushPress(int32_t code, const std::string& entry);
// Moves held-back keys and events into their queues as far as there is room;
// true when nothing is left held back. The producer calls it regularly.
bool PushHeldBack();
// Whether a typed key or an event waits in the queues (consumer side).
bool HasPending();
// Whether the last PollKey found no key.
bool LastPollWasEmpty();
// Consumer-side reset for tests.
void Reset();

}  // namespace Keyboard
