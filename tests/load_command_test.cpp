// The FL command: parameters, file names, the programs folder, failed opens,
// the clipboard, line ends, large loads, round trips with FS and srec_cat,
// and screen scenarios through the headless driver.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/files.h"
#include "machine/state.h"
#include "monitor/monitor.h"
#include "panel/panel.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "tests/harness.h"
#include "tests/load_support.h"
#include "text/text.h"

namespace fs = std::filesystem;

namespace {

using LoadSupport::ErrorRows;
using LoadSupport::Stored;
using LoadSupport::SuccessRow;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
    }
    return lines;
}

void FillRandom(uint32_t seed) {
    for (auto& cell : memory) {
        seed = seed * 1103515245u + 12345u;
        cell = uint8_t(seed >> 16);
    }
}

using LoadCommandTest = LoadSupport::LoadTest;

TEST_F(LoadCommandTest, MissingOrUnknownParametersSoundTheTone) {
    struct Case {
        std::string args, row;
    };
    const std::vector<Case> cases = {
        {"", "No parameters"},
        {"   ", "No parameters"},
        {"X PROG", "Unknown file format specification: 'X', expected I, H or D"},
        {"P PROG", "Unknown file format specification: 'P', expected I, H or D"},
        {" <<<", "Unknown file format specification: '<', expected I, H or D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("FL" + c.args);
        EXPECT_EQ(FL(c.args), std::vector<std::string>{c.row});
        EXPECT_EQ(Harness::ErrorToneCount(), 1);
    }
}

// Which file each parameter text opens: each file loads one byte of its own.
TEST_F(LoadCommandTest, NamesGetTheirDefaultExtension) {
    struct Case {
        std::string args, file, text;
    };
    const std::vector<Case> cases = {
        {"I BLINK", "BLINK.HEX", ":0100000011EE"},
        {"IBLINK", "BLINK.HEX", ":0100000011EE"},
        {"I    BLINK   ", "BLINK.HEX", ":0100000011EE"},
        {"I BLINK.TXT", "BLINK.TXT", ":0100000011EE"},
        {"H A.B.CDEF", "A.B.CDEF.HH", "11"},
        {"H X.Y", "X.Y", "11"},
        {"D TABLE", "TABLE.DEC", "17"},
        {"DTABLE.", "TABLE.", "17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("FL" + c.args);
        for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
        Harness::WriteFile(c.file, c.text);
        EXPECT_EQ(FL(c.args), std::vector<std::string>{SuccessRow(1, "0000", "0000")});
        ExpectMemory({{0x0000, {0x11}}});
        // Without the file, the open fails naming exactly that file.
        fs::remove(c.file);
        EXPECT_EQ(FL(c.args),
                  std::vector<std::string>{"Problem loading file: '" + c.file + "'  (Err #53: File not found)"});
    }
}

TEST_F(LoadCommandTest, StartAddresses) {
    Harness::WriteFile("PROG.HH", "11 22");
    Harness::WriteFile("PROG.DEC", "17");
    Harness::WriteFile("PROG.HEX", ":0100050011E9");
    Headless::SetClipboardText("11 22");
    struct Case {
        std::string args;
        uint16_t at;
    };
    const std::vector<Case> cases = {
        {"H PROG 100", 0x0100},       {"H PROG", 0x0000},       {"H PROG XYZ", 0x0000},
        {"H PROG 1F00 2000", 0x1F00}, {"H PROG  1F00", 0x1F00}, {"H PROG 12345", 0x2345},
        {"H <<< 100", 0x0000},        {"D PROG 3", 0x0003},     {"I PROG 100", 0x0005},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("FL" + c.args);
        std::vector<std::string> rows = FL(c.args);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].substr(rows[0].size() - 12, 4), FormatHex4(c.at)) << rows[0];
        EXPECT_EQ(memory[c.at], 0x11);
    }
}

