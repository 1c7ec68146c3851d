// Program files: the FL command, the reader frame its three readers share
// (Intel HEX, hexadecimal text, decimal text), the FD command, where program
// files live, and the line splitter that the readers and the instruction
// entry share.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// Takes the first line off a text: returns it without its line end (CR, LF,
// CR LF or LF CR), and the text loses the line and that line end.
std::string TakeNextLine(std::string& text);
// The same split from an offset into a text that stays as it is: returns the
// line that starts at offset, and offset moves past its line end. Taking every
// line of a text this way costs time linear in its length.
std::string TakeLineAt(const std::string& text, size_t& offset);

// The path of a program file: inside the folder "1802programs" when that
// folder exists, otherwise in the working folder.
std::string ProgramFilePath(const std::string& name);
// The name with the extension appended when its last four characters hold no
// ".", as FL and the I family name their files.
std::string WithDefaultExtension(const std::string& name, const std::string& extension);
// The file number that program files are read through.
constexpr int16_t kProgramFile = 1;
// Opens the program file of that name for input as file number 1, as FL and
// IF read them; when it cannot be opened, prints "Problem loading file:" with
// the name (without the folder) and the error text, and returns false.
bool OpenProgramFile(const std::string& name);

// FL: loads an Intel HEX (I), hexadecimal text (H) or decimal text (D) file,
// or the clipboard ("<<<"), into memory and reports what it stored.
void LoadFileCommand(std::string& args);

// Where a reader takes its lines from: the program file, open for input, or the clipboard.
constexpr int16_t kClipboardSource = -1;

// The state of one reader call, shared by the frame and the reader's own step.
struct ReaderFrame {
    std::string line;            // the current line, always ending with the LF the frame appends
    int64_t position = 1;        // 1-based index of the next character to take
    int64_t lineNumber = 0;      // lines taken so far
    bool lineTaken = false;      // this pass began a new line
    char character = 0;          // the current character, as read
    char upper = 0;              // its upper-case copy
    bool endOfLine = false;      // the current character ends the line
    bool sameCharacter = false;  // set by a step: the next pass works on the same character again
    bool error = false;
    std::string errorMessage;     // one line, without the surrounding report
    bool done = false;            // the reader has finished
    int64_t byteTotal = 0;        // bytes stored so far
    uint16_t firstMark = 0xFFFF;  // the first address recorded; FFFF with highMark 0000: none yet
    uint16_t highMark = 0x0000;   // the highest address recorded
};
using ReaderStep = std::function<void(ReaderFrame&)>;

// The loop around a reader's step: takes the lines of the source one by one,
// hands over one character per pass, and at the end builds the results: the
// four-line error report with the abort text, or the addresses and the count.
// A failed load leaves firstAddress, lastAddress and byteCount as they were.
void RunReader(int16_t source, const std::string& abortText, const ReaderStep& step, uint16_t& firstAddress,
               uint16_t& lastAddress, int64_t& byteCount, std::string& errorText);
// Ends the load with an error message.
void FailLoad(ReaderFrame& frame, const std::string& message);
// The rest of the current line is not looked at: the next pass takes a new line.
void DropRestOfLine(ReaderFrame& frame);
// Records an address: the first one when none is recorded yet.
void RecordFirstAddress(ReaderFrame& frame, uint16_t address);
// Stores one byte at the load address, directly (no breakpoint checks), keeps
// the marks and the count, and moves the load address on (FFFF to 0000).
void StoreLoadedByte(uint8_t value, uint16_t& loadAddress, ReaderFrame& frame);

// The three readers; source is kProgramFile or kClipboardSource.
void LoadIntelHex(int16_t source, uint16_t& firstAddress, uint16_t& lastAddress, int64_t& byteCount,
                  std::string& errorText);
void LoadHexText(int16_t source, uint16_t startAddress, uint16_t& firstAddress, uint16_t& lastAddress,
                 int64_t& byteCount, std::string& errorText);
void LoadDecimalText(int16_t source, uint16_t startAddress, uint16_t& firstAddress, uint16_t& lastAddress,
                     int64_t& byteCount, std::string& errorText);

// One backslash escape of quoted hexadecimal text: escape holds the escape
// letter and receives the one-character result; position is the 1-based
// position after the letter and receives where reading goes on.
void ParseEscape(std::string& escape, const std::string& line, int64_t& position);

// Prints text that came from a file or the clipboard. CR and LF start new
// lines and TAB moves on to the next tab stop, as Console::Print does; the
// other codes that Console::Print acts on (bell, home, form feed, the cursor
// moves) show as their glyphs, so the bytes of a file cannot sound tones,
// clear the screen or move the output over the panel.
void PrintFileText(const std::string& text, bool lineEnd);

// FD: lists the program folder's files and folders that match the blank-
// separated wildcard patterns of the parameters ("*.hex" when there are none).
void DirectoryCommand(std::string& args);
// A temporary file name: "TEMPFILE", the local date MMDDYYYY, the time
// HHMMSS, a random number 1000-1998 and ".TMP" (30 characters).
std::string MakeTempFileName();
