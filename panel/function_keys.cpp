// The function keys: F1-F4 drive the flag inputs EF1-EF4, Alt+F1-F4 flip them,
// Shift+F1-F8 flip the toggle switches of INP 4. Polled after every emulated
// instruction and in every pass of the line editor.
#include <string>

#include "isa/isa.h"
#include "machine/state.h"
#include "panel/panel.h"
#include "platform/console.h"
#include "platform/keyboard.h"

namespace {

// Applies the rules to one key event other than 0; false when it is no
// function key's. Kept out of line so that the poll after every instruction,
// which nearly always finds no event, is only the queue check.
[[gnu::noinline]] bool ApplyFunctionKeyEvent(int32_t event) {
    const int64_t code = event < 0 ? -int64_t(event) : int64_t(event);
    int16_t n = 0;
    for (int16_t i = 1; i <= 8; ++i) {
        if (code == functionKeyCodes[size_t(i)]) {
            n = i;
            break;
        }
    }
    if (n == 0) return false;

    // The modifier queries have no side effects, so they are made only for a
    // function key, the one case whose outcome they decide.
    const bool ctrl = Keyboard::IsKeyDown(Keyboard::kRightCtrl) || Keyboard::IsKeyDown(Keyboard::kLeftCtrl);
    const bool alt = Keyboard::IsKeyDown(Keyboard::kRightAlt) || Keyboard::IsKeyDown(Keyboard::kLeftAlt);
    const bool shift = Keyboard::IsKeyDown(Keyboard::kRightShift) || Keyboard::IsKeyDown(Keyboard::kLeftShift);
    const bool modifier = ctrl || alt || shift;
    const bool release = event < 0;

    // The three rules are independent: one event may satisfy several.
    bool acted = false;
    if (!modifier && n <= 4) {
        SetEfFlag(n, release ? 0 : -1, 0);
        acted = true;
    }
    if (alt && release && n <= 4) {
        SetEfFlag(n, 0, -1);
        acted = true;
    }
    if (shift && release) {
        ToggleSwitch(n);
        acted = true;
    }
    // The function key's own typed entry never reaches a reader; keys typed
    // before or after it reach theirs in order.
    if (acted) Keyboard::DropEntryOfLastEvent();
    return true;
}

}  // namespace

// Passes over the events of other keys, which no rule concerns (the held-key
// state moves on with them), so that a function key acts at once however
// many keys were typed before it; takes at most one function key's event, so
// that a quick press and release during a run keeps its flag on for at least
// one instruction.
void PollFunctionKeys() {
    for (;;) {
        const int32_t event = Keyboard::PollKeyEvent();
        if (event == 0) [[likely]]
            return;
        if (ApplyFunctionKeyEvent(event)) return;
    }
}

void SetEfFlag(int16_t n, int16_t value, int16_t toggle) {
    if (n < 1 || n > 4) return;
    int16_t& flag = efFlag[size_t(n)];
    flag = toggle != 0 ? int16_t(~flag) : value;
    // The lamp is written straight into its cell, so the cursor stays untouched.
    Console::PutCell(10, 6 * n + 25, 219, flag != 0 ? 10 : 2, 2);
    Console::SetColor(7, 0);
}

void ToggleSwitch(int16_t n) {
    if (n < 1 || n > 8) return;
    const uint8_t mask = uint8_t(1u << (8 - n));
    inpPort[4] = uint8_t(inpPort[4] ^ mask);
    DrawSwitchLamps(inpPort[4]);
    DrawSwitches(inpPort[4]);
}
