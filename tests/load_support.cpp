// Shared fixture of the FL tests.
#include "tests/load_support.h"

#include "files/files.h"
#include "machine/state.h"
#include "monitor/monitor.h"
#include "platform/file_system.h"
#include "platform/headless.h"
#include "platform/runtime_errors.h"
#include "tests/harness.h"
#include "text/text.h"

namespace LoadSupport {

// Runs the FL load command in-process and compares what it leaves behind with what a test expects.
// ErrorRows and SuccessRow build the expected report text, and CheckTextCases feeds each case
// through a file and, where possible, the clipboard. Both routes end in FL, which resets the
// shared console, events and memory before the command, so the checks must follow a run before the
// next one starts.
std::vector<std::string> ErrorRows(int64_t line, int64_t position, const std::string& excerpt,
                                   const std::string& message, const std::string& abortText, int64_t stored) {
    std::vector<std::string> rows = {"Error at Line " + std::to_string(line) + ", near character " +
                                     std::to_string(position) + ":"};
    size_t lf = excerpt.find('\n');
    if (lf == std::string::npos) {
        rows.push_back(excerpt + "...");
    } else {
        // Text after the line feed is dropped: "12\nAB" gives the rows "12" and "...".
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
    Harness::ResetSystem();
    temp.emplace("fl");
}

void LoadTest::TearDown() { temp.reset(); }

// Blank rows between printed ones are kept, so the size of the result is also the screen row of
// the last printed line, which CheckTextCases uses for its colour check.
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
    // Set ahead of FL, which relies on its own resets leaving the clipboard text alone.
    Headless::SetClipboardText(clipboard);
    return FL(args);
}

void LoadTest::ExpectMemory(const std::vector<Stored>& runs) {
    std::array<uint8_t, 65536> expected{};
    for (const Stored& run : runs) {
        // The 16-bit address wraps: two bytes at FFFF are expected at FFFF and 0000. Where runs
        // overlap, the later one wins.
        uint16_t address = run.address;
        for (uint8_t b : run.bytes) expected[address++] = b;
    }
    for (size_t a = 0; a < expected.size(); ++a) {
        if (memory[a] != expected[a]) {
            ADD_FAILURE() << "memory at " << FormatHex4(uint16_t(a)) << " holds " << FormatHex2(memory[a])
                          << ", expected " << FormatHex2(expected[a]);
            // Stops at the first difference, since one misplaced load could otherwise report
            // thousands. The failure is non-fatal, so the caller's remaining checks still run.
            return;
        }
    }
}

void LoadTest::CheckTextCases(const std::string& letter, const std::string& extension,
                              const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) {
        // ErrorRows yields at least four rows and SuccessRow a single one, so the row count tells
        // them apart.
        const bool failed = c.rows.size() > 1;
        for (bool fromClipboard : {false, true}) {
            // The clipboard loads from 0000, its text loses surrounding blanks,
            // and only a file ends at a Ctrl-Z.
            if (fromClipboard && (!c.start.empty() || Trim(c.text) != c.text || c.text.find('\x1a') != std::string::npos))
                continue;
            SCOPED_TRACE(c.what + (fromClipboard ? " (clipboard)" : " (file)"));
            std::vector<std::string> rows;
            if (fromClipboard) {
                rows = FLClipboard(letter + " <<<", c.text);
            } else {
                Harness::WriteFile("PROG." + extension, c.text);
                rows = FL(letter + " PROG " + c.start);
            }
            EXPECT_EQ(rows, c.rows);
            ExpectMemory(c.stored);
            EXPECT_EQ(Harness::ErrorToneCount(), failed ? 1 : 0);
            EXPECT_EQ(Harness::Fg(int(rows.size()), 1), failed ? 4 : 7);
        }
    }
}

}  // namespace LoadSupport
