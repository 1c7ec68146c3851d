/*
 * Gives the tests two ways to run the system: in this process on the headless backend, and as a
 * child process through the script driver. The in-process helpers share the program-wide console,
 * keyboard, event and clipboard state, so a test resets first, runs code, and only then reads
 * rows, colours or events. The classes each change something that outlives a function call, such
 * as the working folder, a mount or a process limit, and undo it in their destructors, so their
 * scope decides how long the change lasts.
 */
#include "tests/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "isa/isa.h"
#include "machine/state.h"
#include "monitor/monitor.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/runtime_errors.h"
#include "text/text.h"

namespace Harness {

void ResetPlatform() {
    Headless::Install();
    Console::Reset();
    Keyboard::Reset();
    Headless::ClearEvents();
    Headless::SetClipboardText("");
}

void ResetSystem() {
    ResetPlatform();
    Platform::SetErrorHandler(TrapError);
    CreateTextConstants();
    InitTables();
    ClearMachineState();
    errorNumber = 0;
}

void RunMonitor(const std::string& script, double seed) {
    ResetPlatform();
    std::string error;
    // ASSERT_TRUE leaves only this function: after a script that does not load, the calling test
    // goes on with a blank screen.
    ASSERT_TRUE(Headless::LoadScript(script, error)) << error;
    Random::FixSeed(seed);
    // Both exceptions are normal ends of a run; anything else passes on to the test.
    try {
        MonitorMain();
    } catch (const Headless::ScriptEnded&) {
    } catch (const Headless::ProgramEnded&) {
    }
}

std::string Row(int row) {
    std::string text = Headless::RowText(row);
    size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// A cell holds the foreground in bits 8 to 11 and the background in bits 12 to 14: 0x1F41 gives 15
// and 1.
int Fg(int row, int column) { return int((Console::CellAt(row, column) >> 8) & 15); }
int Bg(int row, int column) { return int((Console::CellAt(row, column) >> 12) & 7); }

std::string RunDriver(const std::string& options, const std::string& script, int* exitCode) {
    return RunDriverWith("", options, script, exitCode);
}

std::string RunDriverWith(const std::string& launcher, const std::string& options, const std::string& script,
                          int* exitCode) {
    char scriptPath[] = "/tmp/vantrel-scriptXXXXXX";
    int fd = mkstemp(scriptPath);
    if (fd < 0) return std::string();
    // On this early return, as on the one above, exitCode is left unset.
    if (write(fd, script.data(), script.size()) != ssize_t(script.size())) {
        close(fd);
        return std::string();
    }
    close(fd);
    // The shell opens the script before it starts a command put in front of the driver, so a
    // launcher that changes the user still gets input from a file only its owner may open.
    // Launcher and options reach the shell unquoted.
    std::string command = launcher + std::string(VANTREL_SCRIPT_PATH) + " " + options + " < " + scriptPath;
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        int status = pclose(pipe);
        if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // pclose has waited for the command by now, so nothing still needs the script.
    unlink(scriptPath);
    return output;
}

int ErrorToneCount() {
    const auto& events = Headless::Events();
    return int(std::count_if(events.begin(), events.end(),
                             [](const std::string& e) { return e.rfind("tone 261.63", 0) == 0; }));
}

TempFolder::TempFolder(const std::string& tag) : oldFolder(std::filesystem::current_path()) {
    std::string pattern = "/tmp/vantrel-" + tag + "-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder from " + pattern);
    path = pattern;
    std::filesystem::current_path(path);
}

TempFolder::~TempFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Leave the folder before it is removed. The error_code overloads keep the destructor from
    // throwing.
    fs::current_path(oldFolder, ec);
    // Folders a test made read-only would keep their entries from removal.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    // A folder gets its rights before the iterator steps into it. Links are passed over, because
    // permissions would follow them and change a folder outside.
    for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entryError;
        if (it->is_directory(entryError) && !it->is_symlink(entryError))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, entryError);
    }
    fs::remove_all(path, ec);
}

FullDisk::FullDisk(const std::filesystem::path& where) : path(where) {
    mounted = mount("tmpfs", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0755") == 0;
    if (!mounted) whyNot = std::string("cannot mount a small tmpfs: ") + std::strerror(errno);
}

FullDisk::~FullDisk() {
    // umount fails while something still uses the mount; the detach then takes it out of the tree
    // at once.
    if (mounted && umount(path.c_str()) != 0) umount2(path.c_str(), MNT_DETACH);
}

void FullDisk::Fill(const std::filesystem::path& folder, int freePages) {
    int fd = open((folder / "FILL").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::string page(4096, 'F');
    off_t size = 0;
    // A short write still counts with the bytes it stored; the loop ends at the first write that
    // stores none, and errno must then name a full disk.
    for (ssize_t n; (n = write(fd, page.data(), page.size())) > 0;) size += n;
    EXPECT_EQ(errno, ENOSPC);
    // If FILL took 64 pages (262144 bytes), freePages 2 cuts it to 253952.
    ASSERT_EQ(ftruncate(fd, size - off_t(freePages) * 4096), 0);
    close(fd);
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // The signal is ignored before the limit drops, so no write in between can end the process.
    EXPECT_EQ(sigaction(SIGXFSZ, &ignore, &oldAction), 0) << std::strerror(errno);
    if (getrlimit(RLIMIT_FSIZE, &oldLimit) != 0) {
        ADD_FAILURE() << "cannot read the file-size limit: " << std::strerror(errno);
        return;
    }
    rlimit low = oldLimit;
    // Only the soft limit changes: raising it again up to an untouched hard limit needs no
    // privilege.
    low.rlim_cur = std::min(bytes, oldLimit.rlim_max);
    lowered = setrlimit(RLIMIT_FSIZE, &low) == 0;
    EXPECT_TRUE(lowered) << "cannot lower the file-size limit: " << std::strerror(errno);
}

FileSizeLimit::~FileSizeLimit() {
    // The limit goes back first, while SIGXFSZ is still ignored. It is skipped when it was never
    // lowered, since oldLimit may then hold only zeros.
    if (lowered) {
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &oldLimit), 0) << std::strerror(errno);
    }
    EXPECT_EQ(sigaction(SIGXFSZ, &oldAction, nullptr), 0) << std::strerror(errno);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives names in no set order, so tests can compare only a sorted list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace Harness
