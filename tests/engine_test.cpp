// The run engine: every opcode group against hand-computed results, the
// breakpoint checks and their stop report, the count rules, typed keys into
// INP 3 and the terminal output of OUT 3. Programs are placed in memory
// directly and run through ExecuteInstructions as the run commands do.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "isa/isa.h"
#include "machine/engine.h"
#include "machine/state.h"
#include "monitor/monitor.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "tests/harness.h"
#include "text/text.h"

namespace {

using Harness::Row;

// Where the cursor stands when a run starts; the report ends three lines up.
constexpr int kStartRow = 20;
// The report lands on this row although a run starts at row 20. It lands here again when a second
// run starts where an earlier report left the cursor. ExpectReport also requires the row below it
// to be blank.
constexpr int kReportRow = 47;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Harness::ResetSystem();
        breakIndex = -1;
        cmdArgs.clear();
        Console::Locate(kStartRow, 1);
    }

    // The address is 16 bits wide and wraps, so a program may run over the end of memory. LBR
    // placed at FFFE puts C0 at FFFE, 12 at FFFF and 34 at 0000.
    static void Place(uint16_t at, const std::vector<uint8_t>& bytes) {
        for (uint8_t b : bytes) memory[at++] = b;
    }
    // Both ends are included. The counter is wider than an address because a 16-bit one could
    // never exceed FFFF, and a fill up to the top of memory would not end.
    static void Fill(uint16_t from, uint16_t to, uint8_t value) {
        for (uint32_t a = from; a <= to; ++a) memory[a] = value;
    }
    // A run as X, S and the run commands start it: count text in cmdArgs.
    static void Run(const std::string& count) {
        // The text decides the kind of run: empty is a single step, a number is a count, and "0"
        // or text that is no number runs without a limit.
        cmdArgs = count;
        ExecuteInstructions();
    }
    // An empty count parses to -1. Such a run executes one instruction, prints no header and
    // passes over a breakpoint on that instruction.
    static void Step() { Run(""); }
    // A counted run long enough for every program here to reach its stop, so
    // that a stop that fails to happen ends the run instead of hanging it.
    static void RunToStop() { Run("1000000"); }

    // The report line as it stands once the report has ended, in light red.
    static void ExpectReport(const std::string& line) {
        // The text must match from column 1, including its three leading blanks, so column 4 below
        // is the B of "Breakpoint".
        EXPECT_EQ(Row(kReportRow), line);
        EXPECT_EQ(Harness::Fg(kReportRow, 4), 12);
        EXPECT_EQ(Harness::Bg(kReportRow, 4), 0);
        EXPECT_EQ(Row(kReportRow + 1), "");
        // Exactly one tone since the events were last cleared. A test that stops twice and wants
        // to check the second report has to call Headless::ClearEvents() between the runs.
        EXPECT_EQ(Harness::ErrorToneCount(), 1);
        // A reported stop discards what was left of the count and leaves the single-step value. A
        // run ended by ESC keeps its count instead.
        EXPECT_EQ(execCount, -1);
        EXPECT_EQ(Console::CurrentForeground(), 7);
        EXPECT_EQ(Console::CurrentBackground(), 0);
    }
    // Looks at a band of rows around the report row rather than at that row alone, so a report
    // that landed a few lines off would still be caught. The tone count covers the sound that
    // comes with a report.
    static void ExpectNoReport() {
        for (int row = 40; row <= 49; ++row) EXPECT_EQ(Row(row).find("Breakpoint"), std::string::npos) << row;
        EXPECT_EQ(Harness::ErrorToneCount(), 0);
    }
};

// ---------------------------------------------------------------------------
// One instruction of every group.

struct StepCase {
    const char* name;
    uint16_t pc;                 // address of the opcode
    std::vector<uint8_t> code;   // placed from pc on
    // Runs after the defaults are set and before the program counter is loaded. It may therefore
    // change R3, R4 or even P; the opcode address then goes into whichever register P selects.
    std::function<void()> setup;
    // Checked in the register that was the program counter before the step. SEP, RET and DIS
    // select another one, yet the fetch has advanced the old one.
    uint16_t nextPc;             // the program counter register afterwards
    // D and DF are never negative, so -1 is free to mean "not checked". A case that leaves them
    // out makes no claim about them.
    int d = -1;                  // D afterwards, -1 = not checked
    int df = -1;                 // DF afterwards, -1 = not checked
    std::function<void()> check = nullptr;
};

