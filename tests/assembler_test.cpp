// The assembly step and the DB items: bytes, echo lines and messages for
// tables of lines, every row of the instruction tables, and every opcode
// disassembled and assembled again.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "isa/entry.h"
#include "isa/isa.h"
#include "machine/state.h"
#include "monitor/monitor.h"
#include "platform/runtime_errors.h"
#include "tests/harness.h"
#include "text/text.h"

namespace {

// Memory before each step: a pattern, so that a stray store shows.
uint8_t PatternByte(size_t address) { return uint8_t(address * 7 + 3); }

// One table row: a source line, where it is assembled, and what must come of it. Empty bytes means
// that nothing may be stored and that the address must stay where it was.
struct Case {
    std::string line;
    uint16_t address;
    std::vector<uint8_t> bytes;      // stored from address on
    std::vector<std::string> rows;   // printed, without trailing blanks
};

// SetUp runs once per TEST_F, not once per table row. Check renews memory, console, address and
// listing for each row, so the rows of one table don't depend on each other's stores or output.
class AssemblerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Harness::ResetSystem();
    }

    // Neighbouring cells differ by 7, taken modulo 256: 0100 holds 03, 0101 holds 0A, 0102 holds
    // 11. Overwrites whatever an earlier case stored, so it must come before the step under test.
    static void FillPattern() {
        for (size_t i = 0; i < memory.size(); ++i) memory[i] = PatternByte(i);
    }

    // The rows printed from the top of a blank screen, trailing empty rows dropped.
    static std::vector<std::string> PrintedRows() {
        std::vector<std::string> rows;
        // Screen rows count from 1. Only empty rows at the end are dropped; one above or between
        // printed lines stays in the result and makes the comparison fail.
        for (int r = 1; r <= 49; ++r) rows.push_back(Harness::Row(r));
        while (!rows.empty() && rows.back().empty()) rows.pop_back();
        return rows;
    }

    // Checks one case: exactly its bytes stored (wrapping past FFFF), the
    // address advanced past them, the rows printed, and the entry listing
    // extended by the echo (the last row) only when something was stored.
    static void Check(const Case& c, void (*step)(const std::string&, uint16_t&, std::string&)) {
        // The tables run in loops, so a failure has to name the row it belongs to.
        SCOPED_TRACE("'" + c.line + "' at " + FormatHex4(c.address));
        FillPattern();
        // Printing must start at row 1 again, or PrintedRows would return the output of earlier
        // cases too.
        Console::Reset();
        // The step advances this copy by reference, while c.address keeps the start for the
        // comparisons below.
        uint16_t address = c.address;
        // Text already in the listing shows whether the step appends to it, replaces it or leaves
        // it alone.
        std::string listing = "before";
        step(c.line, address, listing);
        EXPECT_EQ(PrintedRows(), c.rows);
        // The cast wraps the sum as the address does: two bytes from FFFF end at 0001, not at
        // 10001.
        EXPECT_EQ(address, uint16_t(c.address + c.bytes.size()));
        // The whole 64 KB is rebuilt as it should look, so a store at a wrong address fails the
        // test as surely as a missing one.
        std::array<uint8_t, 65536> expected;
        for (size_t i = 0; i < expected.size(); ++i) expected[i] = PatternByte(i);
        // The index wraps as well: for a case at FFFF the second byte is expected at 0000.
        for (size_t i = 0; i < c.bytes.size(); ++i) expected[uint16_t(c.address + i)] = c.bytes[i];
        EXPECT_TRUE(memory == expected) << "memory holds other bytes than the stored ones";
        // An echo is recognised by its prefix: rfind with position 0 matches only at the start,
        // here "0100:" for a case at 0100. The last row is taken because a warning or parsing
        // error comes before the echo. A DB line that stores no byte still prints such a row and
        // so still extends the listing.
        if (!c.rows.empty() && c.rows.back().rfind(FormatHex4(c.address) + ":", 0) == 0) {
            // Seven characters cover "before" and the carriage return that separates entries. The
            // echoed text after them is not compared here; EchoIsBrightWhiteAndMessagesNormal
            // checks a whole listing.
            EXPECT_EQ(listing.substr(0, 7), "before\r");
        } else {
            // With no echo on the last row the line was refused, and the listing must be exactly
            // as it was.
            EXPECT_EQ(listing, "before");
        }
    }
};

