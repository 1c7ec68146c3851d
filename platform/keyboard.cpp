#include "platform/keyboard.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <vector>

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

// Typed entries are numbered in the order they are pushed, from 0. An event
// carries the number of the typed entry of the key press it belongs to, plus
// one (0: that press typed nothing, or the event is no key's).
struct Event {
    int32_t code = 0;
    uint64_t entry = 0;
};
Ring<Event, kEventQueue> events;

// What arrived while a ring was full, oldest first. Only the producer touches
// these, so the rings stay single-producer single-consumer.
std::deque<uint16_t> typedHeldBack;
std::deque<Event> eventsHeldBack;

// Producer side: how many typed entries were pushed, and the entry of each
// key held down, by its event code, for its release.
uint64_t typedPushed = 0;
std::unordered_map<int32_t, uint64_t> pressEntries;

// Consumer side: how many typed entries left the buffer, the entry of the
// last event handed out, and the entries to drop as they come up (rarely
// more than one, in ascending order).
uint64_t typedTaken = 0;
uint64_t lastEventEntry = 0;
std::vector<uint64_t> entriesToDrop;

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

// Whether the typed entry with this number is one to drop; forgets the
// numbers it has passed.
bool SkipDropped(uint64_t number) {
    auto passed = std::upper_bound(entriesToDrop.begin(), entriesToDrop.end(), number);
    const bool drop = passed != entriesToDrop.begin() && *(passed - 1) == number;
    entriesToDrop.erase(entriesToDrop.begin(), passed);
    return drop;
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
    for (;;) {
        lastPollEmpty = !typed.Pop(entry);
        if (lastPollEmpty) return std::string();
        typedWaiting.fetch_sub(1, std::memory_order_relaxed);
        const uint64_t number = typedTaken++;
        if (entriesToDrop.empty() || !SkipDropped(number)) break;
    }
    if (entry & 0x100) return std::string{'\0', char(entry & 0xFF)};
    return std::string(1, char(entry & 0xFF));
}

int32_t TakeEvent() {
    Event event;
    if (!events.Pop(event)) return 0;
    eventsWaiting.fetch_sub(1, std::memory_order_relaxed);
    const int32_t code = event.code;
    if (bool* slot = HeldSlot(code < 0 ? -code : code)) *slot = code > 0;
    lastEventEntry = event.entry;
    return code;
}

}  // namespace Queue

bool IsKeyDown(int32_t code) {
    bool* slot = HeldSlot(code);
    return slot && *slot;
}

void DropEntryOfLastEvent() {
    if (lastEventEntry == 0) return;
    const uint64_t number = lastEventEntry - 1;
    if (number < typedTaken) return;  // read already
    auto at = std::lower_bound(entriesToDrop.begin(), entriesToDrop.end(), number);
    if (at == entriesToDrop.end() || *at != number) entriesToDrop.insert(at, number);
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
    while (typed.Pop(entry)) {
        Queue::typedWaiting.fetch_sub(1, std::memory_order_relaxed);
        ++typedTaken;
    }
    // Events still update the held-key table so that it stays in step.
    while (PollKeyEvent() != 0) {
    }
}

bool PushTyped(const std::string& entry) {
    if (entry.empty()) return false;
    uint16_t value = entry[0] == '\0' && entry.size() > 1 ? uint16_t(0x100 | uint8_t(entry[1])) : uint8_t(entry[0]);
    PushInOrder(value, typedHeldBack, typed, Queue::typedWaiting);
    ++typedPushed;
    return true;
}

bool PushEvent(int32_t code) {
    Event event{code, 0};
    // A release carries the entry of its press.
    auto press = pressEntries.find(code < 0 ? -code : code);
    if (press != pressEntries.end()) {
        if (code < 0) event.entry = press->second;
        pressEntries.erase(press);
    }
    PushInOrder(event, eventsHeldBack, events, Queue::eventsWaiting);
    return true;
}

void PushPress(int32_t code, const std::string& entry) {
    if (entry.empty()) {
        PushEvent(code);
        return;
    }
    const Event event{code, typedPushed + 1};
    PushInOrder(event, eventsHeldBack, events, Queue::eventsWaiting);
    pressEntries[code] = event.entry;
    PushTyped(entry);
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
    typedPushed = typedTaken = lastEventEntry = 0;
    pressEntries.clear();
    entriesToDrop.clear();
    Queue::typedWaiting.store(0);
    Queue::eventsWaiting.store(0);
    std::memset(held.data(), 0, sizeof held);  // one pass over the 64 KB table
    modifierHeld.fill(false);
}

}  // namespace Keyboard
