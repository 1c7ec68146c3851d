// The L and LL commands: how the parameters choose the start, the count and
// the target; the listing file's bytes and its failures; the clipboard; and
// the empty-line repeat through the command loop. Every test runs in a fresh
// temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "isa/isa.h"
#include "machine/state.h"
#include "monitor/monitor.h"
#include "platform/headless.h"
#include "platform/runtime_errors.h"
#include "tests/harness.h"
#include "text/text.h"

namespace fs = std::filesystem;

namespace {

using Harness::Row;

// n listing lines of one-byte IDL instructions from an address, each with its CR.
std::string IdleLines(uint16_t address, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += FormatHex4(uint16_t(address + i)) + ":  00        IDL\r";
    return text;
}

// A small program at 0100 whose lines are of every length.
void LoadProgram() {
    const uint8_t bytes[] = {0xF8, 0x12, 0x30, 0x00, 0xC0, 0x01, 0x23, 0x7A};
    std::copy(std::begin(bytes), std::end(bytes), memory.begin() + 0x100);
}

const std::string kProgramLines =
    "0100:  F8 12     LDI 12\r"
    "0102:  30 00     BR 0100\r"
    "0104:  C0 01 23  LBR 0123\r"
    "0107:  7A        REQ\r";

class ListTest : public ::testing::Test {
protected:
    void SetUp() override {
        Harness::ResetSystem();
        listAddress = 0;
        temp.emplace("list");
        folder = temp->Path();
    }

    void TearDown() override {
        temp.reset();
    }

    // One L or LL command (the parameters after the code) from the top of a blank screen.
    void List(const std::string& args, const std::string& code = "L") {
        Console::Reset();
        Headless::ClearEvents();
        std::string argsCopy = args;
        codeAfter = code;
        ListCommand(argsCopy, codeAfter);
    }

    std::string codeAfter;
    std::optional<Harness::TempFolder> temp;
    fs::path folder;
};

TEST_F(ListTest, ParametersChooseStartAndCount) {
    // Memory is all 00 (one-byte IDL instructions), so a listing of n lines
    // from a start moves listAddress by n; its first line is on row 1, or,
    // when it scrolled, its last line on row 48.
    struct Case {
        std::string args, code;
        uint16_t before, start;
        int lines;
        std::string codeAfter;
    };
    const std::vector<Case> cases = {
        {" 100", "L", 0, 0x100, 16, "L"},
        {"100", "L", 0, 0x100, 16, "L"},
        {" 100 10F", "L", 0, 0x100, 16, "L"},  // 16 bytes
        {" 100 100", "L", 0, 0x100, 1, "L"},
        {" 100 X.TXT", "L", 0, 0x100, 16, "L"},  // X is no digit: nothing more is read
        {" 100 FILE", "L", 0, 0x100, 240, "L"},  // the end 000F lies below the start
        {" 200 100", "L", 0, 0x200, 255, "L"},   // a reversed range counts instructions
        {" 100 200 300", "L", 0, 0x100, 257, "L"},  // the rest names no target
        {" 100>PROG", "L", 0, 0x100, 16, "L"},      // no blank before it: the target is not read
        {" 12345", "L", 0, 0x2345, 16, "L"},        // the low 16 bits of the start
        {" 123456789ABCDEF0123", "L", 0, 0x0123, 16, "L"},
        {" G", "L", 0x500, 0x0000, 16, "L"},  // no digit: 0000
        {"", "L", 0x123, 0x123, 1, "L"},      // the empty-line repeat: one line
        {"L", "L", 0x123, 0x123, 16, "L"},
        {"", "LL", 0x123, 0x123, 16, "LL"},
        {" 100 200", "LL", 0x123, 0x123, 16, "LL"},  // LL ignores its parameters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code + c.args);
        listAddress = c.before;
        List(c.args, c.code);
        if (c.lines <= 48) {
            EXPECT_EQ(Row(1), FormatHex4(c.start) + ":  00        IDL");
            EXPECT_EQ(Row(c.lines + 1), "");
        } else {
            EXPECT_EQ(Row(48), FormatHex4(uint16_t(c.start + c.lines - 1)) + ":  00        IDL");
        }
        EXPECT_EQ(listAddress, uint16_t(c.start + c.lines));
        EXPECT_EQ(codeAfter, c.codeAfter);
        EXPECT_EQ(Harness::ErrorToneCount(), 0);
    }
}

TEST_F(ListTest, ScreenListingOfAProgram) {
    LoadProgram();
    List(" 100 107");
    EXPECT_EQ(Row(1), "0100:  F8 12     LDI 12");
    EXPECT_EQ(Row(2), "0102:  30 00     BR 0100");
    EXPECT_EQ(Row(3), "0104:  C0 01 23  LBR 0123");
    EXPECT_EQ(Row(4), "0107:  7A        REQ");
    EXPECT_EQ(Row(5), "");
    EXPECT_EQ(listAddress, 0x108);
    EXPECT_EQ(Console::GetCursorRow(), 5);
    EXPECT_EQ(Console::GetCursorColumn(), 1);
}

TEST_F(ListTest, CountZeroAndRangesPastTheTop) {
    // Count 0 from 0100: the note, then the ten lines of the safety limit.
    List(" 100 FF");
    EXPECT_EQ(Row(1), "   (truncated to top of RAM)");
    EXPECT_EQ(Row(2), "0100:  00        IDL");
    EXPECT_EQ(Row(11), "0109:  00        IDL");
    EXPECT_EQ(Row(12), "");
    // Count 0 from 0000: ten lines and no note.
    List(" 0 FFFF");
    EXPECT_EQ(Row(1), "0000:  00        IDL");
    EXPECT_EQ(Row(10), "0009:  00        IDL");
    EXPECT_EQ(Row(11), "");
    // A byte range that would wrap stops at the top of memory.
    List(" FFF8 7");
    EXPECT_EQ(Row(1), "   (truncated to top of RAM)");
    EXPECT_EQ(Row(9), "FFFF:  00        IDL");
    EXPECT_EQ(Row(10), "");
    EXPECT_EQ(listAddress, 0x0000);
}

TEST_F(ListTest, InstructionCountsPastSixteenThousandLinesAreListedInFull) {
    // An end address below the start gives 65536 - (end - start + 1)
    // instructions: each of these lists exactly that many, wrapping at FFFF.
    struct Case {
        std::string args;
        int lines;
    };
    const std::vector<Case> cases = {
        {" 0 BFFE >>>", 16385},
        {" 8000 3FFE >>>", 16385},
        {" 1 8000 >>>", 32768},
        {" 0 8000 >>>", 32767},
        {" 4000 3FFF >>>", 0},  // the whole of memory counts 0 bytes: the note and ten lines
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("L" + c.args);
        const uint16_t start = uint16_t(std::stoi(c.args.substr(1), nullptr, 16));
        List(c.args);
        const std::string text = Headless::ClipboardText();
        if (c.lines == 0) {
            EXPECT_EQ(text, "   (truncated to top of RAM)\r" + IdleLines(start, 10));
            EXPECT_EQ(Row(1), "Stored 0 disassembled bytes in clipboard copy/paste buffer.");
            continue;
        }
        EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), c.lines);
        EXPECT_EQ(text.substr(text.size() - 21), FormatHex4(uint16_t(start + c.lines - 1)) + ":  00        IDL\r");
        EXPECT_EQ(listAddress, uint16_t(start + c.lines));
        EXPECT_EQ(Row(1), "Stored " + std::to_string(c.lines) + " disassembled lines in clipboard copy/paste buffer.");
    }
}

