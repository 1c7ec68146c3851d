// The front panel drawn in-process on the headless backend: cells, colours,
// the instruction windows, the indicators and the function keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "isa/isa.h"
#include "machine/state.h"
#include "panel/panel.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "tests/harness.h"
#include "text/text.h"

namespace {

// Sets registers, memory, ports and breakpoints in the machine's globals, draws the panel on the
// headless console and compares the resulting cells with expected characters and colours. The
// helpers count rows and columns from 1 and read raw code page bytes, one per column. The fixture
// restores the shared globals before each test, because the panel keeps its texts, shown address
// and spinner positions between redraws. Key tests push events and poll once per event. The last
// group runs the whole monitor from key scripts instead and checks the panel the commands leave
// behind.
const std::string V(1, char(179));
const std::string BL(1, char(192));
const std::string BR(1, char(217));
const std::string L(1, char(219));
std::string H(int n) { return std::string(size_t(n), char(196)); }

// Bit b is at index 7 - b, so bit 4 is index 3, column 109. The step of three columns after it
// separates the two halves of the byte.
constexpr int kBitColumns[8] = {103, 105, 107, 109, 112, 114, 116, 118};  // bit 7 first

struct CellValue {
    int code, fg, bg;
};

// A cell packs the character in bits 0-7, the foreground in bits 8-11 and the background in bits
// 12-14. 0x1F41 gives character 0x41 in 15 on 1.
CellValue Cell(int row, int column) {
    uint32_t cell = Console::CellAt(row, column);
    return {int(cell & 0xFF), int((cell >> 8) & 15), int((cell >> 12) & 7)};
}

// Cells as "code/fg/bg" so that a mismatch reads well.
std::string Describe(int code, int fg, int bg) {
    return std::to_string(code) + "/" + std::to_string(fg) + "/" + std::to_string(bg);
}

void ExpectCell(int row, int column, int code, int fg, int bg) {
    CellValue c = Cell(row, column);
    EXPECT_EQ(Describe(c.code, c.fg, c.bg), Describe(code, fg, bg)) << "row " << row << " column " << column;
}

// Both end columns are included. Characters are left out of the comparison, so a range may cross
// text and blanks alike.
void ExpectColors(int row, int first, int last, int fg, int bg) {
    for (int column = first; column <= last; ++column) {
        CellValue c = Cell(row, column);
        EXPECT_EQ(std::to_string(c.fg) + "/" + std::to_string(c.bg), std::to_string(fg) + "/" + std::to_string(bg))
            << "row " << row << " column " << column;
    }
}

// Takes 1-based columns with both ends included: columns 42 to 45 become four bytes from index 41.
std::string Columns(int row, int first, int last) {
    return Headless::RowBytes(row).substr(size_t(first - 1), size_t(last - first + 1));
}

const int32_t kF1 = 15104;
// Successive function keys are 256 apart, so F(2) is 15360. The negated value is the release of
// the same key.
int32_t F(int n) { return kF1 + (n - 1) * 256; }
// The typed form is a zero byte and then 58 + n, the number that F(n) carries in its high byte (59
// * 256 = 15104 for F1). The brace list keeps the leading zero, at which a plain literal would
// end.
std::string FTyped(int n) { return std::string{'\0', char(58 + n)}; }

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Harness::ResetSystem();
        regIE = 0;
        for (size_t i = 1; i <= 7; ++i) {
            inpPort[i] = uint8_t(0x11 * i);
            outPort[i] = uint8_t(0xA0 + i);
        }
        panelFrameColor = 8;
        panelShownPC = 65535;
        panelRefreshPending = false;
        nextInstructionText.clear();
        lastInstructionText.clear();
        spinnerIndex = 0;
        largeSpinnerIndex = 0;
    }

    // Hands the events to PollFunctionKeys one call per event.
    static void Feed(const std::vector<int32_t>& events) {
        for (int32_t e : events) {
            // ASSERT_TRUE leaves only Feed on a failure; the test that called it carries on.
            ASSERT_TRUE(Keyboard::PushEvent(e));
            PollFunctionKeys();
        }
    }
};

// ---------------------------------------------------------------- layout

