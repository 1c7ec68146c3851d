// The I command family and its entry mode: the sub-command parse, the
// keyboard loop with its sub-commands and keys, clipboard and program-file
// input with origin and listing lines, and listings read back as the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include "isa/entry.h"
#include "isa/isa.h"
#include "machine/state.h"
#include "monitor/monitor.h"
#include "platform/file_system.h"
#include "platform/headless.h"
#include "platform/runtime_errors.h"
#include "tests/harness.h"
#include "text/text.h"

namespace fs = std::filesystem;

namespace {

using Harness::Row;

// The rows below the last row that shows the command line as typed after
// the prompt, up to row 49, trailing empty rows dropped.
std::vector<std::string> RowsAfter(const std::string& commandLine) {
    int start = 0;
    for (int r = 49; r >= 1 && start == 0; --r)
        if (Row(r) == ">" + commandLine) start = r;
    std::vector<std::string> rows;
    if (start == 0) return {"(no row >" + commandLine + ")"};
    for (int r = start + 1; r <= 49; ++r) rows.push_back(Row(r));
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
}

// The row index (1-49) of the last row with this text, 0 when none.
int FindRow(const std::string& text) {
    for (int r = 49; r >= 1; --r)
        if (Row(r) == text) return r;
    return 0;
}

bool Contains(const std::vector<std::string>& rows, const std::string& row) {
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// ---------------------------------------------------------------- the sub-command parse

TEST(EntryCommandTest, SubCommandsAndAddresses) {
    struct Case {
        std::string line;
        std::string row;  // a row the command shows
        int tones;
    };
    // Clipboard entries read the one line SEQ; keyboard entries show their prompt.
    const std::vector<Case> cases = {
        {"I", "0000:", 0},
        {"I 200", "0200:", 0},
        {"I200", "0200:", 0},
        {"IA00", "0A00:", 0},
        {"ia00", "0A00:", 0},
        {"IE0", "00E0:", 0},
        {"I C00", "0C00:", 0},  // after a blank, C is a digit
        {"I 12345", "1234:", 0},
        {"I ZZ", "0000:", 0},
        {"IC", "0000:  7B        SEQ", 0},
        {"IC00", "0000:  7B        SEQ", 0},
        {"IC200", "0200:  7B        SEQ", 0},
        {"IF200 <<<", "0200:  7B        SEQ", 0},
        {"IF=<<<", "0000:  7B        SEQ", 0},
        {"II100", "Not yet implemented.", 0},
        {"ID100 5", "Not yet implemented.", 0},
        {"IS", "Not yet implemented.", 0},
        {"IX", "Unknown command: 'IX'", 1},
        {"I?", "Unknown command: 'I?'", 1},
        {"IH", " Instruction Opcoding Commands:", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        // The clipboard is set after the platform reset, which empties it.
        Harness::ResetPlatform();
        ASSERT_TRUE(Headless::LoadScript(c.line + "\n{Esc}", error)) << error;
        Headless::SetClipboardText("SEQ");
        try {
            MonitorMain();
        } catch (const Headless::ScriptEnded&) {
        }
        std::vector<std::string> rows = RowsAfter(c.line);
        EXPECT_TRUE(Contains(rows, c.row)) << ::testing::PrintToString(rows);
        EXPECT_EQ(Harness::ErrorToneCount(), c.tones);
        EXPECT_EQ(cmdCode, "");  // an empty line does not repeat I
    }
}

TEST(EntryCommandTest, HelpTexts) {
    Harness::RunMonitor("IH\n");
    std::vector<std::string> rows = RowsAfter("IH");
    ASSERT_EQ(rows.size(), 29u);
    EXPECT_EQ(rows[0], "");
    EXPECT_EQ(rows[3], "  I aa           Instruction entry using opcode mnemonics. (SPACE delimiter for address "
                       "suggested/required)");
    EXPECT_EQ(rows[12], "                    Specifying 'bb' address in II command overrides IS setting.");
    EXPECT_EQ(rows[13], "");
    EXPECT_EQ(rows[14], " Entry Mode SubCommands:");
    EXPECT_EQ(rows[23], "     'C = uppercase character,  ^c = lowercase char, & \"simple quoted text\")");
    EXPECT_EQ(rows[26], "  Use Arrow Up for Last Entry and Arrow Down for default / shadow value.");
}

// ---------------------------------------------------------------- the keyboard loop

TEST(EntryKeyboardTest, EnterEchoAndSessionListing) {
    Harness::RunMonitor("I 100\nLDI 12\n\n{Esc}");
    const std::vector<std::string> expected = {
        "0100: LDI 12",
        "0100:  F8 12     LDI 12",
        "0102:",
        "",  // Enter alone: the listing, after a blank line
        "0100:  F8 12     LDI 12",
        "0102:",
        "",  // Escape: the mode ends with a blank line
        ">",
    };
    EXPECT_EQ(RowsAfter("I 100"), expected);
    EXPECT_EQ(memory[0x100], 0xF8);
    EXPECT_EQ(memory[0x101], 0x12);
    const int echo = FindRow("0100:  F8 12     LDI 12");
    EXPECT_EQ(Harness::Fg(echo, 1), 15);
    EXPECT_EQ(Harness::Fg(echo - 3, 1), 15);
    EXPECT_EQ(Harness::ErrorToneCount(), 0);
}

TEST(EntryKeyboardTest, PanelShowsTheInstructionStoredAtRP) {
    // R(P) is R0 = 0000 at power-on; the panel showed IDL there before.
    Harness::RunMonitor("I 0\nLDI 12\n{Esc}");
    EXPECT_NE(Row(8).find("0000:  F8 12     LDI 12"), std::string::npos) << Row(8);
    EXPECT_NE(Row(8).find("0000:  00        IDL"), std::string::npos) << Row(8);  // Last Instruction
}

TEST(EntryKeyboardTest, UntouchedPromptListsTheEmptySession) {
    Harness::RunMonitor("I 100\n\n");
    const std::vector<std::string> expected = {"0100:", "", "0100: IDL"};
    EXPECT_EQ(RowsAfter("I 100"), expected);
}

TEST(EntryKeyboardTest, ShadowShowsWhatIsStoredDimmed) {
    // BR 05 at 0100: the short form, which the assembler takes back.
    Harness::RunMonitor("E100=30 05\nI 100\n");
    EXPECT_EQ(Row(49), "0100: BR 05");
    EXPECT_EQ(Harness::Fg(49, 6), 7);
    EXPECT_EQ(Harness::Fg(49, 7), 8);
    EXPECT_EQ(Harness::Fg(49, 11), 8);
}

TEST(EntryKeyboardTest, DownTakesTheShadowAndUpTheLastEntry) {
    Harness::RunMonitor("E100=F8 12\nI 100\n{Down}\nSEQ\n{Up}\n{Esc}");
    const std::vector<std::string> expected = {
        "0100: LDI 12", "0100:  F8 12     LDI 12",
        "0102: SEQ",    "0102:  7B        SEQ",
        "0103: SEQ",    "0103:  7B        SEQ",
        "0104:",        "",
        ">",
    };
    EXPECT_EQ(RowsAfter("I 100"), expected);
    EXPECT_EQ(memory[0x103], 0x7B);
}

TEST(EntryKeyboardTest, EscapeLeavesATypedLineUnassembled) {
    Harness::RunMonitor("I 100\nLDI 12{Esc}");
    const std::vector<std::string> expected = {"0100: LDI 12", "", ">"};
    EXPECT_EQ(RowsAfter("I 100"), expected);
    EXPECT_EQ(memory[0x100], 0);
    EXPECT_EQ(memory[0x101], 0);
}

TEST(EntryKeyboardTest, LinesThatAreNoSubCommandGoToTheAssembler) {
    struct Case {
        std::string keys;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"{F5}", "Unknown opcode: 'X' in 'X'"},
        {"/X\n", "Unknown opcode: '/X' in '/X'"},
        {"/I\n", "Unknown opcode: '/I' in '/I'"},
        {"/IX\n", "Unknown opcode: '/IX' in '/IX'"},
        {"*=200\n", "Unknown opcode: '*=200' in '*=200'"},  // no origin lines at the keyboard
        {"0100:  F8 12     LDI 12\n", "Unknown opcode: '0100:' in '0100:  F8 12     LDI 12'"},
        {"ldi 1g\n", "Illegal immediate byte value '1G' for LDI in 'LDI 1G'"},  // typed in upper case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Harness::RunMonitor("I 100\n" + c.keys);
        EXPECT_EQ(Row(48), c.message);
        EXPECT_EQ(Row(49), "0100: IDL");
    }
}

TEST(EntryKeyboardTest, LowerCaseIsTypedUpperAndStoresWrapPastTheTop) {
    Harness::RunMonitor("I FFFF\nldi 12\n");
    EXPECT_EQ(Row(47), "FFFF: LDI 12");
    EXPECT_EQ(Row(48), "FFFF:  F8 12     LDI 12");
    EXPECT_EQ(Row(49), "0001: IDL");
    EXPECT_EQ(memory[0xFFFF], 0xF8);
    EXPECT_EQ(memory[0x0000], 0x12);
}

TEST(EntryKeyboardTest, HelpSubCommandEvenWithEscape) {
    Harness::RunMonitor("I 100\n/H{Esc}");
    EXPECT_EQ(Row(49), "0100: IDL");  // the mode goes on
    EXPECT_EQ(Row(48), "");
    EXPECT_EQ(Row(47), "  Use Arrow Up for Last Entry and Arrow Down for default / shadow value.");
    EXPECT_EQ(FindRow("0100: /H") + 1, FindRow(" Entry Mode SubCommands:"));
}

TEST(EntryKeyboardTest, MnemonicGrids) {
    // /LB: the 17 mnemonics beginning with B, down the columns in opcode order.
    Harness::RunMonitor("I 100\n/LB\n");
    std::vector<std::string> rows = RowsAfter("I 100");
    const std::vector<std::string> grid = {
        "0100: /LB",         "   BRK    BNQ", "   BP     BNZ", "   BR     BNF", "   BQ     BN1", "   BZ     BN2",
        "   BDF    BN3",     "   B1     BN4", "   B2",         "   B3",         "   B4",         "0100: IDL",
    };
    EXPECT_EQ(rows, grid);

    // /L alone: all 86 in ten rows, nine columns with six entries in the last;
    // /A the same in alphabetical order.
    for (const std::string& sub : {std::string("/L"), std::string("/A")}) {
        SCOPED_TRACE(sub);
        Harness::RunMonitor("I 100\n" + sub + "\n");
        rows = RowsAfter("I 100");
        ASSERT_EQ(rows.size(), 12u);
        for (size_t k = 1; k <= 10; ++k) {
            std::istringstream entries(rows[k]);
            size_t count = 0;
            for (std::string entry; entries >> entry;) ++count;
            EXPECT_EQ(count, k <= 6 ? 9u : 8u) << rows[k];
        }
    }
    // /A: ADC, ADCI, ADD ... down the first column.
    EXPECT_EQ(rows[1].substr(0, 7), "   ADC ");
    EXPECT_EQ(rows[2].substr(0, 7), "   ADCI");
    EXPECT_EQ(rows[3].substr(0, 7), "   ADD ");
    // A prefix that matches nothing prints no row.
    Harness::RunMonitor("I 100\n/AQ\n");
    const std::vector<std::string> none = {"0100: /AQ", "0100: IDL"};
    EXPECT_EQ(RowsAfter("I 100"), none);
}

TEST(EntryKeyboardTest, FormatListPagesInTwoColours) {
    // Escape at the first pause: 19 rows in colour 7, the pause row erased.
    Harness::RunMonitor("I 100\n/IL\n{Esc}");
    std::vector<std::string> rows = RowsAfter("I 100");
    ASSERT_EQ(rows.size(), 23u);
    EXPECT_EQ(rows[0], "0100: /IL");
    EXPECT_EQ(rows[1], "");
    EXPECT_EQ(rows[2], "IDL");
    EXPECT_EQ(rows[3], "LDN  Rn");
    EXPECT_EQ(rows[4], "INC  Rn");
    EXPECT_EQ(rows[18], "OUT  n");
    EXPECT_EQ(rows[20], "BR   aa");
    EXPECT_EQ(rows[21], "");
    EXPECT_EQ(rows[22], "0100: IDL");
    EXPECT_EQ(Harness::Fg(FindRow("BR   aa"), 1), 7);

    // A key shows the next 19 rows in colour 15; Escape at the next pause.
    Harness::RunMonitor("I 100\n/IL\nx{Esc}");
    EXPECT_EQ(Harness::Fg(FindRow("BR   aa"), 1), 7);
    EXPECT_EQ(FindRow("BQ   aa"), FindRow("BR   aa") + 1);
    EXPECT_EQ(Harness::Fg(FindRow("BQ   aa"), 1), 15);
    EXPECT_EQ(Harness::Fg(FindRow("LDXA M(RX)"), 1), 15);
    EXPECT_EQ(Row(48), "");
    EXPECT_EQ(Row(47), "LDXA M(RX)");
    EXPECT_EQ(FindRow("...more..."), 0);

    // The pause itself, in colour 4, while it waits.
    Harness::RunMonitor("I 100\n/IA\n");
    EXPECT_EQ(Row(48), "...more...");
    EXPECT_EQ(Harness::Fg(48, 1), 4);
    EXPECT_EQ(Row(47), "BP");  // alphabetical: ADC ... BNQ BNZ BP
    EXPECT_EQ(Row(29), "ADC  M(RX)");
}

// ---------------------------------------------------------------- clipboard and files

class EntrySourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Harness::ResetSystem();
        temp.emplace("entry");
        folder = temp->Path();
    }

