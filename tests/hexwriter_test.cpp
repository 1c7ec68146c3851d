// The FS command: records, parameter errors, the folder, failed saves, what
// a save keeps of the file it replaces, and a round trip through srec_cat.
// Every test runs in a fresh temporary folder; the cases that depend on
// permissions run the driver as an unprivileged user.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "machine/state.h"
#include "monitor/monitor.h"
#include "platform/file_system.h"
#include "platform/runtime_errors.h"
#include "tests/harness.h"
#include "text/text.h"

namespace fs = std::filesystem;

namespace {

class HexWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Harness::ResetSystem();
        temp.emplace("fs");
        folder = temp->Path();
    }

    // Destroys the temporary folder object here, before the fixture's own members go.
    void TearDown() override {
        temp.reset();
    }

    // One FS command (the parameters after "FS"); returns the line it printed.
    std::string FS(const std::string& args) {
        // The screen is cleared first so that the command's output starts on row 1; the check that
        // row 2 is empty relies on this. errorNumber is left alone, so a test that judges it must
        // set it to 0 itself.
        Console::Reset();
        cmdArgs = args;
        SaveIntelHex();
        EXPECT_EQ(Harness::Row(2), "") << "FS" << args << " printed more than one line";
        return Harness::Row(1);
    }

    std::optional<Harness::TempFolder> temp;
    fs::path folder;
};

// A FIFO made at a path for the cases of a save that must not wait on one,
// held open while the object lives by a reader that never reads, or left
// without a reader. Should the object still live after its patience has run
// out (the save waits for good on the FIFO: its open for a reader, or its
// write for a reader that reads), a watchdog opens the FIFO for reading and
// reads what comes, so that the save goes on and the case fails instead of
// hanging; Rescued() then tells.
class IdleFifo {
public:
    IdleFifo(const fs::path& where, bool withReader, std::chrono::milliseconds patience)
        : path(fs::absolute(where)) {
        EXPECT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
        if (withReader) reader = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_TRUE(!withReader || reader >= 0) << path;
        watchdog = std::jthread([this, patience](std::stop_token stop) { Watch(stop, patience); });
    }
    ~IdleFifo() {
        watchdog.request_stop();
        watchdog.join();
        if (reader >= 0) close(reader);
    }
    IdleFifo(const IdleFifo&) = delete;
    IdleFifo& operator=(const IdleFifo&) = delete;

