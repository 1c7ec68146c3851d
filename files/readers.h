// The three readers of FL (Intel HEX, hexadecimal text, decimal text) and the
// reader frame they share: where the lines come from, one character per pass,
// the marks and the count, and the report.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "files/files.h"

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
    int16_t readError = 0;        // the error of a line of the file that could not be read
    int64_t byteTotal = 0;        // bytes stored so far
    uint16_t firstMark = 0xFFFF;  // the first address recorded; FFFF with highMark 0000: none yet
    uint16_t highMark = 0x0000;   // the highest address recorded
};
using ReaderStep = std::function<void(ReaderFrame&)>;

// The loop around a reader's step: takes the lines of the source one by one,
// hands over one character per pass, and at the end builds the results: the
// four-line error report with the abort text, or the addresses and the count.
// A failed load leaves firstAddress, lastAddress and byteCount as they were.
// A line of the file that cannot be read ends the load too, with errorText
// left empty: after a load from the file, errorNumber holds that read's error,
// and is 0 when every line was read.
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