// Defaults for every case: P = 0, X = 3 with R3 = 0300, R4 = 0400.
std::vector<StepCase> StepCases() {
    // Widens the byte to int so that a failed comparison prints a number and not a character. It
    // reads memory when called, after the step, not when the table is built.
    auto mem = [](uint16_t a) { return int(memory[a]); };
    return {
        // Arithmetic: carries and borrows at their edges.
        {"ADD carries out", 0x100, {0xF4}, [] { regD = 0xFF; memory[0x300] = 0x01; }, 0x101, 0x00, 1},
        {"ADD without carry", 0x100, {0xF4}, [] { regD = 0x7F; memory[0x300] = 0x80; regDF = 1; }, 0x101, 0xFF, 0},
        {"ADI 00 to 00", 0x100, {0xFC, 0x00}, [] { regDF = 1; }, 0x102, 0x00, 0},
        {"ADC carry in makes FF", 0x100, {0x74}, [] { regD = 0xFE; regDF = 1; }, 0x101, 0xFF, 0},
        {"ADC carry in overflows", 0x100, {0x74}, [] { regD = 0xFF; regDF = 1; }, 0x101, 0x00, 1},
        {"ADCI", 0x100, {0x7C, 0x01}, [] { regD = 0xFF; regDF = 1; }, 0x102, 0x01, 1},
        {"SM borrows", 0x100, {0xF7}, [] { regD = 0x05; memory[0x300] = 0x07; }, 0x101, 0xFE, 0},
        {"SM equal", 0x100, {0xF7}, [] { regD = 0x07; memory[0x300] = 0x07; }, 0x101, 0x00, 1},
        {"SD equal", 0x100, {0xF5}, [] { regD = 0x42; memory[0x300] = 0x42; }, 0x101, 0x00, 1},
        {"SD borrows", 0x100, {0xF5}, [] { regD = 0x01; regDF = 1; }, 0x101, 0xFF, 0},
        {"SMB borrow in", 0x100, {0x77}, [] { regD = 0x05; memory[0x300] = 0x05; }, 0x101, 0xFF, 0},
        {"SMB no borrow in", 0x100, {0x77}, [] { regD = 0x05; memory[0x300] = 0x05; regDF = 1; }, 0x101, 0x00, 1},
        {"SDB", 0x100, {0x75}, [] { regD = 0x03; memory[0x300] = 0x05; }, 0x101, 0x01, 1},
        {"SDB borrows", 0x100, {0x75}, [] { regD = 0x03; memory[0x300] = 0x03; }, 0x101, 0xFF, 0},
        {"SMI borrows", 0x100, {0xFF, 0x01}, nullptr, 0x102, 0xFF, 0},
        {"SDI of equal", 0x100, {0xFD, 0x00}, nullptr, 0x102, 0x00, 1},
        {"SMBI borrow in", 0x100, {0x7F, 0x05}, [] { regD = 0x05; }, 0x102, 0xFF, 0},
        {"SDBI", 0x100, {0x7D, 0x05}, [] { regD = 0x06; regDF = 1; }, 0x102, 0xFF, 0},
        // Shifts.
        {"SHRC DF into bit 7", 0x100, {0x76}, [] { regD = 0x02; regDF = 1; }, 0x101, 0x81, 0},
        {"SHRC bit 0 into DF", 0x100, {0x76}, [] { regD = 0x01; }, 0x101, 0x00, 1},
        {"SHLC", 0x100, {0x7E}, [] { regD = 0x80; regDF = 1; }, 0x101, 0x01, 1},
        {"SHL", 0x100, {0xFE}, [] { regD = 0x80; }, 0x101, 0x00, 1},
        {"SHR", 0x100, {0xF6}, [] { regD = 0x01; }, 0x101, 0x00, 1},
        // Logic and loads: DF untouched.
        {"OR", 0x100, {0xF1}, [] { regD = 0x0F; memory[0x300] = 0xF0; regDF = 1; }, 0x101, 0xFF, 1},
        {"AND", 0x100, {0xF2}, [] { regD = 0x3C; memory[0x300] = 0x0F; }, 0x101, 0x0C, 0},
        {"XOR", 0x100, {0xF3}, [] { regD = 0xFF; memory[0x300] = 0x0F; }, 0x101, 0xF0, 0},
        {"ORI", 0x100, {0xF9, 0x80}, [] { regD = 0x01; }, 0x102, 0x81, -1},
        {"ANI", 0x100, {0xFA, 0x0F}, [] { regD = 0xF5; }, 0x102, 0x05, -1},
        {"XRI", 0x100, {0xFB, 0xFF}, [] { regD = 0x0F; }, 0x102, 0xF0, -1},
        {"LDX keeps R(X)", 0x100, {0xF0}, [] { memory[0x300] = 0x5A; }, 0x101, 0x5A, -1,
         [] { EXPECT_EQ(regR[3], 0x300); }},
        {"LDXA advances R(X)", 0x100, {0x72}, [] { memory[0x300] = 0x5A; }, 0x101, 0x5A, -1,
         [] { EXPECT_EQ(regR[3], 0x301); }},
        {"LDI", 0x100, {0xF8, 0x42}, nullptr, 0x102, 0x42, -1},
        {"LDN keeps R(N)", 0x100, {0x04}, [] { memory[0x400] = 0x77; }, 0x101, 0x77, -1,
         [] { EXPECT_EQ(regR[4], 0x400); }},
        {"LDA wraps R(N)", 0x100, {0x44}, [] { regR[4] = 0xFFFF; memory[0xFFFF] = 0x99; }, 0x101, 0x99, -1,
         [] { EXPECT_EQ(regR[4], 0x0000); }},
        // Stores.
        {"STR", 0x100, {0x54}, [] { regD = 0xAB; }, 0x101, 0xAB, -1,
         [mem] { EXPECT_EQ(mem(0x400), 0xAB); EXPECT_EQ(regR[4], 0x400); }},
        {"STXD wraps R(X)", 0x100, {0x73}, [] { regD = 0xCD; regR[3] = 0x0000; }, 0x101, 0xCD, -1,
         [mem] { EXPECT_EQ(mem(0x0000), 0xCD); EXPECT_EQ(regR[3], 0xFFFF); }},
        {"SAV", 0x100, {0x78}, [] { regT = 0x6E; }, 0x101, -1, -1, [mem] { EXPECT_EQ(mem(0x300), 0x6E); }},
        // Registers.
        {"INC wraps", 0x100, {0x14}, [] { regR[4] = 0xFFFF; }, 0x101, -1, -1, [] { EXPECT_EQ(regR[4], 0x0000); }},
        {"DEC wraps", 0x100, {0x24}, [] { regR[4] = 0x0000; }, 0x101, -1, -1, [] { EXPECT_EQ(regR[4], 0xFFFF); }},
        {"GLO", 0x100, {0x84}, [] { regR[4] = 0x1234; }, 0x101, 0x34, -1},
        {"GHI", 0x100, {0x94}, [] { regR[4] = 0x1234; }, 0x101, 0x12, -1},
        {"PLO keeps the high byte", 0x100, {0xA4}, [] { regR[4] = 0x1234; regD = 0xAB; }, 0x101, 0xAB, -1,
         [] { EXPECT_EQ(regR[4], 0x12AB); }},
        {"PHI keeps the low byte", 0x100, {0xB4}, [] { regR[4] = 0x1234; regD = 0xAB; }, 0x101, 0xAB, -1,
         [] { EXPECT_EQ(regR[4], 0xAB34); }},
        {"IRX wraps", 0x100, {0x60}, [] { regR[3] = 0xFFFF; }, 0x101, -1, -1, [] { EXPECT_EQ(regR[3], 0x0000); }},
        {"SEP", 0x100, {0xD5}, nullptr, 0x101, -1, -1, [] { EXPECT_EQ(regP, 5); }},
        {"SEX", 0x100, {0xE7}, nullptr, 0x101, -1, -1, [] { EXPECT_EQ(regX, 7); }},
        {"IDL stays on itself", 0x100, {0x00}, nullptr, 0x100},
        {"NOP", 0x100, {0xC4}, nullptr, 0x101},
        {"fetch at FFFF wraps", 0xFFFF, {0xC4}, nullptr, 0x0000},
        // Short branches: the page of the operand byte.
        {"BR in the page", 0x100, {0x30, 0x40}, nullptr, 0x140},
        {"BR at xxFE", 0x1FE, {0x30, 0x10}, nullptr, 0x110},
        {"BR at xxFF", 0x1FF, {0x30, 0x10}, nullptr, 0x210},
        {"BR at FFFF", 0xFFFF, {0x30, 0x10}, nullptr, 0x0010},
        {"BQ taken", 0x100, {0x31, 0x40}, [] { regQ = -1; }, 0x140},
        {"BQ not taken", 0x100, {0x31, 0x40}, nullptr, 0x102},
        {"BNQ with Q on", 0x100, {0x39, 0x40}, [] { regQ = -1; }, 0x102},
        {"BNQ with Q off", 0x100, {0x39, 0x40}, nullptr, 0x140},
        {"BZ", 0x100, {0x32, 0x40}, nullptr, 0x140},
        {"BNZ with D = 0", 0x100, {0x3A, 0x40}, nullptr, 0x102},
        {"BNZ with D = 1", 0x100, {0x3A, 0x40}, [] { regD = 1; }, 0x140},
        {"BDF", 0x100, {0x33, 0x40}, [] { regDF = 1; }, 0x140},
        {"BNF with DF = 1", 0x100, {0x3B, 0x40}, [] { regDF = 1; }, 0x102},
        {"B3 tests EF3", 0x100, {0x36, 0x40}, [] { efFlag[3] = -1; }, 0x140},
        {"B3 ignores EF1 EF2 EF4", 0x100, {0x36, 0x40}, [] { efFlag[1] = efFlag[2] = efFlag[4] = -1; }, 0x102},
        {"B1 with EF1 off", 0x100, {0x34, 0x40}, nullptr, 0x102},
        {"BN4 with EF4 off", 0x100, {0x3F, 0x40}, nullptr, 0x140},
        {"BN2 with EF2 on", 0x100, {0x3D, 0x40}, [] { efFlag[2] = -1; }, 0x102},
        {"NBR skips one byte", 0x100, {0x38, 0x40}, nullptr, 0x102},
        // Long branches and skips.
        {"LBR high byte first", 0x100, {0xC0, 0x12, 0x34}, nullptr, 0x1234},
        {"LBR across a page", 0x1FE, {0xC0, 0x12, 0x34}, nullptr, 0x1234},
        {"LBR across FFFF", 0xFFFE, {0xC0, 0x12, 0x34}, nullptr, 0x1234},
        {"LBQ with Q off", 0x100, {0xC1, 0x12, 0x34}, nullptr, 0x103},
        {"LBQ with Q on", 0x100, {0xC1, 0x12, 0x34}, [] { regQ = -1; }, 0x1234},
        {"LBZ", 0x100, {0xC2, 0x12, 0x34}, nullptr, 0x1234},
        {"LBNZ with D = 0", 0x100, {0xCA, 0x12, 0x34}, nullptr, 0x103},
        {"LBNZ with D = 1", 0x100, {0xCA, 0x12, 0x34}, [] { regD = 1; }, 0x1234},
        {"LBDF", 0x100, {0xC3, 0x12, 0x34}, [] { regDF = 1; }, 0x1234},
        {"LBNF with DF = 1", 0x100, {0xCB, 0x12, 0x34}, [] { regDF = 1; }, 0x103},
        {"LBNQ with Q off", 0x100, {0xC9, 0x12, 0x34}, nullptr, 0x1234},
        {"LSNQ with Q off", 0x100, {0xC5}, nullptr, 0x103},
        {"LSNQ with Q on", 0x100, {0xC5}, [] { regQ = -1; }, 0x101},
        {"LSNZ with D = 0", 0x100, {0xC6}, nullptr, 0x101},
        {"LSNZ with D = 5", 0x100, {0xC6}, [] { regD = 5; }, 0x103},
        {"LSNF with DF = 0", 0x100, {0xC7}, nullptr, 0x103},
        {"NLBR", 0x100, {0xC8}, nullptr, 0x103},
        {"NLBR across FFFF", 0xFFFE, {0xC8}, nullptr, 0x0001},
        {"LSIE with IE = 1", 0x100, {0xCC}, nullptr, 0x103},
        {"LSIE with IE = 0", 0x100, {0xCC}, [] { regIE = 0; }, 0x101},
        {"LSQ with Q on", 0x100, {0xCD}, [] { regQ = -1; }, 0x103},
        {"LSZ with D = 0", 0x100, {0xCE}, nullptr, 0x103},
        {"LSDF with DF = 0", 0x100, {0xCF}, nullptr, 0x101},
        // MARK, RET, DIS.
        {"MARK", 0x100, {0x79}, [] { regP = 5; regR[2] = 0x280; }, 0x101, -1, -1,
         [mem] {
             // MARK packs X into the high four bits and P into the low four: X = 3 and P = 5 give
             // 35. The byte goes to T and to the address in R2, 0280, then R2 drops to 027F and X
             // takes the value of P.
             EXPECT_EQ(regT, 0x35);
             EXPECT_EQ(mem(0x280), 0x35);
             EXPECT_EQ(regR[2], 0x27F);
             EXPECT_EQ(regX, 5);
             EXPECT_EQ(regP, 5);
         }},
        {"RET", 0x100, {0x70}, [] { regP = 5; regIE = 0; memory[0x300] = 0x7A; }, 0x101, -1, -1,
         [] {
             // The byte 7A splits into X = 7 and P = A. The register advanced is R3, the one X
             // selected before the byte was loaded, not R7.
             EXPECT_EQ(regX, 7);
             EXPECT_EQ(regP, 0xA);
             EXPECT_EQ(regIE, 1);
             EXPECT_EQ(regR[3], 0x301);
         }},
        {"DIS", 0x100, {0x71}, [] { memory[0x300] = 0x25; }, 0x101, -1, -1,
         [] {
             // Same split as RET, 25 into X = 2 and P = 5, but interrupts end up disabled.
             EXPECT_EQ(regX, 2);
             EXPECT_EQ(regP, 5);
             EXPECT_EQ(regIE, 0);
             EXPECT_EQ(regR[3], 0x301);
         }},
        // Ports.
        {"INP 4 reads the switches", 0x100, {0x6C}, [] { inpPort[4] = 0xA5; }, 0x101, 0xA5, -1,
         [mem] { EXPECT_EQ(mem(0x300), 0xA5); EXPECT_EQ(regR[3], 0x300); EXPECT_EQ(inpPort[4], 0xA5); }},
        {"INP 3 clears its latch", 0x100, {0x6B}, [] { inpPort[3] = 0x41; }, 0x101, 0x41, -1,
         [mem] { EXPECT_EQ(mem(0x300), 0x41); EXPECT_EQ(inpPort[3], 0); }},
        {"INP 1", 0x100, {0x69}, [] { inpPort[1] = 0x12; }, 0x101, 0x12, -1,
         [mem] { EXPECT_EQ(mem(0x300), 0x12); }},
        {"INP 7", 0x100, {0x6F}, [] { inpPort[7] = 0x77; }, 0x101, 0x77, -1,
         [mem] { EXPECT_EQ(mem(0x300), 0x77); }},
        {"OUT 1 advances R(X)", 0x100, {0x61}, [] { memory[0x300] = 0x5C; regD = 0x11; }, 0x101, 0x11, -1,
         [] { EXPECT_EQ(outPort[1], 0x5C); EXPECT_EQ(regR[3], 0x301); }},
        {"OUT 7 wraps R(X)", 0x100, {0x67}, [] { regR[3] = 0xFFFF; memory[0xFFFF] = 0xEE; }, 0x101, -1, -1,
         [] { EXPECT_EQ(outPort[7], 0xEE); EXPECT_EQ(regR[3], 0x0000); }},
        {"OUT 4", 0x100, {0x64}, [] { memory[0x300] = 0x5A; }, 0x101, -1, -1,
         [] { EXPECT_EQ(outPort[4], 0x5A); EXPECT_EQ(regR[3], 0x301); }},
        {"SEQ", 0x100, {0x7B}, nullptr, 0x101, -1, -1, [] { EXPECT_EQ(regQ, -1); }},
        {"REQ", 0x100, {0x7A}, [] { regQ = -1; }, 0x101, -1, -1, [] { EXPECT_EQ(regQ, 0); }},
    };
}