    void TearDown() override {
        FileTable::CloseAll();
        temp.reset();
    }

    // One I command (the parameters after "I") from the top of a blank
    // screen, with keys for its waits; returns the rows it printed.
    static std::vector<std::string> RunI(const std::string& args, const std::string& keys = "x") {
        Console::Reset();
        Headless::ClearEvents();
        std::string error;
        EXPECT_TRUE(Headless::LoadScript(keys, error)) << error;
        std::string a = args;
        try {
            InstructionCommand(a);
        } catch (const Headless::ScriptEnded&) {
            ADD_FAILURE() << "I" << args << " waited for more keys";
        }
        std::vector<std::string> rows;
        for (int r = 1; r <= 49; ++r) rows.push_back(Row(r));
        while (!rows.empty() && rows.back().empty()) rows.pop_back();
        return rows;
    }

    std::optional<Harness::TempFolder> temp;
    fs::path folder;
};

TEST_F(EntrySourceTest, ClipboardLinesOriginsAndListingLines) {
    Headless::SetClipboardText(
        "SEQ\r\n"
        "  ldi 12  \r\n"
        "\r\n"
        "*=0300\n"
        "0100:  7A        REQ\n\r"
        "* 0400\r"
        "0100:  F8 12     lDI 12 ; load\r\n"
        "0105:  7A        ; nothing but a comment\r\n"
        "db \"hi\"");
    const std::vector<std::string> expected = {
        "0000:  7B        SEQ",
        "0001:  F8 12     LDI 12",
        "Program address set to 0300 at program file line #4",
        "0300:  7A        REQ",
        "Ignoring program file line #6: '* 0400'",
        "0301:  F8 12     LDI 12",
        "0303:  48 49     DB  \"HI\"",
        "",
        "Press any key to view program loaded from file:",
        "",
        "0000:  7B        SEQ",
        "0001:  F8 12     LDI 12",
        "0300:  7A        REQ",
        "0301:  F8 12     LDI 12",
        "0303:  48 49     DB  \"HI\"",
    };
    EXPECT_EQ(RunI("C"), expected);
    EXPECT_EQ(Harness::Fg(11, 1), 15);
    EXPECT_EQ(Harness::Fg(9, 1), 7);
    EXPECT_EQ(memory[0x0000], 0x7B);
    EXPECT_EQ(memory[0x0303], 0x48);
    EXPECT_EQ(memory[0x0305], 0x00);
    EXPECT_EQ(Harness::ErrorToneCount(), 0);
}

