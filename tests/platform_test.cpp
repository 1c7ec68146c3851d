// Platform text and file operations as the system relies on them.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/program.h"
#include "platform/runtime_errors.h"
#include "platform/text_conversions.h"
#include "tests/harness.h"

namespace {

// Runs the platform layer's number parsing, text helpers, file table, path lookup and program end,
// and compares results and error numbers with expected ones. The file tests work on real files in
// a temporary folder that the fixture makes before a test and deletes after it. Errors arrive
// through an installed handler, which stores a code in one shared variable, so a test sets that
// variable back to 0 before the next step whose error it checks. File numbers belong to a table
// outside the fixture, which is why loops and teardown close them before a number is used again.
int lastError = 0;
void RecordError(int code) {
    // Only the first code since the last reset is kept, so a later error cannot hide the one that
    // came first, and one check for 0 after a loop covers all its cases.
    if (lastError == 0) lastError = code;
}

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        lastError = 0;
        Platform::SetErrorHandler(RecordError);
        // The test's name is part of the folder's name, so two tests of this fixture do not work
        // in the same folder.
        folder = std::filesystem::temp_directory_path() /
                 ("vantrel-platform-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short leaves its folder behind, and a later run can arrive at the
        // same name. Removing it first gives an empty start; a folder that does not exist is no
        // error here.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        // Teardown also runs after a failed ASSERT has left a test early with a file open. Without
        // this the number would stay taken and the next test's open of it would raise error 55.
        FileTable::CloseAll();
        std::filesystem::remove_all(folder);
        Platform::SetErrorHandler(nullptr);
    }
    std::string Path(const std::string& name) { return (folder / name).string(); }
    void WriteRaw(const std::string& name, const std::string& bytes) {
        // The stream is a temporary, so the file is closed and complete when the statement ends.
        // Binary mode and the string's own length let CR, LF and NUL bytes through unchanged.
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::filesystem::path folder;
};

TEST_F(PlatformTest, ParseNumberReadsWhatFitsAndStops) {
    // Blanks and tabs are skipped even between digits, so "1 2" is 12, while CR and LF end the
    // number, so "1\n2" is 1. An exponent may be written with E or D, and one without digits adds
    // nothing: "1e" is 1. After "&H" a blank is not skipped, so "&H 1" is 0.
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},        {"12", 12},        {"  -4", -4},       {"+5", 5},        {"2.5", 2.5},
        {"1 2", 12},    {"\t7", 7},        {"12G", 12},        {"G12", 0},       {"1E3", 1000},
        {"1e", 1},      {".5", 0.5},       {"-.5", -0.5},      {"1-2", 1},       {"&H10", 16},
        {"&hff", 255},  {"&H", 0},         {"&H1G", 1},        {"&H 1", 0},      {"&O17", 15},
        {"A", 0},       {"-", 0},          {"3.5", 3.5},       {"1D2", 100},
        {"1\n2", 1},    {"\n5", 0},        {"1\t2", 12},       {"1\r2", 1},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Text::ParseNumber(c.text), c.value) << c.text;
    EXPECT_EQ(lastError, 0);
}

// "&H" and "&O" take the digits of their radix, hexadecimal ones of either
// case, and stop at anything else: a sign, a digit beyond the radix, a high byte.
TEST_F(PlatformTest, ParseNumberRadixDigits) {
    // The byte C1 is the letter A with its top bit set. Code that dropped that bit would read
    // "&H1\xC1" as 1A, which is 26; the expected value is 1. In "&O78" the 8 is no octal digit,
    // which leaves 7.
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"&HaF", 175}, {"&HfF0", 4080}, {"&H-1", 0},  {"&H+1", 0},      {"&H1\xC1", 1}, {"&Hg", 0},
        {"&O777", 511}, {"&O78", 7},    {"&O8", 0},   {"&O1A", 1},      {"&o17", 15},   {"&O-1", 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Text::ParseNumber(c.text), c.value) << c.text;
    EXPECT_EQ(lastError, 0);
}