TEST_F(PanelTest, StartUpPanelRows) {
    regIE = 1;
    DrawPanel();
    const std::string zeros = " 00 00 00 00 00 00 00 00  ........";
    const std::vector<std::string> rows = {
        V + " D=00 DF=0  XP=0000 R1=0000  R2=0000 R3=0000  R4=0000 R5=0000  R6=0000 R7=0000" + V,
        V + " IE=1 T=00  R8=0000 R9=0000  RA=0000 RB=0000  RC=0000 RD=0000  RE=0000 RF=0000" + V,
        BL + H(31) + "1802 Registers" + H(33) + BR,
        V + "FFF8" + zeros + V + V + "FFF8" + zeros + V,
        V + "0000" + zeros + V + V + "0000" + zeros + V,
        V + "0008" + zeros + V + V + "0008" + zeros + V,
        BL + H(12) + "Memory at R(P)" + H(12) + BR + BL + H(12) + "Memory at R(X)" + H(12) + BR,
        V + " " + PadRight("0000:  00        IDL", " ", 36) + " " + V + V + " " + std::string(36, ' ') + " " + V,
        BL + H(11) + "Next Instruction" + H(11) + BR + BL + H(11) + "Last Instruction" + H(11) + BR,
        V + "INP 11 22 33 44 55 66 77 EF1=" + L + " EF2=" + L + " EF3=" + L + " EF4=" + L + V + V +
            "OUT A1 A2 A3 A4 A5 A6 A7  Q=" + V,
        BL + H(18) + "1802 Inputs" + H(19) + BR + BL + H(8) + "1802 Outputs" + H(8) + BR,
    };
    for (int row = 1; row <= 11; ++row) {
        // Checks the expected text itself first: a row that is not 80 bytes long would otherwise
        // show up as a confusing shift of all that follows.
        ASSERT_EQ(rows[size_t(row - 1)].size(), 80u) << row;
        EXPECT_EQ(Columns(row, 1, 80), rows[size_t(row - 1)]) << "row " << row;
    }
    EXPECT_EQ(Columns(1, 81, 120), std::string(25, ' ') + " V a n t r e l ");
    EXPECT_EQ(Columns(5, 103, 120), "8 4 2 1  8 4 2 1  ");
    EXPECT_EQ(Columns(10, 103, 120), "7 6 5 4  3 2 1 0  ");
    EXPECT_EQ(Columns(11, 81, 120), std::string(40, ' '));
    EXPECT_EQ(Columns(12, 1, 120), std::string(120, ' '));

    // Frame lines and titles in 8 on 0.
    for (int row : {3, 7, 9, 11}) ExpectColors(row, 1, 80, 8, 0);
    for (int row = 1; row <= 11; ++row) {
        ExpectColors(row, 1, 1, 8, 0);
        ExpectColors(row, 80, 80, 8, 0);
    }
    for (int row = 4; row <= 6; ++row) ExpectColors(row, 40, 41, 8, 0);
    ExpectColors(1, 2, 2, 8, 0);
    ExpectColors(2, 2, 2, 8, 0);
    ExpectColors(8, 2, 2, 8, 0);
    ExpectColors(8, 39, 42, 8, 0);
    ExpectColors(8, 79, 79, 8, 0);
    ExpectColors(10, 50, 51, 8, 0);
    // Row 1 and 2 fields.
    ExpectColors(1, 3, 4, 7, 0);
    ExpectColors(1, 5, 6, 15, 1);
    ExpectColors(1, 7, 10, 7, 0);
    ExpectColors(1, 11, 11, 15, 1);
    ExpectColors(1, 12, 13, 7, 0);
    ExpectColors(1, 14, 20, 15, 5);  // P = X = 0
    ExpectColors(1, 21, 24, 7, 0);
    ExpectColors(1, 25, 28, 7, 1);
    ExpectColors(2, 3, 5, 7, 0);
    ExpectColors(2, 6, 6, 7, 1);
    ExpectColors(2, 7, 9, 7, 0);
    ExpectColors(2, 10, 11, 7, 1);
    ExpectColors(2, 73, 75, 7, 0);
    ExpectColors(2, 76, 79, 7, 1);
    // The byte at R(P) = R(X) = 0000 in both windows, the others plain.
    ExpectColors(5, 7, 8, 15, 5);
    ExpectColors(5, 32, 32, 15, 5);
    ExpectColors(5, 47, 48, 15, 5);
    ExpectColors(5, 72, 72, 15, 5);
    ExpectColors(5, 9, 31, 7, 0);
    ExpectColors(4, 2, 39, 7, 0);
    ExpectColors(6, 42, 79, 7, 0);
    // Instruction texts, ports and lamps.
    ExpectColors(8, 3, 38, 7, 0);
    ExpectColors(8, 43, 78, 7, 0);
    ExpectColors(10, 2, 5, 7, 0);
    ExpectColors(10, 6, 7, 7, 1);
    ExpectColors(10, 24, 25, 7, 1);
    ExpectColors(10, 26, 30, 7, 0);
    // The lamp of flag n stands in column 6n + 25, which gives 31, 37, 43 and 49. Equal foreground
    // and background make a dark lamp one plain block.
    for (int n = 1; n <= 4; ++n) ExpectCell(10, 6 * n + 25, 219, 2, 2);
    ExpectColors(10, 56, 57, 7, 1);
    ExpectColors(10, 76, 79, 7, 0);
    ExpectColors(1, 106, 120, 10, 2);
    ExpectColors(5, 103, 118, 8, 0);
    ExpectColors(10, 103, 118, 8, 0);
    ExpectCell(10, 82, 219, 4, 4);
    ExpectCell(10, 83, 219, 4, 4);
}

TEST_F(PanelTest, DrawPanelBlanksTheRightAreaAndRepaintsEverything) {
    // Fills the panel area with a letter in unusual colours, so a cell that DrawPanel skips keeps
    // a Z or the wrong colour.
    Console::SetColor(14, 5);
    for (int row = 1; row <= 11; ++row) {
        Console::Locate(row, 1);
        Console::Print(std::string(120, 'Z'));
    }
    // Flags and Q count as on at -1, not 1. Just EF2 is set, so its lamp at column 37 lights while
    // EF1 at 31 stays dark.
    efFlag[2] = -1;
    regQ = -1;
    DrawPanel();
    for (int row = 1; row <= 11; ++row)
        for (int column = 1; column <= 120; ++column)
            EXPECT_NE(Cell(row, column).code, int('Z')) << row << " " << column;
    ExpectCell(11, 81, ' ', 7, 0);
    ExpectCell(4, 120, ' ', 7, 0);
    ExpectCell(10, 37, 219, 10, 2);
    ExpectCell(10, 31, 219, 2, 2);
    ExpectCell(10, 82, 219, 12, 4);
}

TEST_F(PanelTest, PEqualsXIsShownAsXP) {
    // With P and X on the same register its cell reads XP in 15 on 5, and the cell of register 0,
    // which is no longer selected, reads R0 again.
    regP = regX = 3;
    regR[3] = 0x0123;
    DrawPanel();
    EXPECT_EQ(Columns(1, 39, 45), "XP=0123");
    ExpectColors(1, 39, 45, 15, 5);
    EXPECT_EQ(Columns(1, 14, 20), "R0=0000");
    // Both windows start at 0118; the byte at 0123 is the fourth of row 5.
    EXPECT_EQ(Columns(4, 2, 5), "0118");
    EXPECT_EQ(Columns(5, 42, 45), "0120");
    // With k as the address modulo 8, the hex digits start in column 7 + 3k and the character
    // stands in 32 + k. For 0123, k is 3: columns 16-17 and 35. The right window adds 40, giving
    // 56-57 and 75.
    ExpectColors(5, 16, 17, 15, 5);
    ExpectColors(5, 35, 35, 15, 5);
    ExpectColors(5, 56, 57, 15, 5);
    ExpectColors(5, 75, 75, 15, 5);
    ExpectColors(5, 13, 14, 7, 0);
}

