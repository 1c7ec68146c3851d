// The FD command: which folder it lists, how the patterns match, the layout
// of its lines, that nothing of a pattern reaches a command interpreter, and
// the temporary file names. Every test runs in a fresh temporary folder.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "files/files.h"
#include "monitor/monitor.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/file_system.h"
#include "platform/headless.h"
#include "platform/random.h"
#include "platform/runtime_errors.h"
#include "tests/harness.h"
#include "text/text.h"

namespace fs = std::filesystem;

namespace {

using Harness::Row;

// Gives a file or folder a modification time in local time.
void SetLocalTime(const fs::path& path, int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    const auto system = std::chrono::system_clock::from_time_t(std::mktime(&t));
    fs::last_write_time(path, std::chrono::file_clock::from_sys(system));
}

// A file of the given size (sparse where the file system allows), dated 03/14/2024 10:22.
void MakeFile(const fs::path& path, uintmax_t size) {
    std::ofstream(path, std::ios::binary).put('x');
    fs::resize_file(path, size);
    SetLocalTime(path, 2024, 3, 14, 10, 22);
}

// Every file and folder under a folder, with its size and time, for "nothing changed" checks.
std::map<std::string, std::string> Tree(const fs::path& folder) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string state = std::to_string(entry.last_write_time().time_since_epoch().count());
        if (entry.is_regular_file()) state += " " + std::to_string(entry.file_size());
        tree[entry.path().string()] = state;
    }
    return tree;
}

class DirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Harness::ResetSystem();
        temp.emplace("fd");
        folder = temp->Path();
    }

    void TearDown() override {
        temp.reset();
    }

    // One FD command (the parameters after "FD"); returns the rows it printed.
    std::vector<std::string> FD(const std::string& args) {
        Console::Reset();
        Headless::ClearEvents();
        std::string argsCopy = args;
        DirectoryCommand(argsCopy);
        std::vector<std::string> rows;
        for (int row = 1; row < Console::GetCursorRow(); ++row) rows.push_back(Row(row));
        EXPECT_TRUE(Headless::Events().empty()) << "FD" << args << " sounded a tone";
        return rows;
    }

    // The names of the entries that FD listed (from column 37 of the entry lines).
    std::vector<std::string> ListedNames(const std::string& args) {
        std::vector<std::string> rows = FD(args);
        std::vector<std::string> names;
        for (size_t i = 2; i < rows.size(); ++i) {
            if (rows[i].size() > 36 && rows[i][2] == '/') names.push_back(rows[i].substr(36));
        }
        return names;
    }

    std::optional<Harness::TempFolder> temp;
    fs::path folder;
};

TEST_F(DirectoryTest, ListsTheHexFilesOfTheWorkingFolderOr1802Programs) {
    MakeFile("BLINK.HEX", 512);
    MakeFile("NOTES.TXT", 10);
    const std::vector<std::string> working = {
        "Directory of " + fs::current_path().string(),
        "",
        "03/14/2024  10:22               512 BLINK.HEX",
        "1 File(s)            512 bytes",
        "0 Dir(s)",
    };
    EXPECT_EQ(FD(""), working);
    EXPECT_EQ(FD("   "), working);  // blanks only: the default pattern too

    fs::create_directory("1802programs");
    MakeFile("1802programs/COUNT.HEX", 1234567);
    MakeFile("1802programs/COUNT.HH", 3);
    const std::vector<std::string> programs = {
        "Directory of " + (fs::current_path() / "1802programs").string(),
        "",
        "03/14/2024  10:22         1,234,567 COUNT.HEX",
        "1 File(s)      1,234,567 bytes",
        "0 Dir(s)",
    };
    EXPECT_EQ(FD(""), programs);
}