// A failed open names the file without its folder, sounds no tone, leaves
// the colour and nothing open, and keeps the error number.
TEST_F(LoadCommandTest, FailedOpens) {
    struct Case {
        std::string what, args, shownName;
        int16_t error;
    };
    fs::create_directory("DIR.HEX");
    fs::create_symlink("/dev/null", "NULL.HEX");
    const std::vector<Case> cases = {
        {"a missing file", "I NONE", "NONE.HEX", 53},
        {"a folder", "I DIR", "DIR.HEX", 75},
        {"a device", "I NULL", "NULL.HEX", 75},
        {"a missing folder", "H NOSUCH/PROG", "NOSUCH/PROG.HH", 76},
        {"no name", "D", ".DEC", 53},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Console::Reset();
        Headless::ClearEvents();
        Console::SetColor(2, 1);
        errorNumber = 0;
        cmdArgs = c.args;
        LoadFileCommand(cmdArgs);
        EXPECT_EQ(Harness::Row(1), "Problem loading file: '" + c.shownName + "'  (" + GetErrorText(c.error, -1) + ")");
        EXPECT_EQ(Harness::Row(2), "");
        EXPECT_EQ(errorNumber, c.error);
        EXPECT_EQ(Harness::ErrorToneCount(), 0);
        EXPECT_EQ(Console::CurrentForeground(), 2);
        EXPECT_EQ(Console::CurrentBackground(), 1);
        EXPECT_FALSE(FileTable::IsOpen(kProgramFile));
    }
}

