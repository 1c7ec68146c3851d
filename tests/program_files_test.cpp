// TakeNextLine over every line-end form, and the default extension of program file names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/files.h"

namespace {

// Checks how text is cut into lines and when a file name gets a default extension. The helper
// takes its text by value because TakeNextLine removes each returned line and its line end from
// the string; repeating until nothing is left means a final line end adds no extra line.
std::vector<std::string> AllLines(std::string text) {
    std::vector<std::string> lines;
    while (!text.empty()) lines.push_back(TakeNextLine(text));
    return lines;
}

TEST(TakeNextLineTest, SplitsEveryLineEndForm) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // Pairs are matched from the left: in "A\r\n\r\nB" the two CR LF pairs give one empty line,
    // and the LF CR in the middle is not taken as a pair.
    const std::vector<Case> cases = {
        {"ABC", {"ABC"}},
        {"AB\r\n", {"AB"}},
        {"A\r\nB\r\nC", {"A", "B", "C"}},
        {"A\n\rB\n\r", {"A", "B"}},
        {"A\nB\n", {"A", "B"}},
        {"A\rB\r", {"A", "B"}},
        {"A\r\rB", {"A", "", "B"}},
        {"A\n\nB", {"A", "", "B"}},
        {"A\r\n\r\nB", {"A", "", "B"}},
        {std::string("A\0B\nC", 5), {std::string("A\0B", 3), "C"}},
        {"\n", {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(AllLines(c.text), c.lines) << c.text;
}

TEST(TakeNextLineTest, LeavesTheRestOfTheText) {
    std::string text = "AB\r\nCD\nEF";
    EXPECT_EQ(TakeNextLine(text), "AB");
    EXPECT_EQ(text, "CD\nEF");
    EXPECT_EQ(TakeNextLine(text), "CD");
    EXPECT_EQ(text, "EF");
    EXPECT_EQ(TakeNextLine(text), "EF");
    EXPECT_EQ(text, "");
    EXPECT_EQ(TakeNextLine(text), "");
    EXPECT_EQ(text, "");
}

}  // namespace

namespace {

TEST(ProgramFileNameTest, AddsTheExtensionOnlyWithoutADotInTheLastFourCharacters) {
    struct Case {
        const char* name;
        const char* expected;
    };
    // "A.B.CDEF" gets the extension because its last four characters, CDEF, hold no dot, whereas
    // ".ABC" just qualifies as having one. Names shorter than four are examined whole.
    const Case cases[] = {
        {"BLINK", "BLINK.HEX"},   {"BLINK.TXT", "BLINK.TXT"}, {"A.B.CDEF", "A.B.CDEF.HEX"},
        {"X.Y", "X.Y"},           {"V1.TEST", "V1.TEST.HEX"}, {"AB", "AB.HEX"},
        {"A.", "A."},             {".ABC", ".ABC"},           {"", ".HEX"},
    };
    for (const Case& c : cases) EXPECT_EQ(WithDefaultExtension(c.name, ".HEX"), c.expected) << c.name;
}

}  // namespace