// Has the signature of Check's step parameter, so a table is run with Check(c, Assemble).
void Assemble(const std::string& line, uint16_t& address, std::string& listing) { AssembleLine(line, address, listing); }

// ---------------------------------------------------------------- operand kinds

TEST_F(AssemblerTest, InstructionLinesStoreTheirBytesAndEcho) {
    // Numbers with a sign or a point are decimal and keep their low byte: +300 is 012C and stores
    // 2C. Relative targets are reduced the same way: *+300 at 0100 gives 022C, of which a short
    // branch stores 2C. The page check of a short branch uses the page of its operand byte, so at
    // 01FF the target 0234 fits and 0134 draws the warning. In the echo the mnemonic starts at
    // column 18, whether one, two or three bytes precede it.
    const std::vector<Case> cases = {
        {"LDI 12", 0x0100, {0xF8, 0x12}, {"0100:  F8 12     LDI 12"}},
        {"SEQ", 0x0102, {0x7B}, {"0102:  7B        SEQ"}},
        {"LBR 0123", 0x0103, {0xC0, 0x01, 0x23}, {"0103:  C0 01 23  LBR 0123"}},
        // Immediate bytes in every form.
        {"LDI ^A", 0x0100, {0xF8, 0x61}, {"0100:  F8 61     LDI 61"}},
        {"LDI ^a", 0x0100, {0xF8, 0x61}, {"0100:  F8 61     LDI 61"}},
        {"LDI ^1", 0x0100, {0xF8, 0x31}, {"0100:  F8 31     LDI 31"}},
        {"LDI 'A", 0x0100, {0xF8, 0x41}, {"0100:  F8 41     LDI 41"}},
        {"LDI 'a", 0x0100, {0xF8, 0x61}, {"0100:  F8 61     LDI 61"}},
        {"LDI ''", 0x0100, {0xF8, 0x27}, {"0100:  F8 27     LDI 27"}},
        {"LDI -1", 0x0100, {0xF8, 0xFF}, {"0100:  F8 FF     LDI FF"}},
        {"LDI +300", 0x0100, {0xF8, 0x2C}, {"0100:  F8 2C     LDI 2C"}},
        {"LDI -256", 0x0100, {0xF8, 0x00}, {"0100:  F8 00     LDI 00"}},
        {"LDI + 7", 0x0100, {0xF8, 0x07}, {"0100:  F8 07     LDI 07"}},
        {"LDI +2.5", 0x0100, {0xF8, 0x02}, {"0100:  F8 02     LDI 02"}},  // halves to even
        {"LDI +3.5", 0x0100, {0xF8, 0x04}, {"0100:  F8 04     LDI 04"}},
        {"LDI .10", 0x0100, {0xF8, 0x0A}, {"0100:  F8 0A     LDI 0A"}},
        {"LDI .255", 0x0100, {0xF8, 0xFF}, {"0100:  F8 FF     LDI FF"}},
        {"LDI +" + std::string(30, '9'), 0x0100, {0xF8, 0x00}, {"0100:  F8 00     LDI 00"}},
        {"LDI 1a", 0x0100, {0xF8, 0x1A}, {"0100:  F8 1A     LDI 1A"}},
        {"LDI 5", 0x0100, {0xF8, 0x05}, {"0100:  F8 05     LDI 05"}},
        {"SMBI 80", 0x0100, {0x7F, 0x80}, {"0100:  7F 80     SMBI 80"}},
        // Registers and ports.
        {"INC 5", 0x0100, {0x15}, {"0100:  15        INC R5"}},
        {"INC R5", 0x0100, {0x15}, {"0100:  15        INC R5"}},
        {"INC Ra", 0x0100, {0x1A}, {"0100:  1A        INC RA"}},
        {"LDN R1", 0x0100, {0x01}, {"0100:  01        LDN R1"}},
        {"SEX RF", 0x0100, {0xEF}, {"0100:  EF        SEX RF"}},
        {"PLO R0", 0x0100, {0xA0}, {"0100:  A0        PLO R0"}},
        {"OUT 4", 0x0100, {0x64}, {"0100:  64        OUT 4"}},
        {"OUT 1", 0x0100, {0x61}, {"0100:  61        OUT 1"}},
        {"INP 4", 0x0100, {0x6C}, {"0100:  6C        INP 4"}},
        {"INP 7", 0x0100, {0x6F}, {"0100:  6F        INP 7"}},
        // No operand: whatever follows is ignored.
        {"SEQ 12", 0x0100, {0x7B}, {"0100:  7B        SEQ"}},
        {"BP", 0x0100, {0x68}, {"0100:  68        BP"}},
        {"RSHL", 0x0100, {0x7E}, {"0100:  7E        RSHL"}},
        {"ADD", 0x0100, {0xF4}, {"0100:  F4        ADD"}},
        {"NBR", 0x0100, {0x38}, {"0100:  38        NBR"}},
        // Short branches: the page check of four-digit targets.
        {"BR 34", 0x0200, {0x30, 0x34}, {"0200:  30 34     BR 34"}},
        {"BR 4", 0x0200, {0x30, 0x04}, {"0200:  30 04     BR 04"}},
        {"BR 0234", 0x0200, {0x30, 0x34}, {"0200:  30 34     BR 34"}},
        {"BR 0334", 0x0200, {0x30, 0x34},
         {"Warning: Page does not match in short address, truncating address in 'BR 0334'", "0200:  30 34     BR 34"}},
        {"BR 0234", 0x01FF, {0x30, 0x34}, {"01FF:  30 34     BR 34"}},  // the operand byte is at 0200
        {"BR 0134", 0x01FF, {0x30, 0x34},
         {"Warning: Page does not match in short address, truncating address in 'BR 0134'", "01FF:  30 34     BR 34"}},
        {"BR 02c4", 0x0280, {0x30, 0xC4}, {"0280:  30 C4     BR C4"}},
        {"BNZ 0010", 0xFFFF, {0x3A, 0x10}, {"FFFF:  3A 10     BNZ 10"}},  // operand byte at 0000, page 00
        // Relative targets count from the branch's opcode, without a page check.
        {"BR *", 0x0300, {0x30, 0x00}, {"0300:  30 00     BR 00     ' *"}},
        {"BR *-2", 0x0305, {0x30, 0x03}, {"0305:  30 03     BR 03     ' *-2"}},
        {"BR *+2", 0x0300, {0x30, 0x02}, {"0300:  30 02     BR 02     ' *+2"}},
        {"BR *+300", 0x0100, {0x30, 0x2C}, {"0100:  30 2C     BR 2C     ' *+300"}},
        {"BZ * + 4", 0x0100, {0x32, 0x04}, {"0100:  32 04     BZ 04     ' * + 4"}},
        {"BR *-2", 0x0000, {0x30, 0xFE}, {"0000:  30 FE     BR FE     ' *-2"}},
        {"BR *+65538", 0x0100, {0x30, 0x02}, {"0100:  30 02     BR 02     ' *+65538"}},
        {"BR *+1E300", 0x0300, {0x30, 0x00}, {"0300:  30 00     BR 00     ' *+1E300"}},
        // Long branches: missing leading digits come from the page of the branch.
        {"LBR 34", 0x0210, {0xC0, 0x02, 0x34}, {"0210:  C0 02 34  LBR 0234"}},
        {"LBR 345", 0x0210, {0xC0, 0x03, 0x45}, {"0210:  C0 03 45  LBR 0345"}},
        {"LBR *+3", 0x0100, {0xC0, 0x01, 0x03}, {"0100:  C0 01 03  LBR 0103     ' *+3"}},
        {"LBR *-1", 0x0000, {0xC0, 0xFF, 0xFF}, {"0000:  C0 FF FF  LBR FFFF     ' *-1"}},
        {"LBNZ 0123", 0x0100, {0xCA, 0x01, 0x23}, {"0100:  CA 01 23  LBNZ 0123"}},
        {"LBQ abcd", 0x0100, {0xC1, 0xAB, 0xCD}, {"0100:  C1 AB CD  LBQ ABCD"}},
        // Stores wrap from FFFF to 0000.
        {"LDI 12", 0xFFFF, {0xF8, 0x12}, {"FFFF:  F8 12     LDI 12"}},
        {"LBR 1234", 0xFFFE, {0xC0, 0x12, 0x34}, {"FFFE:  C0 12 34  LBR 1234"}},
    };
    for (const Case& c : cases) Check(c, Assemble);
}