// Each case is a single step from a fresh state, with results worked out by hand. For SMB with a
// borrow coming in, D = 05, memory = 05 and DF = 0 give 05 - 05 - 1 = FF with DF = 0; with DF = 1
// the result is 00 and DF stays 1. For BR the page is that of the operand byte: an opcode at 01FE
// has its operand at 01FF and goes to 0110, one at 01FF has it at 0200 and goes to 0210.
TEST_F(EngineTest, EachOpcodeGroupGivesItsHandComputedResult) {
    for (const StepCase& c : StepCases()) {
        SCOPED_TRACE(c.name);
        SetUp();
        regX = 3;
        regR[3] = 0x300;
        regR[4] = 0x400;
        if (c.setup) c.setup();
        // Taken after the setup, which may select another P, and before the step, which may change
        // P. With SEP 5 the check must still look at R0, since R5 was not used for the fetch.
        const int pcRegister = regP;
        regR[size_t(pcRegister)] = c.pc;
        Place(c.pc, c.code);
        Step();
        EXPECT_EQ(regR[size_t(pcRegister)], c.nextPc);
        if (c.d >= 0) {
            EXPECT_EQ(regD, c.d);
        }
        if (c.df >= 0) {
            EXPECT_EQ(regDF, c.df);
        }
        if (c.check) c.check();
        // None of the cases may record a stop; a value other than 0 here would mean that the
        // single step had hit a break check.
        EXPECT_EQ(breakAddress, 0);
    }
}

