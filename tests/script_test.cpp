// The headless driver: the real monitor from a key script, the final screen
// printed as text, colours and events.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/harness.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Stripped(std::string line) {
    size_t end = line.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : line.substr(0, end + 1);
}

TEST(ScriptTest, PrintsTheStartUpScreen) {
    int code = -1;
    auto lines = Lines(Harness::RunDriver("--seed 1", "", &code));
    EXPECT_EQ(code, 0);
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(Stripped(lines[14]).substr(14), "│   Vantrel - An 1802 COSMAC Elf-ish Olden-Olden Emulator   │");
    EXPECT_EQ(Stripped(lines[48]), ">");
    // Seeded runs repeat exactly.
    EXPECT_EQ(Harness::RunDriver("--seed 1", ""), Harness::RunDriver("--seed 1", ""));
}

TEST(ScriptTest, HelpQuickListAndRepeat) {
    auto lines = Lines(Harness::RunDriver("--seed 1 --events", "H\n"));
    ASSERT_GE(lines.size(), 50u);
    // 37 lines of help above the prompt: the last is empty, the one before it Quit.
    EXPECT_EQ(Stripped(lines[46]), "  Q              Quit (exit program).");
    EXPECT_EQ(Stripped(lines[47]), "");
    EXPECT_EQ(Stripped(lines[48]), ">");
    EXPECT_EQ(lines.size(), 50u);  // no events: H sounds nothing

    lines = Lines(Harness::RunDriver("--events", "Z\n\n"));
    ASSERT_EQ(lines.size(), 52u);
    EXPECT_EQ(lines[50].rfind("tone 261.63 Hz 0.250 s", 0), 0u);
    EXPECT_EQ(lines[51], lines[50]);
}

TEST(ScriptTest, AttrsShowColours) {
    auto lines = Lines(Harness::RunDriver("--attrs", ""));
    ASSERT_EQ(lines.size(), 100u);
    // Row 15 column 20 lies in the about box title: 15 on 0.
    std::string row15 = lines[50 + 14];
    EXPECT_EQ(row15.substr(19 * 3, 2), "f0");
    EXPECT_EQ(row15.size(), 120u * 3 - 1);
}

// The colour pair of a cell (1-based) in --attrs output.
std::string Attr(const std::vector<std::string>& lines, int row, int column) {
    return lines[size_t(50 + row - 1)].substr(size_t(column - 1) * 3, 2);
}

TEST(ScriptTest, StartUpPanelThroughTheDriver) {
    auto lines = Lines(Harness::RunDriver("--seed 1 --attrs", "RP=3\nRX=3\n"));
    ASSERT_EQ(lines.size(), 100u);
    struct Cell {
        int row, column;
        const char* text;  // the character shown, as UTF-8
        const char* attr;  // foreground and background
    } cells[] = {
        {1, 1, "│", "80"},  {1, 3, "D", "70"},  {1, 5, nullptr, "f1"}, {1, 11, nullptr, "f1"},
        {2, 3, "I", "70"},  {2, 6, nullptr, "71"}, {2, 10, nullptr, "71"},
        {3, 33, "1", "80"},  // "1802 Registers" in the frame colour
        {1, 106, " ", "a2"}, {1, 107, "V", "a2"},  // the name legend
        {5, 103, "8", "80"}, {10, 103, "7", "80"},  // the bit legends
        {10, 82, "█", nullptr}, {10, 31, "█", "22"},  // Q lamp, EF1 lamp off
    };
    for (const Cell& c : cells) {
        std::string row = lines[size_t(c.row - 1)];
        if (c.attr) {
            EXPECT_EQ(Attr(lines, c.row, c.column), c.attr) << c.row << "," << c.column;
        }
        if (c.text) {
            // Columns count characters, not bytes: find the character at the column.
            size_t at = 0;
            for (int col = 1; col < c.column; ++col) {
                do ++at;
                while (at < row.size() && (uint8_t(row[at]) & 0xC0) == 0x80);
            }
            EXPECT_EQ(row.compare(at, std::strlen(c.text), c.text), 0) << c.row << "," << c.column;
        }
    }
    // P = X = 3: the cell of R3 reads "XP=" in 15 on 5.
    EXPECT_NE(lines[0].find("XP="), std::string::npos);
    EXPECT_EQ(Attr(lines, 1, 39), "f5");
    EXPECT_EQ(Attr(lines, 1, 45), "f5");
}