TEST_F(AssemblerTest, RefusedLinesStoreNothing) {
    // Builds a case at 0100 with no bytes and the message as its only row. As that row doesn't
    // start with "0100:", Check also demands an unchanged listing.
    auto refused = [](const std::string& line, const std::string& message) { return Case{line, 0x0100, {}, {message}}; };
    // Mnemonics must be in capitals, although hex digits may be lower case elsewhere. The digit
    // count matters: a plain immediate takes one or two digits, a short branch one, two or four, a
    // long branch two to four. So "LDI 123" is refused while "LDI +300" is accepted and reduced.
    const std::vector<Case> cases = {
        refused("XYZZY 1", "Unknown opcode: 'XYZZY' in 'XYZZY 1'"),
        refused("FOO 1", "Unknown opcode: 'FOO' in 'FOO 1'"),
        refused("LDIX 1", "Unknown opcode: 'LDIX' in 'LDIX 1'"),
        refused("ldi 12", "Unknown opcode: 'ldi' in 'ldi 12'"),
        refused("*=200", "Unknown opcode: '*=200' in '*=200'"),
        refused("/X", "Unknown opcode: '/X' in '/X'"),
        refused("db 12", "Unknown opcode: 'db' in 'db 12'"),
        refused("LDI 123", "Illegal immediate byte value '123' for LDI in 'LDI 123'"),
        refused("LDI", "Illegal immediate byte value '' for LDI in 'LDI'"),
        refused("LDI ^AB", "Illegal immediate byte value '^AB' for LDI in 'LDI ^AB'"),
        refused("LDI ^", "Illegal immediate byte value '^' for LDI in 'LDI ^'"),
        refused("LDI 1G", "Illegal immediate byte value '1G' for LDI in 'LDI 1G'"),
        // A sign or "." must be followed by a decimal digit.
        refused("LDI +X", "Illegal immediate byte value '+X' for LDI in 'LDI +X'"),
        refused("LDI -", "Illegal immediate byte value '-' for LDI in 'LDI -'"),
        refused("LDI .", "Illegal immediate byte value '.' for LDI in 'LDI .'"),
        refused("LDI .X", "Illegal immediate byte value '.X' for LDI in 'LDI .X'"),
        refused("LDI +.5", "Illegal immediate byte value '+.5' for LDI in 'LDI +.5'"),
        refused("ADI -+5", "Illegal immediate byte value '-+5' for ADI in 'ADI -+5'"),
        refused("INC R", "Illegal register value '' for INC in 'INC R'"),
        refused("INC", "Illegal register value '' for INC in 'INC'"),
        refused("INC R10", "Illegal register value '10' for INC in 'INC R10'"),
        refused("INC G", "Illegal register value 'G' for INC in 'INC G'"),
        // LDN R0 would be 00, the IDL opcode.
        refused("LDN R0", "Illegal register value '0' for LDN in 'LDN R0'"),
        refused("LDN 0", "Illegal register value '0' for LDN in 'LDN 0'"),
        refused("OUT 8", "Illegal I/O port '8' for OUT in 'OUT 8'"),
        refused("OUT 0", "Illegal I/O port '0' for OUT in 'OUT 0'"),
        refused("INP 12", "Illegal I/O port '12' for INP in 'INP 12'"),
        refused("OUT", "Illegal I/O port '' for OUT in 'OUT'"),
        refused("BR *5", "Illegal short branch address '*5' for BR in 'BR *5'"),
        refused("BR *+X", "Illegal short branch address '*+X' for BR in 'BR *+X'"),
        refused("BR *-", "Illegal short branch address '*-' for BR in 'BR *-'"),
        refused("BR 123", "Illegal short branch address '123' for BR in 'BR 123'"),
        refused("BR 12345", "Illegal short branch address '12345' for BR in 'BR 12345'"),
        refused("BR", "Illegal short branch address '' for BR in 'BR'"),
        refused("BR 1G", "Illegal short branch address '1G' for BR in 'BR 1G'"),
        refused("LBR 5", "Illegal long branch address '5' for LBR in 'LBR 5'"),
        refused("LBR 12345", "Illegal long branch address '12345' for LBR in 'LBR 12345'"),
        refused("LBR", "Illegal long branch address '' for LBR in 'LBR'"),
        refused("LBR *X", "Illegal long branch address '*X' for LBR in 'LBR *X'"),
        refused("LBR *+.", "Illegal long branch address '*+.' for LBR in 'LBR *+.'"),
    };
    for (const Case& c : cases) Check(c, Assemble);
}

