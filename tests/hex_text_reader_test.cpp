// FL H: the hexadecimal text reader's pairs, address prefixes, origin lines,
// quotes, escapes, comments and errors, each case loaded from a file and,
// where the start address is 0000, from the clipboard; and ParseEscape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/readers.h"
#include "platform/console.h"
#include "tests/harness.h"
#include "tests/load_support.h"
#include "text/text.h"

namespace {

using LoadSupport::ErrorRows;
using LoadSupport::Stored;
using LoadSupport::SuccessRow;

// The start of the closing message that the expected rows of every error case share.
const std::string kAbort = "Hex load aborted, ";

using Case = LoadSupport::TextCase;

// Each case lists its name, the text, the start address (empty for 0000), the rows expected on the
// screen and the bytes expected in memory by address.
class HexTextReaderTest : public LoadSupport::LoadTest {
protected:
    void Check(const std::vector<Case>& cases) {
        CheckTextCases("H", "HH", cases);
    }
};

// The success row gives the byte count, the first address and the highest address stored, not the
// last one written: "5:11" followed by "0 3 : 22" reports 0005 to 0005 although 22 went to 0003
// last, and a load across FFFF reports FFFF to FFFF. An origin line before any byte sets the first
// address even if nothing is stored there.
TEST_F(HexTextReaderTest, PairsPrefixesAndOriginLines) {
    // Digits pair up across blanks but not across line ends: "123\n4 5" gives 12, drops the 3 and
    // gives 45. In the last case the literal is split after \x1a, because a hexadecimal escape in
    // C++ takes every hex digit that follows and would swallow the 33.
    Check({
        {"pairs from the start address",
         "01 02 0a0B",
         "100",
         {SuccessRow(4, "0100", "0103")},
         {{0x0100, {0x01, 0x02, 0x0A, 0x0B}}}},
        {"blanks do not separate digits", "A 9", "", {SuccessRow(1, "0000", "0000")}, {{0x0000, {0xA9}}}},
        {"a lone digit is dropped at the line end",
         "123\n4 5",
         "",
         {SuccessRow(2, "0000", "0001")},
         {{0x0000, {0x12, 0x45}}}},
        {"an address prefix", "0200: 11 22", "", {SuccessRow(2, "0200", "0201")}, {{0x0200, {0x11, 0x22}}}},
        {"a three-digit prefix without a blank",
         "200:11 22",
         "",
         {SuccessRow(2, "0200", "0201")},
         {{0x0200, {0x11, 0x22}}}},
        {"one-digit and blank-separated prefixes",
         "5:11\n0 3 : 22",
         "",
         {SuccessRow(2, "0005", "0005")},
         {{0x0003, {0x22}}, {0x0005, {0x11}}}},
        {"a prefix on every line",
         "0010: 01 02\n0020: 03",
         "",
         {SuccessRow(3, "0010", "0020")},
         {{0x0010, {0x01, 0x02}}, {0x0020, {0x03}}}},
        {"an origin line with a comment", "*=0300 ; code\n12", "", {SuccessRow(1, "0300", "0300")}, {{0x0300, {0x12}}}},
        {"a star alone is 0000", "*\n12", "100", {SuccessRow(1, "0000", "0000")}, {{0x0000, {0x12}}}},
        {"digits after a star join its token", "* 12\n34", "100", {SuccessRow(1, "0000", "0000")}, {{0x0000, {0x34}}}},
        {"an origin before any byte is the first address",
         "*=0400\n*=0200\n12",
         "",
         {SuccessRow(1, "0400", "0200")},
         {{0x0200, {0x12}}}},
        {"comments", "12 ; 34 'x'\n; whole line\n56", "", {SuccessRow(2, "0000", "0001")}, {{0x0000, {0x12, 0x56}}}},
        {"four letters are dropped at the line end", "HELL", "", {SuccessRow(0, "0000", "0000")}, {}},
        {"across FFFF", "11 22", "FFFF", {SuccessRow(2, "FFFF", "FFFF")}, {{0xFFFF, {0x11}}, {0x0000, {0x22}}}},
        {"empty lines and blank lines", "\n   \n12\n\n", "", {SuccessRow(1, "0000", "0000")}, {{0x0000, {0x12}}}},
        // A file ends at a Ctrl-Z: nothing after it is read, not even the rest of its line.
        {"a Ctrl-Z after the data",
         "11 22\r\n\x1aGARBAGE\r\n33",
         "",
         {SuccessRow(2, "0000", "0001")},
         {{0x0000, {0x11, 0x22}}}},
        {"a Ctrl-Z in a line", "11 22\x1a" "33 HELLO", "", {SuccessRow(2, "0000", "0001")}, {{0x0000, {0x11, 0x22}}}},
    });
}

// Inside quotes each character is stored as its byte, and the line end as 0A. The reader supplies
// that line end even where the text has none, so 'AB without a closing quote stores 41 42 0A.
TEST_F(HexTextReaderTest, QuotesAndEscapes) {
    // The case with a NUL passes its length, 7, since a string made from the bare literal would
    // stop at the NUL. In the number escapes, \d300 shows the limit of a byte: 300 is too large,
    // so 30 is taken as 1E and the second 0 is stored as the character 30. An escape that is not
    // known keeps its backslash: \N stores 5C 4E.
    Check({
        {"single quotes", "'Hi'", "", {SuccessRow(2, "0000", "0001")}, {{0x0000, {0x48, 0x69}}}},
        {"the other quote inside", "\"A'B\"", "", {SuccessRow(3, "0000", "0002")}, {{0x0000, {0x41, 0x27, 0x42}}}},
        {"a pair before a quote", "12 'x'", "", {SuccessRow(2, "0000", "0001")}, {{0x0000, {0x12, 0x78}}}},
        {"blanks, comment starts and colons inside quotes",
         "' ;:'",
         "",
         {SuccessRow(3, "0000", "0002")},
         {{0x0000, {0x20, 0x3B, 0x3A}}}},
        {"a quote over two lines stores the line feed",
         "'A\nB'",
         "",
         {SuccessRow(3, "0000", "0002")},
         {{0x0000, {0x41, 0x0A, 0x42}}}},
        {"a quote open at the end is no error",
         "'AB",
         "",
         {SuccessRow(3, "0000", "0002")},
         {{0x0000, {0x41, 0x42, 0x0A}}}},
        {"NUL and high bytes",
         std::string("'A\0B\xE9\xFF'", 7),
         "",
         {SuccessRow(5, "0000", "0004")},
         {{0x0000, {0x41, 0x00, 0x42, 0xE9, 0xFF}}}},
        {"named escapes",
         "'\\n\\t\\'\\\"\\\\'",
         "",
         {SuccessRow(5, "0000", "0004")},
         {{0x0000, {0x0A, 0x09, 0x27, 0x22, 0x5C}}}},
        {"number escapes",
         "'\\x41\\o101\\d65\\d300'",
         "",
         {SuccessRow(5, "0000", "0004")},
         {{0x0000, {0x41, 0x41, 0x41, 0x1E, 0x30}}}},
        {"escape letters are case-sensitive", "'\\N'", "", {SuccessRow(2, "0000", "0001")}, {{0x0000, {0x5C, 0x4E}}}},
        {"a backslash and a blank", "'\\ '", "", {SuccessRow(2, "0000", "0001")}, {{0x0000, {0x5C, 0x20}}}},
        {"a backslash at the line end",
         "'A\\\nB'",
         "",
         {SuccessRow(4, "0000", "0003")},
         {{0x0000, {0x41, 0x5C, 0x0A, 0x42}}}},
        // A colon inside a quote or a comment is no address prefix ahead.
        {"a pair before a quoted colon", "48 ':'", "", {SuccessRow(2, "0000", "0001")}, {{0x0000, {0x48, 0x3A}}}},
        {"a pair before a comment with a colon", "12 ;:", "", {SuccessRow(1, "0000", "0000")}, {{0x0000, {0x12}}}},
    });
}

// An error ends the load, but bytes stored before it stay in memory and are counted, so these
// cases check memory too. In the last one 01 78 02 03 remain at 0200.
TEST_F(HexTextReaderTest, ErrorsStopTheLoad) {
    // The first two numbers are the line and the column just past the offending character, counted
    // from 1; the text after them starts with that character. In "11 0200: 22" the colon is in
    // column 8, so 9 is reported with ": 22". As a byte came before it on the line, 0200 was
    // already stored as the pairs 02 and 00. A word fails at its fifth character, which is why
    // HELL is merely dropped at a line end while HELLO stops the load. The message shows the word
    // in capitals; the rest of the line keeps its own case.
    Check({
        {"a comment after a lone digit",
         "1 ;c",
         "",
         ErrorRows(1, 4, ";c\n", "Data format error (unexpected comment start [;])", kAbort, 0),
         {}},
        {"a comment after a star",
         "*;",
         "",
         ErrorRows(1, 3, ";\n", "Data format error (unexpected comment start [;])", kAbort, 0),
         {}},
        {"a quote after a lone digit",
         "1'x'",
         "",
         ErrorRows(1, 3, "'x'\n", "Data format error (unexpected quote ['])", kAbort, 0),
         {}},
        {"a quote in an origin line",
         "*=\"",
         "",
         ErrorRows(1, 4, "\"\n", "Data format error (unexpected quote [\"])", kAbort, 0),
         {}},
        {"a star after the origin mark",
         "*=*",
         "",
         ErrorRows(1, 4, "*\n", "Start addressing format error (unexpected '*')", kAbort, 0),
         {}},
        {"an origin without digits",
         "*=",
         "",
         ErrorRows(1, 4, "\n", "Addressing error (*= starting address is not Hex)", kAbort, 0),
         {}},
        {"an origin that is not hexadecimal",
         "*=12G",
         "",
         ErrorRows(1, 7, "\n", "Addressing error (*= starting address is not Hex)", kAbort, 0),
         {}},
        {"an origin of five digits",
         "*=12345",
         "",
         ErrorRows(1, 8, "5\n", "Formatting error, unrecognizable or unparsable data (12345)", kAbort, 0),
         {}},
        {"a colon after bytes",
         "11 0200: 22",
         "",
         ErrorRows(1, 9, ": 22\n", "Addressing format error at start of line (unexpected ':')", kAbort, 3),
         {{0x0000, {0x11, 0x02, 0x00}}}},
        {"a colon after a word",
         "G1:",
         "",
         ErrorRows(1, 4, ":\n", "Addressing format error at start of line (unexpected ':')", kAbort, 0),
         {}},
        // An address prefix needs digits, whatever the line before held.
        {"a colon with no digits",
         "12\n:34",
         "",
         ErrorRows(2, 2, ":34\n", "Addressing format error at start of line (unexpected ':')", kAbort, 1),
         {{0x0000, {0x12}}}},
        {"a word of five letters",
         "HELLO",
         "",
         ErrorRows(1, 6, "O\n", "Formatting error, unrecognizable or unparsable data (HELLO)", kAbort, 0),
         {}},
        {"the error's line number counts empty lines",
         "01\n\n'x'\n0203 hello",
         "200",
         ErrorRows(4, 11, "o\n", "Formatting error, unrecognizable or unparsable data (HELLO)", kAbort, 4),
         {{0x0200, {0x01, 0x78, 0x02, 0x03}}}},
    });
}

// ParseEscape takes the letter after the backslash in escape and replaces it with the resulting
// character, moving position past the digits it used. When the escape is not valid it returns a
// backslash and sets position back by one, so that the letter is read again as ordinary text.
TEST(ParseEscapeTest, ResultsAndPositions) {
    // Within this test the name hides the file's Case, which describes whole loads.
    struct Case {
        std::string letterAndRest;  // the escape letter, then the rest of the line
        std::string result;
        int64_t position;  // where reading goes on; 2 is right after the letter
    };
    // Decimal escapes take one to three digits while the value fits a byte: d1234 uses 123, which
    // is "{", and goes on at 5, while d300 uses 30 and goes on at 4. Octal needs exactly three
    // digits and hexadecimal exactly two, so o12 and x4' are refused. o777 is 511, beyond a byte,
    // and gives FF.
    const std::vector<Case> cases = {
        {"n", "\x0A", 2},   {"b", "\x08", 2},    {"f", "\x0C", 2}, {"r", "\x0D", 2},  {"t", "\x09", 2},
        {"'", "'", 2},      {"\"", "\"", 2},     {"\\", "\\", 2},  {"d065", "A", 5},  {"d300", "\x1E", 4},
        {"d7x", "\x07", 3}, {"d255", "\xFF", 5}, {"d", "\\", 1},   {"o101", "A", 5},  {"o777", "\xFF", 5},
        {"o18", "\\", 1},   {"o12", "\\", 1},    {"x4A", "J", 4},  {"x4a", "J", 4},   {"x4'", "\\", 1},
        {"N", "\\", 1},     {" ", "\\", 1},      {"\n", "\\", 1},  {"d1234", "{", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letterAndRest);
        // A copy, because the call writes its result over the letter.
        std::string escape = c.letterAndRest.substr(0, 1);
        // The line ends in a line feed, so a number at its end, such as o12, meets a character
        // that is no digit.
        const std::string line = c.letterAndRest + "\n";
        // Positions count from 1, so the letter is at 1 and its digits start at 2.
        int64_t position = 2;
        ParseEscape(escape, line, position);
        EXPECT_EQ(escape, c.result);
        // The position matters as much as the result: one off, and the reader would lose a
        // character of the quoted text or store one twice.
        EXPECT_EQ(position, c.position);
    }
}

}  // namespace
