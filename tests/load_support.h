// Shared fixture of the FL tests: a fresh temporary working folder per test,
// FL run from the top of a blank screen, and the rows, colours, tones and
// memory it leaves.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/harness.h"

namespace LoadSupport {

// A run of bytes expected at an address.
struct Stored {
    uint16_t address;
    std::vector<uint8_t> bytes;
};

// The rows of a reader's error report: the excerpt may hold the appended line
// feed, which puts what follows it, the "...", on a row of its own.
std::vector<std::string> ErrorRows(int64_t line, int64_t position, const std::string& excerpt,
                                   const std::string& message, const std::string& abortText, int64_t stored);
std::string SuccessRow(int64_t count, const std::string& first, const std::string& last);

// A case of the hexadecimal or decimal text reader: the text, the start
// address as typed after the name, the rows FL prints and the bytes it stores.
struct TextCase {
    std::string what;
    std::string text;
    std::string start;
    std::vector<std::string> rows;
    std::vector<Stored> stored;
};

class LoadTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One FL command (the parameters after "FL") from the top of a blank
    // screen with zeroed memory; returns the rows it printed, trailing blanks
    // removed, up to the last row that is not empty.
    std::vector<std::string> FL(const std::string& args);
    // The same with the given text on the clipboard.
    std::vector<std::string> FLClipboard(const std::string& args, const std::string& clipboard);
    // Checks that memory holds the runs and 00 everywhere else.
    void ExpectMemory(const std::vector<Stored>& runs);
    // Loads each case with "FL letter" from the file PROG.extension at its
    // start address and, where the clipboard gives the same text (from 0000,
    // without surrounding blanks), from the clipboard; checks the rows, the
    // memory, the tone and the report's colour (a report of more than one row
    // is an error: red, with the tone).
    void CheckTextCases(const std::string& letter, const std::string& extension, const std::vector<TextCase>& cases);

    std::optional<Harness::TempFolder> temp;
};

}  // namespace LoadSupport