TEST_F(AssemblerTest, EchoIsBrightWhiteAndMessagesNormal) {
    uint16_t address = 0x0100;
    // Starts empty to show that the carriage return goes before an entry, even the first one, and
    // not after it.
    std::string listing;
    AssembleLine("LDI 12", address, listing);
    // Port 9 is out of range, so this line prints a message on row 2 and must add nothing to the
    // listing.
    AssembleLine("OUT 9", address, listing);
    // Columns 1 and 18 are the first character of the address and of the mnemonic, so the bright
    // colour is checked at both ends of the echo's layout.
    EXPECT_EQ(Harness::Fg(1, 1), 15);
    EXPECT_EQ(Harness::Fg(1, 18), 15);
    EXPECT_EQ(Harness::Fg(2, 1), 7);
    // The bright colour must not outlast the echo, or later output would be printed in it.
    EXPECT_EQ(Console::CurrentForeground(), 7);
    EXPECT_EQ(listing, "\r0100:  F8 12     LDI 12");
}

// ---------------------------------------------------------------- DB items

TEST_F(AssemblerTest, DataBytesStoreEveryItemKind) {
    const std::string q = "\"";
    // A signed number takes at most three digits, so +1234 is +123 (7B) followed by the hex item 4
    // (04). Values keep their low byte: -999 + 1024 is 25, stored as 19. A single hex digit counts
    // only at the end of the line: "1" stores 01, but "1 2" is an error at its first item. The
    // echo is rebuilt from the items read, which is why +007 comes back as +7 and a missing
    // closing quote is added.
    const std::vector<Case> cases = {
        {"DB 12 34", 0x0100, {0x12, 0x34}, {"0100:  12 34     DB  12 34"}},
        {"DB ^A 'B +5 -1 .300", 0x0100, {0x61, 0x42, 0x05, 0xFF, 0x2C},
         {"0100:  61 42 05 FF 2C  DB  ^A 'B +5 -1 .300"}},
        {"DB " + q + "HI" + q + " 0D", 0x0100, {0x48, 0x49, 0x0D}, {"0100:  48 49 0D  DB  " + q + "HI" + q + " 0D"}},
        {"DB " + q + "AB", 0x0100, {0x41, 0x42}, {"0100:  41 42     DB  " + q + "AB" + q}},  // closing quote added
        {"DB " + q + q + " 1", 0x0100, {0x01}, {"0100:  01        DB  " + q + q + " 01"}},
        {"DB " + q + "a b" + q, 0x0100, {0x61, 0x20, 0x62}, {"0100:  61 20 62  DB  " + q + "a b" + q}},
        {"DB ^a 'a", 0x0100, {0x61, 0x61}, {"0100:  61 61     DB  ^A 'A"}},
        {"DB 1234", 0x0100, {0x12, 0x34}, {"0100:  12 34     DB  12 34"}},  // no separator needed
        {"DB +1234", 0x0100, {0x7B, 0x04}, {"0100:  7B 04     DB  +123 04"}},
        {"DB +007 -0", 0x0100, {0x07, 0x00}, {"0100:  07 00     DB  +7 -0"}},
        {"DB -999", 0x0100, {0x19}, {"0100:  19        DB  -999"}},
        {"DB 1", 0x0100, {0x01}, {"0100:  01        DB  01"}},
        {"DB ab", 0x0100, {0xAB}, {"0100:  AB        DB  AB"}},
        {"DB", 0x0100, {}, {"0100:            DB"}},
        {"DB 11 22", 0xFFFF, {0x11, 0x22}, {"FFFF:  11 22     DB  11 22"}},
        // A parsing error keeps what was stored before it.
        {"DB 12 XY", 0x0100, {0x12}, {"Parsing error near 'XY'", "0100:  12        DB  12"}},
        {"DB 1 2", 0x0100, {}, {"Parsing error near '1 2'", "0100:            DB"}},
        {"DB 12 +X 34", 0x0100, {0x12}, {"Parsing error near '+X 34'", "0100:  12        DB  12"}},
        {"DB 12 ^", 0x0100, {0x12}, {"Parsing error near ''", "0100:  12        DB  12"}},
        {"DB '", 0x0100, {}, {"Parsing error near ''", "0100:            DB"}},
        // A sign with no digit after it is no number, at the end of the line too.
        {"DB 12 +", 0x0100, {0x12}, {"Parsing error near '+'", "0100:  12        DB  12"}},
        {"DB .", 0x0100, {}, {"Parsing error near '.'", "0100:            DB"}},
    };
    for (const Case& c : cases) Check(c, Assemble);
}

