// The I command family: the sub-command letter and the start address pick
// the source of the entry mode (keyboard, clipboard or a .PRG file); IH and
// the entry mode's /H show the help.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "files/files.h"
#include "isa/entry.h"
#include "monitor/monitor.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/text_conversions.h"
#include "text/text.h"

namespace {

// The start address: at most four hexadecimal digits; none gives 0000.
uint16_t TakeStartAddress(std::string& args) {
    std::string terminator;
    return HexToWord(GetHexToken(args, terminator, 4, -1));
}

void PrintLines(std::initializer_list<std::string> lines) {
    for (const std::string& line : lines) Console::Print(line, true);
}

void ShowInstructionHelp() {
    PrintLines({
        "",
        " Instruction Opcoding Commands:",
        "",
        "  I aa           Instruction entry using opcode mnemonics. (SPACE delimiter for address suggested/required)",
        "  ICaa           Load instruction opcodes from the clipboard copy/paste buffer like the 'IF' command.",
        "  IIaa [bb]      Insert instructions, moving memory bytes 'down'. See IS command for memory block affected.",
        "  IDaa n         'Delete' / collapse 'n' (decimal) bytes starting at address 'aa'. (use Hhh for hex value)",
        "  IFaa file      Load instruction opcodes from file (.PRG). Supports List output format by ignoring leading",
        "                    hex address, hex opcode data, and trailing comments after ';'. Supports '*' starting",
        "                    address specifications. Use '=file' for no 'aa' starting address. (defaults to 0)",
        "  ISaa           Set insert address memory block to end at 'aa'. IS displays current value.",
        "                    IS0-9 (zero - nine) sets 'first found 'N' zero bytes block' mode.",
        "                    Specifying 'bb' address in II command overrides IS setting.",
        "",
    });
}

// IF: the file name follows the address token (whose terminator is taken
// with it); "<<<" reads the clipboard instead.
void EnterFromProgramFile(std::string& args) {
    uint16_t address = TakeStartAddress(args);
    std::string file = Trim(args);
    if (file == "<<<") {
        RunInstructionEntry(address, kEntryFromClipboard);
        return;
    }
    file = WithDefaultExtension(file, ".PRG");
    if (!OpenProgramFile(file)) return;
    RunInstructionEntry(address, kEntryFromFile);
    if (errorNumber != 0) ReportProgramFileProblem(file);
    FileTable::Close(kProgramFile);
}

}  // namespace

void InstructionCommand(std::string& args) {
    // A blank after "I" is no sub-command: I C00 enters at 0C00, IC00 reads the clipboard.
    const std::string sub = Text::TrimLeft(Text::Left(args, 1));
    args = Trim(Text::Mid(args, 2));

    if (sub == "H") {
        ShowInstructionHelp();
        ShowEntryModeHelp();
    } else if (sub.empty()) {
        uint16_t address = TakeStartAddress(args);
        RunInstructionEntry(address, kEntryFromKeyboard);
    } else if (sub == "C") {
        uint16_t address = TakeStartAddress(args);
        RunInstructionEntry(address, kEntryFromClipboard);
    } else if (sub == "I" || sub == "D" || sub == "S") {
        Console::Print("Not yet implemented.", true);
    } else if (sub == "F") {
        EnterFromProgramFile(args);
    } else if (IsHexString(sub) != 0) {
        // The letter is the address's first digit (IA00, I100).
        args = sub + args;
        uint16_t address = TakeStartAddress(args);
        RunInstructionEntry(address, kEntryFromKeyboard);
    } else {
        Console::Print("Unknown command: 'I" + sub + "'", true);
        ErrorBeep();
    }
}

void ShowEntryModeHelp() {
    PrintLines({
        " Entry Mode SubCommands:",
        "",
        "     /H       Help. (shows this help)",
        "     /Lx      Lists instruction mnemonics starting with 'x' in opcode hex value order.",
        "     /Ax      Lists instruction mnemonics starting with 'x' in mnemonic alphabetical order.",
        "     /Iox     Lists instructions with format information in 'o' (L or A) order.",
        "     ENTER    Lists entries entered for current session. (forgotten / reset on exit)",
        "",
        "  Also supports DB hh... data bytes format. (prefix decimal values with +/-/. and use:",
        "     'C = uppercase character,  ^c = lowercase char, & " + quote + "simple quoted text" + quote + ")",
        "  Branch statements can use '*' current address +/- relative addressing.",
        "",
        "  Use Arrow Up for Last Entry and Arrow Down for default / shadow value.",
        "",
    });
}
