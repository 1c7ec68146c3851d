#include "platform/headless.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <limits>
#include <semaphore>
#include <thread>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/pc_keys.h"

namespace Headless {
namespace {

// One step of a script: a key (its typed entry, if any, and its events) or a pause.
struct Item {
    bool isWait = false;
    int waitMs = 0;
    std::string typed;
    std::vector<int32_t> events;
    int32_t pressCode = 0;  // the press among the events that the typed entry comes with; 0: none
};

std::deque<Item> script;
std::vector<std::string> events;
std::string clipboard;
double virtualMs = 0;
// The schedule of the input routines' paced passes, on the virtual clock.
double paceDueMs = Clock::kNotScheduled;

// A timed key: handed to whatever polls the keyboard once real time reaches the deadline.
bool timedPending = false;
// The guard: a run that goes on without asking for a key ends the drive after
// a while, sooner when the script is used up than when keys are still to come
// (they would never be handed over: keys go only to input routines).
bool guardPending = false;
double usedUpGuardMs = kUsedUpGuardMs;
double stalledGuardMs = kStalledGuardMs;
double deadlineMs = 0;

double RealMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The alarm: the real time at which the polls must look in (the deadline of a
// timed key or of the guard), watched by a thread of this backend that arms
// the poll hook once it has passed. Until then a run's keyboard polls cost
// what they cost in the window, and the clock is not read at all.
constexpr double kNoAlarm = std::numeric_limits<double>::infinity();
std::atomic<double> alarmMs{kNoAlarm};
std::counting_semaphore<> alarmMoved{0};
constexpr auto kArmAgain = std::chrono::milliseconds(5);

[[noreturn]] void WatchAlarm() {
    for (;;) {
        const double due = alarmMs.load(std::memory_order_acquire);
        const double left = due - RealMs();
        if (due == kNoAlarm) {
            alarmMoved.acquire();
        } else if (left > 0) {
            (void)alarmMoved.try_acquire_for(std::chrono::duration<double, std::milli>(left));
        } else {
            Backend::pollHookArmed.store(true, std::memory_order_release);
            // Until the logic moves the alarm. Arming again now and then covers
            // a poll that looked just before the deadline and disarmed.
            (void)alarmMoved.try_acquire_for(kArmAgain);
        }
    }
}

// Sets the alarm for what is pending; a deadline already passed arms at once.
void Rearm() {
    const double due = timedPending || guardPending ? deadlineMs : kNoAlarm;
    Backend::pollHookArmed.store(due != kNoAlarm && RealMs() >= due, std::memory_order_relaxed);
    alarmMs.store(due, std::memory_order_release);
    alarmMoved.release();
}

// The drive is over: nothing is left to watch.
[[noreturn]] void EndDrive() {
    timedPending = guardPending = false;
    Rearm();
    throw ScriptEnded();
}

// Takes the pauses at the front of the script: the next key waits until all of
// them have passed. Without a pause pending, the guard watches the run.
void ArmWaits() {
    while (!script.empty() && script.front().isWait) {
        if (!timedPending) deadlineMs = RealMs();
        timedPending = true;
        deadlineMs += script.front().waitMs;
        virtualMs += script.front().waitMs;
        script.pop_front();
    }
    guardPending = !timedPending;
    if (guardPending) deadlineMs = RealMs() + (script.empty() ? usedUpGuardMs : stalledGuardMs);
    Rearm();
}

// Hands over the next key, then arms the pauses that follow it.
void Deliver() {
    if (!script.empty() && !script.front().isWait) {
        Item item = script.front();
        script.pop_front();
        for (int32_t e : item.events) {
            if (e == item.pressCode) Keyboard::PushPress(e, item.typed);
            else Keyboard::PushEvent(e);
        }
    }
    ArmWaits();
}

// A keyboard poll once the alarm has armed the hook: the timed key goes to
// whatever polls, or the guard ends the drive.
void OnPoll() {
    Backend::pollHookArmed.store(false, std::memory_order_relaxed);
    // Armed for a deadline since moved: the alarm arms again when it is due.
    if (!(timedPending || guardPending) || RealMs() < deadlineMs) return;
    if (timedPending) {
        timedPending = false;
        // A pause that ends the script ends the drive once it has passed.
        if (script.empty()) EndDrive();
        Deliver();
        return;
    }
    EndDrive();
}

// An input routine waits for a key: hand over the next one.
void FeedWhenIdle(bool drainEvents) {
    if (drainEvents)
        while (Keyboard::PollKeyEvent() != 0) {
        }
    if (Keyboard::HasPending()) return;
    // Pauses at the start of the script pass here too.
    if (!timedPending && !script.empty() && script.front().isWait) ArmWaits();
    if (timedPending) {
        double wait = deadlineMs - RealMs();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait));
        timedPending = false;
        Rearm();
    }
    if (script.empty()) EndDrive();
    Deliver();
}

std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return Cp437::ToUtf8(out);
}

