// The help text, the quick command list and the about box.
#include <string>

#include "panel/help.h"
#include "platform/console.h"
#include "platform/text_conversions.h"
#include "text/text.h"

namespace {

void PrintLine(const std::string& text) { Console::Print(text, true); }

// One line of the about box, from column 15: the left glyph, 59 characters, the right glyph.
void PrintFramedLine(char left, const std::string& inside, char right) {
    // The tab works from the current cursor column, so the left edges of the frame line up only if
    // each framed line starts on a fresh line. The PrintLine that ended the line before it
    // provides that.
    Console::TabToNextZone();
    // The text is neither measured nor cut here. With 59 characters inside, the line is 1 + 59 + 1
    // = 61 columns wide and covers columns 15 to 75; a shorter or longer text would move the right
    // border out of line.
    PrintLine(std::string(1, left) + inside + std::string(1, right));
}

// Pads with blanks on the right so that the right border falls under the corner. For example, "
// Version 1.0" has 14 characters and gets 45 blanks.
void PrintFramedText(const std::string& text) { PrintFramedLine(char(179), PadRight(text, space, 59), char(179)); }

}  // namespace

// The string is both the result and the switch: its content is never printed here, only tested for
// being empty. StartMonitor empties quickHelpText and calls this once to fill it, so a later call
// with the same, still filled string prints the full help.
void ShowHelp(std::string& helpText) {
    if (helpText.empty()) {
        // One string holding two screen lines, with the break inside it and none at the end, so
        // whoever prints it has to end the second line.
        helpText = " Hlp, Abt, Brk, Calc, CLR, CLM, CLS, Dmp, Ent, FDir, FLdX, FSavX," + newline +
                   "            GO, Inp, Lst, MC, MM, Reg, SS, Trac, eXec, Quit";
        return;
    }
    // Each entry is one screen line, and the empty first and last entries set the text off with
    // blank lines. The elements are std::string because one entry is put together at run time with
    // quote. Keep the comma after each entry: without it, two neighbouring literals would join
    // into one line. The array takes its size from the list, so a line can be added without
    // changing a count.
    const std::string lines[] = {
        "",
        " Commands are:",
        "  Help           Displays this help text. ? displays Quick Help.",
        "  About          Information about this program and its authors.",
        "  Bn=aa          Set Breakpoint 'n' (0-9) at address 'aa'. Address 0 = Clear BP. 'Bn' displays, 'B' = all BP's.",
        "                    NOTE: Breakpoint addresses are 'if referenced', not just 'executed code'.",
        "  C              Calculator: Expression evaluator. Use 'CH' for Calculator Help.",
        "                    'CMss' = sign/size type mode: U[nsigned], S[igned]  +  B[yte], W[ord] (16 bits), L[ong] (32).",
        "  CLM hh         Clear RAM memory to value 'hh'. (defaults to 0) Use +/-/. prefix for decimal value.",
        "  CLR            Clear 1802 to power-on reset state; P=0, X=0, IE=1, R(0)=0, Q=0. (other 'registers' unaffected)",
        "  CLS            Clear screen.",
        "  Daa            Display (dump) memory from hex address 'aa' to 'aF'. Color background indicates",
        "                    if any registers point to it:  black = none, blue = RegisterN, green = R(X),",
        "                    cyan = R(P), magenta = R(P) & R(X). Each 'D' displays next 16 bytes.",
        "  Eaa=hh...      Enter hex data bytes (hh... pairs) into memory at hex address 'aa'. Prefix ASCII character values",
        "                    with single quote. ('C)  " + quote + "Use double quotes for quoted text." + quote +
            " Use +/-/. for decimal.",
        "  FD filespec    Files directory listing of files. (*.HEX = default -- file I/O uses '1802programs' folder if present)",
        "  FLx file [aa]  Load file & show load addresses. 'x' is file format: 'I' = Intel Hex (.HEX), 'H' = Hex, (.HH)",
        "                    'D' = Decimal (.DEC), 'P' = Program (listing; .PRG). 'aa' is starting address (optional) for Hex,",
        "                    Decimal and Program formats.  Use '<<<' as 'file' to load from clipboard copy/paste buffer.",
        "  FSx file aa bb Save in file the memory contents from hex addresses 'aa' to 'bb' using format 'x'. (not 'P')",
        "  G or GO        Begin program execution (same as X0).",
        "  Ix             Instruction mnemonic opcoding -- entry and management. Use 'IH' for help.",
        "  Laa [bb]       List 16 lines of program from hex address 'aa'. 'L' displays next line, 'LL' = next 16.",
        "                    'bb' lists addresses 'aa' to 'bb' -- use > and >> to output to file, or >>> to clipboard.",
        "  MCaa bb n      Memory Copy 'n' (decimal, or 'Hhh' hex) bytes from hex address 'aa' to 'bb'.",
        "  MM=hhhh        Maximum Memory set. (hex value -- defaults to FFFF = 64K = Maximum Maximum Memory)",
        "  Rr=h           Set (or Display) 'Register' 'r' to hex 'h' (r = DD (D reg), DF (carry), (R)0-F, Q, P, X, PC, XX,",
        "                    IE, T, I(NP)1-7, O(UT)1-7, EF1-4). 'h' is appropriate value range for each 'register'.",
        "                    Also 'r' = Maaaa and MMaaaa for 8-bit and 16-bit (2-byte, Hi/Lo) memory access.",
        "                    Non-'equals' commands (when sensical): '+' = Increment;  '-' = Decrement;  '*' = Logical Not.",
        "                    Relative additive & subtractive values entered with + and -; prefix decimal with period.",
        "  S              Single Step (same as SS, X, X1, or function key F5).",
        "  Tn             Trace starting at current PC at speed 'n' (1/1000 sec) until break or breakpoint.",
        "  Xn             Execute n (large decimal) instructions from current 1802 state, & display status.",
        "  Q              Quit (exit program).",
        "",
    };
    // Prints from top to bottom without a pause, in whatever colour the caller has set.
    for (const std::string& line : lines) PrintLine(line);
}

