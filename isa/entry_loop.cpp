// The entry mode of the mini-assembler: lines from the keyboard (with the
// "/" sub-commands and the disassembly of the bytes already there as a dimmed
// default), or from the clipboard or a program file (with origin lines and
// listing lines), each handed to the assembly step.
#include <array>
#include <cstdint>
#include <string>

#include "files/files.h"
#include "isa/entry.h"
#include "isa/isa.h"
#include "monitor/monitor.h"
#include "panel/editor.h"
#include "panel/panel.h"
#include "platform/clipboard.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/text_conversions.h"
#include "text/text.h"

namespace {

using DefinitionTable = std::array<std::string, 86>;

void SetForeground(int colour) { Console::SetColor(colour, Console::CurrentBackground()); }

bool BeginsWith(const std::string& row, const std::string& prefix) { return row.compare(0, prefix.size(), prefix) == 0; }

// /L and /A: the matching mnemonics in ten rows, filled column by column.
void ShowMnemonicGrid(const DefinitionTable& table, const std::string& prefix) {
    std::array<std::string, 10> gridRows;
    size_t k = 0;
    for (const std::string& row : table) {
        if (!BeginsWith(row, prefix)) continue;
        gridRows[k] += "   " + row.substr(0, 4);
        k = (k + 1) % gridRows.size();
    }
    for (const std::string& gridRow : gridRows)
        if (!gridRow.empty()) Console::Print(gridRow, true);
}

// /IL and /IA: each matching mnemonic with the form of its operand, 19 rows a
// page; a key shows the next page in the other of two colours, Escape stops.
void ShowFormatList(const DefinitionTable& table, const std::string& prefix) {
    auto operandForm = [](char kind) -> std::string {
        switch (kind) {
            case 'R': return " Rn";
            case 'P': return " n";
            case 'S': return " aa";
            case 'L': return " aaaa";
            case 'I': return " HH";
            case 'X': return " M(RX)";
            default: return "";
        }
    };
    int k = 1;
    int colour = 7;
    SetForeground(colour);
    Console::Print("", true);
    for (const std::string& row : table) {
        if (!BeginsWith(row, prefix)) continue;
        ++k;
        Console::Print(row.substr(0, 4) + operandForm(row[9]), true);
        if (k == 20) {
            k = 1;
            SetForeground(4);
            Console::Print("...more...", true);
            const std::string key = Keyboard::WaitKey();
            // Erase the "...more..." row and go on from its start.
            Console::Print(cursorUp + "          ", true);
            Console::Print(cursorUp);
            if (key == escape) break;
            colour = 22 - colour;
            SetForeground(colour);
        }
    }
    Console::SetColor(7, 0);
    Console::Print("", true);
}

// The byte field of a listing line: "F8 12    ", "7A       " or "C0 01 23 ".
bool IsByteField(const std::string& field) {
    if (field.size() != 9 || field[2] != ' ' || field[5] != ' ' || field[8] != ' ') return false;
    return IsHexString(Trim(field.substr(0, 2) + field.substr(3, 2) + field.substr(6, 2))) != 0;
}

// Origin lines and listing lines of the clipboard and of program files. An
// origin line sets the address; a listing line loses its address, its byte
// field and its comment. Returns false when nothing of the line is left to
// assemble.
bool TakeProgramLine(std::string& line, uint16_t& address, int32_t lineNumber) {
    if (Text::Left(line, 1) == "*") {
        const int64_t equals = Text::Find(line, "=");
        if (equals == 0) {
            Console::Print("Ignoring program file line #" + FormatDecimal(lineNumber) + ": '" + line + "'", true);
            return false;
        }
        address = HexToWord(Trim(Text::Mid(line, equals + 1)));
        Console::Print("Program address set to " + FormatHex4(address) + " at program file line #" +
                           FormatDecimal(lineNumber),
                       true);
        return false;
    }
    if (line.size() >= 5 && IsHexString(line.substr(0, 4)) != 0 && line[4] == ':') {
        // The listing's own address is ignored: the line goes to the current address.
        line = Text::TrimLeft(Text::Mid(line, 6));
        if (IsByteField(Text::Left(line, 9))) line = Text::Mid(line, 10);
        const int64_t semicolon = Text::Find(line, ";");
        if (semicolon > 0) line = Text::Left(line, semicolon - 1);
        line = Trim(line);
        return !line.empty();
    }
    return true;
}

// The clipboard or the file is used up: after a key, everything stored.
void ShowLoadedProgram(const std::string& entryListing) {
    Console::Print("", true);
    Console::Print("Press any key to view program loaded from file:", true);
    Keyboard::WaitKey();
    Console::SetColor(15, 0);
    Console::Print(entryListing, true);
    Console::SetColor(7, 0);
    Console::Print("", true);
}

}  // namespace