TEST_F(ListTest, ClipboardTarget) {
    LoadProgram();
    List(" 100 >>>");
    EXPECT_EQ(Row(1), "Stored 16 disassembled lines in clipboard copy/paste buffer.");
    EXPECT_EQ(Row(2), "");
    EXPECT_EQ(Headless::ClipboardText(), kProgramLines + IdleLines(0x108, 12));  // CR alone, no CR LF
    List(" 100 107 >>>");
    EXPECT_EQ(Row(1), "Stored 8 disassembled bytes in clipboard copy/paste buffer.");
    EXPECT_EQ(Headless::ClipboardText(), kProgramLines);
    // An end address written against the target is not used: sixteen lines.
    List(" 100 107>>>");
    EXPECT_EQ(Row(1), "Stored 16 disassembled lines in clipboard copy/paste buffer.");
    EXPECT_TRUE(Harness::FolderEntries(".").empty());
}

TEST_F(ListTest, ListingFileIsCreatedThenAppended) {
    LoadProgram();
    const std::string sixteen = kProgramLines + IdleLines(0x108, 12);
    List(" 100 >prog");
    EXPECT_EQ(Row(1), "Output 16 disassembled lines to file prog.lst");
    EXPECT_EQ(Row(2), "");
    EXPECT_EQ(Harness::ReadFile("prog.lst"), sixteen + "\r\n");  // CR-only lines, one CR LF for the block

    List(" 100 107 >>PROG");
    EXPECT_EQ(Row(1), "Appended 8 disassembled bytes to file prog.lst");
    EXPECT_EQ(Harness::ReadFile("prog.lst"), sixteen + "\r\n" + kProgramLines + "\r\n");

    // Blanks after ">" or ">>" are not part of the name.
    List(" 100 107 >>  prog");
    EXPECT_EQ(Row(1), "Appended 8 disassembled bytes to file prog.lst");
    List(" 100 107 >  prog");
    EXPECT_EQ(Row(1), "Output 8 disassembled bytes to file prog.lst");
    EXPECT_EQ(Harness::ReadFile("prog.lst"), kProgramLines + "\r\n");  // ">" starts the file again
    EXPECT_EQ(Harness::FolderEntries("."), std::vector<std::string>{"prog.lst"});
}

