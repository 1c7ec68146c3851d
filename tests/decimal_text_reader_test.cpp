// FL D: the decimal text reader's numbers and suffixes, control-code lines,
// quoted text with escapes, and errors, each case loaded from a file and,
// where the start address is 0000, from the clipboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "tests/harness.h"
#include "tests/load_support.h"
#include "text/text.h"

namespace {

using LoadSupport::ErrorRows;
using LoadSupport::Stored;
using LoadSupport::SuccessRow;

// Every error case hands this text to ErrorRows together with the number of bytes stored before
// the fault, which is 0, 1 or 2 in the table below.
const std::string kAbort = "Hex load aborted, ";

using Case = LoadSupport::TextCase;

// A success from 0000: the count and the bytes.
Case Bytes(const std::string& what, const std::string& text, std::vector<uint8_t> bytes) {
    // The load starts at 0000, so the last address is the count less one: 11 bytes end at 000A.
    // Without the test for empty, the unsigned size would wrap and give FFFF.
    const std::string last = FormatHex4(uint16_t(bytes.empty() ? 0 : bytes.size() - 1));
    return {what, text, "", {SuccessRow(int64_t(bytes.size()), "0000", last)}, {{0x0000, bytes}}};
}

// A case lists its description, the text, the start address in hexadecimal, the expected screen
// rows and the expected bytes by address. An empty start address stands for 0000.
class DecimalTextReaderTest : public LoadSupport::LoadTest {
protected:
    // The reader's letter and name are fixed here, so the tables below hold nothing but cases.
    void Check(const std::vector<Case>& cases) {
        CheckTextCases("D", "DEC", cases);
    }
};

// A plain number stores one byte, D two and N four, high byte first: 1234D gives 04 D2. H digits
// are paired from the right, so ABCH gives 0A BC. B stores the low eight bits and BB sixteen.
TEST_F(DecimalTextReaderTest, Numbers) {
    // Cases that need another start address or end address can't use Bytes: 4660D is 1234 in
    // hexadecimal, so from FFFF it puts 12 there and 34 at 0000. The literal with 13 and Ctrl-Z is
    // split before the 4 because a C++ hexadecimal escape would take the 4 as another digit.
    Check({
        {"bytes from the start address, rounded halves to even",
         "65\n-1\n300\n1.5\n2.5",
         "200",
         {SuccessRow(5, "0200", "0204")},
         {{0x0200, {0x41, 0xFF, 0x2C, 0x02, 0x02}}}},
        Bytes("commas and a plus sign", "1,000\n+7", {0xE8, 0x07}),
        Bytes("empty lines store nothing", "1\n\n2\n", {0x01, 0x02}),
        Bytes("below -256 is FF", "-300\n-256\n-255", {0xFF, 0x00, 0x01}),
        Bytes("16-bit numbers", "1234D\n-1D\n-70000D\n70000D", {0x04, 0xD2, 0xFF, 0xFF, 0xFF, 0xFF, 0x11, 0x70}),
        Bytes("32-bit numbers", "1N\n-2N", {0x00, 0x00, 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFE}),
        Bytes("hexadecimal digits", "1FH\n&H1F\nABCH\n1234H\nH\n1fh", {0x1F, 0x1F, 0x0A, 0xBC, 0x12, 0x34, 0x00, 0x1F}),
        Bytes("binary digits", "1010B\n111111111B\n0000000110000000BB", {0x0A, 0xFF, 0x01, 0x80}),
        // Huge values reduce to their low bits, as everywhere else.
        Bytes("huge values", "1E300\n1E300D\n3000000000D\n3000000000N\n3000000001\n-3000000001",
              {0x00, 0x00, 0x00, 0xFF, 0xFF, 0xB2, 0xD0, 0x5E, 0x00, 0x01, 0xFF}),
        Bytes("text that is no number reads as 0", "X\n1.5.5\n--3", {0x00, 0x02, 0x00}),
        // Trailing blanks and TABs do not change a number; a line of blanks stores nothing.
        Bytes("trailing blanks and TABs", "1FH \n&H1F\t\n7 \t\n1010B \n   \n\t", {0x1F, 0x1F, 0x07, 0x0A}),
        {"a blank and a quote at the start make a number",
         " 'x'",
         "",
         {SuccessRow(1, "0000", "0000")},
         {{0x0000, {0x00}}}},
        {"across FFFF", "4660D", "FFFF", {SuccessRow(2, "FFFF", "FFFF")}, {{0xFFFF, {0x12}}, {0x0000, {0x34}}}},
        // A file ends at a Ctrl-Z: nothing after it is read, not even the rest of its line.
        Bytes("a Ctrl-Z after the data", "12\r\n\x1a", {0x0C}),
        Bytes("garbage after a Ctrl-Z", "12\r\n\x1a\r\nB\r\n13", {0x0C}),
        Bytes("a Ctrl-Z in a line", "12\r\n13\x1a" "4\r\n15", {0x0C, 0x0D}),
    });
}

// Named letters win over the control-character rule: \N is 0A, not 0E, while \A is 01. Only the
// first letter counts, so \NEWLINE is also 0A. At most three octal digits are used: \O1234 stores
// 123 octal, which is 53.
TEST_F(DecimalTextReaderTest, ControlCodesAndQuotedText) {
    // The text with a NUL passes its length of 6, since std::string would otherwise stop at the
    // NUL. Inside quotes a line end stores nothing, and a character that can't continue an escape
    // is stored as text: \1234 gives 7B for 123, then 34 for the 4.
    Check({
        Bytes("control-code lines", "\\N\n\\n\n\\O101\n\\X41\n\\65\n\\A\n\\@\n\\|\n\\NEWLINE\n\\\n\\X\n\\X4\n\\O",
              {0x0A, 0x0A, 0x41, 0x41, 0x41, 0x01, 0x00, 0x1C, 0x0A, 0x00, 0x04, 0x00}),
        Bytes("named control codes", "\\b\n\\f\n\\r\n\\t\n\\'\n\\\"\n\\\\\n\\[\n\\_",
              {0x08, 0x0C, 0x0D, 0x09, 0x27, 0x22, 0x5C, 0x1B, 0x1F}),
        Bytes("large control codes", "\\O1234\n\\O1E300\n\\1E300\n\\300", {0x53, 0x40, 0x00, 0x2C}),
        Bytes("quoted text", "'AB'\n\"It's\"", {0x41, 0x42, 0x49, 0x74, 0x27, 0x73}),
        Bytes("a number after the closing quote", "'AB'12", {0x41, 0x42, 0x0C}),
        Bytes("a quote over two lines", "'A\nB'", {0x41, 0x42}),
        Bytes("a quote open at the end is no error", "'AB", {0x41, 0x42}),
        Bytes("NUL and high bytes", std::string("'A\0\xE9\xFF'", 6), {0x41, 0x00, 0xE9, 0xFF}),
        Bytes("escapes inside quotes", "'\\n\\O101\\X41\\65\\x41'", {0x0A, 0x41, 0x41, 0x41, 0x41}),
        Bytes("an escape of three digits ends there", "'\\1234'", {0x7B, 0x34}),
        Bytes("a character that ends an escape early is read again", "'\\X4Z\\O7'", {0x04, 0x5A, 0x07}),
        Bytes("an escape ended by the closing quote", "'\\X4'1", {0x04, 0x01}),
        Bytes("an escape without digits", "'\\OZ'", {0x00, 0x5A}),
        Bytes("a backslash and a blank store nothing", "'A\\ B'", {0x41, 0x42}),
        Bytes("a control character inside quotes", "'\\a\\['", {0x01, 0x1B}),
    });
}

// Bytes stored before the fault stay in memory, so each case checks them along with the message.
// Outside quotes the second argument of ErrorRows is the line's length plus 2: G1H gives 5.
TEST_F(DecimalTextReaderTest, ErrorsStopTheLoad) {
    // The messages show the padded digits. 12 34H has five characters before the H, so a 0 goes in
    // front and the pairs are 01, "2 " and 34; 01 is stored and the second pair stops the load.
    // Likewise \O19 is reported as 019 and \XG as 0G.
    Check({
        {"a pair that is not hexadecimal",
         "G1H",
         "",
         ErrorRows(1, 5, "\n", "Illegal hexadecimal value (G1)", kAbort, 0),
         {}},
        {"a bad pair after a good one",
         "1G2H",
         "",
         ErrorRows(1, 6, "\n", "Illegal hexadecimal value (G2)", kAbort, 1),
         {{0x0000, {0x01}}}},
        {"blanks are not skipped in hexadecimal digits",
         "12 34H",
         "",
         ErrorRows(1, 8, "\n", "Illegal hexadecimal value (2 )", kAbort, 1),
         {{0x0000, {0x01}}}},
        {"a binary value with another digit",
         "102B",
         "",
         ErrorRows(1, 6, "\n", "Illegal binary value (102)", kAbort, 0),
         {}},
        {"a binary value without digits", "B", "", ErrorRows(1, 3, "\n", "Illegal binary value ()", kAbort, 0), {}},
        {"an octal control code with a 9",
         "\\O19",
         "",
         ErrorRows(1, 6, "\n", "Illegal octal value for control code (019)", kAbort, 0),
         {}},
        {"a hexadecimal control code that is not",
         "\\XG",
         "",
         ErrorRows(1, 5, "\n", "Illegal hexadecimal value for control code (0G)", kAbort, 0),
         {}},
        {"a sign as a control character",
         "\\!",
         "",
         ErrorRows(1, 4, "\n", "Illegal control character (\\!)", kAbort, 0),
         {}},
        {"a control character inside quotes",
         "'A\\!'",
         "",
         ErrorRows(1, 5, "!'\n", "Illegal control character (\\!)", kAbort, 1),
         {{0x0000, {0x41}}}},
        {"a bad value on line 3",
         "1\n2\nG1H",
         "100",
         ErrorRows(3, 5, "\n", "Illegal hexadecimal value (G1)", kAbort, 2),
         {{0x0100, {0x01, 0x02}}}},
    });
}

}  // namespace