TEST_F(PlatformTest, ParseNumberOverflowRaisesError6) {
    // Sixteen F digits are 2^64 - 1, which a double cannot hold exactly. Both sides round to 2^64,
    // so exact comparison works.
    EXPECT_EQ(Text::ParseNumber("&H" + std::string(16, 'F')), 18446744073709551615.0);
    EXPECT_EQ(lastError, 0);
    // Leading zeros do not count towards the limit: these are 20 digits, but 16 significant ones,
    // and no error is raised.
    EXPECT_EQ(Text::ParseNumber("&H0000" + std::string(16, '1')), double(0x1111111111111111ULL));
    EXPECT_EQ(lastError, 0);
    // A seventeenth significant digit no longer fits in 64 bits, so the result is 0 with error 6,
    // not the low bits.
    EXPECT_EQ(Text::ParseNumber("&H" + std::string(17, '1')), 0);
    EXPECT_EQ(lastError, 6);
    lastError = 0;
    EXPECT_EQ(Text::ParseNumber("1E400"), 0);
    EXPECT_EQ(lastError, 6);
}

TEST_F(PlatformTest, HugeValuesReduceWithoutUndefinedBehaviour) {
    // A double of this size is a multiple of 65536, so the expected value is 0. fmod computes the
    // remainder exactly, where a direct cast to an integer type would be undefined.
    EXPECT_EQ(Text::LowBits16(1e300), uint16_t(std::fmod(1e300, 65536.0)));
    EXPECT_EQ(Text::LowBits16(-1), 0xFFFF);
    EXPECT_EQ(Text::LowBits16(65536 + 5), 5);
    EXPECT_EQ(Text::LowBits8(300), 44);
    // Doubles of this size lie 2048 apart, so the literal is already rounded. The expected bits
    // are therefore taken from the same double and not from the decimal digits.
    EXPECT_EQ(Text::LowBits32(12345678901234567890.0), uint32_t(std::fmod(12345678901234567890.0, 4294967296.0)));
    // NaN and infinity have no low bits and give 0.
    EXPECT_EQ(Text::LowBits16(NAN), 0);
    EXPECT_EQ(Text::LowBits16(INFINITY), 0);
    // Halves go to the even neighbour: 2.5 down to 2, 3.5 up to 4, and -2.5 to -2.
    EXPECT_EQ(Text::RoundHalfEven(2.5), 2);
    EXPECT_EQ(Text::RoundHalfEven(3.5), 4);
    EXPECT_EQ(Text::RoundHalfEven(-2.5), -2);
}

TEST_F(PlatformTest, TextPrimitives) {
    // A number that is not negative gets a blank where the minus sign would stand.
    EXPECT_EQ(Text::FormatNumber(5), " 5");
    EXPECT_EQ(Text::FormatNumber(-5), "-5");
    EXPECT_EQ(Text::FormatHex(0), "0");
    EXPECT_EQ(Text::FormatHex(0xABC), "ABC");
    // Positions count from 1. A start past the end gives an empty text and no error, while
    // position 2 with length 3 of "abcdef" gives "bcd".
    EXPECT_EQ(Text::Mid("abc", 5), "");
    EXPECT_EQ(Text::Mid("abcdef", 2, 3), "bcd");
    // The search starts at position 4, but the result still counts from the start of the text: the
    // second c is at 6. A result of 0 means not found.
    EXPECT_EQ(Text::Find("abcabc", "c", 4), 6);
    EXPECT_EQ(Text::Find("abc", "x"), 0);
    // Only blanks are trimmed, so the tab stops it.
    EXPECT_EQ(Text::TrimLeft("  \tx "), "\tx ");
    EXPECT_EQ(Text::ToUpper("a\xe4z"), "A\xe4Z");
    // Codes beyond one byte are refused with error 5 and an empty text.
    EXPECT_EQ(Text::CharFromCode(256), "");
    EXPECT_EQ(lastError, 5);
    lastError = 0;
    EXPECT_EQ(Text::FirstCharCode(""), 0);
    EXPECT_EQ(lastError, 5);
}

TEST_F(PlatformTest, ReadLineEndsAtEveryLineEndAndKeepsOtherBytes) {
    // The length is given because the text holds a NUL, at which a plain C string would end.
    WriteRaw("lines.txt", std::string("a\r\nb\n\rc\rd\ne\r\rf\0g", 16));
    FileTable::Open(Path("lines.txt"), FileTable::Mode::Input, 1);
    ASSERT_EQ(lastError, 0);
    std::vector<std::string> lines;
    while (!TextFile::IsAtEnd(1)) lines.push_back(TextFile::ReadLine(1));
    // CR LF and LF CR are one line end each, but CR CR is two, hence the empty line after "e". The
    // NUL is an ordinary byte of the last line.
    std::vector<std::string> want = {"a", "b", "c", "d", "e", "", std::string("f\0g", 3)};
    EXPECT_EQ(lines, want);
    EXPECT_EQ(TextFile::ReadLine(1), "");
    EXPECT_EQ(lastError, 62);
}

