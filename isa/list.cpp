// The L and LL commands: disassembly listings to the screen, a listing file
// (.lst, created or appended) or the clipboard, continued by the empty-line
// repeat from where the last listing stopped.
#include <string>

#include "files/files.h"
#include "isa/isa.h"
#include "monitor/monitor.h"
#include "platform/clipboard.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/text_conversions.h"
#include "text/text.h"

uint16_t listAddress = 0;

namespace {

constexpr int kCreateFile = 1;
constexpr int kAppendFile = 2;

// What a listing holds: lines for an instruction count (negative), bytes for a byte count.
std::string CountText(int16_t count) {
    return count < 0 ? FormatDecimal(-int32_t(count)) + " disassembled lines"
                     : FormatDecimal(count) + " disassembled bytes";
}

// Writes the listing, closed by one CR LF, into the file; on failure prints
// the failure line and returns false. A file that cannot be opened is not
// listed, so listAddress stays where the command put it.
bool WriteListingFile(const std::string& name, bool append, int16_t count) {
    const int fileNumber = append ? kAppendFile : kCreateFile;
    errorNumber = 0;
    FileTable::Open(ProgramFilePath(name), append ? FileTable::Mode::Append : FileTable::Mode::Output, fileNumber);
    if (errorNumber == 0) {
        TextFile::Write(fileNumber, ListInstructions(listAddress, count, 0, -1), true);
        FileTable::Close(fileNumber);  // reports a failed write of buffered data
    }
    if (errorNumber != 0) {
        Console::Print("Problem writing file: '" + name + "'  (" + GetErrorText(errorNumber, -1) + ")", true);
        return false;
    }
    return true;
}

}  // namespace

void ListCommand(std::string& args, std::string& code) {
    const std::string given = args;
    int16_t count = -1;
    std::string target;  // what follows the addresses; names the screen unless it begins with ">"

    if (!args.empty() && args != "L" && code != "LL") {
        std::string terminator;
        const std::string startToken = GetHexToken(args, terminator, 0, 0);
        listAddress = uint16_t(LeadingHexBits(startToken));
        count = -16;
        code = "L";
        if (terminator == " ") {
            std::string endTerminator;
            const std::string endToken = GetHexToken(args, endTerminator, 0, 0);
            if (!endToken.empty() || endTerminator == ">") {
                if (endTerminator == ">") {
                    // The target follows the start address at once; an end
                    // address written against the ">" is not used.
                    args = ">" + args;
                } else {
                    // The end address makes a byte count; below the start it
                    // reads as a negative number, an instruction count.
                    count = int16_t(uint16_t(uint16_t(LeadingHexBits(endToken)) - listAddress + 1));
                }
                target = Text::ToLower(Trim(args));
            }
        }
    }
    if (given == "L" || code == "LL") count = -16;

    // After the empty-line repeat the listing replaces the prompt. After a
    // typed line the cursor is in column 1, so this moves it to the end of the
    // row above, and the first line, not fitting there, starts where it was.
    if (count == -1 || code == "LL") Console::Print(cursorLeft);

    if (target == ">>>") {
        Clipboard::SetText(ListInstructions(listAddress, count, 0, -1));
        Console::Print("Stored " + CountText(count) + " in clipboard copy/paste buffer.", true);
        return;
    }
    if (Text::Left(target, 1) == ">") {
        // ">name" creates the file, ">>name" appends to it.
        std::string name = Text::TrimLeft(Text::Mid(target, 2));
        const bool append = Text::Left(name, 1) == ">";
        if (append) name = Text::TrimLeft(Text::Mid(name, 2));
        if (Text::Find(name, ".") == 0) name += ".lst";
        if (WriteListingFile(name, append, count)) {
            // In two pieces: with a long name the second starts a row of its
            // own rather than wrapping at the row's end.
            Console::Print(append ? "Appended" : "Output");
            Console::Print(" " + CountText(count) + " to file " + name, true);
        }
        return;
    }
    Console::Print(ListInstructions(listAddress, count, 0, -1));
}
