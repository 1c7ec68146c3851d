// Platform text and file operations as the system relies on them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/runtime_errors.h"
#include "platform/text_conversions.h"

namespace {

int lastError = 0;
void RecordError(int code) {
    if (lastError == 0) lastError = code;
}

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        lastError = 0;
        Platform::SetErrorHandler(RecordError);
        folder = std::filesystem::temp_directory_path() /
                 ("vantrel-platform-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        FileTable::CloseAll();
        std::filesystem::remove_all(folder);
        Platform::SetErrorHandler(nullptr);
    }
    std::string Path(const std::string& name) { return (folder / name).string(); }
    void WriteRaw(const std::string& name, const std::string& bytes) {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::filesystem::path folder;
};

TEST_F(PlatformTest, ParseNumberReadsWhatFitsAndStops) {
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
    EXPECT_EQ(Text::ParseNumber("&H" + std::string(16, 'F')), 18446744073709551615.0);
    EXPECT_EQ(lastError, 0);
    EXPECT_EQ(Text::ParseNumber("&H0000" + std::string(16, '1')), double(0x1111111111111111ULL));
    EXPECT_EQ(lastError, 0);
    EXPECT_EQ(Text::ParseNumber("&H" + std::string(17, '1')), 0);
    EXPECT_EQ(lastError, 6);
    lastError = 0;
    EXPECT_EQ(Text::ParseNumber("1E400"), 0);
    EXPECT_EQ(lastError, 6);
}

TEST_F(PlatformTest, HugeValuesReduceWithoutUndefinedBehaviour) {
    EXPECT_EQ(Text::LowBits16(1e300), uint16_t(std::fmod(1e300, 65536.0)));
    EXPECT_EQ(Text::LowBits16(-1), 0xFFFF);
    EXPECT_EQ(Text::LowBits16(65536 + 5), 5);
    EXPECT_EQ(Text::LowBits8(300), 44);
    EXPECT_EQ(Text::LowBits32(12345678901234567890.0), uint32_t(std::fmod(12345678901234567890.0, 4294967296.0)));
    EXPECT_EQ(Text::LowBits16(NAN), 0);
    EXPECT_EQ(Text::LowBits16(INFINITY), 0);
    EXPECT_EQ(Text::RoundHalfEven(2.5), 2);
    EXPECT_EQ(Text::RoundHalfEven(3.5), 4);
    EXPECT_EQ(Text::RoundHalfEven(-2.5), -2);
}

TEST_F(PlatformTest, TextPrimitives) {
    EXPECT_EQ(Text::FormatNumber(5), " 5");
    EXPECT_EQ(Text::FormatNumber(-5), "-5");
    EXPECT_EQ(Text::FormatHex(0), "0");
    EXPECT_EQ(Text::FormatHex(0xABC), "ABC");
    EXPECT_EQ(Text::Mid("abc", 5), "");
    EXPECT_EQ(Text::Mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Text::Find("abcabc", "c", 4), 6);
    EXPECT_EQ(Text::Find("abc", "x"), 0);
    EXPECT_EQ(Text::TrimLeft("  \tx "), "\tx ");
    EXPECT_EQ(Text::ToUpper("a\xe4z"), "A\xe4Z");
    EXPECT_EQ(Text::CharFromCode(256), "");
    EXPECT_EQ(lastError, 5);
    lastError = 0;
    EXPECT_EQ(Text::FirstCharCode(""), 0);
    EXPECT_EQ(lastError, 5);
}

TEST_F(PlatformTest, ReadLineEndsAtEveryLineEndAndKeepsOtherBytes) {
    WriteRaw("lines.txt", std::string("a\r\nb\n\rc\rd\ne\r\rf\0g", 16));
    FileTable::Open(Path("lines.txt"), FileTable::Mode::Input, 1);
    ASSERT_EQ(lastError, 0);
    std::vector<std::string> lines;
    while (!TextFile::IsAtEnd(1)) lines.push_back(TextFile::ReadLine(1));
    std::vector<std::string> want = {"a", "b", "c", "d", "e", "", std::string("f\0g", 3)};
    EXPECT_EQ(lines, want);
    EXPECT_EQ(TextFile::ReadLine(1), "");
    EXPECT_EQ(lastError, 62);
}

TEST_F(PlatformTest, OpenFailuresRaiseTheirNumbers) {
    FileTable::Open(Path("missing.txt"), FileTable::Mode::Input, 1);
    EXPECT_EQ(lastError, 53);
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
    FileTable::Open(Path("b.txt"), FileTable::Mode::Output, 1);
    EXPECT_EQ(lastError, 55);
    lastError = 0;
    TextFile::ReadLine(1);
    EXPECT_EQ(lastError, 54);
    lastError = 0;
    TextFile::ReadLine(7);
    EXPECT_EQ(lastError, 52);
    EXPECT_EQ(FileTable::FreeNumber(), 2);
}

TEST_F(PlatformTest, WriteAndAppendUseCrLf) {
    FileTable::Open(Path("out.txt"), FileTable::Mode::Output, 1);
    TextFile::Write(1, "one", true);
    TextFile::Write(1, "tw", false);
    FileTable::Close(1);
    FileTable::Open(Path("out.txt"), FileTable::Mode::Append, 2);
    TextFile::Write(1, "x", true);  // not open any more
    EXPECT_EQ(lastError, 52);
    TextFile::Write(2, "o", true);
    FileTable::Close(2);
    std::ifstream in(Path("out.txt"), std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "one\r\ntwo\r\n");
}

TEST_F(PlatformTest, NamesMatchCaseInsensitivelyWhenUnique) {
    WriteRaw("blink.hex", "x");
    EXPECT_TRUE(FileSystem::FileExists(Path("BLINK.HEX")));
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
    const std::vector<Case> cases = {
        {"1802programs/NEW.HEX", "1802PROGRAMS/NEW.HEX"},
        {"1802programs/SUB/NEW.HEX", "1802PROGRAMS/Sub/NEW.HEX"},
        {"1802programs/nosuch/NEW.HEX", "1802PROGRAMS/nosuch/NEW.HEX"},
        {"nosuch/NEW.HEX", "nosuch/NEW.HEX"},
        {"twin/NEW.HEX", "twin/NEW.HEX"},  // two candidates: no guess
        {"NEW.HEX", "NEW.HEX"},
    };
    for (const Case& c : cases) EXPECT_EQ(FileSystem::ResolvePath(Path(c.path)), Path(c.resolved)) << c.path;
    EXPECT_EQ(FileSystem::ResolvePath("NEW.HEX"), "NEW.HEX");
}

// A device that is always full: each of write, flush and close reports it
// as a full disk rather than as a device error.
TEST_F(PlatformTest, WritesOnAFullDeviceReportDiskFull) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "/dev/full is missing";
    struct Case {
        std::string what;
        std::function<void()> step;
    };
    const std::vector<Case> cases = {
        {"a write larger than the buffer", [] { TextFile::Write(1, std::string(1 << 20, 'x'), false); }},
        {"a flush", [] {
             TextFile::Write(1, "x", true);
             EXPECT_FALSE(TextFile::Flush(1));
         }},
        {"a close", [] {
             TextFile::Write(1, "x", true);
             FileTable::Close(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lastError = 0;
        FileTable::Open("/dev/full", FileTable::Mode::Output, 1);
        ASSERT_EQ(lastError, 0);
        c.step();
        EXPECT_EQ(lastError, 61);
        FileTable::CloseAll();
    }
}

}  // namespace