// Calls the DB item reader directly, without the mnemonic, to see what it leaves in its two string
// arguments.
TEST_F(AssemblerTest, DataBytesLeaveTheUnreadText) {
    struct DataCase {
        std::string text;
        std::string rest;
        std::string listingText;
    };
    // The listing text begins after the address, colon and one blank of the full echo. Up to three
    // bytes fill a fixed width; a fourth pushes DB to the right. An incomplete "^" is consumed, so
    // nothing is left of it, while "XY 34" stays unread from the offending item on.
    const std::vector<DataCase> cases = {
        {"  12 34", "", " 12 34     DB  12 34"},
        {"12 XY 34", "XY 34", " 12        DB  12"},
        {"^", "", "           DB "},
        {"", "", "           DB "},
        {"01 02 03 04", "", " 01 02 03 04  DB  01 02 03 04"},
    };
    for (const DataCase& c : cases) {
        SCOPED_TRACE(c.text);
        // The reader takes items off the front of its argument, so it gets a copy of the constant
        // table text.
        std::string text = c.text;
        // Old content must be replaced, unlike the listing of AssembleLine, which grows.
        std::string listingText = "stale";
        // Neither the advanced address nor the stored bytes are checked here;
        // DataBytesStoreEveryItemKind does that.
        uint16_t address = 0x4000;
        AssembleDataBytes(text, address, listingText);
        EXPECT_EQ(text, c.rest);
        EXPECT_EQ(listingText, c.listingText);
    }
}

