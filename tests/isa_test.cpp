// The instruction tables, the disassembler and the listing generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "isa/isa.h"
#include "machine/state.h"
#include "tests/harness.h"

namespace {

// Resets the machine before each test. Several listing tests write only a few bytes and expect
// IDL, opcode 00, everywhere else, so they depend on memory being zero after this reset.
class IsaTest : public ::testing::Test {
protected:
    void SetUp() override {
        Harness::ResetSystem();
    }
};

// Wraps the call with its two output parameters so that a test can compare the returned text
// directly. The length pointer may be null when only the text matters.
std::string Disassemble(int opcode, int byte1, int byte2, uint16_t address, int shortTarget, int16_t* length) {
    // The text and the length start with values no instruction yields, so an opcode for which the
    // disassembler fails to set an output shows up as a mismatch.
    std::string text = "stale";
    int16_t len = -7;
    DisassembleInstruction(int16_t(opcode), int16_t(byte1), int16_t(byte2), address, int16_t(shortTarget), text,
                           len);
    if (length) *length = len;
    return text;
}

// Cuts a listing at its carriage returns and drops them. A CR at the very end adds no empty line,
// so the size of the result is the number of listed lines; text after the last CR still counts as
// a line, and empty text gives an empty list.
std::vector<std::string> SplitCr(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// ---------------------------------------------------------------- tables

TEST_F(IsaTest, DefinitionRowsHaveTheFixedLayout) {
    // The letters allowed in the kind column. A row such as SMI =F,F,I,2 holds a mnemonic padded
    // to four characters, the high opcode digit at 5, the low digit at 7, the kind at 9 and the
    // length in bytes at 11.
    const std::string kinds = "ORPSLIX";
    for (const auto* table : {&instructionDefs, &instructionDefsSorted}) {
        for (const std::string& row : *table) {
            SCOPED_TRACE(row);
            // Stops the test on a wrong size, since the checks below index the row up to position
            // 11.
            ASSERT_EQ(row.size(), 12u);
            EXPECT_EQ(row[4], '=');
            EXPECT_EQ(row[6], ',');
            EXPECT_EQ(row[8], ',');
            EXPECT_EQ(row[10], ',');
            EXPECT_NE(std::string("0123456789ABCDEF").find(row[5]), std::string::npos);
            // The low digit may also be * for all sixteen values, or # for a part of them that
            // depends on the mnemonic.
            EXPECT_NE(std::string("0123456789ABCDEF*#").find(row[7]), std::string::npos);
            EXPECT_NE(kinds.find(row[9]), std::string::npos);
            EXPECT_TRUE(row[11] >= '1' && row[11] <= '3');
        }
    }
    // Samples that pin the order of the unsorted table, which the layout checks above would not
    // notice changing.
    EXPECT_EQ(instructionDefs[0], "IDL =0,0,O,1");
    EXPECT_EQ(instructionDefs[85], "SMI =F,F,I,2");
    EXPECT_EQ(instructionDefs[63], "LBNQ=C,9,L,3");
    EXPECT_EQ(instructionDefs[64], "LBNZ=C,A,L,3");
    EXPECT_EQ(instructionDefs[65], "LBNF=C,B,L,3");
}

TEST_F(IsaTest, SortedRowsAreTheSameRowsInByteOrder) {
    EXPECT_EQ(instructionDefsSorted[0], "ADC =7,4,X,1");
    EXPECT_EQ(instructionDefsSorted[1], "ADCI=7,C,I,2");
    EXPECT_EQ(instructionDefsSorted[2], "ADD =F,4,X,1");
    EXPECT_EQ(instructionDefsSorted[3], "ADI =F,C,I,2");
    EXPECT_EQ(instructionDefsSorted[4], "AND =F,2,X,1");
    EXPECT_EQ(instructionDefsSorted[83], "UND =6,8,O,1");
    EXPECT_EQ(instructionDefsSorted[84], "XOR =F,3,X,1");
    EXPECT_EQ(instructionDefsSorted[85], "XRI =F,B,I,2");
    // Strictly less, not less or equal, so this loop also rules out duplicate rows. Together with
    // the multiset comparison below it fixes the whole sorted table: the same rows, in the one
    // possible order.
    for (size_t i = 1; i < instructionDefsSorted.size(); ++i)
        EXPECT_LT(instructionDefsSorted[i - 1], instructionDefsSorted[i]) << i;
    std::multiset<std::string> a(instructionDefs.begin(), instructionDefs.end());
    std::multiset<std::string> b(instructionDefsSorted.begin(), instructionDefsSorted.end());
    EXPECT_EQ(a, b);

    // The blank sorts before letters: BN4 before BNF, and BP between BNZ and BQ.
    auto at = [](const std::string& row) {
        // Gives the index of a row, or the table size if the row is missing. The whole row must
        // match, not just its mnemonic.
        return std::find(instructionDefsSorted.begin(), instructionDefsSorted.end(), row) -
               instructionDefsSorted.begin();
    };
    // Rows compare by character code: the digit 4 is 34 hex and F is 46 hex, so BN4 comes first.
    EXPECT_LT(at("BN4 =3,F,S,2"), at("BNF =3,B,S,2"));
    EXPECT_EQ(at("BP  =6,8,O,1"), at("BNZ =3,A,S,2") + 1);
    EXPECT_EQ(at("BQ  =3,1,S,2"), at("BP  =6,8,O,1") + 1);
}

TEST_F(IsaTest, FirstBreakRowIsAtIndexFifteen) {
    // UND, BRK and BP are three names for opcode 68, in rows 13, 14 and 15. The search uses the
    // mnemonic with its padding, so it can only stop at the BP row.
    auto first = std::find_if(instructionDefs.begin(), instructionDefs.end(),
                              [](const std::string& row) { return row.substr(0, 4) == "BP  "; });
    EXPECT_EQ(first - instructionDefs.begin(), 15);
    EXPECT_EQ(instructionDefs[13], "UND =6,8,O,1");
    EXPECT_EQ(instructionDefs[14], "BRK =6,8,O,1");
}

// Every definition agrees with the disassembler on length, and its mnemonic is
// the one shown or a synonym of the same opcode.
TEST_F(IsaTest, DefinitionsAgreeWithTheDisassembler) {
    // Expands each row into the opcodes it covers, disassembles each of them and looks the shown
    // name up in the table again. Synonyms need that second step: the UND row leads to opcode 68,
    // which is shown as BRK, and the BRK row then confirms it.
    for (const std::string& row : instructionDefs) {
        SCOPED_TRACE(row);
        const int high = std::stoi(row.substr(5, 1), nullptr, 16);
        std::vector<int> lows;
        const std::string mnemonic = row.substr(0, 4);
        if (row[7] == '*') {
            for (int n = 0; n < 16; ++n) lows.push_back(n);
        } else if (row[7] == '#') {
            // The ranges behind # leave out opcodes with names of their own: 00 is IDL, 60 is IRX
            // and 68 is BRK.
            if (mnemonic == "LDN ") for (int n = 1; n < 16; ++n) lows.push_back(n);
            if (mnemonic == "OUT ") for (int n = 1; n < 8; ++n) lows.push_back(n);
            if (mnemonic == "INP ") for (int n = 9; n < 16; ++n) lows.push_back(n);
        } else {
            lows.push_back(std::stoi(row.substr(7, 1), nullptr, 16));
        }
        // Catches a # row whose mnemonic has no range above; without this the row would pass with
        // nothing checked.
        ASSERT_FALSE(lows.empty());
        for (int low : lows) {
            const int op = high * 16 + low;
            int16_t length = 0;
            const std::string text = Disassemble(op, 0, 0, 0x0100, 0, &length);
            EXPECT_EQ(length, row[11] - '0') << op;
            // The shown mnemonic must be one of the rows with this opcode.
            const std::string shown = text.substr(0, text.find(' '));
            bool found = false;
            for (const std::string& other : instructionDefs) {
                std::string name = other.substr(0, 4);
                // Strips the padding, so that "OR  " from the table equals the "OR" cut from the
                // disassembly.
                name.erase(name.find_last_not_of(' ') + 1);
                if (name != shown || other[5] != row[5]) continue;
                // A row with * or # matches on its name and high digit alone; any other row must
                // have the same low digit as well.
                if (other[7] == row[7] || other[7] == '*' || other[7] == '#') found = true;
            }
            EXPECT_TRUE(found) << std::hex << op << " " << text;
        }
    }
}

TEST_F(IsaTest, BigHexFont) {
    // Sixteen glyphs of four columns with fifteen separators between them make 64 + 15 = 79
    // characters. The rows checked are 1 to 7.
    for (int y = 1; y <= 7; ++y) EXPECT_EQ(bigHexFont[size_t(y)].size(), 79u) << y;
    EXPECT_EQ(bigHexFont[2], bigHexFont[3]);
    EXPECT_EQ(bigHexFont[5], bigHexFont[6]);
    // Each glyph takes four columns plus a separator, so digit n starts at column 5n: digit 15
    // covers columns 75 to 78, the end of the row.
    auto glyphRow = [](int digit, int y) { return bigHexFont[size_t(y)].substr(size_t(5 * digit), 4); };
    // Separator columns are blank.
    for (int y = 1; y <= 7; ++y)
        for (int g = 0; g < 15; ++g) EXPECT_EQ(bigHexFont[size_t(y)][size_t(5 * g + 4)], ' ') << y << " " << g;
    // Glyph 1: one stroke in its fourth column on every row.
    for (int y = 1; y <= 7; ++y) EXPECT_EQ(glyphRow(1, y), "   #") << y;
    // Glyphs 0 and 8 differ only in row 4.
    for (int y = 1; y <= 7; ++y) {
        // The two expected texts are the middle row: 0 stays open there and 8 has its crossbar.
        if (y == 4) {
            EXPECT_EQ(glyphRow(0, y), "#  #");
            EXPECT_EQ(glyphRow(8, y), " ## ");
        } else {
            EXPECT_EQ(glyphRow(0, y), glyphRow(8, y)) << y;
        }
    }
    // A few others, read top to bottom.
    const std::vector<std::string> f = {"####", "#   ", "#   ", "### ", "#   ", "#   ", "#   "};
    for (int y = 1; y <= 7; ++y) EXPECT_EQ(glyphRow(15, y), f[size_t(y - 1)]) << y;
    const std::vector<std::string> a = {" ## ", "#  #", "#  #", "####", "#  #", "#  #", "#  #"};
    for (int y = 1; y <= 7; ++y) EXPECT_EQ(glyphRow(10, y), a[size_t(y - 1)]) << y;
}

TEST_F(IsaTest, FunctionKeyCodes) {
    // Entry 0 only fills the place, as the loop starts at 1. The codes go up in steps of 256:
    // entry n is (58 + n) * 256, so entry 5 is 63 * 256 = 16128.
    const int32_t expected[9] = {0, 15104, 15360, 15616, 15872, 16128, 16384, 16640, 16896};
    for (size_t n = 1; n <= 8; ++n) EXPECT_EQ(functionKeyCodes[n], expected[n]) << n;
    EXPECT_EQ(functionKeyCodes[5], 16128);
}

// ---------------------------------------------------------------- disassembler

// Every opcode with the following bytes 12 34 at address 0100.
TEST_F(IsaTest, AllOpcodes) {
    // Built strictly in opcode order, because the position in this list is the opcode. One entry
    // too many or too few would shift all the later ones.
    std::vector<std::pair<std::string, int>> expected;
    auto regGroup = [&](const std::string& name) {
        for (int n = 0; n < 16; ++n) expected.push_back({name + " R" + "0123456789ABCDEF"[n], 1});
    };
    auto list = [&](std::initializer_list<std::pair<std::string, int>> items) {
        for (const auto& item : items) expected.push_back(item);
    };
    // 0N
    expected.push_back({"IDL", 1});
    // Starts at 1 because opcode 00 is IDL, pushed just before.
    for (int n = 1; n < 16; ++n) expected.push_back({std::string("LDN R") + "0123456789ABCDEF"[n], 1});
    regGroup("INC");
    regGroup("DEC");
    // A short branch supplies only the low byte of its target. The page comes from the address of
    // the operand byte, here 0101, so operand 12 gives 0112.
    list({{"BR 0112", 2}, {"BQ 0112", 2}, {"BZ 0112", 2}, {"BDF 0112", 2}, {"B1 0112", 2}, {"B2 0112", 2},
          {"B3 0112", 2}, {"B4 0112", 2}, {"NBR", 1}, {"BNQ 0112", 2}, {"BNZ 0112", 2}, {"BNF 0112", 2},
          {"BN1 0112", 2}, {"BN2 0112", 2}, {"BN3 0112", 2}, {"BN4 0112", 2}});
    regGroup("LDA");
    regGroup("STR");
    list({{"IRX", 1}, {"OUT 1", 1}, {"OUT 2", 1}, {"OUT 3", 1}, {"OUT 4", 1}, {"OUT 5", 1}, {"OUT 6", 1},
          {"OUT 7", 1}, {"BRK", 1}, {"INP 1", 1}, {"INP 2", 1}, {"INP 3", 1}, {"INP 4", 1}, {"INP 5", 1},
          {"INP 6", 1}, {"INP 7", 1}});
    list({{"RET", 1}, {"DIS", 1}, {"LDXA", 1}, {"STXD", 1}, {"ADC", 1}, {"SDB", 1}, {"SHRC", 1}, {"SMB", 1},
          {"SAV", 1}, {"MARK", 1}, {"REQ", 1}, {"SEQ", 1}, {"ADCI 12", 2}, {"SDBI 12", 2}, {"SHLC", 1},
          {"SMBI 12", 2}});
    regGroup("GLO");
    regGroup("GHI");
    regGroup("PLO");
    regGroup("PHI");
    list({{"LBR 1234", 3}, {"LBQ 1234", 3}, {"LBZ 1234", 3}, {"LBDF 1234", 3}, {"NOP", 1}, {"LSNQ", 1},
          {"LSNZ", 1}, {"LSNF", 1}, {"NLBR", 1}, {"LBNQ 1234", 3}, {"LBNZ 1234", 3}, {"LBNF 1234", 3},
          {"LSIE", 1}, {"LSQ", 1}, {"LSZ", 1}, {"LSDF", 1}});
    regGroup("SEP");
    regGroup("SEX");
    list({{"LDX", 1}, {"OR", 1}, {"AND", 1}, {"XOR", 1}, {"ADD", 1}, {"SD", 1}, {"SHR", 1}, {"SM", 1},
          {"LDI 12", 2}, {"ORI 12", 2}, {"ANI 12", 2}, {"XRI 12", 2}, {"ADI 12", 2}, {"SDI 12", 2}, {"SHL", 1},
          {"SMI 12", 2}});
    // Must hold before the loop below indexes the list with every opcode from 0 to 255.
    ASSERT_EQ(expected.size(), 256u);
    for (int op = 0; op < 256; ++op) {
        int16_t length = 0;
        EXPECT_EQ(Disassemble(op, 0x12, 0x34, 0x0100, 0, &length), expected[size_t(op)].first) << std::hex << op;
        EXPECT_EQ(length, expected[size_t(op)].second) << std::hex << op;
        // The short form changes only the short branches.
        std::string shortText = Disassemble(op, 0x12, 0x34, 0x0100, -1, &length);
        std::string full = expected[size_t(op)].first;
        // Removes the page digits, the first two of the last four characters: BR 0112 becomes BR
        // 12. Opcode 38 is left out because NBR has no target; its text has three characters, so
        // size() - 4 would wrap around and replace would throw.
        if (op >= 0x30 && op <= 0x3F && op != 0x38) full.replace(full.size() - 4, 2, "");
        EXPECT_EQ(shortText, full) << std::hex << op;
        EXPECT_EQ(length, expected[size_t(op)].second) << std::hex << op;
    }
}

TEST_F(IsaTest, OperandsAndPages) {
    struct Case {
        int op, b1, b2;
        uint16_t address;
        int shortTarget;
        const char* text;
        int length;
    };
    // The branch rows probe the page rule at its edges. At 01FF the operand lies at 0200, so the
    // target is on page 02; at FFFF it lies at 0000, so the target is on page 00. The long
    // branches take both target bytes from the operands, whatever the address.
    const Case cases[] = {
        {0x30, 0x12, 0, 0x0100, 0, "BR 0112", 2},
        {0x30, 0x12, 0, 0x0100, 1, "BR 12", 2},
        {0x30, 0x12, 0, 0x01FF, 0, "BR 0212", 2},  // the operand byte lies on page 02
        {0x30, 0x12, 0, 0x0000, 0, "BR 0012", 2},
        {0x3A, 0x00, 0, 0xFFFF, 0, "BNZ 0000", 2},  // the operand byte wraps to page 00
        {0x3F, 0xFF, 0, 0xFFFE, 0, "BN4 FFFF", 2},
        {0x38, 0x12, 0, 0x0100, 0, "NBR", 1},
        {0xC8, 0x01, 0x23, 0x0100, 0, "NLBR", 1},
        {0xC9, 0x01, 0x23, 0x0100, 0, "LBNQ 0123", 3},
        {0xC0, 0xFF, 0x00, 0x0100, 0, "LBR FF00", 3},
        {0x7C, 0x05, 0, 0x0100, 0, "ADCI 05", 2},
        {0x7E, 0x05, 0, 0x0100, 0, "SHLC", 1},
        {0xFE, 0x05, 0, 0x0100, 0, "SHL", 1},
        {0xFF, 0x01, 0, 0x0100, 0, "SMI 01", 2},
        {0xF8, 0x00, 0, 0x0100, 0, "LDI 00", 2},
        {0x61, 0, 0, 0, 0, "OUT 1", 1},
        {0x67, 0, 0, 0, 0, "OUT 7", 1},
        {0x68, 0, 0, 0, 0, "BRK", 1},
        {0x69, 0, 0, 0, 0, "INP 1", 1},
        {0x6F, 0, 0, 0, 0, "INP 7", 1},
        {0x60, 0, 0, 0, 0, "IRX", 1},
        {0x00, 0, 0, 0, 0, "IDL", 1},
        {0x01, 0, 0, 0, 0, "LDN R1", 1},
        {0x1F, 0, 0, 0, 0, "INC RF", 1},
    };
    for (const Case& c : cases) {
        int16_t length = 0;
        EXPECT_EQ(Disassemble(c.op, c.b1, c.b2, c.address, c.shortTarget, &length), c.text) << c.text;
        EXPECT_EQ(length, c.length) << c.text;
    }
}

// ---------------------------------------------------------------- listing

TEST_F(IsaTest, ListingLineLayout) {
    struct Case {
        uint16_t address;
        std::vector<uint8_t> bytes;
        const char* line;
        uint16_t next;
    };
    // ListInstructions takes a start address, a count, a short-form flag and a line-end flag. A
    // negative count is a number of instructions, a positive one a number of bytes.
    const Case cases[] = {
        {0x0000, {0xF8, 0x12}, "0000:  F8 12     LDI 12", 0x0002},
        {0x0100, {0xC0, 0x01, 0x23}, "0100:  C0 01 23  LBR 0123", 0x0103},
        {0x0000, {0x7A}, "0000:  7A        REQ", 0x0001},
        {0x01FF, {0x30, 0x12}, "01FF:  30 12     BR 0212", 0x0201},
    };
    for (const Case& c : cases) {
        // Clears what the previous case wrote, since the cases share addresses.
        memory.fill(0);
        for (size_t i = 0; i < c.bytes.size(); ++i) memory[uint16_t(c.address + i)] = c.bytes[i];
        uint16_t address = c.address;
        EXPECT_EQ(ListInstructions(address, -1, 0, 0), c.line);
        EXPECT_EQ(address, c.next);
        // The call moves address on to the next instruction, so it has to be set back before the
        // same line is listed again.
        address = c.address;
        EXPECT_EQ(ListInstructions(address, -1, 0, -1), std::string(c.line) + "\r");
    }
    // Columns 10-17 of a one-byte line are blank and the text starts at column 18.
    uint16_t address = 0;
    memory[0] = 0x7A;
    std::string line = ListInstructions(address, -1, 0, 0);
    // Position 9 follows the first opcode byte, which sits at 7 and 8. The eight blanks hold the
    // room for two operand bytes and keep the mnemonics aligned.
    EXPECT_EQ(line.substr(9, 8), std::string(8, ' '));
    EXPECT_EQ(line.substr(17), "REQ");
    // The short form keeps only the low byte of a short branch.
    memory[0x01FF] = 0x30;
    memory[0x0200] = 0x12;
    address = 0x01FF;
    // A byte count of 1 still lists the whole two-byte branch, here with the short-form flag set
    // and line ends off.
    EXPECT_EQ(ListInstructions(address, 1, -1, 0), "01FF:  30 12     BR 12");
}

TEST_F(IsaTest, InstructionAtTopTakesOperandsFromZero) {
    memory[0xFFFF] = 0xC0;
    memory[0x0000] = 0x12;
    memory[0x0001] = 0x34;
    uint16_t address = 0xFFFF;
    EXPECT_EQ(ListInstructions(address, -1, 0, 0), "FFFF:  C0 12 34  LBR 1234");
    // FFFF plus three bytes wraps to 0002.
    EXPECT_EQ(address, 0x0002);
    // Instruction mode goes on at 0000.
    address = 0xFFFF;
    // Three instructions from FFFF: the three-byte LBR, then IDL at 0002 and at 0003, which leaves
    // the address at 0004.
    auto lines = SplitCr(ListInstructions(address, -3, 0, -1));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "0002:  00        IDL");
    EXPECT_EQ(address, 0x0004);
}

TEST_F(IsaTest, ByteCountOneListsOneInstruction) {
    memory[0x0200] = 0xC0;
    uint16_t address = 0x0200;
    // The count of 1 covers only the opcode byte. An instruction that starts inside the range is
    // listed in full, so the address moves on by three.
    auto lines = SplitCr(ListInstructions(address, 1, 0, -1));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "0200:  C0 00 00  LBR 0000");
    EXPECT_EQ(address, 0x0203);
}

