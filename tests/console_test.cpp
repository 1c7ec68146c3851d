// The console grid: wrapping, scrolling with row 50 fixed, and control codes.
#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/headless.h"
#include "tests/harness.h"

namespace {

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override { Harness::ResetPlatform(); }
};

TEST_F(ConsoleTest, FullRowWrapsOnlyWhenTheNextCharacterComes) {
    Console::Locate(49, 1);
    Console::Print(std::string(120, 'a'));
    EXPECT_EQ(Console::GetCursorRow(), 49);
    Console::Locate(1, 1);
    Console::Print("top");
    Console::Locate(49, 1);
    Console::Print(std::string(120, 'a') + "b");
    // The b forced the wrap: rows 1-49 scrolled once and b stands on row 49.
    EXPECT_EQ(Harness::Row(48), std::string(120, 'a'));
    EXPECT_EQ(Harness::Row(49), "b");
    EXPECT_EQ(Harness::Row(1), "");
}

TEST_F(ConsoleTest, TextThatDoesNotFitStartsOnANewRow) {
    Console::Locate(5, 100);
    Console::Print(std::string(30, 'x'));
    EXPECT_EQ(Harness::Row(5), "");
    EXPECT_EQ(Harness::Row(6), std::string(30, 'x'));
    // The check looks at the text up to its first control code.
    Console::Locate(10, 100);
    Console::Print("short\r" + std::string(30, 'y'));
    EXPECT_EQ(Harness::Row(10), std::string(99, ' ') + "short");
    EXPECT_EQ(Harness::Row(11), std::string(30, 'y'));
}

TEST_F(ConsoleTest, LineEndOnRow49ScrollsAndRow50StaysPut) {
    Console::Locate(50, 1);
    Console::Print("fixed");
    Console::Locate(2, 1);
    Console::Print("second");
    Console::Locate(49, 1);
    Console::Print("last", true);
    EXPECT_EQ(Harness::Row(1), "second");
    EXPECT_EQ(Harness::Row(48), "last");
    EXPECT_EQ(Harness::Row(49), "");
    EXPECT_EQ(Harness::Row(50), "fixed");
    EXPECT_EQ(Console::GetCursorRow(), 49);
    EXPECT_EQ(Console::GetCursorColumn(), 1);
}

TEST_F(ConsoleTest, CursorMovesByControlCodes) {
    struct Case {
        int row, column;
        char code;
        int wantRow, wantColumn;
    } cases[] = {
        {10, 1, 29, 9, 120},   // left from column 1 goes to the row above
        {1, 1, 29, 1, 1},      // not from row 1
        {50, 1, 29, 50, 1},    // nor from row 50
        {10, 5, 29, 10, 4},
        {10, 5, 30, 9, 5},     // up
        {1, 5, 30, 1, 5},      // never above row 1
        {50, 5, 30, 50, 5},    // never from row 50
        {10, 5, 28, 10, 6},    // right
        {10, 5, 31, 11, 5},    // down
        {10, 5, 11, 1, 1},     // home
        {10, 5, 9, 10, 9},     // tab to 1 + 8k
        {10, 9, 9, 10, 17},
    };
    for (const Case& c : cases) {
        Console::Locate(c.row, c.column);
        Console::Print(std::string(1, c.code));
        EXPECT_EQ(Console::GetCursorRow(), c.wantRow) << int(c.code) << " at " << c.row << "," << c.column;
        EXPECT_EQ(Console::GetCursorColumn(), c.wantColumn) << int(c.code) << " at " << c.row << "," << c.column;
    }
}

TEST_F(ConsoleTest, LeftAfterTheLastColumnComesBackToIt) {
    // A terminal backspace (left, blank, left) after a full row erases column 120.
    Console::Locate(10, 1);
    Console::Print(std::string(120, 'z'));
    Console::Print("\x1d \x1d");
    EXPECT_EQ(Harness::Row(10), std::string(119, 'z'));
    EXPECT_EQ(Console::GetCursorRow(), 10);
    EXPECT_EQ(Console::GetCursorColumn(), 120);
}

TEST_F(ConsoleTest, SavedCursorKeepsAPendingWrap) {
    // A drawing routine that saves and restores the cursor after a full row
    // (the panel redraw in a trace) must not make the next character overwrite column 120.
    Console::Locate(20, 1);
    Console::Print(std::string(120, 'a'));
    int row = Console::GetCursorRow(), column = Console::GetCursorColumn();
    EXPECT_EQ(column, 121);
    Console::Locate(1, 1);
    Console::Print("panel");
    Console::Locate(row, column);
    Console::Print("b");
    EXPECT_EQ(Harness::Row(20), std::string(120, 'a'));
    EXPECT_EQ(Harness::Row(21), "b");
}

TEST_F(ConsoleTest, OtherCodesShowTheirGlyphsAndTheBellSounds) {
    Console::Locate(3, 1);
    Console::Print(std::string("\x00\x08\x1b\x7f", 4));
    EXPECT_EQ(Console::CellAt(3, 1) & 0xFF, 0u);
    EXPECT_EQ(Console::CellAt(3, 2) & 0xFF, 8u);
    EXPECT_EQ(Console::CellAt(3, 3) & 0xFF, 27u);
    EXPECT_EQ(Console::GetCursorColumn(), 5);
    Console::Print("\x07");
    ASSERT_EQ(Headless::Events().size(), 1u);
    EXPECT_NE(Headless::Events()[0].find("783.99"), std::string::npos);
}

TEST_F(ConsoleTest, FormFeedClearsInTheCurrentColours) {
    Console::Locate(7, 7);
    Console::Print("x");
    Console::SetColor(14, 1);
    Console::Print("\x0c");
    EXPECT_EQ(Harness::Row(7), "");
    EXPECT_EQ(Harness::Bg(30, 30), 1);
    EXPECT_EQ(Console::GetCursorRow(), 1);
    EXPECT_EQ(Console::GetCursorColumn(), 1);
}

TEST_F(ConsoleTest, TabToNextZoneGoesToColumn15) {
    Console::Locate(13, 1);
    Console::TabToNextZone();
    EXPECT_EQ(Console::GetCursorColumn(), 15);
    Console::TabToNextZone();
    EXPECT_EQ(Console::GetCursorColumn(), 29);
}

}  // namespace
