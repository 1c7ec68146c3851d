// The front panel in rows 1-11: the complete redraw and its two row printers.
#include "panel/panel.h"

#include <string>

#include "isa/isa.h"
#include "machine/state.h"
#include "platform/console.h"
#include "platform/text_conversions.h"
#include "text/text.h"

int16_t panelFrameColor = 8;
// Differs from every R(P) except FFFF, so the first DrawPanel normally lists an instruction
// without a refresh mark.
uint16_t panelShownPC = 65535;
bool panelRefreshPending = false;
std::string nextInstructionText;
std::string lastInstructionText;

namespace {

// Line and block glyphs by their code page 437 codes.
const std::string kVertical(1, char(179));
const std::string kHorizontal(1, char(196));
const std::string kBottomLeft(1, char(192));
const std::string kBottomRight(1, char(217));
const std::string kLamp(1, char(219));

// The colour stays set afterwards, so whatever prints next has to choose its own.
void PrintIn(const std::string& text, int fg, int bg, bool lineEnd = false) {
    Console::SetColor(fg, bg);
    Console::Print(text, lineEnd);
}

void PrintFrame(const std::string& text, bool lineEnd = false) { PrintIn(text, panelFrameColor, 0, lineEnd); }

std::string HorizontalLine(int count) {
    std::string line;
    for (int i = 0; i < count; ++i) line += kHorizontal;
    return line;
}

// A box bottom with its title: corner, lineLeft lines, the title, lineRight lines, corner.
std::string BoxBottom(int lineLeft, const std::string& title, int lineRight) {
    // The counts make each bottom as wide as its box: 1 + 31 + 14 + 33 + 1 = 80 for the registers,
    // and 1 + 12 + 14 + 12 + 1 = 40 for each memory window.
    return kBottomLeft + HorizontalLine(lineLeft) + title + HorizontalLine(lineRight) + kBottomRight;
}

// A register label: a letter, the register's hexadecimal digit and "=".
std::string RegisterLabel(char letter, int n) {
    std::string label(1, letter);
    label += Text::FormatHex(n);
    label += '=';
    return label;
}

std::string Digit01(int16_t value) { return value != 0 ? "1" : "0"; }

// Row 1 or 2 of the register box: eight register cells from register first.
void DrawRegisterRow(int16_t first) {
    for (int16_t n = first; n < first + 8; ++n) {
        // With seven characters to a cell, eight cells take 4 x 9 + 4 x 8 = 68 columns. The 11
        // columns before them and the closing frame bring the row to 80.
        PrintIn(n % 2 == 0 ? "  " : " ", 7, 0);
        DrawRegisterCell(n);
    }
}

// Row 10: one blank and two digits per port 1-7.
void DrawPortRow(const std::array<uint8_t, 8>& ports) {
    // Starts at 1, so element 0 of the array is not shown.
    for (size_t i = 1; i <= 7; ++i) {
        PrintIn(" ", 7, 0);
        PrintIn(FormatHex2(ports[i]), 7, 1);
    }
}

// Does nothing while R(P) is unchanged and no refresh is marked, so redrawing at the same
// instruction keeps both windows.
void RecomputeInstructionWindows() {
    const uint16_t pc = regR[size_t(regP & 15)];
    if (panelShownPC == pc && !panelRefreshPending) return;
    panelShownPC = pc;
    panelRefreshPending = false;
    // Must come before the new listing: the text shown as next so far becomes the last
    // instruction. A marked refresh shifts the texts in the same way.
    lastInstructionText = nextInstructionText;
    uint16_t at = pc;
    nextInstructionText = ListInstructions(at, -1, 0, 0);
}

}  // namespace

void MarkPanelRefresh() {
    // The complement always differs from the old value, but could happen to equal the current
    // R(P); the flag forces the recompute even then.
    panelShownPC = uint16_t(~panelShownPC);
    panelRefreshPending = true;
}