TEST_F(PanelTest, RegisterAndByteColours) {
    regP = 2;
    regX = 5;
    regR[2] = 0x0201;
    regR[5] = 0x0300;
    // Two registers on one address mark its byte just once, in 15 on 1, while their own cells stay
    // in the plain colours.
    regR[7] = regR[8] = 0x0200;
    DrawPanel();
    EXPECT_EQ(Columns(1, 31, 37), "P2=0201");
    ExpectColors(1, 31, 37, 15, 3);
    EXPECT_EQ(Columns(1, 56, 62), "X5=0300");
    ExpectColors(1, 56, 62, 15, 2);
    EXPECT_EQ(Columns(1, 73, 79), "R7=0200");
    ExpectColors(1, 73, 75, 7, 0);
    ExpectColors(1, 76, 79, 7, 1);
    // Left window 01F8, 0200, 0208: 0200 is held by R7 and R8, 0201 is R(P).
    EXPECT_EQ(Columns(5, 2, 5), "0200");
    ExpectColors(5, 7, 8, 15, 1);
    ExpectColors(5, 32, 32, 15, 1);
    ExpectColors(5, 10, 11, 15, 3);
    ExpectColors(5, 33, 33, 15, 3);
    ExpectColors(5, 13, 14, 7, 0);
    // Right window: 0300 is R(X).
    EXPECT_EQ(Columns(5, 42, 45), "0300");
    ExpectColors(5, 47, 48, 15, 2);
    ExpectColors(5, 72, 72, 15, 2);

    // R(P) and R(X) on the same address with P and X different.
    regR[5] = 0x0201;
    DrawPanel();
    ExpectColors(5, 10, 11, 15, 5);
    ExpectColors(5, 50, 51, 15, 5);
    ExpectColors(1, 56, 62, 15, 2);
}

TEST_F(PanelTest, MemoryWindowStarts) {
    struct Case {
        uint16_t value;
        const char* rows[3];
    };
    // The first row starts at the value rounded down to a multiple of 8, less 8, in 16 bits. 1237
    // gives 1230 - 8 = 1228; 0005 gives 0000 - 8 = FFF8. The row of R itself is therefore in the
    // middle.
    const Case cases[] = {
        {0x0005, {"FFF8", "0000", "0008"}}, {0xFFFA, {"FFF0", "FFF8", "0000"}},
        {0x0003, {"FFF8", "0000", "0008"}}, {0x0008, {"0000", "0008", "0010"}},
        {0xFFFF, {"FFF0", "FFF8", "0000"}}, {0x1237, {"1228", "1230", "1238"}},
    };
    regP = 0;
    regX = 1;
    for (const Case& c : cases) {
        regR[0] = c.value;
        // Sixteen bytes further on shifts the right window by exactly two rows' worth of
        // addresses, so its starts follow from those of the left one.
        regR[1] = uint16_t(c.value + 0x10);
        DrawPanel();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Columns(4 + i, 2, 5), c.rows[i]) << std::hex << c.value;
            // The cast back to 16 bits matters at the top of memory: FFF8 + 10 has to come out as
            // 0008.
            uint16_t right = uint16_t(std::stoi(c.rows[i], nullptr, 16) + 0x10);
            EXPECT_EQ(Columns(4 + i, 42, 45), FormatHex4(right)) << std::hex << c.value;
        }
    }
}

TEST_F(PanelTest, BreakpointColours) {
    regP = 0;
    regX = 1;
    regR[0] = 0x0105;
    regR[1] = 0x0302;
    // R4 shares the address 0105 with R(P), which shows that the yellow foreground is for the
    // current instruction alone; R4 gets 15 on 4.
    regR[4] = 0x0105;
    breakpointAddr[0] = 0x0102;
    breakpointAddr[2] = 0x0105;
    breakpointAddr[3] = 0x0302;
    // The limit is the highest slot looked at, itself included: slot 3 with 0302 counts here.
    breakpointScanLimit = 3;
    DrawPanel();
    // The cell of P and the byte at R(P): yellow on red.
    EXPECT_EQ(Columns(1, 14, 20), "P0=0105");
    ExpectColors(1, 14, 20, 14, 4);
    ExpectColors(5, 22, 23, 14, 4);
    ExpectColors(5, 37, 37, 14, 4);
    // Another register on a breakpoint, a plain breakpoint byte, and R(X) on one.
    ExpectColors(1, 48, 54, 15, 4);
    ExpectColors(5, 13, 14, 15, 4);
    ExpectColors(5, 34, 34, 15, 4);
    ExpectColors(1, 22, 28, 15, 4);
    ExpectColors(5, 53, 54, 15, 4);
    ExpectColors(5, 74, 74, 15, 4);

    // No breakpoint scanned: nothing is red, even with slots set.
    breakpointScanLimit = -1;
    DrawPanel();
    for (int row = 1; row <= 11; ++row)
        for (int column = 1; column <= 80; ++column) EXPECT_NE(Cell(row, column).bg, 4) << row << " " << column;
    ExpectColors(1, 14, 20, 15, 3);
    // Slots above the scan limit do not count.
    breakpointScanLimit = 1;
    DrawPanel();
    ExpectColors(5, 13, 14, 15, 4);
    ExpectColors(5, 22, 23, 15, 3);
    ExpectColors(1, 14, 20, 15, 3);
}

TEST_F(PanelTest, CharacterColumn) {
    const uint8_t bytes[16] = {0x00, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D,
                               0x0E, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x41, 0xFF};
    for (size_t i = 0; i < 16; ++i) memory[0x0300 + i] = bytes[i];
    // Points all registers away from the row under test; a register on one of these bytes would
    // colour it.
    regR.fill(0x1000);
    // 00, 07, 09 to 0D and 1C to 1F appear as dots. 08, 0E, 1B and the bytes from 41 up keep their
    // own character, one column for each byte.
    const std::string chars = std::string("..\x08.....") + "\x0E\x1B....A\xFF";

    // A 16-byte row printed from column 1: characters in 56-71.
    Console::Locate(20, 1);
    uint16_t address = 0x0300;
    // The address is taken by reference and comes back as the start of the next row, so calls can
    // be chained to dump consecutive rows.
    DrawMemoryRow(address, 15);
    EXPECT_EQ(address, 0x0310);
    EXPECT_EQ(Console::GetCursorRow(), 21);
    EXPECT_EQ(Console::GetCursorColumn(), 1);
    EXPECT_EQ(Columns(20, 1, 55), "0300 00 07 08 09 0A 0B 0C 0D 0E 1B 1C 1D 1E 1F 41 FF   ");
    EXPECT_EQ(Columns(20, 56, 71), chars);
    EXPECT_EQ(Columns(20, 72, 120), std::string(49, ' '));
    ExpectColors(20, 1, 71, 7, 0);

    // The panel's windows: 0300-0307 in 32-39 and 0308-030F in 72-79.
    regR[0] = 0x0308;
    regR[1] = 0x0310;
    regX = 1;
    DrawPanel();
    EXPECT_EQ(Columns(4, 32, 39), chars.substr(0, 8));
    EXPECT_EQ(Columns(4, 72, 79), chars.substr(8, 8));
}

