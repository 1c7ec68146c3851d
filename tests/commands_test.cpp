// The monitor commands R, CLR, B, D, E and CLM, called directly on the
// headless backend, and a few lines through the command loop for the repeat.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "machine/engine.h"
#include "machine/state.h"
#include "monitor/monitor.h"
#include "platform/headless.h"
#include "platform/runtime_errors.h"
#include "platform/text_conversions.h"
#include "tests/harness.h"
#include "text/text.h"

namespace {

// Everything a monitor command may change, for "nothing changed" checks.
struct MachineSnapshot {
    // The fields are filled by position in TakeSnapshot, so their order here and the order of the
    // list there must change together.
    std::array<uint8_t, 65536> memoryCopy;
    std::array<uint16_t, 16> r;
    int16_t d, df, ie, p, q, t, x;
    // The R cases accept EF1 to EF4 and refuse EF0 and EF5, so element 0 has no register name, and
    // the same goes for element 0 of the port arrays (INP0 and O0 are refused).
    std::array<int16_t, 5> ef;
    std::array<uint8_t, 8> inp, out;
    std::array<uint16_t, 10> breakpoints;
    // The defaulted comparison covers each member, so a field added here takes part at once.
    // Neither dumpAddress nor breakpointScanLimit is in the snapshot; tests that care about them
    // check them by name.
    bool operator==(const MachineSnapshot&) const = default;
};

// Returns full copies of the global state, 64K of memory included, so a snapshot stays as it was
// while the command under test writes to the originals.
MachineSnapshot TakeSnapshot() {
    return {memory, regR, regD, regDF, regIE, regP, regQ, regT, regX, efFlag, inpPort, outPort, breakpointAddr};
}

// The commands work on global machine and console state, so each test starts from a reset. R, B
// and DE skip the command letter and call the handler directly; Line goes through the command loop
// and so also exercises the stored command that an empty line repeats.
class CommandsTest : public ::testing::Test {
protected:
    // Also called by hand between table cases, so it has to leave the same state however often it
    // runs.
    void SetUp() override {
        Harness::ResetSystem();
        cmdLine.clear();
        cmdArgs.clear();
        // A command left over here could be repeated by the first empty line of the next test.
        cmdCode.clear();
        cmdCodeIsRLine = false;
        // A D without an address continues from here.
        dumpAddress = 0;
    }

    // One R command from the top of a blank screen.
    void R(const std::string& args) {
        // With the screen reset the output starts on row 1, which is where the tests look for it.
        // Clearing the events makes the tone count that of this one command.
        Console::Reset();
        Headless::ClearEvents();
        // The handler gets a modifiable copy, so the text in the case tables stays intact for the
        // trace messages whatever the handler does to its argument.
        std::string a = args;
        RegisterCommand(a);
    }

    // One B command from the top of a blank screen.
    void B(const std::string& args) {
        // Events are not cleared here, unlike in R; a test that counts tones after B has to call
        // Headless::ClearEvents itself.
        Console::Reset();
        std::string a = args;
        BreakpointCommand(a);
    }

    // One D or E command (the parameters after the letter) from the top of a blank screen.
    void DE(const std::string& args) {
        Console::Reset();
        // This handler takes its parameters from the global cmdArgs, which TakeHexDigit eats from
        // the front, so the text has to be set anew for each call.
        cmdArgs = args;
        DumpOrEnterMemory();
    }