// ---------------------------------------------------------------- against the tables

// Every row of the instruction tables, synonyms included, with a typical
// operand: the opcode its fields give and its length.
TEST_F(AssemblerTest, EveryTableRowAssemblesToItsOpcodeAndLength) {
    for (const std::string& row : instructionDefs) {
        // A table row has fixed columns: the mnemonic in 0 to 3, padded with blanks, the high
        // opcode digit in 5, the low one in 7, the operand kind in 9 and the length in 11.
        const std::string mnemonic = Trim(row.substr(0, 4));
        const int high = HexToByte(row.substr(5, 1));
        const char low = row[7];
        const char kind = row[9];
        const size_t length = size_t(row[11] - '0');
        std::string operand;
        // "*" and "#" stand for a low digit that depends on the operand. The 0 is provisional: the
        // register and port cases below replace it.
        int lowValue = low == '*' || low == '#' ? 0 : HexToByte(std::string(1, low));
        std::vector<uint8_t> operandBytes;
        switch (kind) {
            // Register 5 is accepted by every register instruction, whereas R0 would be refused
            // for LDN. INC, for example, becomes 15.
            case 'R': operand = " R5"; lowValue = 5; break;
            // INP ports lie 8 above the OUT ports in the low digit: port 3 gives 63 for OUT and 6B
            // for INP.
            case 'P': operand = " 3"; lowValue = mnemonic == "INP" ? 0xB : 3; break;
            // Two digits carry no page, so no page warning can arise.
            case 'S': operand = " 34"; operandBytes = {0x34}; break;
            // The high byte of a long target is stored first.
            case 'L': operand = " 1234"; operandBytes = {0x12, 0x34}; break;
            case 'I': operand = " 5A"; operandBytes = {0x5A}; break;
            default: break;
        }
        SCOPED_TRACE(row);
        FillPattern();
        Console::Reset();
        uint16_t address = 0x0200;
        std::string listing;
        AssembleLine(mnemonic + operand, address, listing);
        // A refused line leaves the address at 0200 and fails here with length 0.
        EXPECT_EQ(size_t(address - 0x0200), length);
        EXPECT_EQ(memory[0x0200], uint8_t(high * 16 + lowValue));
        for (size_t i = 0; i < operandBytes.size(); ++i) EXPECT_EQ(memory[0x0201 + i], operandBytes[i]);
        // A warning would take row 1 and move the echo to row 2.
        EXPECT_EQ(Harness::Row(2), "");  // the echo alone, no message
    }
}