TEST_F(PanelTest, MemoryRowLengths) {
    regR.fill(0x1000);
    struct Case {
        uint16_t from;
        int16_t mask;
        uint16_t after;
        const char* text;
    };
    const Case cases[] = {
        {0xFFFF, 7, 0x0000, "FFFF 00  "},
        {0x0100, 7, 0x0108, "0100 00 00 00 00 00 00 00 00  "},
        {0x0105, 15, 0x0110, "0105 00 00 00 00 00 00 00 00 00 00 00  "},
        {0x010F, 15, 0x0110, "010F 00  "},
    };
    int row = 20;
    for (const Case& c : cases) {
        Console::Locate(row, 1);
        uint16_t address = c.from;
        // The row ends where the address and the mask have no bits in common. From 0105 with mask
        // 15 that is 11 bytes, up to 0110; from FFFF with mask 7 it is one byte, and the address
        // wraps to 0000.
        DrawMemoryRow(address, c.mask);
        EXPECT_EQ(address, c.after) << c.text;
        EXPECT_EQ(Columns(row, 1, int(std::string(c.text).size())), c.text);
        EXPECT_EQ(Console::GetCursorRow(), row + 1);
        EXPECT_EQ(Console::CurrentForeground(), 7);
        EXPECT_EQ(Console::CurrentBackground(), 0);
        ++row;
    }
    // The first byte's character of a 16-byte row is always in column 56.
    EXPECT_EQ(Cell(22, 56).code, '.');
    EXPECT_EQ(Cell(23, 56).code, '.');
}

TEST_F(PanelTest, CursorAndColourKept) {
    Console::Locate(49, 1);
    Console::Print("prompt");
    Console::Locate(12, 1);
    Console::Print("row twelve");
    Console::Locate(49, 17);
    // The cursor comes back to where it was, but the colour does not: after DrawPanel it is 7 on
    // 0, so code that needs another colour has to set it again.
    Console::SetColor(14, 1);
    DrawPanel();
    EXPECT_EQ(Console::GetCursorRow(), 49);
    EXPECT_EQ(Console::GetCursorColumn(), 17);
    EXPECT_EQ(Console::CurrentForeground(), 7);
    EXPECT_EQ(Console::CurrentBackground(), 0);
    EXPECT_EQ(Columns(49, 1, 6), "prompt");
    EXPECT_EQ(Columns(12, 1, 10), "row twelve");
    EXPECT_EQ(Columns(1, 3, 4), "D=");
}

// ---------------------------------------------------------------- instruction windows

TEST_F(PanelTest, InstructionWindowsFollowRp) {
    memory[0x0000] = 0xF8;
    memory[0x0001] = 0x12;
    memory[0x0002] = 0x7B;
    DrawPanel();
    EXPECT_EQ(nextInstructionText, "0000:  F8 12     LDI 12");
    EXPECT_EQ(lastInstructionText, "");
    EXPECT_EQ(panelShownPC, 0x0000);
    EXPECT_EQ(Columns(8, 3, 25), "0000:  F8 12     LDI 12");

    // Unchanged R(P), no mark: memory changes do not show.
    memory[0x0000] = 0x7A;
    DrawPanel();
    EXPECT_EQ(nextInstructionText, "0000:  F8 12     LDI 12");

    // R(P) moves: Next goes to Last.
    regR[0] = 0x0002;
    DrawPanel();
    EXPECT_EQ(nextInstructionText, "0002:  7B        SEQ");
    EXPECT_EQ(lastInstructionText, "0000:  F8 12     LDI 12");
    EXPECT_EQ(Columns(8, 43, 65), "0000:  F8 12     LDI 12");

    // The mark forces a recompute at an unchanged R(P).
    memory[0x0002] = 0x7A;
    MarkPanelRefresh();
    // The complement of a 16-bit value always differs from it, so an unchanged R(P) no longer
    // matches: 0002 becomes FFFD.
    EXPECT_EQ(panelShownPC, uint16_t(~0x0002));
    DrawPanel();
    EXPECT_EQ(nextInstructionText, "0002:  7A        REQ");
    // A marked recompute also moves the old Next text to Last, although no instruction was run.
    EXPECT_EQ(lastInstructionText, "0002:  7B        SEQ");
    EXPECT_FALSE(panelRefreshPending);

    // An emptied pair (as at a run start) stays empty while R(P) stays.
    nextInstructionText.clear();
    lastInstructionText.clear();
    DrawPanel();
    EXPECT_EQ(nextInstructionText, "");
    EXPECT_EQ(Columns(8, 3, 38), std::string(36, ' '));
}

// The mark complements panelShownPC; a command that moves R(P) to exactly that
// complement must still get a fresh Next Instruction.
TEST_F(PanelTest, MarkedRedrawRecomputesAtTheComplement) {
    struct Case {
        uint16_t before, after;
    };
    for (Case c : {Case{0x0005, 0xFFFA}, Case{0x0000, 0xFFFF}, Case{0x1234, 0xEDCB}}) {
        // Calls the fixture's set-up by hand so that each pair starts with empty texts, no pending
        // refresh and a shown address of FFFF.
        SetUp();
        memory[c.after] = 0x7A;
        regR[0] = c.before;
        DrawPanel();
        const std::string before = nextInstructionText;
        MarkPanelRefresh();
        EXPECT_EQ(panelShownPC, c.after);
        regR[0] = c.after;
        // Here the shown address already equals R(P), so comparing the two would find nothing to
        // do; the pending flag has to force the recompute.
        DrawPanel();
        EXPECT_EQ(nextInstructionText, FormatHex4(c.after) + ":  7A        REQ");
        EXPECT_EQ(lastInstructionText, before);
        EXPECT_EQ(panelShownPC, c.after);
        // Once recomputed, the next redraw keeps the texts.
        memory[c.after] = 0x7B;
        DrawPanel();
        EXPECT_EQ(nextInstructionText, FormatHex4(c.after) + ":  7A        REQ");
    }
    // Emptied texts after a mark and a run that ends at the complement.
    SetUp();
    regR[0] = 0x0005;
    DrawPanel();
    nextInstructionText.clear();
    lastInstructionText.clear();
    regR[0] = 0xFFFA;
    MarkPanelRefresh();  // 0005 -> FFFA, equal to the new R(P)
    DrawPanel();
    EXPECT_EQ(nextInstructionText, "FFFA:  00        IDL");
    // Last receives what Next held, and Next had been emptied before the redraw.
    EXPECT_EQ(lastInstructionText, "");
}