// Prints seven characters at the cursor without positioning it. Colours are settled by precedence:
// plain, then P or X, then both, and a breakpoint overrides them all.
void DrawRegisterCell(int16_t n) {
    const size_t index = size_t(n & 15);
    const uint16_t value = regR[index];
    const bool isP = (n & 15) == regP;
    const bool isX = (n & 15) == regX;
    std::string label = RegisterLabel('R', n & 15);
    int labelFg = 7, labelBg = 0, valueFg = 7, valueBg = 1;
    if (isP && !isX) {
        label = RegisterLabel('P', n & 15);
        labelFg = valueFg = 15;
        labelBg = valueBg = 3;
    }
    if (isX && !isP) {
        label = RegisterLabel('X', n & 15);
        labelFg = valueFg = 15;
        labelBg = valueBg = 2;
    }
    if (isP && isX) {
        // Three characters like the other labels, so the cell keeps its width.
        label = "XP=";
        labelFg = valueFg = 15;
        labelBg = valueBg = 5;
    }
    // Any register holding a breakpoint address is marked, not just R(P). An entry of 0 means an
    // empty slot, so address 0000 is never marked. The scan limit is inclusive, and the array's
    // size bounds the loop as well.
    for (int16_t i = 0; i <= breakpointScanLimit && i < int16_t(breakpointAddr.size()); ++i) {
        const uint16_t bp = breakpointAddr[size_t(i)];
        if (bp == 0 || bp != value) continue;
        labelFg = valueFg = isP ? 14 : 15;
        labelBg = valueBg = 4;
    }
    PrintIn(label, labelFg, labelBg);
    PrintIn(FormatHex4(value), valueFg, valueBg);
    Console::SetColor(7, 0);
}

// Prints from address up to the next multiple of mask + 1 and leaves address there, ready for the
// following row. With mask 7, 0010 prints eight bytes and 0013 prints five. The mask must be one
// less than a power of two; after FFFF the address wraps to 0000.
void DrawMemoryRow(uint16_t& address, int16_t mask) {
    const uint16_t pc = regR[size_t(regP & 15)];
    const uint16_t rx = regR[size_t(regX & 15)];
    PrintIn(FormatHex4(address), 7, 0);
    do {
        const uint8_t b = memory[address];
        PrintIn(" ", 7, 0);

        // Later tests override earlier ones: any register pointing here, then R(P), then R(X),
        // then both, then a breakpoint.
        int fg = 7, bg = 0;
        for (uint16_t r : regR) {
            if (r == address) {
                fg = 15;
                bg = 1;
                break;
            }
        }
        if (pc == address) fg = 15, bg = 3;
        if (rx == address) fg = 15, bg = 2;
        if (pc == address && rx == address) fg = 15, bg = 5;
        for (int16_t i = 0; i <= breakpointScanLimit && i < int16_t(breakpointAddr.size()); ++i) {
            const uint16_t bp = breakpointAddr[size_t(i)];
            if (bp == 0 || bp != address) continue;
            fg = pc == address ? 14 : 15;
            bg = 4;
        }

        // The character column: 16-byte rows put it at column 56 on, the
        // panel's left window at 32-39 and its right window at 72-79.
        const int c = Console::GetCursorColumn();
        // Hex pairs stand three columns apart, so c / 3 moves one character column per byte. In
        // the left window the pairs start at 7 to 28, giving 32 to 39; in the right one 47 gives
        // 15 + 57 = 72.
        int charColumn;
        if ((mask & 0xFF) == 15) {
            charColumn = c / 3 + 54;
        } else if (c <= 39) {
            charColumn = c / 3 + 30;
        } else {
            charColumn = c / 3 + 57;
        }
        // Keeps the column within what LocateColumn accepts when a row starts far to the right.
        if (charColumn > Console::kWidth) charColumn = Console::kWidth;
        Console::LocateColumn(charColumn);
        // NUL and every code the console acts on as a control character show as ".".
        const bool dot = b == 0 || Console::IsControlCode(b);
        PrintIn(dot ? std::string(".") : std::string(1, char(b)), fg, bg);
        // Back to the byte's own place, so the hex digits follow the address and the next pass
        // measures from the right column.
        Console::LocateColumn(c);
        PrintIn(FormatHex2(b), fg, bg);

        address = uint16_t(address + 1);
        Console::SetColor(7, 0);
    } while ((address & uint16_t(mask)) != 0);
    // The two blanks end just before the character column, at 30-31 in the left window, so the
    // characters already printed survive.
    Console::Print("  ", true);
}