TEST_F(IsaTest, ByteRangesNearTheTop) {
    // The counter is an int because a 16-bit one could never exceed FFFF and the loop would not
    // end.
    for (int a = 0xFFF0; a <= 0xFFFF; ++a) memory[size_t(a)] = 0x7A;  // REQ, one byte each

    // 16 bytes from FFF0 end exactly at FFFF: no note, back at 0000.
    uint16_t address = 0xFFF0;
    auto lines = SplitCr(ListInstructions(address, 16, 0, -1));
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines.front(), "FFF0:  7A        REQ");
    EXPECT_EQ(lines.back(), "FFFF:  7A        REQ");
    EXPECT_EQ(address, 0x0000);

    // 33 bytes wrap past FFFF: the note, then up to FFFF and no further.
    address = 0xFFF0;
    // FFF0 plus 33 bytes would end at 10011 hex, past the top. The result is the note and the
    // sixteen one-byte instructions up to FFFF, 17 lines in all.
    lines = SplitCr(ListInstructions(address, 33, 0, -1));
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[0], "   (truncated to top of RAM)");
    EXPECT_EQ(lines[1], "FFF0:  7A        REQ");
    EXPECT_EQ(lines[16], "FFFF:  7A        REQ");
    EXPECT_EQ(address, 0x0000);

    // The note carries its CR even without line ends.
    address = 0xFFF0;
    std::string text = ListInstructions(address, 33, 0, 0);
    // The note is 28 characters long, so the 29th is its CR. The count below shows that it is the
    // only one: the instruction lines themselves got none.
    EXPECT_EQ(text.substr(0, 29), "   (truncated to top of RAM)\r");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 1);

    // An instruction reaching past the top is the last one listed.
    memory[0xFFFE] = 0xF8;
    memory[0xFFFF] = 0x55;
    address = 0xFFF0;
    lines = SplitCr(ListInstructions(address, 33, 0, -1));
    // The note, fourteen REQ lines from FFF0 to FFFD and the LDI at FFFE make 16.
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines.back(), "FFFE:  F8 55     LDI 55");
    EXPECT_EQ(address, 0x0000);
    memory[0xFFFF] = 0xC0;
    address = 0xFFFF;
    lines = SplitCr(ListInstructions(address, 5, 0, -1));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "FFFF:  C0 00 00  LBR 0000");
    // The LBR at FFFF takes its operands from 0000 and 0001. Listing stops after it although five
    // bytes were asked for, and the address is left behind the operands, not at 0000.
    EXPECT_EQ(address, 0x0002);
}

