// The key reader and the description of the last key read.
#pragma once
#include <cstdint>
#include <string>

// Text fields are fixed-width and blank-padded.
struct KeyInfo {
    std::string key;          // 1
    std::string rawCode;      // 2
    std::string name;         // 10
    std::string description;  // 20
    std::string shown;        // 1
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

// Takes at most one key without waiting: the character, or "" for no key and
// for extended keys (whose name is then in keyInfo.name).
std::string ReadKey();