// ---------------------------------------------------------------- indicators

void ExpectHexDisplay(uint8_t value) {
    SCOPED_TRACE("OUT 4 = " + FormatHex2(value));
    // Two boxes in 4 on 0.
    for (int left : {88, 94}) {
        ExpectCell(2, left, 218, 4, 0);
        ExpectCell(2, left + 5, 191, 4, 0);
        ExpectCell(10, left, 192, 4, 0);
        ExpectCell(10, left + 5, 217, 4, 0);
        for (int i = 1; i <= 4; ++i) {
            ExpectCell(2, left + i, 196, 4, 0);
            ExpectCell(10, left + i, 196, 4, 0);
        }
        for (int row = 3; row <= 9; ++row) {
            ExpectCell(row, left, 179, 4, 0);
            ExpectCell(row, left + 5, 179, 4, 0);
        }
    }
    // Every pixel lit or dark as the font says, in 12 on 0.
    const int digits[2] = {value >> 4, value & 15};
    // d is 0 for the high digit and 1 for the low one, whose box begins 6 columns further right.
    for (int d = 0; d < 2; ++d) {
        for (int y = 1; y <= 7; ++y) {
            for (int x = 1; x <= 4; ++x) {
                // A font row holds the sixteen digits side by side, 5 characters apart and 4 wide.
                // Digit A starts at index 50, so its pixels are 50 to 53. Font rows are used from
                // 1 to 7.
                bool lit = bigHexFont[size_t(y)][size_t(5 * digits[d] + x - 1)] == '#';
                ExpectCell(2 + y, 88 + 6 * d + x, lit ? 254 : ' ', 12, 0);
            }
        }
    }
    // LEDs of bit 7 down to 0.
    for (int bit = 7; bit >= 0; --bit) ExpectCell(3, kBitColumns[7 - bit], 220, (value >> bit) & 1 ? 12 : 4, 0);
}

TEST_F(PanelTest, HexDisplayAndLeds) {
    outPort[4] = 0xA5;
    DrawPanel();
    ExpectHexDisplay(0xA5);
    // A and 5 by hand: row 4 of A is full, row 2 of 5 has its pixel at the left.
    EXPECT_EQ(Columns(6, 89, 92), std::string(4, char(254)));
    EXPECT_EQ(Columns(4, 95, 98), std::string(1, char(254)) + "   ");
    // LEDs lit at 103, 107, 114, 118.
    for (int column : {103, 107, 114, 118}) ExpectCell(3, column, 220, 12, 0);
    for (int column : {105, 109, 112, 116}) ExpectCell(3, column, 220, 4, 0);

    // Drawn by themselves, keeping the cursor; 00 after FF blanks every pixel.
    Console::Locate(30, 7);
    Console::SetColor(3, 1);
    // FF lights the most segments of the LED row and 00 comes straight after it, so pixels that
    // are not cleared between draws would be found.
    for (uint8_t value : {0xFF, 0x00, 0x3C, 0x81, 0x8E}) {
        DrawHexDisplay(value, 2, 88, 0);
        ExpectHexDisplay(value);
        EXPECT_EQ(Console::GetCursorRow(), 30);
        EXPECT_EQ(Console::GetCursorColumn(), 7);
        EXPECT_EQ(Console::CurrentForeground(), 7);
        EXPECT_EQ(Console::CurrentBackground(), 0);
    }
    DrawHexDisplay(0xFF, 2, 88, 0);
    DrawHexDisplay(0x00, 2, 88, 0);
    ExpectHexDisplay(0x00);
    ExpectCell(6, 90, ' ', 12, 0);
    ExpectCell(6, 91, ' ', 12, 0);
    for (int column : kBitColumns) ExpectCell(3, column, 220, 4, 0);
}

// Checks all 16 columns of the switch bodies, blanks included, then the levers. A set bit has its
// lever above the body in row 6 and a bright mark in row 9; a clear bit has the lever in row 8 and
// a dim mark.
void ExpectSwitches(uint8_t value) {
    SCOPED_TRACE("INP 4 = " + FormatHex2(value));
    for (int i = 0; i < 16; ++i) {
        int column = 103 + i;
        bool body = false;
        for (int c : kBitColumns) body = body || c == column;
        ExpectCell(7, column, body ? 219 : ' ', 8, 0);
    }
    for (int bit = 7; bit >= 0; --bit) {
        int column = kBitColumns[7 - bit];
        bool set = (value >> bit) & 1;
        // The levers of bits 4 and 0, the last of each group of four, are drawn in 7, the others
        // in 4.
        int leverFg = (bit == 4 || bit == 0) ? 7 : 4;
        ExpectCell(6, column, set ? '|' : ' ', leverFg, 0);
        ExpectCell(8, column, set ? ' ' : '|', leverFg, 0);
        ExpectCell(9, column, 254, set ? 9 : 1, 0);
    }
}

TEST_F(PanelTest, SwitchesAndLamps) {
    inpPort[4] = 0x81;
    DrawPanel();
    ExpectSwitches(0x81);
    // By hand: switches 1 and 8 up, the lever of switch 8 and of switch 4 in 7 on 0.
    ExpectCell(6, 103, '|', 4, 0);
    ExpectCell(6, 118, '|', 7, 0);
    ExpectCell(8, 109, '|', 7, 0);
    ExpectCell(8, 105, '|', 4, 0);
    ExpectCell(9, 103, 254, 9, 0);
    ExpectCell(9, 105, 254, 1, 0);

    Console::Locate(30, 9);
    // Switch n flips bit 8 - n. From 81, switch 1 clears bit 7 and leaves 01, switch 8 clears bit
    // 0 and leaves 00, and switch 4 sets bit 4 for 10.
    ToggleSwitch(1);
    EXPECT_EQ(inpPort[4], 0x01);
    ExpectSwitches(0x01);
    ToggleSwitch(8);
    EXPECT_EQ(inpPort[4], 0x00);
    ExpectSwitches(0x00);
    ToggleSwitch(4);
    EXPECT_EQ(inpPort[4], 0x10);
    ExpectSwitches(0x10);
    EXPECT_EQ(Console::GetCursorRow(), 30);
    EXPECT_EQ(Console::GetCursorColumn(), 9);
    EXPECT_EQ(outPort[4], 0xA4);  // the switches are only inputs
}

