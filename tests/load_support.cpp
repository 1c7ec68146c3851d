// Shared fixture of the FL tests.
#include "tests/load_support.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "machine/state.h"
#include "monitor/monitor.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "tests/harness.h"
#include "text/text.h"
#include "files/files.h"

namespace fs = std::filesystem;

namespace LoadSupport {

std::vector<std::string> ErrorRows(int64_t line, int64_t position, const std::string& excerpt,
                                   const std::string& message, const std::string& abortText, int64_t stored) {
    std::vector<std::string> rows = {"Error at Line " + std::to_string(line) + ", near character " +
                                     std::to_string(position) + ":"};
    size_t lf = excerpt.find('\n');
    if (lf == std::string::npos) {
        rows.push_back(excerpt + "...");
    } else {
        rows.push_back(excerpt.substr(0, lf));
        rows.push_back("...");
    }
    rows.push_back("     " + message);
    rows.push_back(abortText + std::to_string(stored) + " bytes stored.");
    // Rows as Harness::Row gives them: no trailing blanks.
    for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
    return rows;
}

std::string SuccessRow(int64_t count, const std::string& first, const std::string& last) {
    return std::to_string(count) + " bytes stored in RAM memory from addresses " + first + " to " + last;
}

void LoadTest::SetUp() {
    Harness::ResetPlatform();
    Platform::SetErrorHandler(TrapError);
    CreateTextConstants();
    ClearMachineState();
    errorNumber = 0;
    oldFolder = fs::current_path();
    char pattern[] = "/tmp/vantrel-fl-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    fs::current_path(folder);
}

void LoadTest::TearDown() {
    fs::current_path(oldFolder);
    std::error_code ec;
    fs::remove_all(folder, ec);
}

std::vector<std::string> LoadTest::FL(const std::string& args) {
    Console::Reset();
    Headless::ClearEvents();
    memory.fill(0);
    cmdArgs = args;
    LoadFileCommand(cmdArgs);
    std::vector<std::string> rows;
    for (int row = 1; row <= 49; ++row) rows.push_back(Harness::Row(row));
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
}

std::vector<std::string> LoadTest::FLClipboard(const std::string& args, const std::string& clipboard) {
    Headless::SetClipboardText(clipboard);
    return FL(args);
}

void LoadTest::WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

int LoadTest::Tones() {
    const auto& events = Headless::Events();
    return int(
        std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("tone", 0) == 0; }));
}

void LoadTest::ExpectMemory(const std::vector<Stored>& runs) {
    std::array<uint8_t, 65536> expected{};
    for (const Stored& run : runs) {
        uint16_t address = run.address;
        for (uint8_t b : run.bytes) expected[address++] = b;
    }
    for (size_t a = 0; a < expected.size(); ++a) {
        if (memory[a] != expected[a]) {
            ADD_FAILURE() << "memory at " << FormatHex4(uint16_t(a)) << " holds " << FormatHex2(memory[a])
                          << ", expected " << FormatHex2(expected[a]);
            return;
        }
    }
}

}  // namespace LoadSupport
