// The help text, the quick command list and the about box.
#include <gtest/gtest.h>

#include <string>

#include "panel/help.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "tests/harness.h"
#include "text/text.h"

namespace {

// These two rows must match the quick list byte for byte, leading blanks included; ShowHelp hands
// them over joined by one CR.
const std::string kQuickLine1 = " Hlp, Abt, Brk, Calc, CLR, CLM, CLS, Dmp, Ent, FDir, FLdX, FSavX,";
const std::string kQuickLine2 = "            GO, Inp, Lst, MC, MM, Reg, SS, Trac, eXec, Quit";

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        Harness::ResetSystem();
    }
};

std::string Row(int row) {
    std::string text = Headless::RowText(row);
    // On a blank row the search gives npos, and npos + 1 wraps to 0, which leaves an empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Columns count from 1. The row comes as one byte per cell, so a box character is a single char
// here and positions match columns: Cells(14, 15, 61) covers columns 15 to 75.
std::string Cells(int row, int column, int count) { return Headless::RowBytes(row).substr(size_t(column - 1), size_t(count)); }

// With an empty string ShowHelp only fills it: no row is printed and the cursor stays where it
// was.
TEST_F(HelpTest, EmptyTextReceivesTheQuickList) {
    Console::Locate(5, 3);
    std::string helpText;
    ShowHelp(helpText);
    EXPECT_EQ(helpText, kQuickLine1 + "\r" + kQuickLine2);
    for (int row = 1; row <= 50; ++row) EXPECT_EQ(Row(row), "") << row;
    EXPECT_EQ(Console::GetCursorRow(), 5);
    EXPECT_EQ(Console::GetCursorColumn(), 3);
}

TEST_F(HelpTest, FullHelpIs37Lines) {
    std::string helpText;
    ShowHelp(helpText);
    const std::string quick = helpText;
    Console::Locate(1, 1);
    // The string now holds the quick list, and being non-empty it makes this call print the full
    // help and leave the string alone. The 37 lines are a blank row, the heading, 34 rows of text
    // (3 to 36) and a blank row, which puts the cursor on row 38.
    ShowHelp(helpText);
    EXPECT_EQ(helpText, quick);
    EXPECT_EQ(Row(1), "");
    EXPECT_EQ(Row(2), " Commands are:");
    EXPECT_EQ(Row(3), "  Help           Displays this help text. ? displays Quick Help.");
    EXPECT_EQ(Row(16),
              "                    with single quote. ('C)  \"Use double quotes for quoted text.\" Use +/-/. for "
              "decimal.");
    EXPECT_EQ(Row(36), "  Q              Quit (exit program).");
    EXPECT_EQ(Row(37), "");
    EXPECT_EQ(Console::GetCursorRow(), 38);
    EXPECT_EQ(Console::GetCursorColumn(), 1);
    // Every line fits in its row.
    for (int row = 3; row <= 36; ++row) {
        EXPECT_NE(Row(row), "") << row;
        EXPECT_LE(Row(row).size(), 118u) << row;
    }
}

TEST_F(HelpTest, FullHelpFromRow49ScrollsAboveRow50) {
    Console::Locate(50, 1);
    Console::Print("status");
    Console::Locate(49, 1);
    // Any non-empty text selects the full help, not just the quick list.
    std::string helpText = "x";
    ShowHelp(helpText);
    // Only rows 1 to 49 scroll. The 37 lines end with their last blank one on row 48, so the
    // heading, the second line, lands on row 48 - 35 = 13.
    EXPECT_EQ(Row(50), "status");
    EXPECT_EQ(Row(49), "");
    EXPECT_EQ(Row(48), "");
    EXPECT_EQ(Row(47), "  Q              Quit (exit program).");
    EXPECT_EQ(Row(13), " Commands are:");
    EXPECT_EQ(Console::GetCursorRow(), 49);
}

TEST_F(HelpTest, AboutBox) {
    Console::Locate(13, 1);
    ShowAbout();
    EXPECT_EQ(Row(13), "");
    // The box is 61 cells wide: a corner, 59 line characters and a corner, in columns 15 to 75.
    const std::string horizontal(59, char(196));
    EXPECT_EQ(Cells(14, 1, 14), std::string(14, ' '));
    EXPECT_EQ(Cells(14, 15, 61), char(218) + horizontal + char(191));
    EXPECT_EQ(Cells(19, 15, 61), char(192) + horizontal + char(217));
    EXPECT_EQ(Cells(15, 15, 61), "\xB3   Vantrel - An 1802 COSMAC Elf-ish Olden-Olden Emulator   \xB3");
    for (int row = 14; row <= 19; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Cells(row, 1, 14), std::string(14, ' '));
        // Columns 76 to 120, the rest of the row, must stay blank as well.
        EXPECT_EQ(Cells(row, 76, 45), std::string(45, ' '));
        EXPECT_NE(Cells(row, 16, 59), std::string(59, ' '));
        if (row >= 15 && row <= 18) {
            EXPECT_EQ(Cells(row, 15, 1), "\xB3");
            EXPECT_EQ(Cells(row, 75, 1), "\xB3");
        }
        // The mask drops the top bit of the attribute and keeps the background above the
        // foreground, so 0x0F is 15 on 0 and 0x07 is 7 on 0.
        for (int column = 15; column <= 75; ++column)
            EXPECT_EQ((Console::CellAt(row, column) >> 8) & 0x7F, 0x0Fu) << column;  // 15 on 0
    }
    EXPECT_EQ(Row(20), "");
    EXPECT_EQ(Row(21), " Vantrel emulates a CDP1802 microcomputer/microprocessor in a COSMAC Elf-ish manner.");
    // The text below the box is back in colour 7. Column 2 is tested because column 1 holds a
    // blank.
    EXPECT_EQ((Console::CellAt(21, 2) >> 8) & 0x7F, 0x07u);
    EXPECT_EQ(Row(46), " Command 'H' displays help text. '?' displays Quick Help.");
    EXPECT_EQ(Row(47), "");
    // Starting on row 13, the output takes 35 rows and ends on row 48 without scrolling.
    EXPECT_EQ(Console::GetCursorRow(), 48);
    EXPECT_EQ(Console::GetCursorColumn(), 1);
    EXPECT_EQ(Console::CurrentForeground(), 7);
    EXPECT_EQ(Console::CurrentBackground(), 0);
}

}  // namespace