TEST_F(EntrySourceTest, EmptyClipboardEndsAtOnceAfterAKey) {
    const std::vector<std::string> expected = {"", "Press any key to view program loaded from file:"};
    EXPECT_EQ(RunI("C100"), expected);
    // Until the key comes, the listing is not shown.
    Console::Reset();
    std::string error;
    ASSERT_TRUE(Headless::LoadScript("", error));
    std::string args = "C100";
    EXPECT_THROW(InstructionCommand(args), Headless::ScriptEnded);
    EXPECT_EQ(Row(2), "Press any key to view program loaded from file:");
    EXPECT_EQ(Console::GetCursorRow(), 3);
}

TEST_F(EntrySourceTest, ProgramFileLines) {
    // Lines as written: not upper-cased, trimmed of blanks, TABs and line ends
    // of every kind; empty lines count.
    Harness::WriteFile("PROG.PRG",
              "*=0200\r\n"
              "0100:  F8 12     LDI 12 ; load\r\n"
              "\tSEQ \t\n"
              "\n\r"
              "ldi 12\n"
              "LDI 1a\r"
              "DB \"hi\" 'a\n\r"
              "*= 12345\n"
              "OUT 4\x1a" "SEQ\r\n"  // the file ends at the Ctrl-Z
              "INC R1\r\n");
    const std::vector<std::string> expected = {
        "Program address set to 0200 at program file line #1",
        "0200:  F8 12     LDI 12",
        "0202:  7B        SEQ",
        "Unknown opcode: 'ldi' in 'ldi 12'",
        "0203:  F8 1A     LDI 1A",
        "0205:  68 69 61  DB  \"hi\" 'A",
        "Program address set to 2345 at program file line #8",
        "2345:  64        OUT 4",
        "",
        "Press any key to view program loaded from file:",
        "",
        "0200:  F8 12     LDI 12",
        "0202:  7B        SEQ",
        "0203:  F8 1A     LDI 1A",
        "0205:  68 69 61  DB  \"hi\" 'A",
        "2345:  64        OUT 4",
    };
    EXPECT_EQ(RunI("F100 PROG"), expected);
    EXPECT_EQ(memory[0x0100], 0);  // the listing line's own address is ignored
    EXPECT_EQ(memory[0x0202], 0x7B);
    EXPECT_FALSE(FileTable::IsOpen(1));
    EXPECT_EQ(Harness::ErrorToneCount(), 0);
}

