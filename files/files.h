// Program files: the FL command, the FD command, where program files live,
// and the line splitter that the readers and the instruction entry share.
// The readers and their frame are in files/readers.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Takes the line that starts at offset in a text that stays as it is: returns
// it without its line end (CR, LF, CR LF or LF CR), and offset moves past
// that line end (to the text's size at its end). Taking every line of a text
// this way costs time linear in its length.
std::string TakeLineAt(const std::string& text, size_t& offset);

// The folder of program files (and of the sound that VANTREL plays), inside
// the working folder.
inline constexpr char kProgramFolder[] = "1802programs";
// The path of a program file: inside the program folder when that folder
// exists, otherwise in the working folder.
std::string ProgramFilePath(const std::string& name);
// The name with the extension appended when its last four characters hold no
// ".", as FL and the I family name their files.
std::string WithDefaultExtension(const std::string& name, const std::string& extension);
// The file number that program files are read through.
constexpr int16_t kProgramFile = 1;
// Opens the program file of that name for input as file number 1, as FL and
// IF read them; when it cannot be opened, prints the failure line and
// returns false.
bool OpenProgramFile(const std::string& name);
// Takes the next line of the program file (file number 1) into line. False
// when no line is left (errorNumber is then 0) and when the line could not be
// read (errorNumber then holds the read's error, such as 7 for a line too
// long to hold).
bool ReadProgramLine(std::string& line);
// The failure line of a program file that could not be opened or read:
// "Problem loading file: '", the name (without the folder), "'  (", the error
// text of errorNumber with its number and ")".
void ReportProgramFileProblem(const std::string& name);

// FL: loads an Intel HEX (I), hexadecimal text (H) or decimal text (D) file,
// or the clipboard ("<<<"), into memory and reports what it stored.
void LoadFileCommand(std::string& args);

// Prints text that came from a file or the clipboard. CR and LF start new
// lines and TAB moves on to the next tab stop, as Console::Print does; the
// other codes that Console::Print acts on (bell, home, form feed, the cursor
// moves) show as their glyphs, so the bytes of a file cannot sound tones,
// clear the screen or move the output over the panel.
void PrintFileText(const std::string& text, bool lineEnd);
// Prints a text holding names read from the file system: as PrintFileText,
// with CR, LF and TAB shown as their glyphs too, so that every byte of a name
// takes one cell and the text keeps its row (wrapping only at the row's end).
void PrintFileName(const std::string& text, bool lineEnd);

// FD: lists the program folder's files and folders that match the blank-
// separated wildcard patterns of the parameters ("*.hex" when there are none).
void DirectoryCommand(std::string& args);
// A temporary file name: "TEMPFILE", the local date MMDDYYYY, the time
// HHMMSS, a random number 1000-1998 and ".TMP" (30 characters).
std::string MakeTempFileName();