TEST_F(IsaTest, ByteCountZero) {
    // At 0000: up to ten lines and no note.
    uint16_t address = 0x0000;
    // The results fit a count of zero taken as 10000 hex bytes: from 0000 that ends exactly at the
    // top and needs no note, from 0100 it passes the top. The limit of ten applies to
    // instructions, so the note makes an eleventh line.
    auto lines = SplitCr(ListInstructions(address, 0, 0, -1));
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "0000:  00        IDL");
    EXPECT_EQ(lines[9], "0009:  00        IDL");
    EXPECT_EQ(address, 0x000A);
    // At 0100: the note, then up to ten lines from 0100.
    address = 0x0100;
    lines = SplitCr(ListInstructions(address, 0, 0, -1));
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "   (truncated to top of RAM)");
    EXPECT_EQ(lines[1], "0100:  00        IDL");
    EXPECT_EQ(lines[10], "0109:  00        IDL");
    EXPECT_EQ(address, 0x010A);
}

TEST_F(IsaTest, ByteRangeListsInstructionsStartingInIt) {
    // 0100: LDI 12; 0102: LBR 0123; 0105: SEQ; 0106: REQ.
    const uint8_t bytes[] = {0xF8, 0x12, 0xC0, 0x01, 0x23, 0x7A, 0x7B};
    // The bytes behind these seven stay zero, so a longer range goes on with IDL lines.
    for (size_t i = 0; i < sizeof bytes; ++i) memory[0x0100 + i] = bytes[i];
    uint16_t address = 0x0100;
    // Four bytes cover 0100 to 0103. The next instruction would start at 0105, outside the range,
    // so the listing ends there.
    auto lines = SplitCr(ListInstructions(address, 4, 0, -1));
    ASSERT_EQ(lines.size(), 2u);  // the LBR starts at 0102, inside the 4 bytes, and reaches past them
    EXPECT_EQ(lines[1], "0102:  C0 01 23  LBR 0123");
    EXPECT_EQ(address, 0x0105);
    address = 0x0100;
    lines = SplitCr(ListInstructions(address, 16, 0, -1));
    // Only a lower bound, because the nine zero bytes from 0107 to 010F follow as IDL lines; the
    // address check below fixes where the range ends.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[2], "0105:  7A        REQ");
    EXPECT_EQ(lines[3], "0106:  7B        SEQ");
    EXPECT_EQ(address, 0x0110);
}

TEST_F(IsaTest, InstructionCountIsAlwaysMet) {
    // Counts whose four-bytes-per-instruction span passes the top still list
    // exactly that many instructions.
    for (int count : {16, 16384, 20000, 32768}) {
        // With memory all zero each instruction is a one-byte IDL, so the address afterwards
        // equals the count. The largest count, 32768, becomes -32768, the lowest value an int16_t
        // can hold.
        uint16_t address = 0x0000;
        std::string text = ListInstructions(address, int16_t(-count), 0, -1);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), count) << count;
        EXPECT_EQ(address, uint16_t(count)) << count;
    }
    uint16_t address = 0xFFF8;
    std::string text = ListInstructions(address, -16, 0, -1);
    // Exactly 16 also shows that no truncation note appears when a count of instructions crosses
    // the top; its CR would make 17. The address goes from FFF8 through 0000 to 0008.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 16);
    EXPECT_EQ(address, 0x0008);
}

}  // namespace
