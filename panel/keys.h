// The key reader and the description of the last key read.
#pragma once
#include <cstdint>
#include <string>

#include "platform/keyboard.h"

// Text fields are fixed-width and blank-padded, to the widths given.
struct KeyInfo {
    std::string key;          // 1 character
    std::string rawCode;      // 2 characters
    std::string name;         // 10 characters
    std::string description;  // 20 characters
    std::string shown;        // 1 character
    int16_t ascii = 0;
    int16_t scanCode = 0;
    int16_t pressed = 0;
    int16_t noChar = 0;
    int16_t ctrl = 0;
    int16_t alt = 0;
    int16_t shift = 0;
    int16_t functionKey = 0;
    int16_t arrowKey = 0;
    int16_t cursorKey = 0;
    int16_t keyPad = 0;
};

extern KeyInfo keyInfo;
// True while keyInfo holds the description of "no key" (cleared, noChar -1),
// so that a call finding no key need not clear the record again.
extern bool keyInfoIdle;

// Rewrites keyInfo for a key taken from the typed-key buffer ("" for none) and
// returns what ReadKey returns for it.
std::string DescribeKey(const std::string& k);

// Takes at most one key without waiting: the character, or "" for no key and
// for extended keys (whose name is then in keyInfo.name). A run calls it after
// every emulated instruction and it almost always finds no key, so that case
// is inline: the keyboard's two loads and a flag.
inline std::string ReadKey() {
    std::string k = Keyboard::PollKey();
    if (k.empty() && keyInfoIdle) [[likely]]
        return k;
    return DescribeKey(k);
}
