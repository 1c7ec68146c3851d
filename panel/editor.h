// The line editor and the yes/no prompt.
#pragma once
#include <cstdint>
#include <string>

// Flags: 1 upper case, 2 shadow default, 4 masked display. terminators gives
// the keys that end the input ("" = Enter) and receives the one that did.
std::string EditLine(const std::string& defaultText, const std::string& recallText,
                     std::string& terminators, int16_t flags);
std::string AskYesNo(const std::string& prompt, const std::string& defaultAnswer);
