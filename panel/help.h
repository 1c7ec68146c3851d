// The help text, the quick command list and the about box.
#pragma once
#include <string>

// Empty helpText: fills it with the quick command list. Otherwise prints the full help.
void ShowHelp(std::string& helpText);
void ShowAbout();