// Prints the framed title box and then the plain description, starting at the cursor's row;
// StartMonitor therefore places the cursor at row 13 first. The colour is 7 on 0 on return,
// whatever it was before.
void ShowAbout() {
    Console::SetColor(15, 0);
    // Besides leaving space above the box, this ends a line the caller may have left unfinished,
    // so that the first tab starts from the left edge.
    PrintLine("");
    // The 59 here and in the bottom border has to match the width PrintFramedText pads to, or the
    // corners no longer meet the sides.
    PrintFramedLine(char(218), std::string(59, char(196)), char(191));
    // Passed on without padding, so the literal itself must stay exactly 59 characters, including
    // its three blanks at either end. PrintFramedText would take a title of another length up to
    // 59.
    PrintFramedLine(char(179), "   Vantrel - An 1802 COSMAC Elf-ish Olden-Olden Emulator   ", char(179));
    PrintFramedText("   Version 1.0");
    PrintFramedText("   Written by The Vantrel developers.");
    PrintFramedText("   A monitor and front panel for the RCA CDP1802 COSMAC.");
    PrintFramedLine(char(192), std::string(59, char(196)), char(217));
    PrintLine("");
    // Ends the box's 15 on 0 before the description. Without it, the description and later output
    // that sets no colour of its own would stay in 15.
    Console::SetColor(7, 0);
    // Plain pointers are enough here, unlike in ShowHelp, because every entry is a literal that
    // lasts for the whole run. The lines on INP 4 and EF1-EF4 repeat by hand the key rules that
    // PollFunctionKeys applies, so a change to those rules needs a change here too.
    const char* const description[] = {
        " Vantrel emulates a CDP1802 microcomputer/microprocessor in a COSMAC Elf-ish manner.",
        "",
        " It has 64K bytes of RAM and 7 I/O ports, INP 1-7 and OUT 1-7.",
        "   INP 3 is the PC keyboard (0 = no keypress).",
        "   OUT 3 is the virtual terminal screen.",
        "   INP 4 is the 8 toggle switches data byte (Shift+F1-F8 toggle).",
        "   OUT 4 is the hex segment displays and 8 data LED's.",
        " There are also 4 user-definable EFlag 1-bit inputs, EF1-EF4.",
        "   (F1-F4 = Momentary Pushbutton; Alt+F1-F4 = Toggle On/Off)",
        "",
        " Most commands use hex numbers as parameters.  (prefix with +, -, or . for decimal)",
        " End commands with the ENTER key.  ENTER with no command usually repeats the previous command",
        " with/without parameters.  Some commands allow '>filename' to create an output file and",
        " '>>filename' to append to a file, or '>>>' to output to clipboard copy/paste buffer and",
        " '<<<' to 'enter' from clipboard.  Ctrl+C copy, Ctrl+V paste, and Ctrl+Z one-level undo/redo",
        " toggle are also supported, along with other various editing keys.",
        "",
        " All file I/O will use the '1802programs' subfolder if it is present, otherwise the default",
        " directory the emulator is running in. A 'temp' subfolder will also be used if present.",
        "",
        " Vantrel is written by The Vantrel developers, after the front-panel computers",
        " built around the RCA CDP1802 COSMAC microprocessor.",
        "",
        " Thanks to everyone who keeps the 1802 and its programs alive.",
        "",
        " Command 'H' displays help text. '?' displays Quick Help.",
        "",
    };
    for (const char* line : description) PrintLine(line);
}
