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

}  // namespace WindowKeys