TEST_F(PanelTest, QLamp) {
    Console::Locate(40, 3);
    regQ = -1;
    // DrawQLamp repaints the two lamp cells alone and restores the cursor, so it works without a
    // full panel redraw.
    DrawQLamp();
    ExpectCell(10, 82, 219, 12, 4);
    ExpectCell(10, 83, 219, 12, 4);
    regQ = 0;
    DrawQLamp();
    ExpectCell(10, 82, 219, 4, 4);
    ExpectCell(10, 83, 219, 4, 4);
    EXPECT_EQ(Console::GetCursorRow(), 40);
    EXPECT_EQ(Console::GetCursorColumn(), 3);
}

TEST_F(PanelTest, Spinner) {
    Console::Locate(49, 5);
    // Before the first step a step of 0 shows the first glyph.
    AdvanceSpinner(0, 2, 2);
    ExpectCell(2, 2, 179, 10, 0);
    EXPECT_EQ(spinnerIndex, 0);
    // The index goes 1, 2, 3, 4 and back to 1. The first step from 0 therefore shows the same
    // glyph as 0 does, and six steps end on index 2, the slash.
    const int glyphs[] = {179, '/', 196, '\\', 179, '/'};
    for (int glyph : glyphs) {
        AdvanceSpinner(1, 2, 2);
        ExpectCell(2, 2, glyph, 10, 0);
    }
    AdvanceSpinner(0, 2, 2);
    ExpectCell(2, 2, '/', 10, 0);
    EXPECT_EQ(spinnerIndex, 2);
    EXPECT_EQ(Console::GetCursorRow(), 49);
    EXPECT_EQ(Console::GetCursorColumn(), 5);
    EXPECT_EQ(Console::CurrentForeground(), 7);
    EXPECT_EQ(Console::CurrentBackground(), 0);
    // The panel redraw blanks it.
    DrawPanel();
    ExpectCell(2, 2, ' ', 8, 0);
}

TEST_F(PanelTest, LargeSpinner) {
    // Each frame is two characters wide and two rows high. There are three frames, so the fourth
    // step shows the first one again.
    const char* expected[][2] = {{" /", "/ "}, {"__", "  "}, {"\\ ", " \\"}, {" /", "/ "}};
    for (const auto& e : expected) {
        AdvanceLargeSpinner(1, 20, 10);
        EXPECT_EQ(Columns(20, 10, 11), e[0]);
        EXPECT_EQ(Columns(21, 10, 11), e[1]);
        ExpectColors(20, 10, 11, 10, 0);
    }
    EXPECT_EQ(Console::GetCursorRow(), 1);
    EXPECT_EQ(Console::GetCursorColumn(), 1);
}

// ---------------------------------------------------------------- function keys

TEST_F(PanelTest, FlagHeldWhileFunctionKeyHeld) {
    DrawPanel();
    Console::Locate(49, 12);
    Feed({F(2)});
    EXPECT_EQ(efFlag[2], -1);
    ExpectCell(10, 37, 219, 10, 2);
    Feed({-F(2)});
    EXPECT_EQ(efFlag[2], 0);
    ExpectCell(10, 37, 219, 2, 2);
    for (int n = 1; n <= 4; ++n) {
        Feed({F(n)});
        EXPECT_EQ(efFlag[size_t(n)], -1) << n;
        ExpectCell(10, 6 * n + 25, 219, 10, 2);
    }
    // All four flags were held together, so every release has to clear its own flag without
    // waiting for the others.
    Feed({-F(1), -F(2), -F(3), -F(4)});
    for (int n = 1; n <= 4; ++n) ExpectCell(10, 6 * n + 25, 219, 2, 2);
    EXPECT_EQ(Console::GetCursorRow(), 49);
    EXPECT_EQ(Console::GetCursorColumn(), 12);
}

TEST_F(PanelTest, AltFlipsOnRelease) {
    DrawPanel();
    Feed({Keyboard::kLeftAlt, F(3)});
    EXPECT_EQ(efFlag[3], 0);  // the press does nothing
    Feed({-F(3)});
    EXPECT_EQ(efFlag[3], -1);
    ExpectCell(10, 43, 219, 10, 2);
    // Left Alt is still down from the first Feed, because key state lasts between calls; it is let
    // go only at the end of this list.
    Feed({F(3), -F(3), -Keyboard::kLeftAlt});
    EXPECT_EQ(efFlag[3], 0);
    ExpectCell(10, 43, 219, 2, 2);

    // F1 pressed alone, released with Alt down: set, then flipped off.
    Feed({F(1)});
    EXPECT_EQ(efFlag[1], -1);
    // What counts is whether Alt is down at the release: the flag set by the plain press is
    // flipped to 0 here.
    Feed({Keyboard::kRightAlt, -F(1), -Keyboard::kRightAlt});
    EXPECT_EQ(efFlag[1], 0);
    ExpectCell(10, 31, 219, 2, 2);

    // Ctrl does not stop the Alt rule.
    Feed({Keyboard::kLeftCtrl, Keyboard::kLeftAlt, F(4), -F(4), -Keyboard::kLeftAlt, -Keyboard::kLeftCtrl});
    EXPECT_EQ(efFlag[4], -1);
}