// Every opcode as the disassembler writes it, full and short targets, with a
// short branch on the last byte of a page too: the same bytes again.
TEST_F(AssemblerTest, EveryOpcodeDisassembledAssemblesBack) {
    // At 0200 the instruction lies within one page. At 02FF the operand byte falls on 0300, so a
    // full short target must name page 03. At FFFE a three-byte instruction wraps, with its last
    // byte at 0000.
    for (uint16_t at : {uint16_t(0x0200), uint16_t(0x02FF), uint16_t(0xFFFE)}) {
        for (int16_t shortTarget : {int16_t(0), int16_t(-1)}) {
            for (int op = 0; op < 256; ++op) {
                std::string text;
                int16_t length = 0;
                // Every opcode is offered the operand bytes 12 and 34; the returned length tells
                // how many of them belong to it.
                DisassembleInstruction(int16_t(op), 0x12, 0x34, at, shortTarget, text, length);
                SCOPED_TRACE(text + " at " + FormatHex4(at));
                // EE differs from both operand bytes, so an operand that was not stored can't pass
                // for one.
                memory.fill(0xEE);
                Console::Reset();
                uint16_t address = at;
                std::string listing;
                AssembleLine(text, address, listing);
                // On failure the first row is shown too, since a warning would stand there.
                EXPECT_EQ(Harness::Row(2), "") << Harness::Row(1);
                // The cast keeps the difference right across the wrap: 0001 - FFFE gives 3. A
                // mismatch ends the whole test at once, because the operand checks below rely on
                // this length.
                ASSERT_EQ(uint16_t(address - at), uint16_t(length));
                EXPECT_EQ(memory[at], op);
                // One-byte instructions have no operand to compare.
                if (length >= 2) {
                    EXPECT_EQ(memory[uint16_t(at + 1)], 0x12);
                }
                if (length == 3) {
                    // The sum is an int, so without the cast FFFE + 2 would index past the end of
                    // memory instead of reaching 0000.
                    EXPECT_EQ(memory[uint16_t(at + 2)], 0x34);
                }
            }
        }
    }
}

}  // namespace
