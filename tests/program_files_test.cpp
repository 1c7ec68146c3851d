// TakeLineAt over every line-end form, and the default extension of program file names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/files.h"

namespace {

std::vector<std::string> AllLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t offset = 0;
    while (offset < text.size()) lines.push_back(TakeLineAt(text, offset));
    return lines;
}

TEST(TakeLineAtTest, SplitsEveryLineEndForm) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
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
        // A pair is taken first: LF CR is one end, the LF after it another.
        {"A\n\r\nB", {"A", "", "B"}},
        {std::string("A\0B\nC", 5), {std::string("A\0B", 3), "C"}},
        {"\n", {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(AllLines(c.text), c.lines) << c.text;
}

TEST(TakeLineAtTest, MovesTheOffsetPastEachLineEndAndStopsAtTheEnd) {
    const std::string text = "AB\r\nCD\nEF";
    size_t offset = 0;
    EXPECT_EQ(TakeLineAt(text, offset), "AB");
    EXPECT_EQ(offset, 4u);
    EXPECT_EQ(TakeLineAt(text, offset), "CD");
    EXPECT_EQ(offset, 7u);
    EXPECT_EQ(TakeLineAt(text, offset), "EF");
    EXPECT_EQ(offset, text.size());
    EXPECT_EQ(TakeLineAt(text, offset), "");
    EXPECT_EQ(offset, text.size());
    // An offset past the end takes nothing and comes back to the end.
    offset = text.size() + 5;
    EXPECT_EQ(TakeLineAt(text, offset), "");
    EXPECT_EQ(offset, text.size());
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