// Every opcode completes and keeps the value conventions of the state.
TEST_F(EngineTest, AllOpcodesKeepTheStateInRange) {
    // Gives no expected results, only ranges, so it also reaches opcodes that have no case in the
    // table above. D, DF and the memory operand start at their largest values to provoke a carry
    // that is not masked off.
    for (int op = 0; op < 256; ++op) {
        SCOPED_TRACE(op);
        SetUp();
        regD = 0xFF;
        regDF = 1;
        regR[0] = 0x100;
        regX = 3;
        regR[3] = 0x300;
        // Three bytes cover the longest instruction, a long branch with its two address bytes.
        Place(0x100, {uint8_t(op), 0xFF, 0xFF});
        memory[0x300] = 0xFF;
        Step();
        EXPECT_GE(regD, 0);
        EXPECT_LE(regD, 255);
        EXPECT_TRUE(regDF == 0 || regDF == 1);
        EXPECT_TRUE(regIE == 0 || regIE == 1);
        // Q uses 0 and -1 for off and on, as the EF flags do, while DF and IE use 0 and 1. Code
        // that mixes the two conventions would fail here.
        EXPECT_TRUE(regQ == 0 || regQ == -1);
        EXPECT_GE(regP, 0);
        EXPECT_LE(regP, 15);
        EXPECT_GE(regX, 0);
        EXPECT_LE(regX, 15);
    }
}