// A line that cannot be read (here one too long to hold) ends the load with
// the failure line of a file that cannot be opened: no tone, the bytes of the
// lines before it stored, the file closed and the error number kept.
TEST_F(LoadCommandTest, ALineThatCannotBeReadEndsTheLoad) {
    struct Case {
        std::string letter, file, firstLine;
    };
    const std::vector<Case> cases = {
        {"I", "LONG.HEX", ":0100000011EE"},
        {"H", "LONG.HH", "11"},
        {"D", "LONG.DEC", "17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Harness::WriteFile(c.file, c.firstLine + "\r\n");
        fs::resize_file(c.file, c.firstLine.size() + 2 + TextFile::kMaxLineLength + 1);  // a line of NUL bytes
        EXPECT_EQ(FL(c.letter + " LONG"),
                  std::vector<std::string>{"Problem loading file: '" + c.file + "'  (Err #7: Out of memory)"});
        ExpectMemory({{0x0000, {0x11}}});
        EXPECT_EQ(errorNumber, 7);
        EXPECT_EQ(Harness::ErrorToneCount(), 0);
        EXPECT_FALSE(FileTable::IsOpen(kProgramFile));
        EXPECT_EQ(Console::CurrentForeground(), 7);
    }
}

// A Ctrl-Z ends a file (see the readers' tables), but on the clipboard it
// is a character like any other: here a line of its own, a comment to FL I.
TEST_F(LoadCommandTest, TheClipboardHasNoEndMarker) {
    const std::string text = ":0100000011EE\r\n\x1a\r\n:0100010022DC\r\n";
    EXPECT_EQ(FLClipboard("I <<<", text),
              (std::vector<std::string>{"Warning: Non-colon at start of line, line treated as comment:", "   \u2192",
                                        "", SuccessRow(2, "0000", "0001")}));
    ExpectMemory({{0x0000, {0x11, 0x22}}});
    Harness::WriteFile("PROG.HEX", text);
    EXPECT_EQ(FL("I PROG"), std::vector<std::string>{SuccessRow(1, "0000", "0000")});
    ExpectMemory({{0x0000, {0x11}}});
}

TEST_F(LoadCommandTest, AnEarlierErrorDoesNotFailTheLoad) {
    Harness::WriteFile("PROG.HH", "11");
    errorNumber = 53;
    EXPECT_EQ(FL("H PROG"), std::vector<std::string>{SuccessRow(1, "0000", "0000")});
    EXPECT_EQ(errorNumber, 0);
}

TEST_F(LoadCommandTest, ReadsFromTheProgramsFolderWhenItExists) {
    Harness::WriteFile("PROG.HH", "22");
    fs::create_directory("1802programs");
    Harness::WriteFile("1802programs/PROG.HH", "11");
    EXPECT_EQ(FL("H PROG"), std::vector<std::string>{SuccessRow(1, "0000", "0000")});
    ExpectMemory({{0x0000, {0x11}}});
    EXPECT_EQ(FL("H OTHER"), std::vector<std::string>{"Problem loading file: 'OTHER.HH'  (Err #53: File not found)"});
}

// Upper-case names find files written in lower or mixed case, in the
// working folder and in the programs folder.
TEST_F(LoadCommandTest, NamesMatchFilesInAnyLetterCase) {
    Harness::WriteFile("blink.hex", ":0100000011EE");
    EXPECT_EQ(FL("I BLINK"), std::vector<std::string>{SuccessRow(1, "0000", "0000")});
    fs::create_directory("1802Programs");
    Harness::WriteFile("1802Programs/Table.Dec", "34");
    EXPECT_EQ(FL("D TABLE"), std::vector<std::string>{SuccessRow(1, "0000", "0000")});
    ExpectMemory({{0x0000, {34}}});
}

TEST_F(LoadCommandTest, EmptySourcesStoreNothing) {
    Harness::WriteFile("EMPTY.HEX", "");
    Harness::WriteFile("EMPTY.HH", "");
    Harness::WriteFile("EMPTY.DEC", "");
    const std::string none = SuccessRow(0, "0000", "0000");
    for (const std::string letter : {"I", "H", "D"}) {
        SCOPED_TRACE(letter);
        EXPECT_EQ(FL(letter + " EMPTY"), std::vector<std::string>{none});
        EXPECT_EQ(FLClipboard(letter + " <<<", ""), std::vector<std::string>{none});
        EXPECT_EQ(FLClipboard(letter + " <<<", "     "), std::vector<std::string>{none});
        EXPECT_EQ(Harness::ErrorToneCount(), 0);
    }
}

// Every line-end form splits the same lines, from a file and from the
// clipboard; empty lines count for the line number of a later error.
TEST_F(LoadCommandTest, LineEndsAndLineNumbers) {
    const std::vector<std::string> ends = {"\r\n", "\n\r", "\n", "\r"};
    const std::vector<std::string> rows =
        ErrorRows(4, 6, "O\n", "Formatting error, unrecognizable or unparsable data (HELLO)", "Hex load aborted, ", 2);
    for (const std::string& end : ends) {
        const std::string text = "01" + end + "02" + end + end + "HELLO" + end;
        SCOPED_TRACE(::testing::PrintToString(end));
        Harness::WriteFile("PROG.HH", text);
        EXPECT_EQ(FL("H PROG"), rows);
        ExpectMemory({{0x0000, {0x01, 0x02}}});
        EXPECT_EQ(FLClipboard("H <<<", text), rows);
        ExpectMemory({{0x0000, {0x01, 0x02}}});
    }
    // CR CR and LF LF are two line ends.
    EXPECT_EQ(
        FLClipboard("H <<<", "01\r\r\rHELLO"),
        ErrorRows(4, 6, "O\n", "Formatting error, unrecognizable or unparsable data (HELLO)", "Hex load aborted, ", 1));
}

// Every FL makes the panel refresh mark first, whatever follows.
TEST_F(LoadCommandTest, MarksThePanelForARefresh) {
    Harness::WriteFile("PROG.HH", "11 HELLO");
    for (const std::string args : {"", "X", "I NONE", "H PROG", "H <<<"}) {
        SCOPED_TRACE("FL" + args);
        panelShownPC = 0x1234;
        panelRefreshPending = false;
        FL(args);
        EXPECT_EQ(panelShownPC, 0xEDCB);
        EXPECT_TRUE(panelRefreshPending);
    }
}

// FS followed by FL I gives back every byte of the whole address range.
TEST_F(LoadCommandTest, SaveAndLoadTheWholeMemory) {
    FillRandom(2024);
    const auto saved = memory;
    Console::Reset();
    cmdArgs = "I ALL 0 FFFF";
    SaveIntelHex();
    ASSERT_EQ(Harness::Row(1), "Saved to output file: ALL.HEX");
    EXPECT_EQ(FL("I ALL"), std::vector<std::string>{SuccessRow(65536, "0000", "FFFF")});
    EXPECT_TRUE(memory == saved);
}

// Counts, line numbers and positions above 32767 print as positive numbers;
// a line of any length and a clipboard of many lines load.
TEST_F(LoadCommandTest, LargeLoads) {
    std::string pairs;
    for (int i = 0; i < 65536; ++i) pairs += FormatHex2(int16_t(i * 7));
    Harness::WriteFile("LONG.HH", pairs);
    EXPECT_EQ(FL("H LONG"), std::vector<std::string>{SuccessRow(65536, "0000", "FFFF")});
    for (int i = 0; i < 65536; i += 4099) EXPECT_EQ(memory[size_t(i)], uint8_t(i * 7)) << i;

    Harness::WriteFile("LONG.HH", std::string(40000, '0') + "HELLO");
    EXPECT_EQ(FL("H LONG"), ErrorRows(1, 40006, "O\n", "Formatting error, unrecognizable or unparsable data (HELLO)",
                                      "Hex load aborted, ", 20000));

    // Decimal text: a long line of digit pairs, and a number with many commas.
    Harness::WriteFile("LONG.DEC", pairs + "H\n1" + std::string(200000, ',') + "0\n");
    EXPECT_EQ(FL("D LONG FFFF"), std::vector<std::string>{SuccessRow(65537, "FFFF", "FFFF")});
    EXPECT_EQ(memory[0xFFFF], 0x0A);
    EXPECT_EQ(memory[0x0000], uint8_t(7));

    std::string lines;
    for (int i = 0; i < 200000; ++i) lines += "7\r\n";
    EXPECT_EQ(FLClipboard("D <<<", lines + "B"),
              ErrorRows(200001, 3, "\n", "Illegal binary value ()", "Hex load aborted, ", 200000));
    ExpectMemory({{0x0000, std::vector<uint8_t>(65536, 7)}});
}

// ---------------------------------------------------------------- srec_cat

bool HaveSrecCat() { return std::system("command -v srec_cat > /dev/null 2>&1") == 0; }

// Intel HEX as srec_cat writes it with 16-bit addresses, loaded by FL I.
TEST_F(LoadCommandTest, LoadsIntelHexWrittenBySrecCat) {
    if (!HaveSrecCat()) GTEST_SKIP() << "srec_cat is not installed";
    FillRandom(77);
    const auto source = memory;
    {
        std::ofstream out("data.bin", std::ios::binary);
        out.write(reinterpret_cast<const char*>(source.data()), std::streamsize(source.size()));
    }
    struct Layout {
        std::string what, inputs, options;
        std::vector<std::pair<uint32_t, uint32_t>> ranges;  // inclusive
        std::string first, last;
    };
    // "data.bin -binary -crop a b -offset 0" keeps bytes a to b-1 at their own addresses.
    const std::vector<Layout> layouts = {
        {"16 bytes a record", "data.bin -binary -crop 0x1000 0x1400", "-obs=16", {{0x1000, 0x13FF}}, "1000", "13FF"},
        {"32 bytes a record, odd ends",
         "data.bin -binary -crop 0x0123 0x0456",
         "-obs=32",
         {{0x0123, 0x0455}},
         "0123",
         "0455"},
        {"gaps",
         "data.bin -binary -crop 0x0000 0x0010 0x0200 0x0305 0x8000 0x8001",
         "-obs=32",
         {{0x0000, 0x000F}, {0x0200, 0x0304}, {0x8000, 0x8000}},
         "0000",
         "8000"},
        {"a range ending at FFFF",
         "data.bin -binary -crop 0xFF00 0x10000",
         "-obs=16",
         {{0xFF00, 0xFFFF}},
         "FF00",
         "FFFF"},
        {"an entry address in the end record",
         "data.bin -binary -crop 0x0400 0x049E",
         "-obs=16 -execution-start-address=0x0400",
         {{0x0400, 0x049D}},
         "0400",
         "049D"},
        {"the whole memory", "data.bin -binary", "-obs=32", {{0x0000, 0xFFFF}}, "0000", "FFFF"},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.what);
        const std::string command =
            "srec_cat " + layout.inputs + " -o SREC.HEX -intel -address-length=2 " + layout.options + " 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        int64_t count = 0;
        std::vector<Stored> expected;
        for (auto [start, end] : layout.ranges) {
            count += end - start + 1;
            expected.push_back(
                {uint16_t(start), std::vector<uint8_t>(source.begin() + start, source.begin() + end + 1)});
        }
        EXPECT_EQ(FL("I SREC"), std::vector<std::string>{SuccessRow(count, layout.first, layout.last)});
        ExpectMemory(expected);
    }
}

