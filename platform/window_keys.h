// The window's keys on the PC key table: which entry an SDL key is. Kept apart
// from the window so that it can be called without SDL running.
#pragma once
#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include "platform/pc_keys.h"

namespace WindowKeys {

// The entry of the key at this place with this unshifted key code, or nullptr
// for a key the table does not hold (the keypad with Num Lock on, keys of
// other keyboards). Letters follow the layout's letter, so that Ctrl+Z is
// undo wherever the Z is; every other key goes by its place, as a PC
// keyboard's scan codes do. Without Num Lock the keypad is the cursor block.
const PcKeys::Key* KeyOf(SDL_Scancode scancode, SDL_Keycode keycode, bool numLock);

// Whether a key repeat of this key, with these modifiers held, types again.
// Every key's does but that of the F1-F8 forms whose typed entry the
// function-key poll takes out of the typed-key buffer (F1-F4 alone, Alt+F1-F4
// and Shift+F1-F8, with or without Ctrl): a repeat makes no key event, so
// the poll would never take its entry, and a held F1 would reach the line
// editor once per repeat. The forms without a rule (F5-F8 alone or with Alt,
// Ctrl+F1-F8) repeat as other keys do: a held F5 steps on.
bool KeepsRepeat(SDL_Scancode scancode, bool shift, bool ctrl, bool alt);

}  // namespace WindowKeys