TEST_F(ListTest, ListingFileNames) {
    struct Case {
        std::string args, fileName, message;
    };
    const std::vector<Case> cases = {
        {" 100 >PROG", "prog.lst", "Output 16 disassembled lines to file prog.lst"},
        {" 100 >NAME.TXT", "name.txt", "Output 16 disassembled lines to file name.txt"},
        {" 100 >A.B.C", "a.b.c", "Output 16 disassembled lines to file a.b.c"},
        {" 100 110>OUT", "out.lst", "Output 16 disassembled lines to file out.lst"},
        {" 100 110 >>NEW", "new.lst", "Appended 17 disassembled bytes to file new.lst"},  // append creates
        {" 100 FE >ONE", "one.lst", "Output 1 disassembled lines to file one.lst"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("L" + c.args);
        List(c.args);
        EXPECT_EQ(Harness::FolderEntries("."), std::vector<std::string>{c.fileName});
        EXPECT_EQ(Row(1), c.message);
        fs::remove(c.fileName);
    }
}

TEST_F(ListTest, ListingFileGoesInto1802Programs) {
    fs::create_directory("1802programs");
    List(" 100 >prog");
    EXPECT_EQ(Row(1), "Output 16 disassembled lines to file prog.lst");
    EXPECT_EQ(Harness::ReadFile("1802programs/prog.lst"), IdleLines(0x100, 16) + "\r\n");
    EXPECT_EQ(Harness::FolderEntries("."), std::vector<std::string>{"1802programs"});
}

TEST_F(ListTest, FailedListingFileIsReportedAndNotClaimed) {
    // No such folder: nothing is written and nothing claims it was.
    listAddress = 0x0777;
    List(" 100 >missing/prog");
    EXPECT_EQ(Row(1), "Problem writing file: 'missing/prog.lst'  (Err #76: Path not found)");
    EXPECT_EQ(Row(2), "");
    EXPECT_TRUE(Harness::FolderEntries(".").empty());
    EXPECT_EQ(listAddress, 0x0100);  // the start was taken; nothing was listed
    // A folder in place of the file.
    fs::create_directory("dir.lst");
    List(" 100 >>dir");
    EXPECT_EQ(Row(1), "Problem writing file: 'dir.lst'  (Err #75: Path/File access error)");
    // A device in place of the file (through a link): refused before any write.
    fs::create_symlink("/dev/null", "null.lst");
    List(" 100 >null");
    EXPECT_EQ(Row(1), "Problem writing file: 'null.lst'  (Err #75: Path/File access error)");
    EXPECT_EQ(fs::read_symlink("null.lst"), "/dev/null");
    // The data cannot be written out (a file-size limit below the listing's
    // length stops the write, as a full disk would): the failure shows when
    // the file is closed.
    {
        Harness::FileSizeLimit noRoom(100);
        List(" 100 >full");
    }
    EXPECT_EQ(Row(1), "Problem writing file: 'full.lst'  (Err #61: Disk full)");
    EXPECT_EQ(Row(2), "");
}

// The message is printed in two pieces, so that with a long name the second
// piece starts a row of its own rather than wrapping at the row's end.
TEST_F(ListTest, TheMessageOfALongNameStartsARowOfItsOwn) {
    const std::string name(80, 'n');
    List(" 100 >" + name);
    EXPECT_EQ(Row(1), "Output");
    EXPECT_EQ(Row(2), " 16 disassembled lines to file " + name + ".lst");
    List(" 100 107 >>" + name);
    EXPECT_EQ(Row(1), "Appended");
    EXPECT_EQ(Row(2), " 8 disassembled bytes to file " + name + ".lst");
    EXPECT_EQ(Row(3), "");
}

TEST_F(ListTest, RepeatContinuesTheListingInPlaceOfThePrompt) {
    Harness::RunMonitor("L 100\n\n\n");
    // Sixteen lines after the command line, then the two repeats, each on
    // the row of the prompt it replaces.
    EXPECT_EQ(Row(30), ">L 100");
    EXPECT_EQ(Row(31), "0100:  00        IDL");
    EXPECT_EQ(Row(46), "010F:  00        IDL");
    EXPECT_EQ(Row(47), "0110:  00        IDL");
    EXPECT_EQ(Row(48), "0111:  00        IDL");
    EXPECT_EQ(Row(49), ">");
    EXPECT_EQ(cmdCode, "L");
    EXPECT_EQ(listAddress, 0x0112);
    EXPECT_EQ(Harness::ErrorToneCount(), 0);

    // LL lists the next sixteen, and its repeat the sixteen after them,
    // with no line lost or doubled at the seam.
    Harness::RunMonitor("L 100\nLL\n\n");
    EXPECT_EQ(Row(16), ">LL");
    for (int i = 0; i < 32; ++i) EXPECT_EQ(Row(17 + i), FormatHex4(uint16_t(0x110 + i)) + ":  00        IDL");
    EXPECT_EQ(Row(49), ">");
    EXPECT_EQ(cmdCode, "LL");

    // The empty line after L alone lists one more line, and a typed L alone starts below its line.
    Harness::RunMonitor("L\n\n");
    EXPECT_EQ(Row(46), ">L");
    EXPECT_EQ(Row(47), "0000:  00        IDL");
    EXPECT_EQ(Row(48), "0001:  00        IDL");
}

}  // namespace