// ---------------------------------------------------------------- driver

TEST_F(LoadCommandTest, ScreenOfAFailedLoad) {
    Harness::WriteFile("BAD.HEX", ":0100000011EE\n:0100010001FF\n");
    std::vector<std::string> lines = Lines(Harness::RunDriver("--attrs --events", "FLI BAD\nD0\n"));
    ASSERT_EQ(lines.size(), 101u);
    const std::vector<std::string> screen(lines.begin() + 40, lines.begin() + 49);
    const std::vector<std::string> expected = {
        ">FLI BAD",
        "Error at Line 2, near character 14:",
        "F",
        "...",
        "     Checksum is invalid! (found FF, expected FD)",
        "Intel hex load aborted, 2 bytes stored.",
        ">D0",
        "0000 11 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00   ◄☺..............",
        ">",
    };
    EXPECT_EQ(screen, expected);
    // The report is red on black, the prompt after it white again.
    for (int row = 41; row <= 45; ++row) EXPECT_EQ(lines[size_t(50 + row)].substr(0, 2), "40") << row;
    EXPECT_EQ(lines[50 + 46].substr(0, 2), "70");
    EXPECT_EQ(lines[100], "tone 261.63 Hz 0.250 s sounding 0.21875 s volume 0.25");
}

// AddressSanitizer's shadow memory cannot live under a limit of the address space.
#ifdef __SANITIZE_ADDRESS__
const std::string kMemoryLimit;
#else
const std::string kMemoryLimit = "ulimit -v 4000000; ";
#endif