TEST_F(DirectoryTest, PatternsMatchNamesInEitherCase) {
    fs::create_directory("1802programs");
    for (const char* name : {"BLINK.HEX", "blink2.hex", "CODE.HH", "Data.Dec", "A1.HEX", "AB.HEX", "A[1].HEX"})
        MakeFile(fs::path("1802programs") / name, 1);
    fs::create_directory("1802programs/SUB");
    fs::create_directory("1802programs/OLD.HEX");
    MakeFile("TOP.HEX", 1);  // beside 1802programs: never listed

    struct Case {
        std::string args;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"", {"A1.HEX", "AB.HEX", "A[1].HEX", "BLINK.HEX", "blink2.hex", "OLD.HEX"}},
        {" *.HH", {"CODE.HH"}},
        {" *.hh", {"CODE.HH"}},
        {" *.HH *.DEC", {"CODE.HH", "Data.Dec"}},
        {" *.DEC   *.HH ", {"CODE.HH", "Data.Dec"}},
        {" *.HH CODE.* C*", {"CODE.HH"}},  // listed once, whatever matches it
        {" A?.HEX", {"A1.HEX", "AB.HEX"}},
        {" A[1].HEX", {"A[1].HEX"}},  // brackets are plain characters
        {" BLINK*", {"BLINK.HEX", "blink2.hex"}},
        {" SUB", {"SUB"}},
        {" *", {"A1.HEX", "AB.HEX", "A[1].HEX", "BLINK.HEX", "blink2.hex", "CODE.HH", "Data.Dec", "OLD.HEX", "SUB"}},
        {" *.ZZZ", {}},
        {" ../*.HEX", {}},  // a pattern names entries of the folder, never a path
        {" \\*.HEX", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ListedNames(c.args), c.names) << "FD" << c.args;
}

TEST_F(DirectoryTest, EntryLinesAndTotals) {
    MakeFile("SMALL.HEX", 0);
    MakeFile("BIG.HEX", 5000000000);  // past 32 bits
    SetLocalTime("BIG.HEX", 1999, 12, 1, 23, 5);
    fs::create_directory("DIR.HEX");
    SetLocalTime("DIR.HEX", 2030, 1, 2, 0, 0);
    const std::vector<std::string> rows = FD(" *.HEX");
    const std::vector<std::string> expected = {
        "Directory of " + fs::current_path().string(),
        "",
        "12/01/1999  23:05     5,000,000,000 BIG.HEX",
        "01/02/2030  00:00    <DIR>          DIR.HEX",
        "03/14/2024  10:22                 0 SMALL.HEX",
        "2 File(s)  5,000,000,000 bytes",
        "1 Dir(s)",
    };
    EXPECT_EQ(rows, expected);
}

// Names may hold any byte: those that would sound (BEL), clear the screen
// (FF), send the cursor home (VT), start a line (CR, LF) or move it (TAB)
// show as their glyphs, each in one cell, so that no tone sounds, the rows
// above stay and every entry keeps its row; a long name wraps at the row's end.
TEST_F(DirectoryTest, ControlBytesInNamesShowAsGlyphs) {
    const std::vector<std::string> names = {"A\a.hex", "B\v.hex",   "C\f.hex",  "D\x1b.hex",
                                            "E\r.hex", "F\n.hex",   "G\t.hex",  "H" + std::string(195, '\a') + ".hex"};
    for (const std::string& name : names) MakeFile(name, 1);
    Console::Reset();
    Headless::ClearEvents();
    Console::Print("above", true);
    std::string args;
    DirectoryCommand(args);

    std::vector<std::string> expected = {"above", "Directory of " + fs::current_path().string(), ""};
    for (const std::string& name : names) {
        const std::string line = "03/14/2024  10:22                 1 " + name;
        for (size_t at = 0; at < line.size(); at += 120) expected.push_back(Cp437::ToUtf8(line.substr(at, 120)));
    }
    expected.push_back("8 File(s)              8 bytes");
    expected.push_back("0 Dir(s)");
    std::vector<std::string> rows;
    for (int row = 1; row < Console::GetCursorRow(); ++row) rows.push_back(Row(row));
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(Headless::Events().empty());
}

TEST_F(DirectoryTest, NoMatch) {
    MakeFile("BLINK.HEX", 1);
    const std::vector<std::string> expected = {"Directory of " + fs::current_path().string(), "", "File Not Found"};
    EXPECT_EQ(FD(" *.HH"), expected);
}