// The item of one key: the typed entry and the events of the key named, with
// a modifier ('S', 'C', 'A' or 0), held down (hold 1), let go (-1) or pressed
// and released (0). The name is one of the key table's, or a character, which
// names the key that types it plain or with Shift: alone it types itself
// (so "A" types A without a Shift), with a modifier what the table gives. A
// character that no key of the table types is typed as itself, plain or with
// Shift, and types nothing with Ctrl or Alt. False for any other name.
bool KeyItem(const std::string& name, char mod, int hold, Item& item) {
    const bool character = name.size() == 1;
    const PcKeys::Key* key = character ? PcKeys::KeyTyping(name[0]) : PcKeys::Find(name);
    if (!key && !character) return false;
    const bool ctrl = mod == 'C', alt = mod == 'A';
    const int32_t modifier = mod == 'S' ? Keyboard::kLeftShift
                             : ctrl     ? Keyboard::kLeftCtrl
                             : alt      ? Keyboard::kLeftAlt
                                        : 0;
    const int32_t code = key ? key->eventCode : uint8_t(name[0]);
    if (key && (mod != 0 || !character))
        item.typed = PcKeys::Entry(PcKeys::FormFor(*key, mod == 'S', ctrl, alt));
    else if (!ctrl && !alt)
        item.typed = name;
    if (hold != -1) item.pressCode = code;
    if (hold == 1) {
        if (modifier) item.events.push_back(modifier);
        item.events.push_back(code);
    } else if (hold == -1) {
        item.typed.clear();
        item.events.push_back(-code);
        if (modifier) item.events.push_back(-modifier);
    } else {
        if (modifier) item.events.push_back(modifier);
        item.events.push_back(code);
        item.events.push_back(-code);
        if (modifier) item.events.push_back(-modifier);
    }
    return true;
}

// A key in braces: a name with an optional "Shift+", "Ctrl+" or "Alt+" before
// it and " down" or " up" after it, a modifier alone held or let go, or a pause.
bool ParseNamed(const std::string& keyText, std::vector<Item>& out, std::string& error) {
    if (keyText.rfind("Wait ", 0) == 0) {
        Item item;
        item.isWait = true;
        item.waitMs = std::atoi(keyText.c_str() + 5);
        out.push_back(item);
        return true;
    }
    std::string name = keyText;
    int hold = 0;  // 1 down, -1 up
    if (name.size() > 5 && name.compare(name.size() - 5, 5, " down") == 0) {
        hold = 1;
        name.resize(name.size() - 5);
    } else if (name.size() > 3 && name.compare(name.size() - 3, 3, " up") == 0) {
        hold = -1;
        name.resize(name.size() - 3);
    }
    char mod = 0;
    if (name.rfind("Shift+", 0) == 0) { mod = 'S'; name = name.substr(6); }
    else if (name.rfind("Ctrl+", 0) == 0) { mod = 'C'; name = name.substr(5); }
    else if (name.rfind("Alt+", 0) == 0) { mod = 'A'; name = name.substr(4); }
    Item item;
    if (hold != 0 && mod == 0 && (name == "Shift" || name == "Ctrl" || name == "Alt")) {
        int32_t code = name == "Shift" ? Keyboard::kLeftShift : name == "Ctrl" ? Keyboard::kLeftCtrl : Keyboard::kLeftAlt;
        item.events.push_back(hold * code);
        out.push_back(item);
        return true;
    }
    // Longer names of the table's keys, and the braces, which a script cannot type plainly.
    if (name == "Backspace") name = "Bksp";
    if (name == "Escape") name = "Esc";
    if (name == "Delete") name = "Del";
    if (name == "Insert") name = "Ins";
    if (name == "LBrace") name = "{";
    if (name == "RBrace") name = "}";
    if (!KeyItem(name, mod, hold, item)) {
        error = "unknown key {" + keyText + "}";
        return false;
    }
    out.push_back(item);
    return true;
}