TEST_F(PanelTest, ShiftTogglesSwitchesOnRelease) {
    inpPort[4] = 0x81;
    DrawPanel();
    for (int n = 1; n <= 8; ++n) {
        Feed({Keyboard::kRightShift, F(n)});
        // The press itself changes nothing, so before release n just the first n - 1 switches have
        // flipped. For n = 3 the shift gives C0 in the low byte, and 81 ^ C0 is 41; for n = 1 it
        // gives 00.
        EXPECT_EQ(inpPort[4], uint8_t(0x81 ^ (0xFF << (9 - n)))) << "press " << n;
        Feed({-F(n), -Keyboard::kRightShift});
    }
    EXPECT_EQ(inpPort[4], 0x7E);
    ExpectSwitches(0x7E);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(efFlag[size_t(n)], 0);

    // Shift+F1 released flips bit 7 alone, Shift+F8 bit 0.
    Feed({Keyboard::kLeftShift, F(1), -F(1), F(8), -F(8), -Keyboard::kLeftShift});
    EXPECT_EQ(inpPort[4], 0xFF);
    ExpectSwitches(0xFF);

    // Alt+Shift+F2 released: EF2 and switch 2 both flip.
    Feed({Keyboard::kLeftAlt, Keyboard::kLeftShift, F(2), -F(2), -Keyboard::kLeftShift, -Keyboard::kLeftAlt});
    EXPECT_EQ(efFlag[2], -1);
    // Switch 2 is bit 6: FF ^ 40 gives BF.
    EXPECT_EQ(inpPort[4], 0xBF);
}

