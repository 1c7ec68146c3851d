#include "tests/harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "monitor/monitor.h"
#include "platform/keyboard.h"
#include "platform/random.h"

namespace Harness {

void ResetPlatform() {
    Headless::Install();
    Console::Reset();
    Keyboard::Reset();
    Headless::ClearEvents();
    Headless::SetClipboardText("");
}

void RunMonitor(const std::string& script, double seed) {
    ResetPlatform();
    std::string error;
    ASSERT_TRUE(Headless::LoadScript(script, error)) << error;
    Random::FixSeed(seed);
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
    if (write(fd, script.data(), script.size()) != ssize_t(script.size())) {
        close(fd);
        return std::string();
    }
    close(fd);
    std::string command = launcher + std::string(VANTREL_SCRIPT_PATH) + " " + options + " < " + scriptPath;
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        int status = pclose(pipe);
        if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    unlink(scriptPath);
    return output;
}

}  // namespace Harness
