// Program files: the FL command and its readers, and the line splitter that
// the readers and the instruction entry share.
#pragma once
#include <string>

// Takes the first line off a text: returns it without its line end (CR, LF,
// CR LF or LF CR), and the text loses the line and that line end.
std::string TakeNextLine(std::string& text);