    // One typed line through the command loop, from the prompt on row 49 with
    // the line shown after it as the line editor leaves it.
    void Line(const std::string& line) {
        // Output from row 49 scrolls the screen, so results are found above it. For "rp" the
        // prompt line scrolls up once, the answer lands on row 49, and its own line end moves it
        // to row 48.
        Console::Locate(49, 1);
        Console::Print(">" + line);
        // The cursor goes back to just after the ">", so a command that starts no new line prints
        // over the typed text.
        Console::Locate(49, 2);
        RunCommandLine(line);
    }
};

// ---------------------------------------------------------------- R, show mode

TEST_F(CommandsTest, RegisterShowFormsOfEveryElement) {
    // Each element gets a different kind of value, so that a name resolved to the wrong element
    // shows up: R3 has a clear sign bit, RD is the smallest signed word, and RC, reached through P
    // = 12, is all ones.
    regR[3] = 0x1234;
    regR[0xD] = 0x8000;
    regR[0xE] = 0x0005;
    regR[0xC] = 0xFFFF;
    regD = 0xFF;
    regDF = 1;
    regIE = 0;
    regP = 12;
    regX = 3;
    regQ = -1;
    // T is shown as two nibbles on two rows: 2Bh gives Hi=2h and Lo=Bh.
    regT = 0x2B;
    efFlag[2] = -1;
    inpPort[4] = 5;
    outPort[7] = 0x80;
    memory[0x0100] = 0x12;
    memory[0x0101] = 0x34;
    memory[0x2345] = 0xAB;
    // If MMFFFF wrapped round to address 0 for its second byte, it would show 7700h; the expected
    // FFFFh tells the two apart.
    memory[0xFFFF] = 0x77;
    memory[0x0000] = 0x00;

    struct Case {
        std::string args;
        std::string row1, row2;
    };
    const std::string r3 = "= 1234h = 4660d = +4660";
    // Words and bytes are shown in hexadecimal, unsigned and signed decimal: the byte ABh is 171,
    // and 171 - 256 = -85. Flags show 1 or 0 even where the variable holds -1. Addresses keep
    // their last four digits, so M12345 reads 2345.
    const std::vector<Case> cases = {
        {"3", r3, ""},
        {"R3", r3, ""},
        {"  R3  ", r3, ""},
        {"D", "= 8000h = 32768d = -32768", ""},  // D alone is RD
        {"RD", "= 8000h = 32768d = -32768", ""},
        {"E", "= 0005h = 5d = +5", ""},  // E alone is RE
        {"DD", "= FFh = 255d = -1", ""},
        {"DF", "= 1 = True = On", ""},
        {"IE", "= 0 = False = Off", ""},
        {"P", "= Ch = 12d", ""},
        {"X", "= 3h = 3d", ""},
        {"Q", "= 1 = True = On", ""},  // Q holds -1
        {"EF2", "= 1 = True = On", ""},
        {"EF1", "= 0 = False = Off", ""},
        {"T", "Hi=2h = 2d", "Lo=Bh = 11d"},
        {"INP4", "= 05h = 5d = +5", ""},
        {"I4", "= 05h = 5d = +5", ""},
        {"OUT7", "= 80h = 128d = -128", ""},
        {"O7", "= 80h = 128d = -128", ""},
        {"I1", "= 00h = 0d = +0", ""},
        {"PC", "= FFFFh = 65535d = -1", ""},  // R(P) = RC
        {"XX", r3, ""},                       // R(X) = R3
        {"M100", "= 12h = 18d = +18", ""},
        {"M", "= 00h = 0d = +0", ""},
        {"M12345", "= ABh = 171d = -85", ""},                  // last four digits
        {"M00000000000000000100", "= 12h = 18d = +18", ""},   // twenty digits
        {"MM100", r3, ""},
        {"MMFFFF", "= FFFFh = 65535d = -1", ""},  // no second byte beyond FFFF
        {"MX", "Illegal address: 'X'", ""},
        {"MM1G", "Illegal address: '1G'", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("R" + c.args);
        // Taken before the command runs, because show mode must leave the machine untouched, even
        // for the forms that end in an address message.
        MachineSnapshot before = TakeSnapshot();
        R(c.args);
        EXPECT_EQ(Harness::Row(1), c.row1);
        EXPECT_EQ(Harness::Row(2), c.row2);
        // T is the one element that uses a second row, and nothing may follow it.
        EXPECT_EQ(Harness::Row(3), "");
        EXPECT_EQ(Harness::ErrorToneCount(), 0);
        EXPECT_TRUE(TakeSnapshot() == before);
    }
}

// ------------------------------------------------- R, the error tone cases

TEST_F(CommandsTest, RegisterRejectsWithToneAndChangesNothing) {
    // Non-zero starting values make a wrongly stored 0 visible, for instance if "3=" were taken as
    // 3=0 or a bad name fell back to address 0.
    regR[3] = 0x0042;
    memory[0] = 0x11;
    // Besides unknown names, missing values and bad digits, the list holds operations an element
    // does not offer. P, X and T can be set but not stepped or complemented, and the flags can be
    // complemented but not stepped. PC* is refused although PC+ and XX* are accepted.
    const std::vector<std::string> cases = {
        "", "   ", "3=", "3 =", "3 = ",
        "EF", "EF5", "EF0", "REF", "12", "R12", "RG", "INP8", "INP0", "I8", "O0", "OUT", "ZZ", "=5", "+",
        "3=12G", "3==5", "3=G", "3=&H10",
        "P*", "P+", "P-", "X*", "X+", "T+", "T-", "T*", "PC*",
        "Q+", "Q-", "DF+", "DF-", "IE+", "EF1+", "EF4-",
        "MX=G",  // the value is checked before the address: tone, no message
    };
    for (const std::string& args : cases) {
        SCOPED_TRACE("R" + args);
        MachineSnapshot before = TakeSnapshot();
        R(args);
        // Exactly one tone per refused line; a second one would mean that the command went on
        // after the first error.
        EXPECT_EQ(Harness::ErrorToneCount(), 1);
        EXPECT_EQ(Harness::Row(1), "");
        EXPECT_TRUE(TakeSnapshot() == before);
    }
}

// Here the value 5 is valid, so the command gets as far as the address and reports it in text.
// With "MX=G" the bad value stops it earlier, with a tone instead.
TEST_F(CommandsTest, RegisterIllegalAddressInSetModeChangesNothingWithoutTone) {
    MachineSnapshot before = TakeSnapshot();
    R("MX=5");
    EXPECT_EQ(Harness::Row(1), "Illegal address: 'X'");
    EXPECT_EQ(Harness::ErrorToneCount(), 0);
    EXPECT_TRUE(TakeSnapshot() == before);
}

// ---------------------------------------------------------------- R, set mode

TEST_F(CommandsTest, RegisterSetsStepsAndComplementsWords) {
    struct Case {
        uint16_t before;
        std::string args;
        uint16_t after;
    };
    // Plain digits are hexadecimal, while "." or a sign introduces decimal. A signed value that
    // comes to 0 modulo 65536 steps the register by one. Large decimals pass through floating
    // point: 12345678901234567 rounds to ...568, whose low word is 4B88h, and its negative gives
    // 10000h - 4B88h = B478h.
    const std::vector<Case> cases = {
        {0x0000, "3=12", 0x0012},
        {0x0000, "3 12", 0x0012},
        {0x0000, "3 =12", 0x0012},
        {0x0000, "3 = 12", 0x0012},
        {0x0000, "R3=12", 0x0012},
        {0x0000, "3=12345", 0x1234},  // four digits at most
        {0x0000, "3=12 34", 0x0012},
        {0x0000, "3=1.5", 0x0005},  // digits before "." are dropped
        {0x0000, "3=-5", 0xFFFB},
        {0x0000, "3=+5", 0x0005},
        {0x0000, "3=.2.5", 0x0002},  // halves to even
        {0x0000, "3=.3.5", 0x0004},
        {0x0000, "3=.1E5", 0x86A0},  // 100000 modulo 65536
        {0x0000, "3=.-1", 0xFFFF},
        {0x0000, "3=.65536", 0x0000},
        {0x1234, "3=.", 0x0000},  // "." alone sets 0, it does not step
        {0x0000, "3=12*", 0x0012},  // "*" after a non-zero value sets
        {0xFFFF, "3+", 0x0000},
        {0x0000, "3-", 0xFFFF},
        {0x00FF, "3*", 0xFF00},
        {0x00FF, "3=*", 0xFF00},
        {0x0010, "3=+", 0x0011},
        {0x0010, "3=+0", 0x0011},
        {0x0010, "3=-0", 0x000F},
        {0x0010, "3+5", 0x0011},       // the "+" alone is the value text
        {0x0010, "3=+65536", 0x0011},  // comes to 0: a step
        // Huge numbers reduce modulo 65536 without overflow.
        {0x0000, "3=+12345678901234567", 0x4B88},
        {0x0000, "3=-12345678901234567", 0xB478},
        {0x0000, "3=.12345678901234567890", 0x0800},
        {0x1234, "3=.1E300", 0x0000},
        {0x1234, "3=.1E400", 0x0000},  // overflows: reads as 0
        {0x0010, "3=+1E300", 0x0011},  // 1E300 is 0 modulo 65536: a step
        {0x0010, "3=-1E300", 0x000F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("R" + c.args);
        // R3 is the one register these cases touch, so setting it again is enough and no full
        // reset is needed between them.
        regR[3] = c.before;
        R(c.args);
        EXPECT_EQ(regR[3], c.after);
        // A successful change is silent: no text and no tone.
        EXPECT_EQ(Harness::Row(1), "");
        EXPECT_EQ(Harness::ErrorToneCount(), 0);
    }
}

// Values are cut to the width of the element: DD=.300 leaves 300 - 256 = 44 = 2Ch, and P=12 keeps
// the low nibble 2. For flags the lowest bit decides, so 3 turns one on and 2 turns it off. "On"
// is stored as 1 in DF and IE but as -1 in Q and EF.
TEST_F(CommandsTest, RegisterSetModeKeepsEveryElementsConventions) {
    struct Case {
        std::function<void()> setup;
        std::string args;
        // Widening to int lets one table hold flags that store -1 next to bytes and words that
        // must compare as unsigned values.
        std::function<int()> read;
        int expected;
    };
    // Cases without a setup rely on the reset state: "OUT3-" expects FF because the port starts at
    // 0.
    auto none = [] {};
    // MM works on a word stored high byte first, and a step carries between the bytes: 12 FF plus
    // one becomes 13 00. FFFE is the highest address at which such a word can be changed.
    const std::vector<Case> cases = {
        {none, "DD=1FF", [] { return int(regD); }, 0xFF},
        {none, "DD=-1", [] { return int(regD); }, 0xFF},
        {none, "DD=.300", [] { return int(regD); }, 0x2C},
        {[] { regD = 0xFF; }, "DD+", [] { return int(regD); }, 0x00},
        {[] { regD = 0x00; }, "DD-", [] { return int(regD); }, 0xFF},
        {[] { regD = 0x0F; }, "DD*", [] { return int(regD); }, 0xF0},
        {none, "DF=3", [] { return int(regDF); }, 1},
        {none, "DF=2", [] { return int(regDF); }, 0},
        {[] { regDF = 0; }, "DF*", [] { return int(regDF); }, 1},
        {[] { regDF = 1; }, "DF*", [] { return int(regDF); }, 0},
        {none, "IE=2", [] { return int(regIE); }, 0},
        {[] { regIE = 1; }, "IE*", [] { return int(regIE); }, 0},
        {none, "EF2=3", [] { return int(efFlag[2]); }, -1},
        {[] { efFlag[2] = -1; }, "EF2=2", [] { return int(efFlag[2]); }, 0},
        {[] { efFlag[4] = -1; }, "EF4*", [] { return int(efFlag[4]); }, 0},
        {none, "EF1*", [] { return int(efFlag[1]); }, -1},
        {none, "Q=1", [] { return int(regQ); }, -1},
        {[] { regQ = -1; }, "Q=2", [] { return int(regQ); }, 0},
        {none, "Q*", [] { return int(regQ); }, -1},
        {[] { regQ = -1; }, "Q*", [] { return int(regQ); }, 0},
        {none, "P=12", [] { return int(regP); }, 2},
        {none, "X=1F", [] { return int(regX); }, 0xF},
        {none, "T=1AB", [] { return int(regT); }, 0xAB},
        {none, "T=-1", [] { return int(regT); }, 0xFF},
        {none, "INP1=FF", [] { return int(inpPort[1]); }, 0xFF},
        {[] { inpPort[7] = 0xFF; }, "I7+", [] { return int(inpPort[7]); }, 0x00},
        {[] { outPort[7] = 0x80; }, "O7*", [] { return int(outPort[7]); }, 0x7F},
        {none, "OUT3=-1", [] { return int(outPort[3]); }, 0xFF},
        {none, "OUT3-", [] { return int(outPort[3]); }, 0xFF},
        {[] { regP = 5; }, "PC=1234", [] { return int(regR[5]); }, 0x1234},
        {[] { regP = 5; regR[5] = 0xFFFF; }, "PC+", [] { return int(regR[5]); }, 0x0000},
        {[] { regX = 6; regR[6] = 0x00FF; }, "XX*", [] { return int(regR[6]); }, 0xFF00},
        {[] { regX = 6; }, "XX-", [] { return int(regR[6]); }, 0xFFFF},
        {none, "D=1234", [] { return int(regR[0xD]); }, 0x1234},
        {none, "RF=ABCD", [] { return int(regR[0xF]); }, 0xABCD},
        {none, "M100=5A", [] { return int(memory[0x100]); }, 0x5A},
        {[] { memory[0x100] = 0xFF; }, "M100+", [] { return int(memory[0x100]); }, 0x00},
        {[] { memory[0x100] = 0x0F; }, "M100*", [] { return int(memory[0x100]); }, 0xF0},
        {none, "M12345=7", [] { return int(memory[0x2345]); }, 0x07},
        {none, "M 1AB", [] { return int(memory[0x0000]); }, 0xAB},  // the blank ends the name M
        {none, "MM100=1234", [] { return memory[0x100] * 256 + memory[0x101]; }, 0x1234},
        {[] { memory[0x100] = 0x12; memory[0x101] = 0xFF; }, "MM100+",
         [] { return memory[0x100] * 256 + memory[0x101]; }, 0x1300},
        {[] { memory[0x100] = 0x00; memory[0x101] = 0xFF; }, "MM100*",
         [] { return memory[0x100] * 256 + memory[0x101]; }, 0xFF00},
        {[] { memory[0xFFFE] = 0x12; }, "MMFFFE=ABCD", [] { return memory[0xFFFE] * 256 + memory[0xFFFF]; },
         0xABCD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("R" + c.args);
        // A full reset for each case keeps one case's setup out of the next. It has to come before
        // c.setup(), or it would wipe the prepared values.
        SetUp();
        c.setup();
        R(c.args);
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(Harness::Row(1), "");
        EXPECT_EQ(Harness::ErrorToneCount(), 0);
    }
}

// A word at FFFF has no second byte, so a change to it is dropped without a message or a tone. The
// byte at 0000 is part of the check, so a write that wrapped round would be noticed.
TEST_F(CommandsTest, RegisterWordAtFFFFIgnoresChanges) {
    memory[0xFFFF] = 0x12;
    memory[0x0000] = 0x34;
    for (const std::string args : {"MMFFFF=0", "MMFFFF+", "MMFFFF*", "MMFFFF-"}) {
        SCOPED_TRACE("R" + args);
        MachineSnapshot before = TakeSnapshot();
        R(args);
        EXPECT_TRUE(TakeSnapshot() == before);
        EXPECT_EQ(Harness::Row(1), "");
        EXPECT_EQ(Harness::ErrorToneCount(), 0);
    }
}

// The starting values differ from the reset values, so what is reset and what is kept can both be
// seen. IE starts at 0 for that reason, as the reset turns it on.
TEST_F(CommandsTest, ResetCpuResetsTheControlStateOnly) {
    regP = 5;
    regX = 6;
    regR.fill(0x1111);
    regQ = -1;
    regIE = 0;
    regD = 0x42;
    regDF = 1;
    regT = 0x99;
    efFlag[3] = -1;
    outPort[4] = 0x55;
    memory[0x10] = 0x77;
    breakpointAddr[2] = 0x0300;
    ResetCpu();
    EXPECT_EQ(regP, 0);
    EXPECT_EQ(regX, 0);
    EXPECT_EQ(regR[0], 0);
    EXPECT_EQ(regQ, 0);
    EXPECT_EQ(regIE, 1);
    EXPECT_EQ(regD, 0x42);
    EXPECT_EQ(regDF, 1);
    EXPECT_EQ(regT, 0x99);
    EXPECT_EQ(efFlag[3], -1);
    EXPECT_EQ(outPort[4], 0x55);
    EXPECT_EQ(memory[0x10], 0x77);
    EXPECT_EQ(breakpointAddr[2], 0x0300);
    // Of the sixteen registers only R0 is cleared, the one that P = 0 makes the program counter.
    for (int r = 1; r < 16; ++r) EXPECT_EQ(regR[size_t(r)], 0x1111);
    EXPECT_EQ(Harness::Row(1), "");
    EXPECT_EQ(Harness::Row(2), "CPU reset.");
    EXPECT_EQ(Harness::Row(3), "");
    // A blank line, the message and another blank line leave the cursor on row 4.
    EXPECT_EQ(Console::GetCursorRow(), 4);
}

// Through the command loop: the stored R line repeats exactly as typed.
TEST_F(CommandsTest, StoredRLineRepeatsOnEmptyLines) {
    // One typed step and two repeats take R3 from 10h to 13h.
    regR[3] = 0x0010;
    Line("r3+");
    Line("");
    Line("   ");  // a line of blanks repeats like an empty one
    EXPECT_EQ(regR[3], 0x0013);

    Line("  r3=ff  ");
    // Clearing R3 by hand shows that the empty line runs the assignment again; otherwise FF would
    // simply still be there.
    regR[3] = 0;
    Line("");
    EXPECT_EQ(regR[3], 0x00FF);

    regP = 7;
    Line("rp");
    EXPECT_EQ(Harness::Row(48), "= 7h = 7d");
    // The repeat runs the command again rather than reprinting its old answer, so it shows the new
    // value of P.
    regP = 9;
    Line("");  // printed on the prompt row, after the ">"
    EXPECT_EQ(Harness::Row(48), ">= 9h = 9d");
}

// ---------------------------------------------------------------- B

TEST_F(CommandsTest, BreakpointListingWithNoSlotSet) {
    B("");
    for (int i = 0; i <= 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Harness::Row(i + 1), "  B" + std::to_string(i) + "=");
        // Column 3 is the first one after the two-blank indent. An empty slot is grey on black.
        EXPECT_EQ(Harness::Fg(i + 1, 3), 7);
        EXPECT_EQ(Harness::Bg(i + 1, 3), 0);
    }
    EXPECT_EQ(Harness::Row(11), "");
    // -1 means that no slot is set, so a loop from slot 0 up to the limit has nothing to visit.
    EXPECT_EQ(breakpointScanLimit, -1);
}

TEST_F(CommandsTest, BreakpointParseCases) {
    struct Case {
        std::string args;
        std::string row1;
        int slot3After;  // -1: B3 unchanged
        int16_t limitAfter;
    };
    const std::string slotError = "Error: Breakpoint # must be between 0 and 9 inclusive.";
    const std::string allError = "Error: Setting all Breakpoints to the same non-zero address is nonsensical.";
    // An address of 0 means an empty slot, so any text that comes to 0 clears it: 10000 keeps its
    // last four digits, 0000, and XYZ has no hexadecimal digits. For all slots at once an address
    // other than 0 is refused.
    const std::vector<Case> cases = {
        {"3=0100", "  Set Breakpoint 3=0100", 0x0100, 5},
        {"3=100", "  Set Breakpoint 3=0100", 0x0100, 5},
        {"3 =0100", "  Set Breakpoint 3=0100", 0x0100, 5},
        {" 3 = 100", "  Set Breakpoint 3=0100", 0x0100, 5},
        {"3=12345", "  Set Breakpoint 3=2345", 0x2345, 5},  // modulo 65536
        {"3=00000000000000000100", "  Set Breakpoint 3=0100", 0x0100, 5},
        {"3=1E300", "  Set Breakpoint 3=E300", 0xE300, 5},  // hexadecimal digits, last four
        {"3=12345678901234567890ABCD", "  Set Breakpoint 3=ABCD", 0xABCD, 5},
        {"3=0100 junk", "  Set Breakpoint 3=0100", 0x0100, 5},
        {"3=10000", "  Cleared Breakpoint 3", 0, 5},
        {"3=0", "  Cleared Breakpoint 3", 0, 5},
        {"3=", "  Cleared Breakpoint 3", 0, 5},
        {"3=XYZ", "  Cleared Breakpoint 3", 0, 5},
        {"3 0100", "  B3=0200", -1, 5},  // lists B3, sets nothing
        {"34", "  B3=0200", -1, 5},
        {"3", "  B3=0200", -1, 5},
        {"5", "  B5=0500", -1, 5},
        {"A", slotError, -1, 0},
        {"X", slotError, -1, 0},
        {"-1", slotError, -1, 0},
        {"A=0100", slotError, -1, 0},
        {"=0100", allError, -1, 0},
        {"=12345", allError, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("B" + c.args);
        breakpointAddr.fill(0);
        breakpointAddr[3] = 0x0200;
        // B5 stays set throughout, so the limit comes out as 5 whether B3 is set, cleared or just
        // listed. The starting limit of 0 shows that even a listing recounts it.
        breakpointAddr[5] = 0x0500;
        breakpointScanLimit = 0;  // errors leave the bound alone
        Headless::ClearEvents();
        B(c.args);
        EXPECT_EQ(Harness::Row(1), c.row1);
        EXPECT_EQ(Harness::Row(2), "");
        // -1 in the table stands for the value B3 was given above.
        EXPECT_EQ(breakpointAddr[3], c.slot3After < 0 ? 0x0200 : c.slot3After);
        EXPECT_EQ(breakpointAddr[5], 0x0500);
        EXPECT_EQ(breakpointScanLimit, c.limitAfter);
        EXPECT_EQ(Harness::ErrorToneCount(), 0);
    }
}

// The limit is the index of the highest set slot. Clearing B7 makes it fall back to B1, and
// setting B0 while B9 is set does not lower it.
TEST_F(CommandsTest, BreakpointScanLimitFollowsTheHighestSetSlot) {
    B("1=0100");
    EXPECT_EQ(breakpointScanLimit, 1);
    B("7=0200");
    EXPECT_EQ(breakpointScanLimit, 7);
    B("7=0");
    EXPECT_EQ(breakpointScanLimit, 1);
    B("1=0");
    EXPECT_EQ(breakpointScanLimit, -1);
    B("9=FFFF");
    EXPECT_EQ(breakpointScanLimit, 9);
    B("0=1");
    EXPECT_EQ(breakpointScanLimit, 9);
}

TEST_F(CommandsTest, BreakpointListingColours) {
    breakpointAddr[3] = 0x0100;
    // With P = 2 the next instruction is at R2, so the highlight has to follow R(P) and not R0.
    regP = 2;
    regR[2] = 0x0500;
    B("3");
    EXPECT_EQ(Harness::Row(1), "  B3=0100");
    // Columns 3 to 9 hold the seven characters of "B3=0100".
    for (int col = 3; col <= 9; ++col) {
        EXPECT_EQ(Harness::Fg(1, col), 15) << col;
        EXPECT_EQ(Harness::Bg(1, col), 0) << col;
    }
    regR[2] = 0x0100;  // the next instruction lies on B3
    B("3");
    for (int col = 3; col <= 9; ++col) {
        EXPECT_EQ(Harness::Fg(1, col), 14) << col;
        EXPECT_EQ(Harness::Bg(1, col), 4) << col;
    }
    EXPECT_EQ(Harness::Bg(1, 1), 0);  // the indent stays in the current colours
    EXPECT_EQ(Console::CurrentForeground(), 7);
    EXPECT_EQ(Console::CurrentBackground(), 0);

    // The full listing: set slots bright, empty ones grey, two slots on one address.
    breakpointAddr[6] = 0x0100;
    // R(P) now equals the 0 kept in the empty slots. They must still be listed in grey, as B4 on
    // row 5 shows, and not as a breakpoint that has been reached.
    regR[2] = 0x0000;
    B("");
    EXPECT_EQ(Harness::Row(4), "  B3=0100");
    EXPECT_EQ(Harness::Row(7), "  B6=0100");
    EXPECT_EQ(Harness::Fg(4, 3), 15);
    EXPECT_EQ(Harness::Fg(7, 3), 15);
    EXPECT_EQ(Harness::Fg(5, 3), 7);
}

TEST_F(CommandsTest, BreakpointClearAllAsksFirst) {
    struct Case {
        std::string args, answer;
        bool cleared;
    };
    // Each of these argument forms comes to address 0 and leads to the question. An empty answer,
    // "n" or "x" keeps the slots; "y" and "Yes" clear them.
    const std::vector<Case> cases = {
        {"=0", "\n", false}, {"=", "n\n", false}, {"=0", "x\n", false},
        {"=0", "y\n", true}, {" = 10000", "Yes\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("B" + c.args + " answered " + c.answer);
        breakpointAddr.fill(0);
        breakpointAddr[1] = 0x0100;
        breakpointAddr[7] = 0x0200;
        std::string error;
        // The answer has to be waiting before the command runs, as the command reads it from the
        // keyboard while it is still executing.
        ASSERT_TRUE(Headless::LoadScript(c.answer, error)) << error;
        B(c.args);
        // rfind with position 0 is a test for the beginning of the row; what follows the question
        // is left open.
        EXPECT_EQ(Headless::RowText(1).rfind("Sure clear all Breakpoints? ", 0), 0u) << Headless::RowText(1);
        if (c.cleared) {
            EXPECT_EQ(Harness::Row(2), "  Cleared all Breakpoints");
            EXPECT_TRUE(std::all_of(breakpointAddr.begin(), breakpointAddr.end(), [](uint16_t a) { return a == 0; }));
            EXPECT_EQ(breakpointScanLimit, -1);
        } else {
            EXPECT_EQ(Harness::Row(2), "");
            EXPECT_EQ(breakpointAddr[1], 0x0100);
            EXPECT_EQ(breakpointAddr[7], 0x0200);
            // The slots were written directly, so the limit of 7 comes from the command, which
            // recounts even when the answer is no.
            EXPECT_EQ(breakpointScanLimit, 7);
        }
    }
}

TEST_F(CommandsTest, BreakpointPrefixPThroughTheLoop) {
    Line("bp3=0100");
    EXPECT_EQ(breakpointAddr[3], 0x0100);
    // B leaves nothing to repeat, so a following empty line does not run it again.
    EXPECT_EQ(cmdCode, "");
    Line("BP");
    // The line end after the prompt and the ten listing rows scroll the screen eleven times, from
    // row 49 to row 38.
    EXPECT_EQ(Harness::Row(38), ">BP");
    EXPECT_EQ(Harness::Row(42), "  B3=0100");  // B0-B9 on rows 39-48
}

// Breakpoints set with B stop a run (the slots at both ends of the bound count).
TEST_F(CommandsTest, BreakpointsStopARun) {
    std::fill(memory.begin(), memory.begin() + 0x100, uint8_t(0xC4));  // NOP
    memory[0x0100] = 0x68;  // a break opcode ends the run should the breakpoints fail
    // B1 and B7 have only empty slots between and below them. Stopping at B7 requires the scan to
    // include the slot at the limit itself.
    B("1=0010");
    B("7=0020");
    ASSERT_EQ(breakpointScanLimit, 7);

    cmdArgs = "0";
    ExecuteInstructions();
    // The run stops before the instruction at the breakpoint is executed, so the program counter
    // still holds the breakpoint address.
    EXPECT_EQ(regR[0], 0x0010);
    EXPECT_EQ(breakIndex, 1);
    EXPECT_EQ(breakReason, "instruction execution");

    cmdArgs = "0";
    ExecuteInstructions();  // resumes past B1
    EXPECT_EQ(regR[0], 0x0020);
    EXPECT_EQ(breakIndex, 7);

    B("7=0");
    B("1=0");
    regR[0] = 0;
    cmdArgs = "0";
    ExecuteInstructions();  // nothing set: only the break opcode stops
    // -1 tells a stop by opcode from a stop at a slot. The program counter is then one past the
    // opcode at 0100.
    EXPECT_EQ(breakIndex, -1);
    EXPECT_EQ(regR[0], 0x0101);
}

// ---------------------------------------------------------------- D and E

// The address and hexadecimal part of a D row as printed from column 1.
std::string HexPart(int row) { return Text::TrimRight(Text::Left(Harness::Row(row), 52)); }

// Builds the expected row from the current memory, so call it after the command has stored its
// bytes. A row runs from the address to the next multiple of 16: 0105 gives eleven bytes, 0100 all
// sixteen. The test at the end of the loop lets a row start on a boundary. At FFFF the 16-bit
// address wraps to 0 after one byte.
std::string ExpectedHexPart(uint16_t address) {
    std::string text = FormatHex4(address);
    do {
        text += " ";
        text += FormatHex2(memory[address]);
        ++address;
    } while ((address & 15) != 0);
    return text;
}

// D and E share this handler: bytes after "=" are stored first, then the row of the starting
// address is shown. dumpAddress moves to the next row after that start, not past the last byte
// stored, so 10F=AABB writes 0110 but still leaves dumpAddress at 0110.
TEST_F(CommandsTest, DumpAndEnterCases) {
    struct Case {
        std::string args;
        uint16_t shown;
        uint16_t dumpAfter;
        std::vector<std::pair<uint16_t, uint8_t>> stored;  // every non-zero byte of memory afterwards
    };
    const std::vector<Case> cases = {
        {"100", 0x0100, 0x0110, {}},
        {"105", 0x0105, 0x0110, {}},
        {"12345", 0x2345, 0x2350, {}},
        {"00000000000000000100", 0x0100, 0x0110, {}},
        {" 100", 0x0000, 0x0010, {}},  // the blank right after the letter ends the address
        {"100=11 22 33", 0x0100, 0x0110, {{0x100, 0x11}, {0x101, 0x22}, {0x102, 0x33}}},
        {"100=112233", 0x0100, 0x0110, {{0x100, 0x11}, {0x101, 0x22}, {0x102, 0x33}}},
        {"100=12,34;  56", 0x0100, 0x0110, {{0x100, 0x12}, {0x101, 0x34}, {0x102, 0x56}}},
        {"100=123", 0x0100, 0x0110, {{0x100, 0x12}}},  // lone last digit dropped
        {"100=1 2", 0x0100, 0x0110, {}},               // the blank breaks the pair
        {"100=12G34", 0x0100, 0x0110, {{0x100, 0x12}, {0x101, 0x34}}},
        {"100=12 3G45", 0x0100, 0x0110, {{0x100, 0x12}}},  // a broken pair ends the entry
        {"100 =12", 0x0100, 0x0110, {}},
        {"=12", 0x0000, 0x0010, {{0x000, 0x12}}},
        {" =12", 0x0000, 0x0010, {}},
        {"10F=AABB", 0x010F, 0x0110, {{0x10F, 0xAA}, {0x110, 0xBB}}},
        {"FFFF=11 22", 0xFFFF, 0x0000, {{0xFFFF, 0x11}, {0x0000, 0x22}}},
        {"100=\"AB\"", 0x0100, 0x0110, {{0x100, 0xAB}}},  // no quoted text form
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("E" + c.args);
        memory.fill(0);
        // No case expects this address, so " 100" and " =12" show that a leading blank means
        // address 0 and not a continued dump.
        dumpAddress = 0x4444;
        DE(c.args);
        EXPECT_EQ(dumpAddress, c.dumpAfter);
        std::array<uint8_t, 65536> expected{};
        for (auto [address, value] : c.stored) expected[address] = value;
        // A 16-bit counter would wrap to 0 and never reach 65536, so the loop would not end.
        for (uint32_t a = 0; a < 65536; ++a) {
            if (memory[a] != expected[a]) {
                ADD_FAILURE() << "memory at " << FormatHex4(uint16_t(a)) << " is " << FormatHex2(memory[a]);
                // One mismatch is enough; going on could report thousands of bytes.
                break;
            }
        }
        EXPECT_EQ(HexPart(1), ExpectedHexPart(c.shown));
        EXPECT_EQ(Harness::Row(2), "");
    }
}

TEST_F(CommandsTest, DumpContinuesAndWrapsAtFFFF) {
    DE("105");
    EXPECT_EQ(HexPart(1), ExpectedHexPart(0x0105));
    DE("");
    EXPECT_EQ(HexPart(1), ExpectedHexPart(0x0110));
    EXPECT_EQ(dumpAddress, 0x0120);

    DE("FFFF=11 22");
    EXPECT_EQ(HexPart(1), "FFFF 11");
    DE("");
    // The first seven characters, "0000 22", are spelled out so that the wrapped byte is checked
    // against a literal; the rest of the row is taken from memory.
    EXPECT_EQ(HexPart(1), "0000 22" + ExpectedHexPart(0x0000).substr(7));  // 22 went to 0000
    EXPECT_EQ(memory[0x0000], 0x22);
    EXPECT_EQ(dumpAddress, 0x0010);
}

// Each call removes one character from cmdArgs, valid or not, and hands it back in its argument.
// Lower-case letters give -1, so text has to be in upper case before it gets here. The characters
// between "9" and "A" are included because plain subtraction would take them for digits.
TEST_F(CommandsTest, TakeHexDigitValues) {
    const std::string all = "0123456789:;<=>?@ABCDEFGabcdef /\x7F\xFF";
    const std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1, -1, -1, -1, -1, -1, -1, 10, 11, 12, 13,
                                       14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    cmdArgs = all;
    std::string taken;
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(TakeHexDigit(taken), expected[i]) << "character " << int(uint8_t(all[i]));
        EXPECT_EQ(taken, all.substr(i, 1));
    }
    EXPECT_EQ(cmdArgs, "");
    // The literal is split because "\05" would be read as a single octal escape. The explicit
    // length keeps the text from ending at the NUL.
    std::string nul("\0" "5", 2);
    cmdArgs = nul;
    EXPECT_EQ(TakeHexDigit(taken), -1);
    EXPECT_EQ(taken, std::string(1, '\0'));
    EXPECT_EQ(cmdArgs, "5");
}

// Through the command loop: D rows follow each other without prompt lines.
TEST_F(CommandsTest, DumpRepeatFromTheLoop) {
    Line("d100");
    Line("");
    Line("");
    EXPECT_EQ(Harness::Row(45), ">d100");
    // A repeated D row replaces the ">" of its empty prompt line, unlike a repeated R answer, so
    // each repeat scrolls the screen by one row.
    EXPECT_EQ(HexPart(46), ExpectedHexPart(0x0100));
    EXPECT_EQ(HexPart(47), ExpectedHexPart(0x0110));
    EXPECT_EQ(HexPart(48), ExpectedHexPart(0x0120));
    EXPECT_EQ(cmdCode, "D");

    Line("D");  // a typed D alone prints a blank line first
    EXPECT_EQ(Harness::Row(46), ">D");
    EXPECT_EQ(Harness::Row(47), "");
    // The typed D continues after the three rows shown before it: 0100, 0110, 0120, then 0130.
    EXPECT_EQ(HexPart(48), ExpectedHexPart(0x0130));

    Line("D100=AB");
    EXPECT_EQ(memory[0x100], 0xAB);
    EXPECT_EQ(cmdCode, "D");
    Line("E100=CD");
    EXPECT_EQ(memory[0x100], 0xCD);
    // E stores and shows just as D does, but leaves no command for an empty line to repeat.
    EXPECT_EQ(cmdCode, "");
}

// ---------------------------------------------------------------- CLM

TEST_F(CommandsTest, ClearMemoryValues) {
    struct Case {
        std::string args;
        uint8_t fill;
    };
    // The fill is the low byte of the value, so 1FF gives FF and +256 gives 00. Text without a
    // usable number counts as 0, and a sign before 0 does not step anything as it does in R.
    // +12345678901234567 rounds to a number ending in 4B88h, hence 88.
    const std::vector<Case> cases = {
        {"", 0x00}, {"   ", 0x00}, {"5A", 0x5A}, {"  5a  ", 0x5A}, {"-1", 0xFF}, {"+256", 0x00},
        {".65", 0x41}, {".255", 0xFF}, {"1FF", 0xFF}, {"ZZ", 0x00}, {"12 34", 0x12}, {"+2.5", 0x02},
        {"+3.5", 0x04}, {"-", 0x00}, {".", 0x00}, {"+ 7", 0x07},
        // Huge numbers: the low 8 bits, never undefined behaviour.
        {"+12345678901234567", 0x88}, {"-12345678901234567", 0x78}, {"+1E300", 0x00}, {"-1E300", 0x00},
        {"+1E400", 0x00}, {".1E5", 0xA0}, {"123456789ABCDEF0123A", 0x3A}, {"0000000000000000000000000000007F", 0x7F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("CLM " + c.args);
        // No case expects 33, so a command that left memory alone, or missed a byte at either end,
        // cannot pass.
        memory.fill(0x33);
        Console::Reset();
        std::string args = c.args;
        ClearMemoryCommand(args);
        EXPECT_TRUE(std::all_of(memory.begin(), memory.end(), [&](uint8_t b) { return b == c.fill; }))
            << "memory[0] = " << FormatHex2(memory[0]) << ", memory[FFFF] = " << FormatHex2(memory[0xFFFF]);
        EXPECT_EQ(Harness::Row(1), "");
    }
}

}  // namespace