// Ctrl-Z ends a file wherever it stands; lines and line ends that straddle
// the reader's buffer read as any others.
TEST_F(PlatformTest, ReadLineStopsAtCtrlZAndAcrossTheBuffer) {
    const size_t buffer = TextFile::kReadBufferSize;
    // One byte short of the buffer, so that a CR or LF placed after it is the last byte of the
    // first fill and its partner the first of the next.
    const std::string a(buffer - 1, 'a');
    struct Case {
        std::string what, text;
        std::vector<std::string> lines;
    };
    // Some literals are split after \x1a because a following "c" would be read as one more
    // hexadecimal digit of the escape. With Ctrl-Z between CR and LF, the CR alone ends the line
    // and no empty line follows.
    const std::vector<Case> cases = {
        {"after a line end", "a\r\nb\r\n\x1a" "c\r\n", {"a", "b"}},
        {"in a line", "a\r\nb\x1a" "c\r\nd", {"a", "b"}},
        {"first", "\x1a" "abc", {}},
        {"between CR and LF", "ab\r\x1a\n", {"ab"}},
        {"after a NUL", std::string("x\0y\x1az", 5), {std::string("x\0y", 3)}},
        {"CR LF across the buffer's end", a + "\r\nb", {a, "b"}},
        {"CR CR across the buffer's end", a + "\r\r" + a + "\r", {a, "", a}},
        {"LF CR across the buffer's end", a + "\n\r" + a + "\n", {a, a}},
        {"Ctrl-Z first in the second buffer", a + "b\x1a" "c", {a + "b"}},
        {"a line over three buffers", a + a + a + "\nz", {a + a + a, "z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteRaw("lines.txt", c.text);
        // The read past the end below leaves 62 in the variable, which would otherwise fail the
        // next case.
        lastError = 0;
        FileTable::Open(Path("lines.txt"), FileTable::Mode::Input, 1);
        std::vector<std::string> lines;
        while (!TextFile::IsAtEnd(1)) lines.push_back(TextFile::ReadLine(1));
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(lastError, 0);
        EXPECT_EQ(TextFile::ReadLine(1), "");
        EXPECT_EQ(lastError, 62);
        // Number 1 must be free again before the next case opens it.
        FileTable::Close(1);
    }
}

// A line longer than the bound is refused with error 7 and ends the file;
// one of exactly the bound is read.
TEST_F(PlatformTest, ALineTooLongToHoldFailsTheRead) {
    for (size_t extra : {0, 1}) {
        SCOPED_TRACE(extra);
        WriteRaw("long.txt", "ok\r\n");
        // The file starts with the 4 bytes of "ok" and its line end. Growing it fills the rest
        // with NUL bytes, which count as line content, so the second line has exactly the bound's
        // length, or one byte more when extra is 1.
        std::filesystem::resize_file(Path("long.txt"), 4 + TextFile::kMaxLineLength + extra);  // NUL bytes
        std::ofstream(Path("long.txt"), std::ios::binary | std::ios::app) << "\nnext";
        lastError = 0;
        FileTable::Open(Path("long.txt"), FileTable::Mode::Input, 1);
        EXPECT_EQ(TextFile::ReadLine(1), "ok");
        const std::string line = TextFile::ReadLine(1);
        if (extra == 0) {
            EXPECT_EQ(line, std::string(TextFile::kMaxLineLength, '\0'));
            EXPECT_EQ(TextFile::ReadLine(1), "next");
            EXPECT_EQ(lastError, 0);
        } else {
            EXPECT_EQ(line, "");
            EXPECT_EQ(lastError, 7);
        }
        // This holds in both rounds: after "next" has been read, and after the refusal, when
        // "next" is still in the file but is no longer offered.
        EXPECT_TRUE(TextFile::IsAtEnd(1));
        FileTable::Close(1);
    }
}

// What is not a regular file is refused by the open itself, in every mode,
// and the open does not wait: here the test holds the FIFO open for reading
// and writing, so that no open of it could wait even if one tried.
TEST_F(PlatformTest, WhatIsNotARegularFileIsRefused) {
    std::filesystem::create_symlink("/dev/null", folder / "null.txt");
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    const int fifoHeld = open(Path("fifo").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(fifoHeld, 0);
    const int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = Path("socket");
    // The address holds only a short path. The strict comparison leaves room for the closing NUL,
    // which the zeroed structure supplies.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    // Binding is what creates the socket's entry in the folder.
    ASSERT_EQ(bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    struct Case {
        std::string name;
        FileTable::Mode mode;
    };
    const std::vector<Case> cases = {
        {"null.txt", FileTable::Mode::Input},  {"null.txt", FileTable::Mode::Output},
        {"null.txt", FileTable::Mode::Append}, {"fifo", FileTable::Mode::Output},
        {"fifo", FileTable::Mode::Append},     {"socket", FileTable::Mode::Input},
        {"socket", FileTable::Mode::Output},   {"", FileTable::Mode::Input},  // the folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " mode " + std::to_string(int(c.mode)));
        lastError = 0;
        // The empty name stands for the folder itself. Path("") would append a separator to it, so
        // the folder's path is passed directly.
        FileTable::Open(c.name.empty() ? folder.string() : Path(c.name), c.mode, 1);
        EXPECT_EQ(lastError, 75);
        EXPECT_FALSE(FileTable::IsOpen(1));
    }
    close(socketFd);
    close(fifoHeld);
}

TEST_F(PlatformTest, OpenFailuresRaiseTheirNumbers) {
    FileTable::Open(Path("missing.txt"), FileTable::Mode::Input, 1);
    EXPECT_EQ(lastError, 53);
    lastError = 0;
    FileTable::Open(Path("nofolder/x.txt"), FileTable::Mode::Input, 1);
    // A missing folder gives 76 in both modes, whereas a missing file in an existing folder gives
    // 53 for input.
    EXPECT_EQ(lastError, 76);
    lastError = 0;
    FileTable::Open(Path("nofolder/x.txt"), FileTable::Mode::Output, 1);
    EXPECT_EQ(lastError, 76);
    lastError = 0;
    FileTable::Open(folder.string(), FileTable::Mode::Output, 1);
    EXPECT_EQ(lastError, 75);
    lastError = 0;
    FileTable::Open("", FileTable::Mode::Input, 1);
    EXPECT_EQ(lastError, 64);
    lastError = 0;
    FileTable::Open(Path("a.txt"), FileTable::Mode::Output, 1);
    // Number 1 is still held by a.txt, so the second open is refused. The first file stays open
    // for output, which is why reading from it next gives 54 and not 52.
    FileTable::Open(Path("b.txt"), FileTable::Mode::Output, 1);
    EXPECT_EQ(lastError, 55);
    lastError = 0;
    TextFile::ReadLine(1);
    EXPECT_EQ(lastError, 54);
    lastError = 0;
    TextFile::ReadLine(7);
    EXPECT_EQ(lastError, 52);
    // The failed opens have taken no number; only 1 is in use.
    EXPECT_EQ(FileTable::FreeNumber(), 2);
}

TEST_F(PlatformTest, WriteAndAppendUseCrLf) {
    FileTable::Open(Path("out.txt"), FileTable::Mode::Output, 1);
    TextFile::Write(1, "one", true);
    // Without a line end the last line stays open, and the text appended later through number 2
    // continues it: "tw" and "o" become "two".
    TextFile::Write(1, "tw", false);
    FileTable::Close(1);
    FileTable::Open(Path("out.txt"), FileTable::Mode::Append, 2);
    TextFile::Write(1, "x", true);  // not open any more
    EXPECT_EQ(lastError, 52);
    TextFile::Write(2, "o", true);
    FileTable::Close(2);
    // Read as raw bytes, so that the CR before each LF is part of the comparison.
    std::ifstream in(Path("out.txt"), std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "one\r\ntwo\r\n");
}

TEST_F(PlatformTest, NamesMatchCaseInsensitivelyWhenUnique) {
    WriteRaw("blink.hex", "x");
    EXPECT_TRUE(FileSystem::FileExists(Path("BLINK.HEX")));
    // The result carries the spelling found on disk, not the one asked for.
    EXPECT_EQ(FileSystem::ResolvePath(Path("BLINK.HEX")), Path("blink.hex"));
    WriteRaw("Blink.HEX", "y");
    // Two candidates: no guess.
    EXPECT_FALSE(FileSystem::FileExists(Path("BLINK.HEX")));
    std::filesystem::create_directory(folder / "1802programs");
    EXPECT_TRUE(FileSystem::DirectoryExists(Path("1802PROGRAMS")));
    EXPECT_EQ(FileSystem::JoinPath("1802programs", "A.HEX"), "1802programs/A.HEX");
}

// A name that does not exist yet is placed in its folder as that folder
// exists, so that a new file lands beside the files the user already has.
TEST_F(PlatformTest, NewNamesResolveInTheirFoldersAsTheyExist) {
    std::filesystem::create_directories(folder / "1802PROGRAMS" / "Sub");
    std::filesystem::create_directory(folder / "Twin");
    std::filesystem::create_directory(folder / "TWIN");
    struct Case {
        std::string path, resolved;
    };
    // Folders are matched one after the other from the left. Once one is missing, as "nosuch" is,
    // the rest of the path stays as it was given.
    const std::vector<Case> cases = {
        {"1802programs/NEW.HEX", "1802PROGRAMS/NEW.HEX"},
        {"1802programs/SUB/NEW.HEX", "1802PROGRAMS/Sub/NEW.HEX"},
        {"1802programs/nosuch/NEW.HEX", "1802PROGRAMS/nosuch/NEW.HEX"},
        {"nosuch/NEW.HEX", "nosuch/NEW.HEX"},
        {"twin/NEW.HEX", "twin/NEW.HEX"},  // two candidates: no guess
        {"NEW.HEX", "NEW.HEX"},
    };
    for (const Case& c : cases) EXPECT_EQ(FileSystem::ResolvePath(Path(c.path)), Path(c.resolved)) << c.path;
    // A bare name stays bare and gains no folder prefix.
    EXPECT_EQ(FileSystem::ResolvePath("NEW.HEX"), "NEW.HEX");
}

// A write that finds no room: each of write, flush and close reports it as a
// full disk rather than as a device error. A file-size limit of nothing stops
// the writes, as a full disk would.
TEST_F(PlatformTest, WritesWithoutRoomReportDiskFull) {
    std::optional<bool> flushed;  // what a flush returned
    struct Case {
        std::string what;
        std::function<void()> step;
    };
    // The megabyte cannot wait in the buffer, so the write itself meets the limit. The single "x"
    // can, and its failure shows only when the flush or the close passes it on.
    const std::vector<Case> cases = {
        {"a write larger than the buffer", [] { TextFile::Write(1, std::string(1 << 20, 'x'), false); }},
        {"a flush", [&flushed] {
             TextFile::Write(1, "x", true);
             flushed = TextFile::Flush(1);
         }},
        {"a close", [] {
             TextFile::Write(1, "x", true);
             FileTable::Close(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lastError = 0;
        // The file is opened before the limit applies, so that only the writing can fail.
        FileTable::Open(Path("out.txt"), FileTable::Mode::Output, 1);
        ASSERT_EQ(lastError, 0);
        flushed.reset();
        {
            Harness::FileSizeLimit noRoom(0);
            c.step();
        }
        EXPECT_EQ(lastError, 61);
        // Set only by the flush case; resetting it before each step keeps an old result from being
        // checked again.
        if (flushed) {
            EXPECT_FALSE(*flushed) << "the flush claimed the data written";
        }
        // Two of the steps leave number 1 open, and the next case needs it.
        FileTable::CloseAll();
    }
}

// The last-resort catch of a main routine: the exception is named on standard
// error, nothing else is written there (no destructor runs, so a static one
// that would speak stays silent) and the process ends with its status.
TEST(ProgramEndDeathTest, AnUncaughtExceptionIsNamedAndEndsTheProcessAtOnce) {
    // In this style the child process starts the test program anew and runs it up to the death
    // test, instead of continuing from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // An ordinary exit would destroy the static object below, and its line on standard error would
    // break the match, which is anchored at both ends.
    struct SpeaksWhenDestroyed {
        ~SpeaksWhenDestroyed() { std::fputs("a destructor ran\n", stderr); }
    };
    struct Case {
        std::string what;
        std::function<void()> raise;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"a std::exception", [] { throw std::runtime_error("the disk caught fire"); },
         "^demo: ended by an unexpected exception: the disk caught fire\n$"},
        {"anything else", [] { throw 42; },
         "^demo: ended by an unexpected exception: an exception that is not a std::exception\n$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            {
                static SpeaksWhenDestroyed watcher;
                try {
                    c.raise();
                } catch (...) {
                    // Only the program's name is passed, so the call belongs inside the handler,
                    // where the exception is still the current one.
                    Program::EndOnUncaughtException("demo");
                }
            },
            ::testing::ExitedWithCode(Program::kUncaughtExceptionStatus), c.message);
    }
}

}  // namespace