std::string RunInstructionEntry(uint16_t& address, int16_t source) {
    std::string entryListing;  // the echo lines of this call, each after a CR
    std::string lastEntry;
    // The clipboard is read once and upper-cased as a whole; its lines are
    // taken from an offset, so a text of any length is read in linear time.
    const std::string clipboardText = source == kEntryFromClipboard ? Text::ToUpper(Clipboard::GetText()) : "";
    size_t clipboardOffset = 0;
    int32_t lineNumber = 0;

    for (bool done = false; !done;) {
        std::string line;
        if (source == kEntryFromKeyboard) {
            Console::Print(FormatHex4(address) + ": ");
            DrawPanel();
            // The default: what the bytes already at the address disassemble to.
            uint16_t at = address;
            const std::string shadow = Text::Mid(ListInstructions(at, 1, -1, 0), 18);
            std::string terminators = escape + cr;
            line = EditLine(shadow, lastEntry, terminators, kEditUpperCase | kEditShadowDefault);
            Console::Print("", true);
            line = Trim(line);
            lastEntry = line;

            // The sub-commands act whichever key ended their line.
            std::string cmd = Text::Left(line, 2);
            if (cmd == "/I") cmd = Text::Left(line, 3);
            if (cmd == "/H") {
                ShowEntryModeHelp();
                continue;
            }
            if (cmd == "/L" || cmd == "/A") {
                ShowMnemonicGrid(cmd == "/L" ? instructionDefs : instructionDefsSorted, Text::Mid(line, 3));
                continue;
            }
            if (cmd == "/IL" || cmd == "/IA") {
                ShowFormatList(cmd == "/IL" ? instructionDefs : instructionDefsSorted, Text::Mid(line, 4));
                continue;
            }
            DrawPanel();
            if (terminators == escape) {
                done = true;  // Escape leaves the line unassembled
                continue;
            }
            if (line.empty()) {
                // Enter alone lists what this session has stored.
                Console::SetColor(15, 0);
                Console::Print(entryListing, true);
                Console::SetColor(7, 0);
                continue;
            }
        } else {
            if (source == kEntryFromClipboard) {
                if (clipboardOffset >= clipboardText.size()) {
                    ShowLoadedProgram(entryListing);
                    done = true;
                    continue;
                }
                line = Trim(TakeLineAt(clipboardText, clipboardOffset));
            } else {
                if (!ReadProgramLine(line)) {
                    // A line that cannot be read ends the entry at once, for IF to report.
                    if (errorNumber == 0) ShowLoadedProgram(entryListing);
                    done = true;
                    continue;
                }
                line = TrimWhitespace(line);
            }
            ++lineNumber;
            if (line.empty() || !TakeProgramLine(line, address, lineNumber)) continue;
        }
        AssembleLine(line, address, entryListing);
    }
    Console::Print("", true);
    // Bytes may have been stored under R(P): the panel's instruction windows
    // are recomputed at the next redraw, as after a load.
    if (!entryListing.empty()) MarkPanelRefresh();
    return entryListing;
}