TEST_F(EngineTest, MarkThenRetReturnsToTheCaller) {
    // P = 5, X = 3: MARK saves 35 at R2; SEX 2; INC R2; RET restores X = 3, P = 5.
    regP = 5;
    // R2 goes 0280, 027F after MARK, 0280 after INC and 0281 after RET. The INC is needed because
    // MARK leaves R2 one below the saved byte, and SEX 2 because RET reads through R(X).
    regX = 3;
    regR[5] = 0x100;
    regR[2] = 0x280;
    // Starts disabled so that the 1 checked at the end can come only from RET.
    regIE = 0;
    Place(0x100, {0x79, 0xE2, 0x12, 0x70});
    Run("4");
    EXPECT_EQ(memory[0x280], 0x35);
    EXPECT_EQ(regR[2], 0x281);
    EXPECT_EQ(regX, 3);
    EXPECT_EQ(regP, 5);
    EXPECT_EQ(regIE, 1);
    EXPECT_EQ(regR[5], 0x104);
}

TEST_F(EngineTest, ReadAndWriteMemoryMoveOnlyWhenAsked) {
    // -1 is the single-step value, so these direct calls run under the same count as a step would.
    execCount = -1;
    uint16_t address = 0xFFFF;
    memory[0xFFFF] = 0x12;
    // The second argument is the amount by which the address moves, and the address is passed by
    // reference. With 0 it stays at FFFF; with 1 it wraps to 0000.
    EXPECT_EQ(ReadMemory(address, 0), 0x12);
    EXPECT_EQ(address, 0xFFFF);
    EXPECT_EQ(ReadMemory(address, 1), 0x12);
    EXPECT_EQ(address, 0x0000);
    address = 0x1234;
    WriteMemory(0x56, address);
    EXPECT_EQ(memory[0x1234], 0x56);
    EXPECT_EQ(address, 0x1234);
}

// ---------------------------------------------------------------------------
// Counts.

TEST_F(EngineTest, CountTextsAsARunStartReadsThem) {
    struct CountCase {
        const char* text;
        int32_t count;
    };
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The sign is dropped, so -4
    // counts four, and values too large are held at 2147483647, even -1E300. Because other texts
    // give zero or more, -1 is left to mark the empty text as a single step.
    const CountCase cases[] = {
        {"", -1},         {"1", 1},          {"5", 5},           {"0", 0},
        {"2.5", 2},       {"3.5", 4},        {"0.5", 0},         {"1.5", 2},
        {"-4", 4},        {"&H10", 16},      {"A", 0},           {" 7", 7},
        {"1E300", 2147483647}, {"-1E300", 2147483647}, {"2147483647", 2147483647},
        {"2147483648", 2147483647}, {"99999999999999999999", 2147483647},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.text);
        // The count is both returned and stored in execCount; the two must agree because the run
        // works from the stored one.
        EXPECT_EQ(ParseExecCount(c.text), c.count);
        EXPECT_EQ(execCount, c.count);
    }
}

TEST_F(EngineTest, CountsDecideHowManyInstructionsRun) {
    // INC R1 from 0100 to 0FFF, then the break opcode: a run without limit
    // executes F00 increments and stops at 1000.
    struct RunCase {
        const char* text;
        int increments;
        bool stops;
    };
    // Rows marked true have a count of 0, which sets no limit, so it takes the break opcode at
    // 1000 to end them. "2.5" runs two instructions and leaves R1 = 2 and R0 = 0102.
    const RunCase cases[] = {
        {"", 1, false},     {"1", 1, false},    {"5", 5, false},   {"2.5", 2, false}, {"3.5", 4, false},
        {"-4", 4, false},   {"&H10", 16, false}, {"0", 0xF00, true}, {"A", 0xF00, true},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.text);
        SetUp();
        Fill(0x100, 0xFFF, 0x11);
        memory[0x1000] = 0x68;
        regR[0] = 0x100;
        Run(c.text);
        EXPECT_EQ(regR[1], c.increments);
        if (c.stops) {
            // The fetch has already moved past the break opcode, while the report names the
            // address the opcode came from.
            EXPECT_EQ(regR[0], 0x1001);
            ExpectReport("   Breakpoint encountered for address 1000  (PC was 1000)");
        } else {
            EXPECT_EQ(regR[0], 0x100 + c.increments);
            // A counted run counts down to 0. The empty text is not counted, so its -1 is still
            // there afterwards.
            EXPECT_EQ(execCount, c.text[0] ? 0 : -1);
            ExpectNoReport();
        }
    }
}

TEST_F(EngineTest, ACountedRunAnnouncesItselfAndASingleStepDoesNot) {
    memory[0] = 0x11;
    Step();
    EXPECT_EQ(Row(kStartRow), "");
    EXPECT_EQ(Console::GetCursorRow(), kStartRow);
    EXPECT_EQ(Console::GetCursorColumn(), 1);

    // The header's trailing blanks overwrite what the row held.
    regR[0] = 0;
    Console::Locate(kStartRow, 1);
    // Sixty characters are enough to see where the header ends: its text takes 32 columns and its
    // blanks 20, so the last 8 of the x survive.
    Console::Print(std::string(60, 'x'));
    Console::Locate(kStartRow, 1);
    Run("1");
    EXPECT_EQ(Row(kStartRow), "1802 emulation: <ESCape> to stop" + std::string(20, ' ') + std::string(8, 'x'));
    EXPECT_EQ(Console::GetCursorRow(), kStartRow + 1);
    EXPECT_EQ(Console::GetCursorColumn(), 1);
}

