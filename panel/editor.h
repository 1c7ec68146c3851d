// The line editor and the yes/no prompt.
#pragma once
#include <cstdint>
#include <string>

// EditLine's flags, added together.
constexpr int16_t kEditPlain = 0;
constexpr int16_t kEditUpperCase = 1;      // typed letters a-z become A-Z
constexpr int16_t kEditShadowDefault = 2;  // the default shows dimmed, not as part of the line, until a key removes it
constexpr int16_t kEditMasked = 4;         // the line shows as one "*" per character

// Edits one line at the cursor and returns it. terminators gives the keys that
// end the input ("" = Enter) and receives the one that did; F5 returns X with
// Enter.
std::string EditLine(const std::string& defaultText, const std::string& recallText,
                     std::string& terminators, int16_t flags);
std::string AskYesNo(const std::string& prompt, const std::string& defaultAnswer);
