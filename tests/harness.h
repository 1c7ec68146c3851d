// Runs the whole monitor in-process on the headless backend from a key script.
#pragma once
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/headless.h"

namespace Harness {

// Starts the monitor with a fixed seed, types the script and returns when the
// script is used up (or Q ended the system). The screen stays for inspection.
void RunMonitor(const std::string& script, double seed = 1);

// Sets up the headless backend with a blank screen and empty queues.
void ResetPlatform();
// The set-up of the tests of the system's routines: the platform reset as
// above, the error trap installed, the text constants and instruction tables
// filled, the machine cleared (memory zeroed) and no error pending.
void ResetSystem();

// Row text (UTF-8) without trailing blanks.
std::string Row(int row);

// The foreground and background of a cell.
int Fg(int row, int column);
int Bg(int row, int column);

// Runs build/vantrel-script with options and a script; returns its output.
std::string RunDriver(const std::string& options, const std::string& script, int* exitCode = nullptr);
// The same, with a shell command line put before the driver's (such as a
// change of folder, or a launcher that runs it as another user).
std::string RunDriverWith(const std::string& launcher, const std::string& options, const std::string& script,
                          int* exitCode = nullptr);

// How many error tones (261.63 Hz) the recorded events hold.
int ErrorToneCount();

// A fresh folder under /tmp that is the working folder while the object
// lives; afterwards the old working folder is back and the folder is removed,
// whatever permissions a test left inside it.
class TempFolder {
public:
    explicit TempFolder(const std::string& tag);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path oldFolder;
    std::filesystem::path path;
};

// A small file system of its own (256 KiB), mounted on a folder while the
// object lives, for the cases of a full disk that a file-size limit cannot
// make (a file system with no room for a file to grow). Mounting needs the
// right to: mounted tells whether it could, and whyNot why not.
class FullDisk {
public:
    explicit FullDisk(const std::filesystem::path& where);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    // Fills the file system with the file FILL, then frees the given number
    // of 4 KiB pages again.
    static void Fill(const std::filesystem::path& folder, int freePages);
    std::filesystem::path path;
    bool mounted = false;
    std::string whyNot;
};

// The process's file-size limit lowered to the given number of bytes while
// the object lives, with SIGXFSZ ignored: a write into a regular file past
// the limit then fails with EFBIG, as a write on a full disk fails with
// ENOSPC, where it would otherwise end the process. Any user may lower the
// limit. Afterwards the old limit and the old action of SIGXFSZ are back.
// Processes started meanwhile inherit both, and output that the test itself
// writes into a regular file fails as well: the checks belong after the
// object's scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit oldLimit{};
    struct sigaction oldAction {};
    bool lowered = false;
};

// A whole file as bytes ("" when it cannot be read), and a file made of text.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& text);
// The names in a folder, sorted.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder);

}  // namespace Harness