TEST_F(EngineTest, IdlRunsAgainForEveryCountedInstruction) {
    regR[0] = 0x100;
    // Cleared memory holds 00, which is IDL. The program counter does not move, yet each pass uses
    // up one of the count, so the run ends.
    Run("5");
    EXPECT_EQ(regR[0], 0x100);
    EXPECT_EQ(execCount, 0);
}

// ---------------------------------------------------------------------------
// Breakpoints.

TEST_F(EngineTest, SingleStepIgnoresBreakpointsAndX1Checks) {
    Fill(0x100, 0x1FF, 0x11);
    regR[0] = 0x100;
    breakpointAddr[0] = 0x100;
    // The breakpoint sits on this very instruction and the step executes it all the same. The
    // counted run of 1 below, from the same address, stops before executing it.
    Step();
    EXPECT_EQ(regR[1], 1);
    EXPECT_EQ(regR[0], 0x101);
    ExpectNoReport();

    regR[0] = 0x100;
    regR[1] = 0;
    Run("1");
    EXPECT_EQ(regR[1], 0);  // not executed
    EXPECT_EQ(regR[0], 0x100);
    ExpectReport("   Breakpoint #0 due to instruction execution for address 0100  (PC was 0100)");
    // Kept so that the next run can get past this address instead of stopping on it again at once.
    EXPECT_EQ(breakResumeAddress, 0x100);
    EXPECT_EQ(breakIndex, 0);
    EXPECT_EQ(breakReason, "instruction execution");
}

TEST_F(EngineTest, TheLowestSlotOfAnAddressIsReported) {
    struct SlotCase {
        std::vector<std::pair<int, uint16_t>> slots;
        uint16_t stop;
        int slot;
        // The highest slot in use, not the slot that is reported. With slots 1 and 3 both at 0120,
        // slot 1 is reported but the limit is 3.
        int scanLimit;
    };
    const SlotCase cases[] = {
        {{{3, 0x120}, {1, 0x120}}, 0x120, 1, 3},
        {{{9, 0x130}}, 0x130, 9, 9},
        {{{1, 0x140}, {7, 0x110}}, 0x110, 7, 7},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.slot);
        SetUp();
        Fill(0x100, 0x1FF, 0x11);
        regR[0] = 0x100;
        // Written straight into the array, so the limit checked below has to be worked out by the
        // run itself.
        for (auto [slot, address] : c.slots) breakpointAddr[size_t(slot)] = address;
        RunToStop();
        EXPECT_EQ(regR[0], c.stop);
        EXPECT_EQ(breakIndex, c.slot);
        EXPECT_EQ(breakpointScanLimit, c.scanLimit);
        ExpectReport("   Breakpoint #" + std::to_string(c.slot) + " due to instruction execution for address " +
                     FormatHex4(c.stop) + "  (PC was " + FormatHex4(c.stop) + ")");
    }
}

// The second run starts on the breakpoint at 0110 and must get past it. Each run executes 10 (hex)
// increments, which makes 20 in R1; a skipped or repeated instruction at the stop would show in
// that sum.
TEST_F(EngineTest, BreakpointsWithSlotsOneAndSevenStopAtEither) {
    Fill(0x100, 0x1FF, 0x11);
    regR[0] = 0x100;
    breakpointAddr[1] = 0x110;
    breakpointAddr[7] = 0x120;
    RunToStop();
    EXPECT_EQ(regR[0], 0x110);
    EXPECT_EQ(breakIndex, 1);
    RunToStop();
    EXPECT_EQ(regR[0], 0x120);
    EXPECT_EQ(breakIndex, 7);
    EXPECT_EQ(regR[1], 0x20);
}

TEST_F(EngineTest, ResumingExecutesTheStoppedInstructionAndStopsThereOnTheNextArrival) {
    // 0100: INC R1; BR 00.
    Place(0x100, {0x11, 0x30, 0x00});
    regR[0] = 0x100;
    breakpointAddr[4] = 0x100;
    RunToStop();
    EXPECT_EQ(regR[1], 0);
    EXPECT_EQ(breakResumeAddress, 0x100);
    // Drops the tone of the first stop, since ExpectReport accepts just one.
    Headless::ClearEvents();
    RunToStop();
    // One trip round the loop: INC at 0100, then BR back to 0100, where the breakpoint acts again.
    // The pass given to the resume address is used up once the program has left it.
    EXPECT_EQ(regR[1], 1);
    EXPECT_EQ(regR[0], 0x100);
    EXPECT_EQ(breakResumeAddress, 0x100);
    ExpectReport("   Breakpoint #4 due to instruction execution for address 0100  (PC was 0100)");
}

TEST_F(EngineTest, AnIdlOnItsOwnStopAddressKeepsRunning) {
    regR[0] = 0x100;
    breakpointAddr[0] = 0x100;
    // Stands in for an earlier stop at this address. IDL keeps the program counter there, so the
    // address must stay exempt for all five passes and not for the first alone.
    breakResumeAddress = 0x100;
    Run("5");
    EXPECT_EQ(execCount, 0);
    EXPECT_EQ(regR[0], 0x100);
    ExpectNoReport();
}

