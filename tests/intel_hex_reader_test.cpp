// FL I: the Intel HEX reader's records, tolerances, warnings and errors, each
// case loaded from a file and from the clipboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/state.h"
#include "platform/console.h"
#include "tests/harness.h"
#include "tests/load_support.h"

namespace {

using LoadSupport::ErrorRows;
using LoadSupport::Stored;
using LoadSupport::SuccessRow;

// Ends in a comma and a blank because it is only the head of the final row; ErrorRows gets the
// byte count as a separate argument.
const std::string kAbort = "Intel hex load aborted, ";
// First of the three rows a comment line yields: this text, the line itself behind three blanks,
// then an empty row.
const std::string kWarning = "Warning: Non-colon at start of line, line treated as comment:";

// One input text with everything expected of it. The same expectations serve the file run and the
// clipboard run, so a case cannot describe a difference between the two sources.
struct Case {
    std::string what;
    std::string text;
    std::vector<std::string> rows;
    std::vector<Stored> stored;
    bool failed;  // the report is an error: red, with the tone
};

// Takes the first list by value, so it can be extended and returned without touching the caller's
// rows. It puts warning rows in front of the rows of an error that follows them.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class IntelHexReaderTest : public LoadSupport::LoadTest {
protected:
    // Runs one case through both sources and compares rows, memory, tone and colours. The tone
    // count is expected to be exactly 1 after each failed run, not a growing sum, so every run has
    // to start from a fresh count.
    void Check(const Case& c) {
        for (bool fromClipboard : {false, true}) {
            // Only a file ends at a Ctrl-Z.
            if (fromClipboard && c.text.find('\x1a') != std::string::npos) continue;
            // Many cases share these assertions, so the trace is what tells which case and which
            // source failed.
            SCOPED_TRACE(c.what + (fromClipboard ? " (clipboard)" : " (file)"));
            std::vector<std::string> rows;
            if (fromClipboard) {
                rows = FLClipboard("I <<<", c.text);
            } else {
                // The command below names PROG without its extension, so the file runs also depend
                // on PROG being resolved to PROG.HEX.
                Harness::WriteFile("PROG.HEX", c.text);
                rows = FL("I PROG");
            }
            EXPECT_EQ(rows, c.rows);
            ExpectMemory(c.stored);
            EXPECT_EQ(Harness::ErrorToneCount(), c.failed ? 1 : 0);
            // The report is the last row: red on black after a failure.
            const int reportRow = int(rows.size());
            // Screen rows count from 1 and the vector from 0, so the vector's size is the screen
            // row of its last entry. Four rows of output put the report on screen row 4, which is
            // rows[3].
            EXPECT_EQ(Harness::Fg(reportRow, 1), c.failed ? 4 : 7);
            EXPECT_EQ(Harness::Bg(reportRow, 1), 0);
            // The red of an error report must not stay behind: whatever is printed next has to
            // come out in 7 on 0 again, after success and failure alike.
            EXPECT_EQ(Console::CurrentForeground(), 7);
            EXPECT_EQ(Console::CurrentBackground(), 0);
        }
    }
};