    bool Rescued() const { return rescued; }
    // What the reader finds in the FIFO now, without waiting.
    std::string Pending() const {
        std::string bytes(65536, '\0');
        ssize_t n = reader >= 0 ? read(reader, bytes.data(), bytes.size()) : 0;
        bytes.resize(n > 0 ? size_t(n) : 0);
        return bytes;
    }

private:
    void Watch(const std::stop_token& stop, std::chrono::milliseconds patience) {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        wake.wait_for(lock, stop, patience, [] { return false; });
        if (stop.stop_requested()) return;
        rescued = true;
        int drain = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        std::string buffer(65536, '\0');
        while (drain >= 0 && !stop.stop_requested()) {
            if (read(drain, buffer.data(), buffer.size()) <= 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (drain >= 0) close(drain);
    }

    fs::path path;
    int reader = -1;
    std::atomic<bool> rescued{false};
    std::jthread watchdog;
};

// How long a refused save may take at most before the watchdog of an IdleFifo
// steps in: the refusal comes at once, and only building a file of all of
// memory comes before it.
constexpr std::chrono::milliseconds kSavePatience{2000};

// Data records end at addresses divisible by 16, so 105 to 123 splits into 0B bytes at 0105, 10 at
// 0110 and 04 at 0120. The last two digits bring the sum of all bytes in the record to a multiple
// of 256: for 03 10 00 00 F8 12 D1 the sum is 1EE, and 12 completes it to 200.
TEST_F(HexWriterTest, RecordsForOddRanges) {
    struct Case {
        std::string args;
        std::function<void()> setup;
        std::string fileName;
        std::vector<std::string> records;  // before the end record
    };
    // Does nothing, because the loop fills memory with zeros before each setup runs.
    auto zeros = [] {};
    const std::vector<Case> cases = {
        {"I PROG 0 0", zeros, "PROG.HEX", {":0100000000FF"}},
        {"I PROG 100 10F", zeros, "PROG.HEX", {":1001000000000000000000000000000000000000EF"}},
        {"I PROG 105 123", zeros, "PROG.HEX",
         {":0B0105000000000000000000000000EF", ":1001100000000000000000000000000000000000DF",
          ":0401200000000000DB"}},
        {"I P 1000 1002", [] { memory[0x1000] = 0xF8; memory[0x1001] = 0x12; memory[0x1002] = 0xD1; }, "P.HEX",
         {":03100000F812D112"}},
        {"I P FFF0 FFFF", [] { std::fill(memory.begin() + 0xFFF0, memory.end(), uint8_t(0xFF)); }, "P.HEX",
         {":10FFF000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF11"}},
        {"I P FFFF FFFF", [] { memory[0xFFFF] = 0xAB; }, "P.HEX", {":01FFFF00AB56"}},
        {"IPROG 0 1", [] { memory[0] = 0x0A; memory[1] = 0xbc; }, "PROG.HEX", {":020000000ABC38"}},
        {"I PROG.HEX 0 0", zeros, "PROG.HEX.HEX", {":0100000000FF"}},
        {"I PROG 1F,20", [] { memory[0x1F] = 1; memory[0x20] = 2; }, "PROG.HEX",
         {":01001F0001DF", ":0100200002DD"}},
        {"I PROG 12345 12346", zeros, "PROG.HEX", {":02234500000096"}},  // last four digits
        {"I  PROG   7   7 ignored", zeros, "PROG.HEX", {":0100070000F8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("FS" + c.args);
        memory.fill(0);
        c.setup();
        EXPECT_EQ(FS(c.args), "Saved to output file: " + c.fileName);
        std::string expected;
        for (const std::string& record : c.records) expected += record + "\r\n";
        // The end record closes each file, and each record, this one included, ends with a
        // carriage return and a line feed.
        expected += ":00000001FF\r\n";
        EXPECT_EQ(Harness::ReadFile(c.fileName), expected);
        EXPECT_EQ(Harness::FolderEntries("."), std::vector<std::string>{c.fileName});  // no partial file left
        // The next case may write another name, and its folder check expects that one file alone.
        fs::remove(c.fileName);
    }
}

// The messages show the order of the checks: first the format letter, which must be the very first
// character, then the name, then the start address and finally the range.
TEST_F(HexWriterTest, ParameterErrorsWriteNothing) {
    struct Case {
        std::string args, message;
    };
    const std::string notImplemented = "Not yet implemented or error.";
    const std::string noName = "Error: No filename or required parameters.";
    const std::string noStartOrMore = "Error: No starting address or required parameters.";
    // "I PROG" counts as having no name because no blank ends it; with the blank, the complaint
    // moves on to the start address. An end address that is missing or not hexadecimal reads as
    // 0000, so 100 X fails as a range from 0100 down to 0000. Only the last four digits count,
    // which makes 12345 to 2344 a reversed range too.
    const std::vector<Case> cases = {
        {"", notImplemented},
        {" I PROG 0 F", notImplemented},
        {"H PROG 0 F", notImplemented},
        {"I", noName},
        {"I   ", noName},
        {"I PROG", noName},
        {"I PROG ", noStartOrMore},
        {"I PROG 100", noStartOrMore},
        {"I PROG G100 200", "Error: No starting address."},
        {"I PROG ,100 200", "Error: No starting address."},
        {"I PROG 200 100", "Error: Starting address (0200) is > ending address (0100)."},
        {"I PROG 100 X", "Error: Starting address (0100) is > ending address (0000)."},
        {"I PROG 100 ", "Error: Starting address (0100) is > ending address (0000)."},
        {"I PROG 12345 2344", "Error: Starting address (2345) is > ending address (2344)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("FS" + c.args);
        EXPECT_EQ(FS(c.args), c.message);
        EXPECT_TRUE(Harness::FolderEntries(".").empty());
    }
}

// A folder named 1802programs in the current folder receives the file, but the message still gives
// the bare file name.
TEST_F(HexWriterTest, SavesIntoTheProgramsFolderWhenItExists) {
    fs::create_directory("1802programs");
    memory[0] = 0x7B;
    EXPECT_EQ(FS("I PROG 0 0"), "Saved to output file: PROG.HEX");
    EXPECT_EQ(Harness::ReadFile("1802programs/PROG.HEX"), ":010000007B84\r\n:00000001FF\r\n");
    EXPECT_EQ(Harness::FolderEntries("."), std::vector<std::string>{"1802programs"});
    EXPECT_EQ(Harness::FolderEntries("1802programs"), std::vector<std::string>{"PROG.HEX"});
}

TEST_F(HexWriterTest, ReplacesAnExistingFile) {
    // Longer than the new file, so bytes left behind by a write without truncation would show in
    // the comparison.
    Harness::WriteFile("PROG.HEX", "old contents that are longer than the new file ..............................");
    EXPECT_EQ(FS("I PROG 0 0"), "Saved to output file: PROG.HEX");
    EXPECT_EQ(Harness::ReadFile("PROG.HEX"), ":0100000000FF\r\n:00000001FF\r\n");
    EXPECT_EQ(Harness::FolderEntries("."), std::vector<std::string>{"PROG.HEX"});
}

// A failed save says so with the error text, never "Saved", leaves no partial
// file and leaves what stood at the target as it was. A target that is no
// regular file (a folder, a FIFO, a socket, a device) is refused before
// anything is written to it, and without waiting: all of memory written into
// a FIFO whose reader never reads would keep the save waiting for good.
TEST_F(HexWriterTest, FailedSavesReportAndKeepTheTarget) {
    struct Case {
        std::string what;
        std::function<void()> prepare;
        std::string args, shownName;
        int error;
        std::function<void()> check;
    };
    std::optional<IdleFifo> fifo;
    auto device = [](const std::string& name, const std::string& target) {
        return Case{"a link to " + target, [name, target] { fs::create_symlink(target, name + ".HEX"); },
                    "I " + name + " 0 F", name + ".HEX", 75, [name, target] {
                        EXPECT_EQ(fs::read_symlink(name + ".HEX"), target);
                        EXPECT_EQ(Harness::FolderEntries("."), std::vector<std::string>{name + ".HEX"});
                    }};
    };
    const std::vector<Case> cases = {
        {"the target is a folder", [] { fs::create_directory("PROG.HEX"); }, "I PROG 0 F", "PROG.HEX", 75,
         [] {
             EXPECT_TRUE(fs::is_directory("PROG.HEX"));
             EXPECT_EQ(Harness::FolderEntries("."), std::vector<std::string>{"PROG.HEX"});
         }},
        {"the target's folder is a regular file", [] { Harness::WriteFile("NOTADIR", "keep"); }, "I NOTADIR/PROG 0 F",
         "NOTADIR/PROG.HEX", 76,
         [] {
             EXPECT_EQ(Harness::ReadFile("NOTADIR"), "keep");
             EXPECT_EQ(Harness::FolderEntries("."), std::vector<std::string>{"NOTADIR"});
         }},
        {"the folder does not exist", [] {}, "I NOSUCH/PROG 0 F", "NOSUCH/PROG.HEX", 76,
         [] { EXPECT_TRUE(Harness::FolderEntries(".").empty()); }},
        {"a loop of links", [] { fs::create_symlink("PROG.HEX", "PROG.HEX"); }, "I PROG 0 F", "PROG.HEX", 75,
         [] {
             EXPECT_EQ(fs::read_symlink("PROG.HEX"), "PROG.HEX");
             EXPECT_EQ(Harness::FolderEntries("."), std::vector<std::string>{"PROG.HEX"});
         }},
        {"the programs folder holds a folder of the target's name",
         [] { fs::create_directories("1802programs/PROG.HEX/inner"); }, "I PROG 0 F", "PROG.HEX", 75,
         [] {
             EXPECT_TRUE(fs::is_directory("1802programs/PROG.HEX/inner"));
             EXPECT_EQ(Harness::FolderEntries("1802programs"), std::vector<std::string>{"PROG.HEX"});
         }},
        // All of memory is far more than the FIFO holds: written, it would wait for good.
        {"a FIFO whose reader never reads",
         [&fifo] {
             fs::create_directory("1802programs");
             fifo.emplace("1802programs/S.HEX", true, kSavePatience);
         },
         "I S 0 FFFF", "S.HEX", 75,
         [this, &fifo] {
             EXPECT_FALSE(fifo->Rescued()) << "the save waited on the FIFO";
             EXPECT_TRUE(fifo->Pending().empty()) << "the save wrote into the FIFO";
             EXPECT_TRUE(fs::is_fifo(fs::symlink_status("1802programs/S.HEX")));
             EXPECT_EQ(Harness::FolderEntries("1802programs"), std::vector<std::string>{"S.HEX"});
             fifo.reset();
             // The session goes on: the next save works.
             EXPECT_EQ(FS("I NEXT 0 0"), "Saved to output file: NEXT.HEX");
         }},
        {"a link to a FIFO without a reader",
         [&fifo] {
             fifo.emplace("PIPE", false, kSavePatience);
             fs::create_symlink("PIPE", "P.HEX");
         },
         "I P 0 FFFF", "P.HEX", 75,
         [&fifo] {
             EXPECT_FALSE(fifo->Rescued()) << "the save waited on the FIFO";
             fifo.reset();
             EXPECT_TRUE(fs::is_fifo(fs::symlink_status("PIPE")));
             EXPECT_EQ(fs::read_symlink("P.HEX"), "PIPE");
             EXPECT_EQ(Harness::FolderEntries("."), (std::vector<std::string>{"P.HEX", "PIPE"}));
         }},
        {"a socket",
         [] {
             int listener = socket(AF_UNIX, SOCK_STREAM, 0);
             ASSERT_GE(listener, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::snprintf(address.sun_path, sizeof address.sun_path, "%s", "PROG.HEX");
             EXPECT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
             close(listener);
         },
         "I PROG 0 F", "PROG.HEX", 75,
         [] {
             EXPECT_TRUE(fs::is_socket(fs::symlink_status("PROG.HEX")));
             EXPECT_EQ(Harness::FolderEntries("."), std::vector<std::string>{"PROG.HEX"});
         }},
        device("X", "/dev/null"),
        device("Z", "/dev/zero"),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
        c.prepare();
        errorNumber = 0;
        std::string line = FS(c.args);
        EXPECT_EQ(errorNumber, c.error);
        EXPECT_EQ(line, "Problem saving file: '" + c.shownName + "'  (" + GetErrorText(c.error, -1) + ")");
        EXPECT_EQ(line.find("Saved"), std::string::npos);
        c.check();
        fifo.reset();
    }
}

// A target name of 255 characters leaves no room for a new file's name beside
// it: the target itself is written, whether it exists already or not.
TEST_F(HexWriterTest, ANameTooLongForANewFileBesideItIsWrittenItself) {
    // 251 letters and the four characters of .HEX make 255, the longest file name that common
    // Linux file systems accept, so adding even one character fails.
    const std::string name(251, 'L');
    const fs::path target = name + ".HEX";
    for (bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "the target exists" : "a new target");
        // The first pass leaves its saved file behind; without this the second would not start
        // from a new target.
        fs::remove(target);
        if (exists) Harness::WriteFile(target, "the old file, longer than the new one ...................................");
        Console::Reset();
        // The FS helper cannot be used here, as it expects row 2 to be empty and this message
        // wraps.
        cmdArgs = "I " + name + " 0 0";
        errorNumber = 0;
        SaveIntelHex();
        EXPECT_EQ(errorNumber, 0);
        // The line is longer than a row and runs on over rows 2 and 3.
        EXPECT_EQ(Harness::Row(1) + Harness::Row(2) + Harness::Row(3), "Saved to output file: " + target.string());
        // Because the target itself is written, the longer old contents must be cut off and not
        // just overwritten from the start.
        EXPECT_EQ(Harness::ReadFile(target), ":0100000000FF\r\n:00000001FF\r\n");
        EXPECT_EQ(Harness::FolderEntries("."), std::vector<std::string>{target.string()});
    }
}

// The new file is one that did not exist: files and folders that already
// carry the names the save might use beside the target are left alone, on
// success and on failure.
TEST_F(HexWriterTest, TheNewFileNeverReusesAnExistingName) {
    // files and folders exist before the save; targetIsFolder puts a folder at PROG.HEX so that
    // the save has to fail.
    struct Case {
        std::string what;
        std::vector<std::string> files, folders;
        bool targetIsFolder;
    };
    const std::vector<Case> cases = {
        {"a file of the first name", {"PROG.HEX.tmp"}, {}, false},
        {"a file of the first name in other letter case", {"prog.hex.TMP"}, {}, false},
        {"a folder and a file", {"PROG.HEX.tmp1"}, {"PROG.HEX.tmp"}, false},
        {"a failed save", {"PROG.HEX.tmp"}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
        for (const std::string& name : c.files) Harness::WriteFile(name, "keep " + name);
        for (const std::string& name : c.folders) fs::create_directory(name);
        if (c.targetIsFolder) fs::create_directory("PROG.HEX");
        // Taken after the preparation and before the save. A success may add PROG.HEX to this list
        // and nothing else; a failure must leave the list as it is.
        std::vector<std::string> expected = Harness::FolderEntries(".");
        if (!c.targetIsFolder) {
            expected.push_back("PROG.HEX");
            // The added name goes at the end, so the list is sorted again to match the order in
            // which FolderEntries returns names.
            std::sort(expected.begin(), expected.end());
        }
        errorNumber = 0;
        std::string line = FS("I PROG 0 0");
        if (c.targetIsFolder) {
            EXPECT_EQ(line, "Problem saving file: 'PROG.HEX'  (" + GetErrorText(errorNumber, -1) + ")");
        } else {
            EXPECT_EQ(line, "Saved to output file: PROG.HEX");
            EXPECT_EQ(Harness::ReadFile("PROG.HEX"), ":0100000000FF\r\n:00000001FF\r\n");
        }
        EXPECT_EQ(Harness::FolderEntries("."), expected);
        // Each file was filled with its own name after "keep", so overwriting or swapping one
        // would show.
        for (const std::string& name : c.files) EXPECT_EQ(Harness::ReadFile(name), "keep " + name);
        for (const std::string& name : c.folders) EXPECT_TRUE(fs::is_directory(name));
    }
}

// A write that finds no room part-way (a file-size limit far below the
// file's length stops it, as a full disk would) is reported as a full disk,
// never "Saved", and leaves no partial file, the target as it was and no
// file open. A target with a second link is copied into only after the new
// file beside it took all of the contents, so it keeps its old contents too;
// a name too long for a new file beside it is created itself, and removed
// again.
TEST_F(HexWriterTest, AWriteWithoutRoomIsReportedAsAFullDiskAndKeepsTheTarget) {
    const std::string old = "the old file";
    const std::string longName(251, 'L');
    struct Case {
        std::string what;
        std::function<void()> prepare;
        std::string name;
        std::vector<std::string> entries;  // the folder afterwards
    };
    const std::vector<Case> cases = {
        {"an existing file", [&old] { Harness::WriteFile("PROG.HEX", old); }, "PROG", {"PROG.HEX"}},
        {"a new name", [] {}, "PROG", {}},
        {"a file with a second hard link",
         [&old] {
             Harness::WriteFile("PROG.HEX", old);
             fs::create_hard_link("PROG.HEX", "OTHER.HEX");
         },
         "PROG", {"OTHER.HEX", "PROG.HEX"}},
        {"a new name too long for a new file beside it", [] {}, longName, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
        c.prepare();
        Console::Reset();
        cmdArgs = "I " + c.name + " 0 FFFF";  // about 180 KB
        errorNumber = 0;
        {
            Harness::FileSizeLimit noRoom(1000);
            SaveIntelHex();
        }
        EXPECT_EQ(errorNumber, 61);
        // A long name's line runs on over the next rows.
        EXPECT_EQ(Harness::Row(1) + Harness::Row(2) + Harness::Row(3),
                  "Problem saving file: '" + c.name + ".HEX'  (Err #61: Disk full)");
        EXPECT_EQ(Harness::FolderEntries("."), c.entries);
        for (const std::string& name : c.entries) EXPECT_EQ(Harness::ReadFile(name), old) << name;
        EXPECT_FALSE(FileTable::IsOpen(1));
    }
}

TEST_F(HexWriterTest, AnEarlierErrorDoesNotFailTheSave) {
    // FS does not clear this number, so the save sees it and must judge only by errors of its own.
    errorNumber = 53;  // left over from an unrelated command
    EXPECT_EQ(FS("I PROG 0 0"), "Saved to output file: PROG.HEX");
}

// ------------------------------------------------------ as an ordinary user

// FS run by the driver as an unprivileged user (65534) in a folder prepared
// for it by root, so that permissions count as they do for a user. Every
// case saves E0=7B 30 00 with FSI name 0 2 unless it names another range.
constexpr uid_t kUser = 65534;
const std::string kOld = "old contents\r\n";
// The bytes 03, 7B and 30 add up to AE, and 52 brings the sum to 100 hex.
const std::string kNew = ":030000007B300052\r\n:00000001FF\r\n";
const std::string kSaved = "Saved to output file: ";

std::string Problem(const std::string& name, const std::string& error) {
    return "Problem saving file: '" + name + "'  (" + error + ")";
}

// One entry of a folder tree as the checks compare it: "f" files with their
// mode, links, owner and bytes (when given), "l" links with the path they
// hold, "d" folders with their mode and owner.
struct Entry {
    std::string path;
    char kind;
    unsigned mode;
    // Left empty when the contents do not matter; they are then neither read nor compared.
    std::optional<std::string> bytes = std::nullopt;
    uintmax_t links = 1;
    // The user is the default owner because RunAsUser hands over every entry not listed in
    // rootOwned.
    uid_t owner = kUser;
};

// Turns an entry into one line of text, so that trees compare as sorted lists and a failed check
// prints readable differences. A link's mode is left out because Linux does not use it, and link
// counts are given for files only, since a folder's count depends on the file system.
std::string Describe(const Entry& e) {
    std::ostringstream out;
    out << e.path << " " << e.kind;
    if (e.kind != 'l') out << " mode " << std::oct << e.mode << std::dec << " owner " << e.owner;
    if (e.kind == 'f') out << " links " << e.links;
    if (e.bytes) out << " holding \"" << *e.bytes << "\"";
    return out.str();
}

// Every entry under folder (not the folder itself), sorted; bytes are read
// only for the files whose expected entry gives them.
std::vector<std::string> DescribeTree(const fs::path& folder, const std::vector<Entry>& expected) {
    std::map<std::string, bool> readBytes;
    for (const Entry& e : expected) readBytes[e.path] = e.bytes.has_value();
    std::vector<std::string> lines;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        struct stat info {};
        // lstat describes a link itself, where stat would describe the file it leads to.
        if (lstat(item.path().c_str(), &info) != 0) continue;
        Entry e{item.path().lexically_relative(folder).string(), 'f', info.st_mode & 07777, std::nullopt,
                uintmax_t(info.st_nlink), info.st_uid};
        if (S_ISLNK(info.st_mode)) {
            e.kind = 'l';
            e.bytes = fs::read_symlink(item.path()).string();
        } else if (S_ISDIR(info.st_mode)) {
            e.kind = 'd';
        } else if (readBytes[e.path]) {
            e.bytes = Harness::ReadFile(item.path());
        }
        lines.push_back(Describe(e));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::vector<std::string> DescribeAll(const std::vector<Entry>& entries) {
    std::vector<std::string> lines;
    for (const Entry& e : entries) lines.push_back(Describe(e));
    std::sort(lines.begin(), lines.end());
    return lines;
}

// One save by the unprivileged user. The fields with defaults come last, so most cases can leave
// them out; rootOwned holds paths relative to the case's folder.
struct UserCase {
    std::string what;
    std::function<void(const fs::path&)> prepare;  // as root
    std::string name;
    std::string message;
    std::vector<Entry> after;  // the whole tree afterwards
    std::vector<std::string> rootOwned = {};  // left to root; every other entry becomes the user's
    std::string range = "0 2";
};

// The launcher that runs the driver as the user, or why that cannot be done here.
std::string UserLauncher(std::string& whyNot) {
    if (geteuid() != 0) {
        whyNot = "needs root to prepare files for an unprivileged user and to run the driver as that user";
        return "";
    }
    if (std::system("command -v setpriv > /dev/null 2>&1") != 0) {
        whyNot = "setpriv (util-linux) is not installed: cannot run the driver as an unprivileged user";
        return "";
    }
    // Clearing the supplementary groups matters as much as changing the user: a group kept from
    // root could still grant access and hide a permission error.
    const std::string launcher = "setpriv --reuid 65534 --regid 65534 --clear-groups ";
    // Runs test as that user, since root's view proves nothing: the path is reachable only if the
    // user may enter every folder above it. An empty result makes the calling tests skip.
    if (std::system((launcher + "test -x " VANTREL_SCRIPT_PATH).c_str()) != 0) {
        whyNot = "the unprivileged user cannot run " VANTREL_SCRIPT_PATH;
        return "";
    }
    return launcher;
}

// The line that the FS command printed on the driver's final screen.
std::string FsLine(const std::string& screen) {
    std::istringstream rows(screen);
    bool next = false;
    for (std::string row; std::getline(rows, row);) {
        // On a row of blanks find_last_not_of returns npos; adding 1 wraps to 0 and the whole row
        // is erased.
        row.erase(row.find_last_not_of(' ') + 1);
        if (next) return row;
        // The row that echoes the command is recognized by its start, and the row after it is
        // returned on the next pass.
        next = row.rfind(">FSI", 0) == 0;
    }
    return "(no FS line on the screen)";
}

// Prepares the folder as root, hands it to the user, runs the save and compares the message and
// the whole tree. Checking as root means that even a file with mode 0600 can be read back.
void RunAsUser(const std::string& launcher, const fs::path& folder, const UserCase& c) {
    c.prepare(folder);
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        std::string relative = item.path().lexically_relative(folder).string();
        if (std::find(c.rootOwned.begin(), c.rootOwned.end(), relative) == c.rootOwned.end()) {
            // lchown changes the owner of a link itself; chown would follow it, and fail on a link
            // whose target does not exist yet.
            ASSERT_EQ(lchown(item.path().c_str(), kUser, kUser), 0) << relative;
        }
    }
    ASSERT_EQ(chown(folder.c_str(), kUser, kUser), 0);
    const std::string script = "E0=7B 30 00\nFSI " + c.name + " " + c.range + "\n";
    // The shell enters the folder and sets the umask while still root, and the driver inherits
    // both. A umask of 022 gives newly created files mode 0644, which the expected entries rely
    // on.
    std::string screen = Harness::RunDriverWith("cd '" + folder.string() + "' && umask 022 && " + launcher, "", script);
    EXPECT_EQ(FsLine(screen), c.message);
    EXPECT_EQ(DescribeTree(folder, c.after), DescribeAll(c.after));
}

// A fresh folder that the user may enter, removed again at the end.
class UserFolder {
public:
    // mkdtemp makes a folder that only its owner, here root, may enter, so it is opened to 0755.
    // If it fails, path stays empty, which the tests check before using it.
    UserFolder() {
        char pattern[] = "/tmp/vantrel-fs-user-XXXXXX";
        if (mkdtemp(pattern)) path = pattern;
        std::error_code ec;
        fs::permissions(path, fs::perms(0755), ec);
    }
    // The error code overload keeps a failed removal from throwing out of the destructor.
    ~UserFolder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    fs::path path;
};

// The cases tell writing in place from replacing. A root-owned file must keep its owner, which a
// new file made by the user could not have, and both names of a hard-linked file must show the new
// bytes. A read-only file is refused although the user owns the folder and could rename another
// file over it.
TEST(HexWriterAsUserTest, TheSavedFileKeepsWhatItsOwnOpenForOutputKeeps) {
    std::string whyNot;
    const std::string launcher = UserLauncher(whyNot);
    if (launcher.empty()) GTEST_SKIP() << whyNot;

    auto file = [](const std::string& name, unsigned mode) {
        // Name and mode are captured by value because the returned function runs later, after the
        // outer call's parameters are gone.
        return [name, mode](const fs::path& folder) {
            Harness::WriteFile(folder / name, kOld);
            fs::permissions(folder / name, fs::perms(mode));
        };
    };
    const std::vector<UserCase> cases = {
        {"an ordinary file", file("PROG.HEX", 0644), "PROG", kSaved + "PROG.HEX",
         {{"PROG.HEX", 'f', 0644, kNew}}},
        {"a read-only file", file("PROG.HEX", 0444), "PROG", Problem("PROG.HEX", "Err #70: Permission denied"),
         {{"PROG.HEX", 'f', 0444, kOld}}},
        {"a private file", file("PROG.HEX", 0600), "PROG", kSaved + "PROG.HEX", {{"PROG.HEX", 'f', 0600, kNew}}},
        {"a file of another owner that the user may write", file("PROG.HEX", 0666), "PROG", kSaved + "PROG.HEX",
         {{"PROG.HEX", 'f', 0666, kNew, 1, 0}}, {"PROG.HEX"}},
        {"a symbolic link",
         [](const fs::path& folder) {
             // The folder's expected mode of 0755 comes from the umask of the test program itself,
             // so that has to be 022.
             fs::create_directory(folder / "real");
             Harness::WriteFile(folder / "real/REAL.HEX", kOld);
             fs::permissions(folder / "real/REAL.HEX", fs::perms(0640));
             fs::create_symlink("real/REAL.HEX", folder / "LNK.HEX");
         },
         "LNK", kSaved + "LNK.HEX",
         {{"LNK.HEX", 'l', 0, "real/REAL.HEX"}, {"real", 'd', 0755}, {"real/REAL.HEX", 'f', 0640, kNew}}},
        {"a symbolic link to a file not made yet",
         [](const fs::path& folder) {
             fs::create_directory(folder / "real");
             fs::create_symlink("real/MADE.HEX", folder / "NEW.HEX");
         },
         "NEW", kSaved + "NEW.HEX",
         {{"NEW.HEX", 'l', 0, "real/MADE.HEX"}, {"real", 'd', 0755}, {"real/MADE.HEX", 'f', 0644, kNew}}},
        {"a file with a second hard link",
         [](const fs::path& folder) {
             Harness::WriteFile(folder / "PROG.HEX", kOld);
             fs::permissions(folder / "PROG.HEX", fs::perms(0640));
             fs::create_hard_link(folder / "PROG.HEX", folder / "OTHER.HEX");
         },
         "PROG", kSaved + "PROG.HEX",
         {{"PROG.HEX", 'f', 0640, kNew, 2}, {"OTHER.HEX", 'f', 0640, kNew, 2}}},
        {"a new name in a program folder named in other letter case",
         [](const fs::path& folder) { fs::create_directory(folder / "1802PROGRAMS"); }, "NEW", kSaved + "NEW.HEX",
         {{"1802PROGRAMS", 'd', 0755}, {"1802PROGRAMS/NEW.HEX", 'f', 0644, kNew}}},
        {"a file named in other letter case in such a folder",
         [](const fs::path& folder) {
             fs::create_directory(folder / "1802Programs");
             Harness::WriteFile(folder / "1802Programs/prog.hex", kOld);
         },
         "PROG", kSaved + "PROG.HEX", {{"1802Programs", 'd', 0755}, {"1802Programs/prog.hex", 'f', 0644, kNew}}},
        {"a writable file in a read-only folder",
         [](const fs::path& folder) {
             Harness::WriteFile(folder / "PROG.HEX", kOld);
             // The user can no longer add names to the folder, but the existing file is still
             // writable and can be saved in place.
             fs::permissions(folder, fs::perms(0555));
         },
         "PROG", kSaved + "PROG.HEX", {{"PROG.HEX", 'f', 0644, kNew}}},
        {"a new name in a read-only folder", [](const fs::path& folder) { fs::permissions(folder, fs::perms(0555)); },
         "PROG", Problem("PROG.HEX", "Err #70: Permission denied"), {}},
    };
    for (const UserCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a folder of its own, removed at the end of its pass, so the cases cannot
        // affect each other.
        UserFolder folder;
        ASSERT_FALSE(folder.path.empty());
        RunAsUser(launcher, folder.path, c);
    }
}

using Harness::FullDisk;

// On a full disk a hard-linked target is copied into only once the room for
// its new length is reserved. A file-size limit cannot make this case, where
// the new file beside the target fits but the target cannot grow: it needs a
// full file system of its own. 0-7FF makes a file of two pages: there is room
// for the new file beside the target, but not for the target of one page to
// grow.
TEST(HexWriterAsUserTest, AHardLinkedFileThatCannotGrowOnAFullDiskKeepsTheOldFile) {
    std::string whyNot;
    const std::string launcher = UserLauncher(whyNot);
    if (launcher.empty()) GTEST_SKIP() << whyNot;

    const UserCase c{"a hard-linked file that cannot grow",
                     [](const fs::path& folder) {
                         Harness::WriteFile(folder / "PROG.HEX", kOld);
                         fs::create_hard_link(folder / "PROG.HEX", folder / "OTHER.HEX");
                         FullDisk::Fill(folder, 2);
                     },
                     "PROG",
                     Problem("PROG.HEX", "Err #61: Disk full"),
                     {{"PROG.HEX", 'f', 0644, kOld, 2},
                      {"OTHER.HEX", 'f', 0644, kOld, 2},
                      {"FILL", 'f', 0644, std::nullopt, 1, 0}},
                     {"FILL"},
                     "0 7FF"};
    UserFolder folder;
    ASSERT_FALSE(folder.path.empty());
    FullDisk disk(folder.path);
    if (!disk.mounted) GTEST_SKIP() << disk.whyNot;
    RunAsUser(launcher, folder.path, c);
}

// ---------------------------------------------------------------- srec_cat

// Bytes by address as srec_cat's hex dump shows them; false when it failed.
bool ReadWithSrecCat(const std::string& file, std::map<uint32_t, uint8_t>& bytes, std::string& problem) {
    // Error output is joined to the normal output, so that srec_cat's own message can be returned
    // as the problem.
    std::string command = "srec_cat " + file + " -intel -o - -hex-dump 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        problem = "popen failed";
        return false;
    }
    std::string output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    int status = pclose(pipe);
    if (status != 0) {
        problem = output;
        return false;
    }
    // "0000FFF0:                01 02 ... #chars": sixteen three-character slots from column 11.
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        // A line has to start with eight address digits and a colon; anything else is rejected
        // before the address is parsed.
        if (line.size() < 10 || line[8] != ':') {
            problem = "unexpected line: " + line;
            return false;
        }
        uint32_t base = uint32_t(std::stoul(line.substr(0, 8), nullptr, 16));
        for (uint32_t slot = 0; slot < 16; ++slot) {
            // Slot 0 starts at index 10 and slot 7 at 31, so with a base of FFE0 the byte at FFE7
            // is read from index 31.
            size_t at = 10 + 3 * slot;
            if (at + 2 > line.size() || line[at] == '#') break;
            std::string digits = line.substr(at, 2);
            // Blank slots are addresses without a byte. They are skipped, not ended on, because a
            // range may start in the middle of a line.
            if (digits == "  ") continue;
            bytes[base + slot] = uint8_t(std::stoul(digits, nullptr, 16));
        }
    }
    return true;
}

TEST_F(HexWriterTest, RoundTripThroughSrecCat) {
    if (std::system("command -v srec_cat > /dev/null 2>&1") != 0) GTEST_SKIP() << "srec_cat is not installed";
    // A fixed seed gives the same memory on every run, so a failure can be repeated. The
    // multiplication wraps at 32 bits, and the byte comes from bits 16 to 23 because the low bits
    // of such a generator repeat after short cycles.
    uint32_t seed = 12345;
    for (auto& cell : memory) {
        seed = seed * 1103515245u + 12345u;
        cell = uint8_t(seed >> 16);
    }
    struct Range {
        uint32_t start, end;
    };
    const std::vector<Range> ranges = {
        {0xFFE7, 0xFFFF},  // starts inside a block and ends at FFFF
        {0x1234, 0x1300},  // starts inside a block
        {0x0000, 0x0000},
        {0x00F0, 0x00FF},
        {0x0001, 0x0010},
        {0x0000, 0xFFFF},
    };
    for (const Range& r : ranges) {
        std::string args = "I RT " + FormatHex4(uint16_t(r.start)) + " " + FormatHex4(uint16_t(r.end));
        SCOPED_TRACE("FS" + args);
        ASSERT_EQ(FS(args), "Saved to output file: RT.HEX");
        std::map<uint32_t, uint8_t> bytes;
        std::string problem;
        ASSERT_TRUE(ReadWithSrecCat("RT.HEX", bytes, problem)) << problem;
        // Together with the first and last address checked next, the count rules out gaps: the map
        // holds each address once, so FFE7 to FFFF must give exactly 25 entries.
        ASSERT_EQ(bytes.size(), r.end - r.start + 1);
        EXPECT_EQ(bytes.begin()->first, r.start);
        EXPECT_EQ(bytes.rbegin()->first, r.end);
        for (const auto& [address, value] : bytes) {
            if (value != memory[address]) {
                ADD_FAILURE() << "byte at " << FormatHex4(uint16_t(address)) << " reads " << FormatHex2(value)
                              << ", memory holds " << FormatHex2(memory[address]);
                // Stops at the first wrong byte, since a shifted file could otherwise report up to
                // 65536 failures.
                break;
            }
        }
    }
}

}  // namespace