TEST_F(DirectoryTest, PatternsNeverReachACommandInterpreter) {
    fs::create_directory("1802programs");
    fs::create_directory("temp");
    MakeFile("1802programs/BLINK.HEX", 5);
    MakeFile("1802programs/KEEP.HH", 5);
    const auto before = Tree(folder);
    // Each blank-separated word is a pattern of its own; quotes and the
    // characters of a command interpreter are plain characters of a name.
    struct Case {
        std::string args;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {" *.HEX & touch made1", {"BLINK.HEX"}},
        {" *.HEX; touch made2", {}},
        {" *.HEX | touch made3", {"BLINK.HEX"}},
        {" *.HEX $(touch made4)", {"BLINK.HEX"}},
        {" *.HEX `touch made5`", {"BLINK.HEX"}},
        {" *.HEX && rm -f 1802programs/KEEP.HH", {"BLINK.HEX"}},
        {" *.HEX > made6", {"BLINK.HEX"}},
        {" *.HEX \ntouch made7", {"BLINK.HEX"}},
        {" \"*.HEX\" '*.HH'", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ListedNames(c.args), c.names) << "FD" << c.args;
        EXPECT_EQ(Tree(folder), before) << "FD" << c.args;  // nothing made, changed or removed
    }
}

TEST_F(DirectoryTest, UnreadableFolder) {
    // The platform reports a folder it cannot read and lists nothing.
    errorNumber = 0;
    EXPECT_TRUE(FileSystem::ListDirectory("no-such-folder", {"*"}).empty());
    EXPECT_EQ(errorNumber, 76);
    MakeFile("PLAIN", 1);
    errorNumber = 0;
    EXPECT_TRUE(FileSystem::ListDirectory("PLAIN", {"*"}).empty());
    EXPECT_EQ(errorNumber, 76);
}

TEST_F(DirectoryTest, FolderWithoutReadPermission) {
    // FD says why it found nothing. Permissions do not hold for root, so as
    // root the command runs in a child process as the user "nobody".
    const std::vector<std::string> expected = {"No files found.  (Err #70: Permission denied)"};
    auto listUnreadable = [this] {
        fs::create_directory("1802programs");
        fs::permissions("1802programs", fs::perms::none);
        std::vector<std::string> rows = FD("");
        fs::permissions("1802programs", fs::perms::owner_all);
        return rows;
    };
    if (geteuid() != 0) {
        EXPECT_EQ(listUnreadable(), expected);
        return;
    }
    const uid_t nobody = 65534;
    ASSERT_EQ(chown(folder.c_str(), nobody, nobody), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool dropped = setgid(nobody) == 0 && setuid(nobody) == 0;
        _exit(dropped && listUnreadable() == expected ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(DirectoryTest, ThroughTheCommandLoop) {
    MakeFile("BLINK.HEX", 1);
    // FD is not repeated: the empty line after it prints the quick list.
    Harness::RunMonitor("fd *.hex\n\n");
    EXPECT_EQ(Row(42), ">fd *.hex");
    EXPECT_EQ(Row(43), "Directory of " + fs::current_path().string());
    EXPECT_EQ(Row(45), "03/14/2024  10:22                 1 BLINK.HEX");
    EXPECT_EQ(Row(47).substr(0, 11), " Commands: ");
    EXPECT_EQ(cmdCode, "");
    EXPECT_TRUE(Headless::Events().empty());
}

TEST(TempFileNameTest, HasItsThirtyCharacterForm) {
    std::set<std::string> names;
    for (int i = 0; i < 300; ++i) {
        const std::string dateBefore = ReplaceText("-", "", Clock::DateText(), 0, 1);
        const std::string name = MakeTempFileName();
        ASSERT_EQ(name.size(), 30u) << name;
        EXPECT_EQ(name.substr(0, 8), "TEMPFILE");
        EXPECT_EQ(name.substr(26), ".TMP");
        EXPECT_EQ(IsDecimalString(name.substr(8, 18)), -1) << name;
        // MMDDYYYY, HHMMSS, then the random number 1000-1998.
        const std::string dateAfter = ReplaceText("-", "", Clock::DateText(), 0, 1);
        EXPECT_TRUE(name.substr(8, 8) == dateBefore || name.substr(8, 8) == dateAfter) << name;
        EXPECT_LT(std::stoi(name.substr(16, 2)), 24);
        const int number = std::stoi(name.substr(22, 4));
        EXPECT_GE(number, 1000);
        EXPECT_LE(number, 1998);
        names.insert(name.substr(22, 4));
    }
    EXPECT_GT(names.size(), 100u);  // the number part varies from call to call
}

}  // namespace