// A line that cannot be read (here one too long to hold) ends the entry at
// once, without the wait for a key, and IF reports it as a failed open.
TEST_F(EntrySourceTest, ALineThatCannotBeReadEndsTheEntry) {
    Harness::WriteFile("LONG.PRG", "SEQ\r\n");
    fs::resize_file("LONG.PRG", 5 + TextFile::kMaxLineLength + 1);  // a line of NUL bytes
    const std::vector<std::string> expected = {
        "0100:  7B        SEQ",
        "",
        "Problem loading file: 'LONG.PRG'  (Err #7: Out of memory)",
    };
    EXPECT_EQ(RunI("F100 LONG", ""), expected);
    EXPECT_EQ(memory[0x0100], 0x7B);
    EXPECT_EQ(errorNumber, 7);
    EXPECT_FALSE(FileTable::IsOpen(1));
    EXPECT_EQ(Harness::ErrorToneCount(), 0);
}

TEST_F(EntrySourceTest, OriginLineWithoutEqualsIsIgnored) {
    Harness::WriteFile("P.PRG", "* 0200\nSEQ\n");
    std::vector<std::string> rows = RunI("F100 P");
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0], "Ignoring program file line #1: '* 0200'");
    EXPECT_EQ(rows[1], "0100:  7B        SEQ");
}

