// The I command family: instruction entry with the mini-assembler, from the
// keyboard, the clipboard or a program file (.PRG).
#pragma once
#include <cstdint>
#include <string>

// The I command: args are the parameters after "I" (upper case); they are
// consumed, so on return they hold what was left of them.
void InstructionCommand(std::string& args);
// The help of the entry mode, shown by IH and by /H.
void ShowEntryModeHelp();

// Where the entry mode takes its lines from.
constexpr int16_t kEntryFromKeyboard = 0;
constexpr int16_t kEntryFromClipboard = -1;
constexpr int16_t kEntryFromFile = 1;  // the file open for input as file number 1

// The entry mode: reads, assembles and stores lines from address on until
// Escape ends a typed line or the clipboard or the file is used up. address
// comes back after the last byte stored (16-bit wrap). Returns the session's
// listing: the echo line of everything stored, each after a CR. From a file,
// errorNumber afterwards is 0, or the error of a line that could not be read,
// which ended the entry at once (without the wait for a key).
std::string RunInstructionEntry(uint16_t& address, int16_t source);

// One assembler line: stores its bytes at address (advanced past them, 16-bit
// wrap), prints the echo in bright white and appends it, after a CR, to
// entryListing; or prints the line's error message and stores nothing.
void AssembleLine(const std::string& line, uint16_t& address, std::string& entryListing);
// The items of a DB line: stores them from address on (advanced past them),
// and gives the listing text of what was stored. text is consumed: on return
// it holds what could not be read ("" when every item was stored).
void AssembleDataBytes(std::string& text, uint16_t& address, std::string& listingText);