// Rows follow one another through line ends, so the parts must be drawn in this order and each
// must end its row.
void DrawPanel() {
    const int savedRow = Console::GetCursorRow();
    const int savedColumn = Console::GetCursorColumn();

    // Rows 1-3: the register box.
    Console::Locate(1, 1);
    PrintFrame(kVertical + " ");
    PrintIn("D=", 7, 0);
    PrintIn(FormatHex2(int16_t(regD & 0xFF)), 15, 1);
    PrintIn(" DF=", 7, 0);
    PrintIn(Digit01(regDF), 15, 1);
    DrawRegisterRow(0);
    PrintFrame(kVertical, true);

    PrintFrame(kVertical + " ");
    PrintIn("IE=", 7, 0);
    PrintIn(Digit01(regIE), 7, 1);
    PrintIn(" T=", 7, 0);
    PrintIn(FormatHex2(int16_t(regT & 0xFF)), 7, 1);
    DrawRegisterRow(8);
    PrintFrame(kVertical, true);

    PrintFrame(BoxBottom(31, "1802 Registers", 33), true);

    // Rows 4-7: the memory windows around R(P) and R(X).
    uint16_t left = uint16_t((regR[size_t(regP & 15)] & 0xFFF8) - 8);
    uint16_t right = uint16_t((regR[size_t(regX & 15)] & 0xFFF8) - 8);
    for (int row = 4; row <= 6; ++row) {
        PrintFrame(kVertical);
        DrawMemoryRow(left, 7);
    }
    // A second pass, because DrawMemoryRow ends its line. For the same reason the closing frame
    // needs a Locate of its own.
    for (int row = 4; row <= 6; ++row) {
        Console::Locate(row, 40);
        PrintFrame(kVertical + kVertical);
        DrawMemoryRow(right, 7);
        Console::Locate(row, 80);
        PrintFrame(kVertical, true);
    }
    PrintFrame(BoxBottom(12, "Memory at R(P)", 12) + BoxBottom(12, "Memory at R(X)", 12), true);

    // Rows 8-9: the instruction windows.
    RecomputeInstructionWindows();
    PrintFrame(kVertical + " ");
    PrintIn(PadRight(nextInstructionText, " ", 36), 7, 0);
    PrintFrame(" " + kVertical + kVertical + " ");
    PrintIn(PadRight(lastInstructionText, " ", 36), 7, 0);
    PrintFrame(" " + kVertical, true);
    PrintFrame(BoxBottom(11, "Next Instruction", 11) + BoxBottom(11, "Last Instruction", 11), true);

    // Rows 10-11: the ports and the EF lamps.
    PrintFrame(kVertical);
    PrintIn("INP", 7, 0);
    DrawPortRow(inpPort);
    for (size_t n = 1; n <= 4; ++n) {
        PrintIn(" EF" + std::to_string(n) + "=", 7, 0);
        // Unlit, the lamp is colour 2 on 2 and blends into its background; lit, it is 10.
        PrintIn(kLamp, efFlag[n] != 0 ? 10 : 2, 2);
    }
    PrintFrame(kVertical + kVertical);
    PrintIn("OUT", 7, 0);
    DrawPortRow(outPort);
    PrintIn("  Q=", 7, 0);
    PrintFrame(kVertical, true);
    PrintFrame(BoxBottom(18, "1802 Inputs", 19) + BoxBottom(8, "1802 Outputs", 8), true);

    // Right of column 80: blank the area, then the indicators and legends.
    Console::SetColor(7, 0);
    // Forty blanks fill columns 81-120 exactly, leaving a wrap pending that the next Locate drops.
    // The indicators must come after this or they would be erased.
    const std::string blanks(40, ' ');
    for (int row = 1; row <= 11; ++row) {
        Console::Locate(row, 81);
        Console::Print(blanks);
    }
    DrawHexDisplay(outPort[4], 2, 88, 0);
    DrawSwitchLamps(inpPort[4]);
    DrawSwitches(inpPort[4]);
    Console::Locate(5, 103);
    PrintIn("8 4 2 1  8 4 2 1", 8, 0, true);
    Console::Locate(10, 103);
    PrintIn("7 6 5 4  3 2 1 0", 8, 0, true);
    DrawQLamp();
    Console::Locate(1, 106);
    PrintIn(" V a n t r e l ", 10, 2, true);

    Console::SetColor(7, 0);
    // The saved column may be one past the last, which Locate accepts, so a pending wrap is
    // restored too.
    Console::Locate(savedRow, savedColumn);
}