TEST_F(EntrySourceTest, FileNamesAndFolder) {
    struct Case {
        std::string args;
        std::string file;  // written with the line SEQ
        std::string echo;
    };
    const std::vector<Case> cases = {
        {"F100 TEST", "TEST.PRG", "0100:  7B        SEQ"},
        {"F100 TEST.TXT", "TEST.TXT", "0100:  7B        SEQ"},
        {"F100 V1.TEST", "V1.TEST.PRG", "0100:  7B        SEQ"},
        {"F=BLINK", "BLINK.PRG", "0000:  7B        SEQ"},
        {"FBLINK", "INK.PRG", "000B:  7B        SEQ"},  // B is the address, L ends it
        {"F 300   SPACED  ", "SPACED.PRG", "0300:  7B        SEQ"},
        {"F100 LOWER", "lower.prg", "0100:  7B        SEQ"},  // names match in any letter case
    };
    for (bool inFolder : {false, true}) {
        if (inFolder) fs::create_directory("1802programs");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.args + (inFolder ? " in 1802programs" : ""));
            const fs::path file = inFolder ? fs::path("1802programs") / c.file : fs::path(c.file);
            Harness::WriteFile(file, "SEQ");
            std::vector<std::string> rows = RunI(c.args);
            ASSERT_FALSE(rows.empty());
            EXPECT_EQ(rows[0], c.echo);
            fs::remove(file);
        }
    }
}

TEST_F(EntrySourceTest, MissingFileIsReportedWithoutTone) {
    const std::vector<std::string> expected = {"Problem loading file: 'NOPE.PRG'  (Err #53: File not found)"};
    EXPECT_EQ(RunI("F100 NOPE", ""), expected);
    EXPECT_EQ(errorNumber, 53);
    EXPECT_EQ(Harness::ErrorToneCount(), 0);
    // With the program folder present, a file beside it is not read.
    fs::create_directory("1802programs");
    Harness::WriteFile("HERE.PRG", "SEQ");
    EXPECT_EQ(RunI("F=HERE", "")[0], "Problem loading file: 'HERE.PRG'  (Err #53: File not found)");
    EXPECT_EQ(memory[0], 0);
}

// ---------------------------------------------------------------- listings read back