TEST_F(EngineTest, ABreakpointOnAnImmediateByteStopsAfterTheRead) {
    Place(0x100, {0xF8, 0x42, 0x11});
    regR[0] = 0x100;
    breakpointAddr[0] = 0x101;
    RunToStop();
    // A breakpoint on data lets the instruction finish before it stops: D is loaded and the
    // program counter is at 0102. The "PC was" part of the report names the instruction that made
    // the access, 0100.
    EXPECT_EQ(regD, 0x42);
    EXPECT_EQ(regR[0], 0x102);
    EXPECT_EQ(regR[1], 0);
    // Holds the address that was accessed, not the 0102 at which the next run will start.
    EXPECT_EQ(breakResumeAddress, 0x101);
    ExpectReport("   Breakpoint #0 due to memory read for address 0101  (PC was 0100)");
}

TEST_F(EngineTest, ABreakpointOnAWrittenByteReportsTheWrite) {
    // Five NOPs put the STR at 0105, so the report has to show the address of the storing
    // instruction and not that of the start of the run.
    Place(0x100, {0xC4, 0xC4, 0xC4, 0xC4, 0xC4, 0x54, 0x11});
    regR[0] = 0x100;
    regR[4] = 0x300;
    regD = 0x99;
    breakpointAddr[2] = 0x300;
    RunToStop();
    EXPECT_EQ(memory[0x300], 0x99);
    EXPECT_EQ(regR[0], 0x106);
    ExpectReport("   Breakpoint #2 due to memory write for address 0300  (PC was 0105)");
    // The leading blanks are printed in light red as well, not just the words.
    EXPECT_EQ(Harness::Fg(kReportRow, 1), 12);
}

TEST_F(EngineTest, BranchesAndSkipsNotTakenReadNothing) {
    struct NotTakenCase {
        const char* name;
        std::vector<uint8_t> code;
        // Address of the 68 that ends the program, and so the first byte after those stepped over.
        uint16_t breakAt;
    };
    // D = 1, DF = 0, Q off: none of these branches is taken.
    const NotTakenCase cases[] = {
        {"BZ", {0x32, 0x50, 0x68}, 0x102},
        {"NBR", {0x38, 0x50, 0x68}, 0x102},
        {"LBZ", {0xC2, 0x12, 0x34, 0x68}, 0x103},
        {"NLBR", {0xC8, 0x12, 0x34, 0x68}, 0x103},
        {"LSNQ", {0xC5, 0x12, 0x34, 0x68}, 0x103},
    };
    for (const NotTakenCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        regD = 1;
        regR[0] = 0x100;
        Place(0x100, c.code);
        // Breakpoints on every byte the instruction steps over.
        for (uint16_t a = 0x101; a < c.breakAt; ++a) breakpointAddr[size_t(a - 0x101)] = a;
        RunToStop();
        // -1 together with the report text without a slot number shows that the run reached the
        // break opcode and that no breakpoint on the bytes between went off.
        EXPECT_EQ(breakIndex, -1);
        ExpectReport("   Breakpoint encountered for address " + FormatHex4(c.breakAt) + "  (PC was " +
                     FormatHex4(c.breakAt) + ")");
    }
    // Taken, the short branch reads its operand and stops there.
    SetUp();
    Place(0x100, {0x32, 0x50});
    regR[0] = 0x100;
    breakpointAddr[0] = 0x101;
    RunToStop();
    // The jump to 0150 is complete when the stop is reported, as with other data breakpoints. D is
    // 0 after SetUp, so BZ is taken.
    EXPECT_EQ(regR[0], 0x150);
    ExpectReport("   Breakpoint #0 due to memory read for address 0101  (PC was 0100)");
}

TEST_F(EngineTest, TheBreakOpcodeStopsExceptAtAddressZero) {
    memory[0x200] = 0x68;
    regR[0] = 0x200;
    RunToStop();
    EXPECT_EQ(regR[0], 0x201);
    EXPECT_EQ(breakIndex, -1);
    // The break opcode records its own address in both fields, so a following run can resume from
    // it as from a breakpoint.
    EXPECT_EQ(breakAddress, 0x200);
    EXPECT_EQ(breakResumeAddress, 0x200);
    ExpectReport("   Breakpoint encountered for address 0200  (PC was 0200)");

    SetUp();
    // The 68 at 0000 is passed over, INC R1 runs at 0001, and the 68 at 0002 stops the run. R1 = 1
    // proves that the first one did not.
    Place(0x0000, {0x68, 0x11, 0x68});
    RunToStop();
    EXPECT_EQ(regR[1], 1);
    EXPECT_EQ(regR[0], 0x0003);
    ExpectReport("   Breakpoint encountered for address 0002  (PC was 0002)");
}

TEST_F(EngineTest, EscInThePassOfAStopEndsTheRunSilently) {
    struct EscCase {
        const char* name;
        std::vector<uint8_t> code;
        uint16_t breakpoint;
    };
    const EscCase cases[] = {
        {"break opcode", {0x68}, 0},
        {"data breakpoint", {0xF8, 0x42}, 0x201},
    };
    for (const EscCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Place(0x200, c.code);
        regR[0] = 0x200;
        breakpointAddr[0] = c.breakpoint;
        // The key is waiting before the run starts, so it is found in the same pass in which the
        // stop comes up. ESC takes precedence over the report.
        Keyboard::PushTyped(std::string(1, char(27)));
        Run("0");  // G: ESC ends it in its first pass
        ExpectNoReport();
        EXPECT_EQ(execCount, 0);
        EXPECT_EQ(breakResumeAddress, 0);
        EXPECT_EQ(inpPort[3], 0);
        // The stop was noticed, so its address is recorded, but the resume address stays 0 because
        // nothing was reported.
        EXPECT_NE(breakAddress, 0);
    }
}