TEST_F(IntelHexReaderTest, LoadsValidRecords) {
    // SuccessRow takes the number of data bytes, the highest record address and the highest
    // address reached. Records at 0005 and 0003 give 0005 twice, whatever their order. A checksum
    // makes the sum of all record bytes zero modulo 256: 03+10+00+00+F8+12+D1 is 1EE, and EE+12 is
    // 100, hence the 12 at the end of the three-byte record.
    const std::vector<Case> cases = {
        {"as FS writes it", ":0100000000FF\r\n:00000001FF\r\n", {SuccessRow(1, "0000", "0000")}, {}, false},
        {"three data bytes",
         ":03100000F812D112\n:00000001FF\n",
         {SuccessRow(3, "1000", "1002")},
         {{0x1000, {0xF8, 0x12, 0xD1}}},
         false},
        {"lower-case digits",
         ":03100000f812d112\n:00000001ff",
         {SuccessRow(3, "1000", "1002")},
         {{0x1000, {0xF8, 0x12, 0xD1}}},
         false},
        {"blanks and TABs between and inside fields",
         ":\t03 10 00 00 F8 1 2 D1\t12 \n",
         {SuccessRow(3, "1000", "1002")},
         {{0x1000, {0xF8, 0x12, 0xD1}}},
         false},
        {"TAB before the colon",
         "\t:03100000F812D112",
         {SuccessRow(3, "1000", "1002")},
         {{0x1000, {0xF8, 0x12, 0xD1}}},
         false},
        {"a data record without data", ":00010000FF\n:00000001FF", {SuccessRow(0, "0100", "0100")}, {}, false},
        {"a record across FFFF",
         ":02FFFF00AABB9B",
         {SuccessRow(2, "FFFF", "FFFF")},
         {{0xFFFF, {0xAA}}, {0x0000, {0xBB}}},
         false},
        {"records after the end record are not read",
         ":0100000011EE\n:00000001FF\n:0100010022DC",
         {SuccessRow(1, "0000", "0000")},
         {{0x0000, {0x11}}},
         false},
        {"no end record",
         ":0100050011E9\n:0100030022DA",
         {SuccessRow(2, "0005", "0005")},
         {{0x0003, {0x22, 0x00, 0x11}}},
         false},
        {"text after the checksum",
         ":0100000011EE and more\n:00000001FF end of file",
         {SuccessRow(1, "0000", "0000")},
         {{0x0000, {0x11}}},
         false},
        {"two records at one address both count",
         ":0100000011EE\n:0100000022DD",
         {SuccessRow(2, "0000", "0000")},
         {{0x0000, {0x22}}},
         false},
        {"the highest address, not the last",
         ":0100200011CE\n:0100100022CD",
         {SuccessRow(2, "0020", "0020")},
         {{0x0010, {0x22}}, {0x0020, {0x11}}},
         false},
        {"an end record with an entry address counts no address",
         ":01049D007BE3\n:00049E015D",
         {SuccessRow(1, "049D", "049D")},
         {{0x049D, {0x7B}}},
         false},
        {"only an end record with an address", ":00049E015D", {SuccessRow(0, "0000", "0000")}, {}, false},
        {"empty lines and lines of blanks",
         "\n   \n:0100000011EE\n\t\n\n",
         {SuccessRow(1, "0000", "0000")},
         {{0x0000, {0x11}}},
         false},
        {"a Ctrl-Z ends the file: what follows is not read",
         ":0100000011EE\r\n\x1a\r\n:0100010022DC\r\ngarbage",
         {SuccessRow(1, "0000", "0000")},
         {{0x0000, {0x11}}},
         false},
        {"a Ctrl-Z ends the file right after a record",
         ":0100000011EE\x1a:0100010022DC",
         {SuccessRow(1, "0000", "0000")},
         {{0x0000, {0x11}}},
         false},
        {"every byte value",
         ":04000000007F80FFFE",
         {SuccessRow(4, "0000", "0003")},
         {{0x0000, {0x00, 0x7F, 0x80, 0xFF}}},
         false},
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(IntelHexReaderTest, CommentLinesWarnAndTheLoadGoesOn) {
    // All warnings come before the success row, also when a record lies between two comment lines.
    // A record that lost its colon is skipped whole: its 11 never reaches 0000, and only the 22 at
    // 0001 counts.
    const std::vector<Case> cases = {
        {"a semicolon line",
         "; blink\n:0100000011EE",
         {kWarning, "   ; blink", "", SuccessRow(1, "0000", "0000")},
         {{0x0000, {0x11}}},
         false},
        {"two comment lines",
         "x\n:0100000011EE\nEND",
         {kWarning, "   x", "", kWarning, "   END", "", SuccessRow(1, "0000", "0000")},
         {{0x0000, {0x11}}},
         false},
        {"a record without its colon",
         "0100000011EE\n:0100010022DC",
         {kWarning, "   0100000011EE", "", SuccessRow(1, "0001", "0001")},
         {{0x0001, {0x22}}},
         false},
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(IntelHexReaderTest, MalformedRecordsStopTheLoad) {
    // ErrorRows takes the line, the character number, the excerpt, the message, the abort text and
    // the count of bytes stored. The character number is one more than the column of the offending
    // character: in :0100X00000FF the X is in column 6 and 7 is reported. The excerpt starts at
    // that character, holds at most ten, and includes a line end even if the text has none. Bytes
    // are stored as they are read, before the checksum is known, so a failed record leaves its
    // data in memory. The split literal keeps EE out of the \x1a escape.
    const std::vector<Case> cases = {
        {"bad checksum; the record's byte is stored",
         ":0100000001FF",
         ErrorRows(1, 14, "F\n", "Checksum is invalid! (found FF, expected FE)", kAbort, 1),
         {{0x0000, {0x01}}},
         true},
        {"lower-case checksum digits are named upper case",
         ":0100000001fa",
         ErrorRows(1, 14, "a\n", "Checksum is invalid! (found FA, expected FE)", kAbort, 1),
         {{0x0000, {0x01}}},
         true},
        {"a record cut short",
         ":0100\n:00000001FF",
         ErrorRows(1, 7, "\n", "Format error: Unexpected end of line found.", kAbort, 0),
         {},
         true},
        {"a colon alone",
         ":",
         ErrorRows(1, 3, "\n", "Format error: Unexpected end of line found.", kAbort, 0),
         {},
         true},
        {"a Ctrl-Z inside a record ends its line and the file",
         ":0100000011\x1a" "EE\r\n:00000001FF",
         ErrorRows(1, 13, "\n", "Format error: Unexpected end of line found.", kAbort, 1),
         {{0x0000, {0x11}}},
         true},
        {"data cut short after good records",
         ":0100000011EE\n:02000100AA",
         ErrorRows(2, 13, "\n", "Format error: Unexpected end of line found.", kAbort, 2),
         {{0x0000, {0x11, 0xAA}}},
         true},
        {"non-digit in the byte count",
         ":G100000000FF",
         ErrorRows(1, 3, "G100000000", "Format error: expected hex digit for Byte Count field.", kAbort, 0),
         {},
         true},
        {"non-digit in the address",
         ":0100X00000FF",
         ErrorRows(1, 7, "X00000FF\n", "Format error: Expected hex digit for Address field.", kAbort, 0),
         {},
         true},
        {"non-digit in the record type",
         ":010000-000FF",
         ErrorRows(1, 9, "-000FF\n", "Format error: Expected hex digit for Record Type field.", kAbort, 0),
         {},
         true},
        {"non-digit in the data",
         ":0200000011Z0FF",
         ErrorRows(1, 13, "Z0FF\n", "Format error: Expected hex digit for Data field.", kAbort, 1),
         {{0x0000, {0x11}}},
         true},
        {"non-digit in the checksum",
         ":0100000011E.",
         ErrorRows(1, 14, ".\n", "Format error: Expected hex digit for Checksum field.", kAbort, 1),
         {{0x0000, {0x11}}},
         true},
        {"record type 02",
         ":020000021000EC",
         ErrorRows(1, 10, "21000EC\n", "Format error: Expected Record Type 00 or 01.", kAbort, 0),
         {},
         true},
        {"record type 04 (extended linear address)",
         ":020000040000FA",
         ErrorRows(1, 10, "40000FA\n", "Format error: Expected Record Type 00 or 01.", kAbort, 0),
         {},
         true},
        {"an error on a later line counts the lines before it",
         "\n;note\n:0100000011EE\n:01000100FF00",
         Join({kWarning, "   ;note", ""},
              ErrorRows(4, 14, "0\n", "Checksum is invalid! (found 00, expected FF)", kAbort, 2)),
         {{0x0000, {0x11, 0xFF}}},
         true},
    };
    for (const Case& c : cases) Check(c);
}

// The error report and the comment warning show a file's control bytes as
// glyphs: no tone, no cleared screen, nothing printed over other rows.
TEST_F(IntelHexReaderTest, ControlBytesOfAFileShowAsGlyphs) {
    // The first line has no colon and becomes a warning; the second breaks off at a control byte
    // where a data digit is due. One load thus sends control bytes through both reports.
    Harness::WriteFile("PROG.HEX", "\x07\x0C\x0B\x1E\x1D!\n:01000000\x07");
    std::vector<std::string> rows = FL("I PROG");
    // An assertion that stops the test, because the fixed indexes below would read past the end of
    // a shorter list.
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0], kWarning);
    // Screen row 2 is rows[1]. The explicit length of 10 covers three blanks, five control bytes,
    // the exclamation mark and one blank after it.
    EXPECT_EQ(Headless::RowBytes(2).substr(0, 10), std::string("   \x07\x0C\x0B\x1E\x1D! ", 10));
    EXPECT_EQ(rows[2], "");
    EXPECT_EQ(rows[3], "Error at Line 2, near character 11:");
    // The excerpt is the 07 followed by the line end, and the line end must show as a blank, not
    // as a glyph.
    EXPECT_EQ(Headless::RowBytes(5).substr(0, 2), "\x07 ");
    EXPECT_EQ(rows[5], "...");
    EXPECT_EQ(rows[6], "     Format error: Expected hex digit for Data field.");
    // The file holds two 07 bytes, the ASCII bell. A count of 1 shows that neither of them rang
    // when it was displayed.
    EXPECT_EQ(Harness::ErrorToneCount(), 1);  // the error tone alone
}

}  // namespace
