// The command loop: start-up, the split of a line into code and parameters,
// the dispatch and the empty-line repeat, driven through the whole monitor.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "machine/state.h"
#include "monitor/monitor.h"
#include "panel/panel.h"
#include "platform/headless.h"
#include "tests/harness.h"
#include "text/text.h"

namespace {

using Harness::Row;
using Harness::RunMonitor;

// Feeds key scripts to the whole monitor and then reads the screen rows, the tone count and the
// machine's global variables to see what each command did. Only the first test works differently,
// calling SplitCommand directly on the global cmdArgs. The scripts end their lines with a line
// feed, and the last prompt normally stands on row 49, so results are looked for in the rows just
// above it. A script that needs a program enters it with an E line first, because the checks rely
// on known bytes from address 0000 on.
const std::string kQuick1 = " Commands:  Hlp, Abt, Brk, Calc, CLR, CLM, CLS, Dmp, Ent, FDir, FLdX, FSavX,";
const std::string kQuick2 = "            GO, Inp, Lst, MC, MM, Reg, SS, Trac, eXec, Quit";

TEST(LoopTest, SplitsCodeAndParameters) {
    // The longest known code wins: "SS5" splits into SS and 5, while "S5" gives S and 5. CLR
    // counts only when nothing but blanks follows, so "CLR X" falls back to C with "LR X", and
    // "CLM LR" is turned into CLR.
    struct Case {
        const char* line;
        const char* code;
        const char* args;
    } cases[] = {
        {"FL I BLINK", "FL", " I BLINK"},   // the rest is not trimmed again
        {"FS I NAME 0 F", "FS", " I NAME 0 F"},
        {"FD", "FD", ""},
        {"FX1", "FX", "1"},
        {"F", "F", ""},
        {"LL", "LL", ""},
        {"L100", "L", "100"},
        {"GO", "GO", ""},
        {"G1", "G", "1"},
        {"SS5", "SS", "5"},
        {"S5", "S", "5"},
        {"MC100 200 5", "MC", "100 200 5"},
        {"MM=FFFF", "MM", "=FFFF"},
        {"MX", "M", "X"},
        {"CLM 55", "CLM", "55"},
        {"CLM", "CLM", ""},
        {"CLM LR", "CLR", ""},
        {"CLR", "CLR", ""},
        {"CLR  ", "CLR", ""},
        {"CLR X", "C", "LR X"},
        {"CLS", "CLS", ""},
        {"C 1+2", "C", " 1+2"},
        {"R3=12", "R", "3=12"},
        {"?", "?", ""},
        {"BP3=1", "B", "P3=1"},
    };
    for (const Case& c : cases) {
        // SplitCommand works in place: the whole line goes in through cmdArgs, which afterwards
        // holds just the part behind the code.
        cmdArgs = c.line;
        SplitCommand();
        EXPECT_EQ(cmdCode, c.code) << c.line;
        EXPECT_EQ(cmdArgs, c.args) << c.line;
    }
}

TEST(LoopTest, StartUpShowsAboutBoxFromRow13AndThePrompt) {
    RunMonitor("");
    EXPECT_EQ(Row(12), "");
    EXPECT_EQ(Row(13), "");
    // RowBytes gives one raw byte per column, so index 14 is column 15. Row gives the frame
    // characters as text, where one of them can take several bytes; cutting 14 works there because
    // the first 14 columns are blanks.
    std::string top = Headless::RowBytes(14);
    EXPECT_EQ(top.substr(0, 14), std::string(14, ' '));
    EXPECT_EQ(uint8_t(top[14]), 218);
    EXPECT_EQ(uint8_t(top[74]), 191);
    EXPECT_EQ(Row(15).substr(14), "│   Vantrel - An 1802 COSMAC Elf-ish Olden-Olden Emulator   │");
    EXPECT_EQ(Harness::Fg(15, 20), 15);
    EXPECT_EQ(Row(49), ">");
    EXPECT_TRUE(Console::IsCursorVisible());
    EXPECT_EQ(Console::GetCursorRow(), 49);
    EXPECT_EQ(Console::GetCursorColumn(), 2);
    EXPECT_EQ(Console::Title(), "Vantrel - 1802 Olden-Olden Emulator");
    // Power-on state.
    EXPECT_EQ(regP, 0);
    EXPECT_EQ(regX, 0);
    EXPECT_EQ(regR[0], 0);
    EXPECT_EQ(regIE, 1);
    EXPECT_EQ(regQ, 0);
    EXPECT_EQ(inpPort[3], 0);
    EXPECT_EQ(outPort[4], inpPort[4]);
    EXPECT_EQ(memorySize, 65536);
    EXPECT_EQ(Harness::ErrorToneCount(), 0);
}

TEST(LoopTest, PowerOnRandomValuesFollowTheSeed) {
    RunMonitor("", 7);
    // This has to be a copy, since the next run overwrites regR.
    auto first = regR;
    int16_t d = regD;
    RunMonitor("", 7);
    EXPECT_EQ(regR, first);
    EXPECT_EQ(regD, d);
    RunMonitor("", 8);
    EXPECT_NE(regR, first);
}

TEST(LoopTest, QuestionMarkAndUnknownCodesPrintTheQuickList) {
    struct Case {
        const char* line;
        int tones;
    } cases[] = {{"?\n", 0}, {"Z\n", 1}, {"F\n", 1}, {"FX\n", 1}, {"M\n", 1}, {"MX\n", 1}};
    for (const Case& c : cases) {
        RunMonitor(c.line);
        // The script text ends in a line feed that never shows on the screen, so it is cut off
        // before the comparison.
        EXPECT_EQ(Row(46), std::string(">") + std::string(c.line, std::strlen(c.line) - 1)) << c.line;
        EXPECT_EQ(Row(47), kQuick1) << c.line;
        EXPECT_EQ(Row(48), kQuick2) << c.line;
        EXPECT_EQ(Row(49), ">");
        EXPECT_EQ(Harness::ErrorToneCount(), c.tones) << c.line;
    }
}

TEST(LoopTest, EmptyLineRepeatsTheListOverThePromptRow) {
    // At start-up nothing is to be repeated: the list without a tone, one row up.
    RunMonitor("\n");
    EXPECT_EQ(Row(47), kQuick1);
    EXPECT_EQ(Row(48), kQuick2);
    EXPECT_EQ(Row(49), ">");
    EXPECT_EQ(Harness::ErrorToneCount(), 0);
    // After an unknown code the repeat sounds the tone again.
    // It starts one row up, over the second line of the list before and the prompt row.
    RunMonitor("Z\n\n");
    EXPECT_EQ(Harness::ErrorToneCount(), 2);
    EXPECT_EQ(Row(45), ">Z");
    EXPECT_EQ(Row(46), kQuick1);
    EXPECT_EQ(Row(47), kQuick1);
    EXPECT_EQ(Row(48), kQuick2);
    EXPECT_EQ(Row(49), ">");
}

TEST(LoopTest, BlankLineRepeatsAndBecomesTheRecallText) {
    RunMonitor("Z\n   \n");
    EXPECT_EQ(Harness::ErrorToneCount(), 2);
    // Three blanks act like an empty line and repeat Z, yet they replace Z as the stored last
    // line.
    EXPECT_EQ(lastCmdLine, "   ");
}

TEST(LoopTest, NotYetImplementedCommands) {
    for (const char* line : {"MC100 200 5\n", "MM=FFFF\n", "mm\n"}) {
        RunMonitor(line);
        EXPECT_EQ(Row(48), "Not yet implemented.") << line;
        EXPECT_EQ(Harness::ErrorToneCount(), 1) << line;
        // One letter is compared because the codes differ, MC and MM; the lower-case "mm" also has
        // to arrive as upper case.
        EXPECT_EQ(cmdCode.substr(0, 1), "M");
    }
}

TEST(LoopTest, StepCommandsRunOneInstruction) {
    // 0000: C4 (NOP) repeated; each step moves R0 by one.
    struct Case {
        const char* script;
        int steps;
        const char* lastPromptRow;
    } cases[] = {
        {"x\n", 1, ">x"},        // X: no line end, the next prompt stands on the same row
        {"{F5}", 1, ">"},        // F5 is X and prints nothing
        {"S\n", 1, nullptr},
        {"SS\n", 1, nullptr},
        {"X\n\n\n", 3, nullptr},  // the empty line repeats X
        {"S5\n", 5, nullptr},
        {"SS5\n", 5, nullptr},
    };
    for (const Case& c : cases) {
        RunMonitor(std::string("E0=C4 C4 C4 C4 C4 C4 C4 C4\n") + c.script);
        // R0 is the program counter here and C4 is one byte long, so the final R0 equals the
        // number of instructions run. "X" with two empty lines gives 3.
        EXPECT_EQ(regR[0], c.steps) << c.script;
        if (c.lastPromptRow) {
            EXPECT_EQ(Row(49), c.lastPromptRow) << c.script;
        }
    }
}

TEST(LoopTest, GoAndGRunUntilTheBreakOpcode) {
    for (const char* line : {"G\n", "GO\n", "G 1234\n"}) {
        RunMonitor(std::string("E0=C4 C4 68\n") + line);
        // The break opcode 68 at 0002 is fetched too, which leaves R0 at 3. The parameter 1234
        // changes nothing: the run still starts at 0000.
        EXPECT_EQ(regR[0], 3) << line;
        EXPECT_EQ(cmdCode, "G");
        EXPECT_EQ(Row(45), "1802 emulation: <ESCape> to stop") << line;
        EXPECT_EQ(Row(47), "   Breakpoint encountered for address 0002  (PC was 0002)") << line;
        EXPECT_EQ(Row(48), "");
    }
}

TEST(LoopTest, TraceDelayFollowsTheParameter) {
    struct Case {
        const char* line;
        double perInstructionMs;
    } cases[] = {{"T500\n", 500}, {"T\n", 100}, {"T0\n", 100}, {"T-5\n", 100}, {"T2000\n", 100}, {"T1\n", 1}};
    for (const Case& c : cases) {
        RunMonitor(std::string("E0=C4 C4 68\n") + c.line);
        EXPECT_EQ(regR[0], 3) << c.line;
        // The delay lasts for the trace alone; left set, it would slow down later runs.
        EXPECT_EQ(traceDelayMs, 0);
        EXPECT_EQ(cmdCode, "T");
    }
    // The virtual clock shows the pauses: one after each of the three instructions.
    Harness::RunMonitor("E0=C4 C4 68\nT001\n");
    // T001 is as long as T500, so time spent on typing and start-up cancels out. What remains is
    // three pauses of 500 - 1 ms, 1497 ms in all.
    double base = Headless::VirtualMs();
    Harness::RunMonitor("E0=C4 C4 68\nT500\n");
    double traced = Headless::VirtualMs();
    EXPECT_NEAR(traced - base, 3 * 499, 1);
}

// What each code leaves in cmdCode for the next empty line, and whether it
// makes the panel refresh mark. E changes the byte at R(P) without the mark,
// so the Next Instruction window keeps showing the old byte 00 unless the
// command makes it. R(P) ends where it started: a step runs BR to itself, a
// run stops at once on a breakpoint at R(P).
TEST(LoopTest, EachCodeKeepsItsRepeatAndMakesItsMark) {
    const std::string branchToSelf = "E0=30 00\n";
    const std::string stopAt100 = "R0=100\nE100=C4\nB0=100\n";
    struct Case {
        const std::string& setUp;
        const char* line;
        const char* codeAfter;
        bool marked;
    } cases[] = {
        {branchToSelf, "A", "A", false},    {branchToSelf, "B", "", false},     {branchToSelf, "C 1", "", false},
        {branchToSelf, "CLM 0", "", false}, {branchToSelf, "CLR", "", true},    {branchToSelf, "CLS", "", false},
        {branchToSelf, "D", "D", false},    {branchToSelf, "E1=0", "", false},  {branchToSelf, "FL", "", true},
        {branchToSelf, "FS", "", false},    {branchToSelf, "H", "", false},     {branchToSelf, "MC", "MC", false},
        {branchToSelf, "MM", "MM", false},  {branchToSelf, "?", "?", false},    {branchToSelf, "Z", "Z", false},
        {branchToSelf, "X", "X", true},     {branchToSelf, "S", "X", true},     {branchToSelf, "SS", "X", true},
        {stopAt100, "G", "G", true},        {stopAt100, "GO", "G", true},       {stopAt100, "T", "T", true},
    };
    for (const Case& c : cases) {
        RunMonitor(c.setUp + c.line + "\n");
        EXPECT_EQ(cmdCode, c.codeAfter) << c.line;
        EXPECT_FALSE(cmdCodeIsRLine) << c.line;
        const uint16_t pc = regR[size_t(regP)];
        const std::string shown = FormatHex4(pc) + ":  " + FormatHex2(c.marked ? memory[pc] : 0);
        EXPECT_EQ(nextInstructionText.substr(0, 9), shown) << c.line;
    }
    RunMonitor(branchToSelf + "R3\n");
    EXPECT_TRUE(cmdCodeIsRLine);
    EXPECT_EQ(nextInstructionText.substr(0, 9), "0000:  30");
}

TEST(LoopTest, ClearCommandsAndTheirSplit) {
    RunMonitor("CLM 55\n");
    EXPECT_EQ(memory[0x1234], 0x55);
    RunMonitor("CLM LR\n");
    EXPECT_EQ(Row(47), "CPU reset.");
    RunMonitor("CLR\n");
    EXPECT_EQ(Row(47), "CPU reset.");
    // The list is printed first so that the empty row 47 proves that CLS removed something.
    RunMonitor("?\nCLS\n");
    EXPECT_EQ(Row(47), "");
    EXPECT_EQ(Row(49), ">");
}

TEST(LoopTest, DumpRowsFollowEachOtherOnEmptyLines) {
    // The repeated dump begins on the prompt row, which is why the three dump rows stand together
    // with no ">" between them.
    RunMonitor("D100\n\n\n");
    EXPECT_EQ(Row(45), ">D100");
    EXPECT_EQ(Row(46).substr(0, 4), "0100");
    EXPECT_EQ(Row(47).substr(0, 4), "0110");
    EXPECT_EQ(Row(48).substr(0, 4), "0120");
    EXPECT_EQ(Row(49), ">");
    // A typed D without address prints a blank line first.
    RunMonitor("D\n");
    EXPECT_EQ(Row(46), ">D");
    EXPECT_EQ(Row(47), "");
    EXPECT_EQ(Row(48).substr(0, 4), "0000");
}

TEST(LoopTest, StoredRLineRepeatsAsTyped) {
    RunMonitor(" r3=ff \n\n");
    EXPECT_EQ(regR[3], 0x00FF);
    EXPECT_TRUE(cmdCodeIsRLine);
    EXPECT_EQ(cmdCode, " r3=ff ");
    // R3+ and two repeats count FFFE, FFFF, 0000, 0001, so the register wraps at 16 bits.
    RunMonitor("R3=FFFE\nR3+\n\n\n");
    EXPECT_EQ(regR[3], 0x0001);
    // The typed line and its repeat each print the value behind what already stands on the row:
    // "rp" in row 47, the prompt in row 48.
    RunMonitor("rp\n\n");
    EXPECT_EQ(Row(47), "= 0h = 0d");
    EXPECT_EQ(Row(48), ">= 0h = 0d");
}

TEST(LoopTest, VantrelRedrawsAndPlaysTheSoundWhenPresent) {
    auto old = std::filesystem::current_path();
    auto dir = std::filesystem::temp_directory_path() / "vantrel-loop-wav";
    // A folder left behind by an aborted run could still hold the sound file, and the first half
    // of the test needs it absent.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "1802programs");
    std::filesystem::current_path(dir);
    RunMonitor("Z\nvantrel\n");
    bool played = false;
    for (const std::string& e : Headless::Events()) played = played || e.rfind("wav", 0) == 0;
    EXPECT_FALSE(played);
    // The word is not stored as the command to repeat; Z stays in place, and the empty line in the
    // second run depends on that.
    EXPECT_EQ(cmdCode, "Z");
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the monitor looks for it.
    std::ofstream(dir / "1802programs" / "vantrel.wav") << "RIFF";
    RunMonitor("Z\nVanTrel\n\n");
    played = false;
    for (const std::string& e : Headless::Events()) played = played || e.find("vantrel.wav volume 0.50") != std::string::npos;
    EXPECT_TRUE(played);
    EXPECT_EQ(Harness::ErrorToneCount(), 2);  // Z, and the empty line repeating Z
    // Leave the folder before deleting it: some systems refuse to remove the current folder, and
    // later tests need the old one.
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
}

TEST(LoopTest, QuitShowsThePressAnyKeyLine) {
    RunMonitor("Q\n");
    EXPECT_EQ(Row(50), "Press any key to continue");
}

}  // namespace