TEST(ScriptTest, ClipboardPreloadAndPaste) {
    std::string path = ::testing::TempDir() + "vantrel-clip.txt";
    std::ofstream(path) << "?\r\n";
    auto lines = Lines(Harness::RunDriver("--clipboard " + path, "{Ctrl+V}\n"));
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(Stripped(lines[45]), ">?");
    std::remove(path.c_str());
}

TEST(ScriptTest, QuitEndsAfterAKey) {
    int code = -1;
    auto lines = Lines(Harness::RunDriver("", "Q\nx", &code));
    EXPECT_EQ(code, 0);
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(Stripped(lines[49]), "Press any key to continue");
}

TEST(ScriptTest, PausesHandTheNextKeyToARun) {
    // E0=30 00 is a branch to itself: the run ends only by ESC or by the driver.
    int code = -1;
    auto lines = Lines(Harness::RunDriver("", "E0=30 00\nG\n{Wait 20}{Wait 20}{Esc}?\n", &code));
    EXPECT_EQ(code, 0);
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(Stripped(lines[43]), ">G");
    EXPECT_EQ(Stripped(lines[44]), "1802 emulation: <ESCape> to stop");
    EXPECT_EQ(Stripped(lines[45]), ">?");
    // A pause that ends the script ends the drive once it has passed, even while
    // the program is still running.
    lines = Lines(Harness::RunDriver("", "E0=30 00\nG\n{Wait 20}", &code));
    EXPECT_EQ(code, 0);
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(Stripped(lines[46]), ">G");
    EXPECT_EQ(Stripped(lines[47]), "1802 emulation: <ESCape> to stop");
    // A pause at the start of the script is waited out before the first key.
    lines = Lines(Harness::RunDriver("", "{Wait 10}?\n", &code));
    EXPECT_EQ(code, 0);
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(Stripped(lines[45]), ">?");
}

TEST(ScriptTest, ARunThatNeverAsksForAKeyEndsTheDrive) {
    // X0 runs without limit and the keys after it only go to an input routine:
    // the drive ends with the screen and says so instead of hanging. A short
    // guard ends it sooner than the default's ten seconds.
    int code = 0;
    auto lines = Lines(Harness::RunDriver("--guard 200", "X0\n?\n", &code));
    EXPECT_EQ(code, 1);
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(Stripped(lines[46]), ">X0");
    EXPECT_EQ(Stripped(lines[47]), "1802 emulation: <ESCape> to stop");
}

TEST(ScriptTest, BadOptionsAndScriptsAreRefused) {
    int code = 0;
    Harness::RunDriver("--nonsense", "", &code);
    EXPECT_EQ(code, 2);
    Harness::RunDriver("", "{NoSuchKey}", &code);
    EXPECT_EQ(code, 2);
    // Numbers beyond a double's range are refused like any other bad value.
    const std::string huge(400, '9');
    const std::string options[] = {"--seed x",    "--seed " + huge, "--seed 1e400", "--guard x",      "--guard -5",
                                   "--guard 1.5", "--guard ''",     "--guard",      "--guard " + huge};
    for (const std::string& option : options) {
        SCOPED_TRACE(option);
        code = 0;
        EXPECT_TRUE(Harness::RunDriver(option, "", &code).empty());  // no screen
        EXPECT_EQ(code, 2);
    }
}

}  // namespace