TEST_F(EngineTest, EscEndsACountedRunAndLeavesTheCount) {
    regR[0] = 0x100;
    Keyboard::PushTyped(std::string(1, char(27)));
    Run("10");
    // ESC leaves the loop before the first pass is counted, so the 10 is untouched.
    EXPECT_EQ(execCount, 10);
    ExpectNoReport();
}

TEST_F(EngineTest, TraceModePausesAfterEveryInstruction) {
    Fill(0x100, 0x1FF, 0x11);
    regR[0] = 0x100;
    traceDelayMs = 7;
    const double before = Headless::VirtualMs();
    Run("3");
    // Three pauses of 7 ms on the virtual clock: the last instruction is followed by one as well.
    EXPECT_NEAR(Headless::VirtualMs() - before, 21.0, 1e-6);
    EXPECT_EQ(regR[1], 3);
}

TEST_F(EngineTest, TraceModeReportsADataStopAfterThePassesPause) {
    Place(0x100, {0xF8, 0x42});
    regR[0] = 0x100;
    breakpointAddr[0] = 0x101;
    traceDelayMs = 40;
    const double before = Headless::VirtualMs();
    RunToStop();
    // A lower bound only: the pass that hits the breakpoint must still make its 40 ms pause before
    // the stop is reported.
    EXPECT_GE(Headless::VirtualMs() - before, 40.0);
    ExpectReport("   Breakpoint #0 due to memory read for address 0101  (PC was 0100)");
}

// ---------------------------------------------------------------------------
// Keys and the terminal.

TEST_F(EngineTest, ATypedKeyIsLatchedAndReadByInp3) {
    // NOP, INP 3, break: the key is latched after the NOP and read by INP 3.
    Place(0x000, {0xC4, 0x6B, 0x68});
    // INP stores the byte at R(X) as well as in D, so X has to point at a free address. R0 stays
    // 0, where the program begins.
    regX = 3;
    regR[3] = 0x300;
    Keyboard::PushTyped("A");
    RunToStop();
    EXPECT_EQ(regD, 0x41);
    EXPECT_EQ(memory[0x300], 0x41);
    // Reading the port empties the latch, so a second INP 3 would not see the same key again.
    EXPECT_EQ(inpPort[3], 0);
}

TEST_F(EngineTest, ExtendedKeysAndEscAreNotLatched) {
    regR[0] = 0x100;
    // A marker that no key in this test produces; if it is still there after a run, nothing was
    // latched.
    inpPort[3] = 0x55;
    // An extended key arrives as two bytes, a zero and a code. The braces build the string from
    // the two characters; a plain literal would end at the zero. Neither byte may reach the port.
    Keyboard::PushTyped(std::string{'\0', char(72)});  // ArrowUp
    Run("2");
    EXPECT_EQ(inpPort[3], 0x55);
    Keyboard::PushTyped(std::string(1, char(27)));
    Run("2");
    EXPECT_EQ(inpPort[3], 0x55);
}

TEST(EngineScriptTest, ScriptedKeysReachAGRun) {
    // Memory is all IDL after start-up: G runs until ESC, the typed A is latched.
    Harness::RunMonitor("G\n{Wait 0}A{Wait 0}{Esc}");
    // IDL does not read the port, so the A is still in the latch at the end, and the ESC that
    // ended the run has not replaced it.
    EXPECT_EQ(inpPort[3], 'A');
    EXPECT_EQ(regR[0], 0x0000);
    // This test does not use the fixture and cannot call ExpectNoReport, so the row scan is
    // repeated here.
    for (int row = 40; row <= 49; ++row) EXPECT_EQ(Row(row).find("Breakpoint"), std::string::npos) << row;
}

TEST_F(EngineTest, Out3WritesToTheConsoleAsATerminal) {
    struct TerminalCase {
        uint8_t byte;
        int row, column;  // cursor afterwards
        // A blank in column 9 means that the Q was erased: by 08, which steps back onto it, or by
        // 0C, which clears the screen and goes home.
        uint8_t at9, at10;  // cells 20/9 and 20/10 afterwards
    };
    // Before each case row 20 holds "Q" in column 9 and the cursor stands in column 10.
    const TerminalCase cases[] = {
        {0x41, 20, 11, 'Q', 'A'},  {0x01, 20, 11, 'Q', 0x01}, {0x0D, 21, 1, 'Q', ' '},
        {0x0A, 20, 10, 'Q', ' '},  {0x00, 20, 10, 'Q', ' '},  {0x03, 20, 10, 'Q', ' '},
        {0x11, 20, 10, 'Q', ' '},  {0x13, 20, 10, 'Q', ' '},  {0x08, 20, 9, ' ', ' '},
        {0x0C, 1, 1, ' ', ' '},    {0x09, 20, 17, 'Q', ' '},
    };
    // 0D moves to the start of the next row by itself and 0A does nothing, so a program that sends
    // both gets one new line. 00, 03, 11 and 13 are dropped, 01 prints as a character, and 09 goes
    // from column 10 to the next tab stop, 17.
    for (const TerminalCase& c : cases) {
        SCOPED_TRACE(int(c.byte));
        SetUp();
        Console::Locate(20, 9);
        Console::Print("Q");
        regX = 3;
        regR[3] = 0x300;
        regR[0] = 0x100;
        memory[0x100] = 0x63;
        memory[0x300] = c.byte;
        Step();
        // The port keeps the byte and R(X) advances even for codes that the terminal ignores.
        EXPECT_EQ(outPort[3], c.byte);
        EXPECT_EQ(regR[3], 0x301);
        EXPECT_EQ(Console::GetCursorRow(), c.row);
        EXPECT_EQ(Console::GetCursorColumn(), c.column);
        // The low byte of a cell is the character; the colours sit above it and are masked off.
        EXPECT_EQ(Console::CellAt(20, 9) & 0xFF, c.at9);
        EXPECT_EQ(Console::CellAt(20, 10) & 0xFF, c.at10);
    }
}

}  // namespace
