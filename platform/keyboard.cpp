#include "platform/keyboard.h"

#include <array>
#include <atomic>
#include <cstring>
#include <deque>

#include "platform/backend.h"

namespace Keyboard {
namespace {

// A single-producer single-consumer ring: the console layer pushes, the
// system's logic pops.
template <typename T, size_t Capacity>
struct Ring {
    std::array<T, Capacity + 1> slots{};
    std::atomic<size_t> head{0};  // next to pop
    std::atomic<size_t> tail{0};  // next to push

    bool Push(T value) {
        size_t t = tail.load(std::memory_order_relaxed);
        size_t next = (t + 1) % slots.size();
        if (next == head.load(std::memory_order_acquire)) return false;
        slots[t] = value;
        tail.store(next, std::memory_order_release);
        return true;
    }
    bool Empty() const { return head.load(std::memory_order_relaxed) == tail.load(std::memory_order_acquire); }
    bool Pop(T& value) {
        size_t h = head.load(std::memory_order_relaxed);
        if (h == tail.load(std::memory_order_acquire)) return false;
        value = slots[h];
        head.store((h + 1) % slots.size(), std::memory_order_release);
        return true;
    }
    void Drain() {
        T ignored;
        while (Pop(ignored)) {
        }
    }
};

// A typed entry: a character in the low byte, or 0x100 plus a scan code for an extended key.
Ring<uint16_t, kTypeAhead> typed;
Ring<int32_t, kEventQueue> events;

// What arrived while a ring was full, oldest first. Only the producer touches
// these, so the rings stay single-producer single-consumer.
std::deque<uint16_t> typedHeldBack;
std::deque<int32_t> eventsHeldBack;

// Moves held-back entries into their ring while it has room; true when none is left.
template <typename T, size_t Capacity>
bool MoveHeldBack(std::deque<T>& heldBack, Ring<T, Capacity>& ring, std::atomic<int>& waiting) {
    while (!heldBack.empty() && ring.Push(heldBack.front())) {
        heldBack.pop_front();
        waiting.fetch_add(1, std::memory_order_release);
    }
    return heldBack.empty();
}

// Queues one entry behind everything held back before it.
template <typename T, size_t Capacity>
void PushInOrder(T value, std::deque<T>& heldBack, Ring<T, Capacity>& ring, std::atomic<int>& waiting) {
    if (MoveHeldBack(heldBack, ring, waiting) && ring.Push(value)) {
        waiting.fetch_add(1, std::memory_order_release);
        return;
    }
    heldBack.push_back(value);
}

// Held keys as of the last event handed out: event codes below 65536, and the
// six modifiers.
std::array<bool, 65536> held{};
std::array<bool, 6> modifierHeld{};

bool* HeldSlot(int32_t code) {
    if (code >= 0 && code < 65536) return &held[size_t(code)];
    if (code >= kRightShift && code <= kLeftAlt) return &modifierHeld[size_t(code - kRightShift)];
    return nullptr;
}

}  // namespace

namespace Queue {

std::atomic<int> typedWaiting{0};
std::atomic<int> eventsWaiting{0};
// Whether the last PollKey found the buffer empty: an input routine that then
// paces itself is waiting for a key.
bool lastPollEmpty = true;

std::string TakeTyped() {
    uint16_t entry;
    lastPollEmpty = !typed.Pop(entry);
    if (lastPollEmpty) return std::string();
    typedWaiting.fetch_sub(1, std::memory_order_relaxed);
    if (entry & 0x100) return std::string{'\0', char(entry & 0xFF)};
    return std::string(1, char(entry & 0xFF));
}

int32_t TakeEvent() {
    int32_t code;
    if (!events.Pop(code)) return 0;
    eventsWaiting.fetch_sub(1, std::memory_order_relaxed);
    if (bool* slot = HeldSlot(code < 0 ? -code : code)) *slot = code > 0;
    return code;
}

}  // namespace Queue

bool IsKeyDown(int32_t code) {
    bool* slot = HeldSlot(code);
    return slot && *slot;
}

std::string WaitKey() {
    for (;;) {
        std::string key = PollKey();
        if (!key.empty()) return key;
        Backend::Current().waitKey();
    }
}

void Flush() {
    uint16_t entry;
    while (typed.Pop(entry)) Queue::typedWaiting.fetch_sub(1, std::memory_order_relaxed);
    // Events still update the held-key table so that it stays in step.
    while (PollKeyEvent() != 0) {
    }
}

bool PushTyped(const std::string& entry) {
    if (entry.empty()) return false;
    uint16_t value = entry[0] == '\0' && entry.size() > 1 ? uint16_t(0x100 | uint8_t(entry[1])) : uint8_t(entry[0]);
    PushInOrder(value, typedHeldBack, typed, Queue::typedWaiting);
    return true;
}

bool PushEvent(int32_t code) {
    PushInOrder(code, eventsHeldBack, events, Queue::eventsWaiting);
    return true;
}

bool PushHeldBack() {
    const bool typedDone = MoveHeldBack(typedHeldBack, typed, Queue::typedWaiting);
    const bool eventsDone = MoveHeldBack(eventsHeldBack, events, Queue::eventsWaiting);
    return typedDone && eventsDone;
}

bool LastPollWasEmpty() { return Queue::lastPollEmpty; }

bool HasPending() { return !typed.Empty() || !events.Empty(); }

void Reset() {
    Queue::lastPollEmpty = true;
    typed.Drain();
    events.Drain();
    typedHeldBack.clear();
    eventsHeldBack.clear();
    Queue::typedWaiting.store(0);
    Queue::eventsWaiting.store(0);
    std::memset(held.data(), 0, sizeof held);  // one pass over the 64 KB table
    modifierHeld.fill(false);
}

}  // namespace Keyboard