void RecordTone(double frequency, double seconds, double articulation, double volume) {
    char line[128];
    std::snprintf(line, sizeof line, "tone %.2f Hz %.3f s sounding %.5f s volume %.2f", frequency, seconds,
                  seconds * articulation, volume);
    events.push_back(line);
    virtualMs += seconds * 1000.0;
}

}  // namespace

void Install() {
    Backend::Hooks hooks = {
        [](const std::string&) {},
        [] {},
        [](double seconds) {
            if (seconds > 0) virtualMs += seconds * 1000.0;
        },
        [](int passes) {
            virtualMs += Clock::PaceWaitMs(paceDueMs, virtualMs, passes);
            // A pass that just took a key may still end the input; only a pass
            // that found nothing is waiting.
            if (Keyboard::LastPollWasEmpty()) FeedWhenIdle(false);
        },
        [] { return virtualMs; },
        RecordTone,
        [](const std::string& path, double volume) {
            char tail[32];
            std::snprintf(tail, sizeof tail, " volume %.2f", volume);
            events.push_back("wav " + Cp437::ToUtf8(path) + tail);
        },
        [] { return clipboard; },
        [](const std::string& text) {
            clipboard = text;
            events.push_back("clipboard " + Escaped(text));
        },
        [] { FeedWhenIdle(true); },
        [] { throw ProgramEnded(); },
    };
    Backend::Install(hooks);
    Backend::pollHook = OnPoll;
    static const bool watching = [] {
        std::thread(WatchAlarm).detach();
        return true;
    }();
    (void)watching;
    script.clear();
    virtualMs = 0;
    paceDueMs = Clock::kNotScheduled;
    timedPending = guardPending = false;
    usedUpGuardMs = kUsedUpGuardMs;
    stalledGuardMs = kStalledGuardMs;
    Rearm();
}

void SetGuards(double usedUpMs, double stalledMs) {
    usedUpGuardMs = usedUpMs;
    stalledGuardMs = stalledMs;
}

bool LoadScript(const std::string& text, std::string& error) {
    std::vector<Item> items;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '{') {
            size_t close = text.find('}', i + 1);
            if (close == std::string::npos) {
                error = "unclosed { in the script";
                return false;
            }
            if (!ParseNamed(text.substr(i + 1, close - i - 1), items, error)) return false;
            i = close;
        } else if (c == '\n') {
            ParseNamed("Enter", items, error);
        } else if (c == '\r') {
            continue;
        } else {
            Item item;
            KeyItem(std::string(1, c), 0, 0, item);
            items.push_back(item);
        }
    }
    script.clear();
    script.insert(script.end(), items.begin(), items.end());
    timedPending = guardPending = false;
    Rearm();
    return true;
}

bool ScriptUsedUp() { return script.empty(); }
const std::vector<std::string>& Events() { return events; }
void ClearEvents() { events.clear(); }
void SetClipboardText(const std::string& text) { clipboard = text; }
std::string ClipboardText() { return clipboard; }
double VirtualMs() { return virtualMs; }

std::string RowBytes(int row) {
    std::string bytes;
    for (int c = 1; c <= Console::kWidth; ++c) bytes += char(Console::CellAt(row, c) & 0xFF);
    return bytes;
}

std::string RowText(int row) {
    std::string bytes = RowBytes(row);
    for (char& c : bytes)
        if (c == '\0') c = ' ';
    return Cp437::ToUtf8(bytes);
}

std::string ScreenText() {
    std::string out;
    for (int r = 1; r <= Console::kHeight; ++r) out += RowText(r) + "\n";
    return out;
}

std::string AttrText() {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (int r = 1; r <= Console::kHeight; ++r) {
        for (int c = 1; c <= Console::kWidth; ++c) {
            uint32_t cell = Console::CellAt(r, c);
            if (c > 1) out += ' ';
            out += hex[(cell >> 8) & 15];
            out += hex[(cell >> 12) & 7];
        }
        out += '\n';
    }
    return out;
}

}  // namespace Headless