// FL, IF and L on what is no regular file: a FIFO, whose open would wait for
// a writer, and a link to /dev/zero, whose reads never end, are refused at
// once with Err #75, and the session goes on. The driver runs under a time
// limit (and a memory limit), so that a regression fails here rather than
// hang the tests or take the machine's memory.
TEST_F(LoadCommandTest, WhatIsNoRegularFileIsRefusedAtOnce) {
    for (const std::string name : {"FIFO.HEX", "FIFO.PRG", "fifo.lst"}) ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
    for (const std::string name : {"ZERO.HEX", "ZERO.PRG", "zero.lst"}) fs::create_symlink("/dev/zero", name);
    const std::string refused = "  (Err #75: Path/File access error)";
    struct Case {
        std::string command, row;
    };
    const std::vector<Case> cases = {
        {"FLI FIFO", "Problem loading file: 'FIFO.HEX'" + refused},
        {"IF0 FIFO", "Problem loading file: 'FIFO.PRG'" + refused},
        {"L 0 >FIFO", "Problem writing file: 'fifo.lst'" + refused},
        {"FLI ZERO", "Problem loading file: 'ZERO.HEX'" + refused},
        {"IF0 ZERO", "Problem loading file: 'ZERO.PRG'" + refused},
        {"L 0 >ZERO", "Problem writing file: 'zero.lst'" + refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        int exitCode = -1;
        const std::vector<std::string> lines =
            Lines(Harness::RunDriverWith(kMemoryLimit + "timeout 10 ", "", c.command + "\nD0\n", &exitCode));
        EXPECT_EQ(exitCode, 0);
        ASSERT_EQ(lines.size(), 50u);
        EXPECT_EQ(lines[44], ">" + c.command);
        EXPECT_EQ(lines[45], c.row);
        EXPECT_EQ(lines[46], ">D0");
    }
}

// A clipboard load through the command loop: the panel shows the new code,
// and an empty line after FL does not load again.
TEST_F(LoadCommandTest, ScreenOfAClipboardLoad) {
    Harness::WriteFile("clip.txt", "*=0000\n7B 30 00 ; SEQ, BR 00\n");
    std::vector<std::string> lines = Lines(Harness::RunDriver("--clipboard clip.txt --events", "FLH <<<\n"));
    ASSERT_EQ(lines.size(), 50u);  // no tone
    EXPECT_NE(lines[7].find("0000:  7B        SEQ"), std::string::npos) << lines[7];
    EXPECT_EQ(lines[46], ">FLH <<<");
    EXPECT_EQ(lines[47], "3 bytes stored in RAM memory from addresses 0000 to 0002");
    EXPECT_EQ(lines[48], ">");

    // The quick list, without a tone, where a second load would have reported.
    lines = Lines(Harness::RunDriver("--clipboard clip.txt --events", "FLH <<<\n\n"));
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(lines[45], ">FLH <<<");
    EXPECT_EQ(lines[46].rfind(" Commands:", 0), 0u) << lines[46];
    EXPECT_EQ(lines[48], ">");
}

}  // namespace
