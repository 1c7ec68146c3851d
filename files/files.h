// Program files: the FL command and its readers, and the line splitter that
// the readers and the instruction entry share.
#pragma once
#include <string>

// Takes the first line off a text: returns it without its line end (CR, LF,
// CR LF or LF CR), and the text loses the line and that line end.
std::string TakeNextLine(std::string& text);

// The path of a program file: inside the folder "1802programs" when that
// folder exists, otherwise in the working folder.
std::string ProgramFilePath(const std::string& name);
// The name with the extension appended when its last four characters hold no
// ".", as FL and the I family name their files.
std::string WithDefaultExtension(const std::string& name, const std::string& extension);

// FD: lists the program folder's files and folders that match the blank-
// separated wildcard patterns of the parameters ("*.hex" when there are none).
void DirectoryCommand(std::string& args);
// A temporary file name: "TEMPFILE", the local date MMDDYYYY, the time
// HHMMSS, a random number 1000-1998 and ".TMP" (30 characters).
std::string MakeTempFileName();