TEST_F(PanelTest, KeysThatDoNothingLeaveTheTypedKeys) {
    DrawPanel();
    const uint8_t switches = inpPort[4];
    struct Case {
        const char* name;
        std::vector<int32_t> events;
    };
    const Case cases[] = {
        {"Ctrl+F1", {Keyboard::kLeftCtrl, F(1), -F(1), -Keyboard::kLeftCtrl}},
        {"F6 alone", {F(6), -F(6)}},
        {"F5 alone", {F(5), -F(5)}},
        {"letter", {'a', -'a'}},
        {"Shift+F1 press", {Keyboard::kLeftShift, F(1)}},
        {"no event", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the case before left behind, such as the Shift and F1 that one case presses
        // and does not release.
        Keyboard::Reset();
        ASSERT_TRUE(Keyboard::PushTyped("x"));
        ASSERT_TRUE(Keyboard::PushTyped(FTyped(1)));
        Feed(c.events);
        PollFunctionKeys();  // and once more with no event waiting
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(efFlag[size_t(n)], 0);
        EXPECT_EQ(inpPort[4], switches);
        // Both typed keys are still queued in order, the typed F1 too: an event that triggers no
        // action must not take input from the command line.
        EXPECT_EQ(Keyboard::PollKey(), "x");
        EXPECT_EQ(Keyboard::PollKey(), FTyped(1));
    }
}

TEST_F(PanelTest, ARuleDropsTheFunctionKeysOwnEntryAlone) {
    // Keys go in as the window sends them (a press carries its typed entry,
    // the event ahead of it), many at once as fast typing leaves them; then
    // the poll runs until every event is taken. What the readers get is every
    // typed key but the entries of the function-key presses that a rule took.
    enum Op { Press, Release, Poll, Read };
    struct Step {
        Op op;
        int32_t code;
        std::string entry;  // Press: the typed entry; Read: the key read
    };
    auto press = [](int32_t code, std::string entry = "") { return Step{Press, code, std::move(entry)}; };
    auto release = [](int32_t code) { return Step{Release, code, ""}; };
    const Step poll{Poll, 0, ""};
    auto read = [](std::string key) { return Step{Read, 0, std::move(key)}; };
    const int32_t shift = Keyboard::kLeftShift, alt = Keyboard::kLeftAlt, ctrl = Keyboard::kLeftCtrl;
    const std::string shiftF1{'\0', char(84)}, altF2{'\0', char(105)}, ctrlF1{'\0', char(94)};
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"keys before and after F1 stay",
         {press('a', "a"), release('a'), press('b', "b"), press(F(1), FTyped(1)), press('c', "c"),
          release('b'), release('c'), release(F(1)), press('d', "d"), release('d')},
         {"a", "b", "c", "d"}},
        {"Shift+F1 released drops the entry of its press",
         {press('x', "x"), release('x'), press(shift), press(F(1), shiftF1), press('Y', "Y"),
          release('Y'), release(F(1)), release(shift), press('z', "z"), release('z')},
         {"x", "Y", "z"}},
        {"Alt+F2 released drops the entry of its press",
         {press(alt), press(F(2), altF2), release(F(2)), release(alt), press('y', "y")},
         {"y"}},
        {"a press entry read before its release acts: nothing else leaves",
         {press(shift), press(F(1), shiftF1), poll, read(shiftF1), press('x', "x"), release('x'),
          release(F(1)), release(shift)},
         {"x"}},
        {"Ctrl+F1 has no rule: its entry stays",
         {press(ctrl), press(F(1), ctrlF1), release(F(1)), release(ctrl), press('q', "q")},
         {ctrlF1, "q"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Keyboard::Reset();
        for (int n = 1; n <= 4; ++n) efFlag[size_t(n)] = 0;
        for (const Step& step : c.steps) {
            switch (step.op) {
                case Press: Keyboard::PushPress(step.code, step.entry); break;
                case Release: Keyboard::PushEvent(-step.code); break;
                case Poll: PollFunctionKeys(); break;
                case Read: EXPECT_EQ(Keyboard::PollKey(), step.entry); break;
            }
        }
        for (int i = 0; i < 20; ++i) PollFunctionKeys();
        EXPECT_EQ(Keyboard::PollKeyEvent(), 0);
        std::vector<std::string> left;
        for (std::string key = Keyboard::PollKey(); !key.empty(); key = Keyboard::PollKey()) left.push_back(key);
        EXPECT_EQ(left, c.left);
    }
}

TEST_F(PanelTest, AnEntryThatArrivesAfterItsEventIsDroppedOnArrival) {
    // A full typed-key buffer holds the F1 entry back while its event is
    // already taken: the entry is dropped when it moves in, the key behind it
    // is not.
    for (int i = 0; i < Keyboard::kTypeAhead; ++i) ASSERT_TRUE(Keyboard::PushTyped("z"));
    Keyboard::PushPress(F(1), FTyped(1));
    Keyboard::PushPress('q', "q");
    PollFunctionKeys();
    EXPECT_EQ(efFlag[1], -1);
    int zs = 0;
    for (std::string key = Keyboard::PollKey(); key == "z"; key = Keyboard::PollKey()) ++zs;
    EXPECT_EQ(zs, Keyboard::kTypeAhead);
    EXPECT_TRUE(Keyboard::PushHeldBack());
    EXPECT_EQ(Keyboard::PollKey(), "q");
    EXPECT_EQ(Keyboard::PollKey(), "");
}

TEST_F(PanelTest, PassesOverOtherKeysAndTakesOneFunctionKeyEventPerCall) {
    // Other keys' events are passed over at once; of a quick F1 press and
    // release, the press acts in one call and the release in the next.
    for (int32_t e : {int32_t('a'), -int32_t('a'), Keyboard::kLeftShift, -Keyboard::kLeftShift, F(1), -F(1),
                      int32_t('b'), -int32_t('b')})
        ASSERT_TRUE(Keyboard::PushEvent(e));
    PollFunctionKeys();
    EXPECT_EQ(efFlag[1], -1);
    EXPECT_FALSE(Keyboard::IsKeyDown(Keyboard::kLeftShift));
    PollFunctionKeys();
    EXPECT_EQ(efFlag[1], 0);
    PollFunctionKeys();
    EXPECT_EQ(Keyboard::PollKeyEvent(), 0);

    // The modifiers are read as the passed-over events left them: F2 pressed
    // with Shift down does nothing, and its release flips switch 2.
    const uint8_t switches = inpPort[4];
    for (int32_t e : {Keyboard::kLeftShift, int32_t('a'), -int32_t('a'), F(2), -F(2), -Keyboard::kLeftShift})
        ASSERT_TRUE(Keyboard::PushEvent(e));
    PollFunctionKeys();
    EXPECT_EQ(efFlag[2], 0);
    EXPECT_EQ(inpPort[4], switches);
    PollFunctionKeys();
    EXPECT_EQ(inpPort[4], uint8_t(switches ^ 0x40));
}

// ---------------------------------------------------------------- whole monitor

// The monitor run from key scripts: the panel as the commands leave it.
std::string NextText() { return Headless::RowBytes(8).substr(2, 36); }
// The Last Instruction text fills columns 43 to 78, which is index 42 and 36 characters.
std::string LastText() { return Headless::RowBytes(8).substr(42, 36); }
std::string Padded36(const std::string& text) { return PadRight(text, " ", 36); }

TEST(PanelScreenTest, RegisterCommandAtTheComplementOfTheShownAddress) {
    // R marks a refresh after the command: 0005 shown, complemented to FFFA,
    // which is where the second R puts R(P).
    Harness::RunMonitor("R0=5\nR0=FFFA\n");
    EXPECT_EQ(NextText(), Padded36("FFFA:  00        IDL"));
    EXPECT_EQ(LastText(), Padded36("0005:  00        IDL"));
}

TEST(PanelScreenTest, InstructionWindowsAfterXTAndR) {
    Harness::RunMonitor("E0=7B 7A 68\nX\n");
    EXPECT_EQ(NextText(), Padded36("0001:  7A        REQ"));
    // The run starts by emptying both texts, so the redraw at 0001 moves an empty Next into Last.
    EXPECT_EQ(LastText(), std::string(36, ' '));

    Harness::RunMonitor("E0=7B 7A 68\nT1\n");
    // The trace goes on through the break opcode at 0002, which therefore ends up as the last
    // instruction, with R(P) at 0003.
    EXPECT_EQ(LastText(), Padded36("0002:  68        BRK"));
    EXPECT_EQ(NextText(), Padded36("0003:  00        IDL"));

    Harness::RunMonitor("E0=7B 7A 68\nX\nX\nR\n");
    // R changes no register here but marks a refresh, so the text for 0002 is computed anew and
    // its old copy moves to Last.
    EXPECT_EQ(NextText(), Padded36("0002:  68        BRK"));
    EXPECT_EQ(LastText(), Padded36("0002:  68        BRK"));
}

TEST(PanelScreenTest, QLampFollowsSeqAndReq) {
    Harness::RunMonitor("E0=7B 7A 68\nX\n");
    ExpectCell(10, 82, 219, 12, 4);
    ExpectCell(10, 83, 219, 12, 4);
    // The first X runs SEQ and lights the lamp, the second runs REQ. The dark lamp thus shows that
    // it is redrawn when Q falls as well as when it rises.
    Harness::RunMonitor("E0=7B 7A 68\nX\nX\n");
    ExpectCell(10, 82, 219, 4, 4);
    ExpectCell(10, 83, 219, 4, 4);
}

TEST(PanelScreenTest, HexDisplayAfterOut4) {
    // OUT 4 at 0000 with X = P = 0 sends the byte at 0001.
    Harness::RunMonitor("E0=64 A5 68\nX\n");
    ExpectHexDisplay(0xA5);
    Harness::RunMonitor("E0=64 00 68\nX\n");
    ExpectHexDisplay(0x00);
}

TEST(PanelScreenTest, FlagLampsFromTheLineEditor) {
    // The function keys are polled while the prompt waits for input; the wait in the script leaves
    // the line editor time to see the event before the script ends.
    Harness::RunMonitor("{F1 down}{Wait 50}");
    ExpectCell(10, 31, 219, 10, 2);
    Harness::RunMonitor("{F1 down}{Wait 50}{F1 up}{Wait 50}");
    ExpectCell(10, 31, 219, 2, 2);
    Harness::RunMonitor("{Alt+F3}{Wait 50}");
    ExpectCell(10, 43, 219, 10, 2);
    // Alt flips the flag at each release, so two strokes bring it back to off.
    Harness::RunMonitor("{Alt+F3}{Alt+F3}{Wait 50}");
    ExpectCell(10, 43, 219, 2, 2);
    // A redraw after a command shows the held flag too.
    Harness::RunMonitor("{F2 down}{Wait 50}\n");
    ExpectCell(10, 37, 219, 10, 2);
}

TEST(PanelScreenTest, ShiftFunctionKeysFlipTheSwitches) {
    // The switches get random values at power-on. Using seed 3 for both runs gives the same
    // starting value, so this empty run supplies the byte to compare with.
    Harness::RunMonitor("", 3);
    const uint8_t before = inpPort[4];
    Harness::RunMonitor("{Shift+F1}{Shift+F8}{Wait 50}", 3);
    // Switch 1 is bit 7 and switch 8 is bit 0, together 81.
    EXPECT_EQ(inpPort[4], uint8_t(before ^ 0x81));
    ExpectSwitches(uint8_t(before ^ 0x81));
    // The keys reached no command: the prompt line is still empty.
    EXPECT_EQ(Harness::Row(49), ">");
}

}  // namespace