// Every opcode once, with operand bytes, as L would list it: the listing
// through a file and through the clipboard stores the same bytes again.
TEST_F(EntrySourceTest, ProgramListingReadsBackAsTheSameBytes) {
    std::vector<uint8_t> program;
    for (int op = 0; op < 256; ++op) {
        std::string text;
        int16_t length = 0;
        DisassembleInstruction(int16_t(op), 0, 0, 0, 0, text, length);
        program.push_back(uint8_t(op));
        for (int i = 1; i < length; ++i) program.push_back(uint8_t(op * 37 + i * 11));
    }
    const uint16_t start = 0x01F0;  // short branches on both sides of page boundaries
    memory.fill(0);
    std::copy(program.begin(), program.end(), memory.begin() + start);
    uint16_t at = start;
    const std::string listing = ListInstructions(at, int16_t(program.size()), 0, -1);
    ASSERT_EQ(at, uint16_t(start + program.size()));

    for (bool fromFile : {true, false}) {
        SCOPED_TRACE(fromFile ? "file" : "clipboard");
        memory.fill(0);
        if (fromFile) {
            Harness::WriteFile("LISTING.PRG", listing);
            RunI("F1F0 LISTING");
        } else {
            Headless::SetClipboardText(listing);
            RunI("C1F0");
        }
        EXPECT_TRUE(std::equal(program.begin(), program.end(), memory.begin() + start));
        EXPECT_EQ(memory[start - 1], 0);
        EXPECT_EQ(memory[start + program.size()], 0);
    }
}

// ---------------------------------------------------------------- through the driver

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        size_t end = line.find_last_not_of(' ');
        lines.push_back(end == std::string::npos ? std::string() : line.substr(0, end + 1));
    }
    return lines;
}

TEST(EntryScreenTest, KeyboardSessionThroughTheDriver) {
    auto lines = Lines(Harness::RunDriver("--attrs --events", "I 200\nLDI 'A\nBR *-2\nOUT 9\nLDI\n"));
    ASSERT_EQ(lines.size(), 100u);  // no tone
    const std::vector<std::string> screen(lines.begin() + 39, lines.begin() + 50);  // rows 40-50
    const std::vector<std::string> expected = {
        ">I 200",
        "0200: LDI 'A",
        "0200:  F8 41     LDI 41",
        "0202: BR *-2",
        "0202:  30 00     BR 00     ' *-2",
        "0204: OUT 9",
        "Illegal I/O port '9' for OUT in 'OUT 9'",
        "0204: LDI",
        "Illegal immediate byte value '' for LDI in 'LDI'",
        "0204: IDL",  // the next prompt with its shadow
        "",
    };
    EXPECT_EQ(screen, expected);
    // Colours (the attribute rows follow the screen): the echo 15 on 0, a
    // message 7 on 0, the shadow 8 on 0.
    EXPECT_EQ(lines[50 + 41].substr(0, 2), "f0");
    EXPECT_EQ(lines[50 + 41].substr(17 * 3, 2), "f0");
    EXPECT_EQ(lines[50 + 45].substr(0, 2), "70");
    EXPECT_EQ(lines[50 + 48].substr(6 * 3, 2), "80");
}

TEST(EntryScreenTest, ClipboardEntryThroughTheDriver) {
    const std::string path = ::testing::TempDir() + "vantrel-entry-clip.txt";
    std::ofstream(path) << "*=300\r\nldi 'a\r\n0302:  7B        SEQ\r\n";
    auto lines = Lines(Harness::RunDriver("--clipboard " + path, "IC\nx?\n"));
    std::remove(path.c_str());
    ASSERT_EQ(lines.size(), 50u);
    const std::vector<std::string> tail(lines.begin() + 34, lines.begin() + 50);
    const std::vector<std::string> expected = {
        ">IC",
        "Program address set to 0300 at program file line #1",
        "0300:  F8 41     LDI 41",  // the clipboard is upper-cased once
        "0302:  7B        SEQ",
        "",
        "Press any key to view program loaded from file:",
        "",
        "0300:  F8 41     LDI 41",
        "0302:  7B        SEQ",
        "",
        "",
        ">?",
        " Commands:  Hlp, Abt, Brk, Calc, CLR, CLM, CLS, Dmp, Ent, FDir, FLdX, FSavX,",
        "            GO, Inp, Lst, MC, MM, Reg, SS, Trac, eXec, Quit",
        ">",
        "",
    };
    EXPECT_EQ(tail, expected);
}

}  // namespace
