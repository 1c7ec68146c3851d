// Number formatting and parsing, the text helpers and the error texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "monitor/monitor.h"
#include "platform/runtime_errors.h"
#include "text/text.h"

namespace {

// Checks the tokenizers, formatters, validators, conversions, padding, trimming, replacing and
// error texts, mostly by running tables of inputs with their expected results. The tokenizers work
// on a text they shorten: a call returns the token, stores what ended it and leaves the rest for
// the next call. Conversions that overflow report through the platform's error handler, which the
// overflow test installs before it reads the shared error number. The one-character constants are
// global strings that must be created before they are compared.
struct TokenCase {
    bool hex;  // GetHexToken, else GetToken with the delimiters "=+-*"
    std::string before;
    // The most characters a token may have; 0 or a negative value sets no bound.
    int16_t limit;
    // When it is -1, blanks at the start of the remaining text are dropped as well.
    int16_t trimRest;
    std::string token;
    // The character that ended the token, or one of two words: "EOT" at the end of the text and
    // "MAX" when the limit was reached. The character is consumed and does not appear in the rest.
    std::string terminator;
    std::string after;
};

TEST(TextTokenizers, TakeTokenAndTerminator) {
    // Leading blanks are skipped, but a leading tab ends the token at once. A limit that is
    // reached wins over the end of the text: "1234" with limit 4 gives "MAX" although nothing is
    // left. One trailing blank counts as the end, so "12 " gives "EOT", while "12  " gives a blank
    // and leaves the other.
    const std::vector<TokenCase> cases = {
        {true, "  1a2=5", 0, 0, "1A2", "=", "5"},
        {true, "12345", 4, 0, "1234", "MAX", "5"},
        {true, "1234", 4, 0, "1234", "MAX", ""},
        {true, "12  34", 0, 0, "12", " ", " 34"},
        {true, "12  34", 0, -1, "12", " ", "34"},
        {true, "12 ", 0, 0, "12", "EOT", ""},
        {true, "12  ", 0, 0, "12", " ", " "},
        {true, "x1", 0, 0, "", "x", "1"},
        {true, "\t12", 0, 0, "", "\t", "12"},
        {true, "", 0, 0, "", "EOT", ""},
        {true, "   ", 0, 0, "", "EOT", ""},
        {true, "ab", 0, 0, "AB", "EOT", ""},
        {true, "ab,cd", 0, 0, "AB", ",", "cd"},
        {true, "12 =", 0, -1, "12", " ", "="},
        {true, "123", -1, 0, "123", "EOT", ""},
        {false, "R3=12", 0, -1, "R3", "=", "12"},
        {false, "PC", 0, 0, "PC", "EOT", ""},
        {false, "=5", 0, 0, "", "=", "5"},
        {false, "  rx+1", 0, 0, "rx", "+", "1"},
        {false, "LONGNAME", 4, 0, "LONG", "MAX", "NAME"},
        {false, "A", 1, 0, "A", "MAX", ""},
        {false, "ab  cd", 0, -1, "ab", " ", "cd"},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE((c.hex ? "GetHexToken [" : "GetToken [") + c.before + "]");
        std::string text = c.before;
        // A value no case expects, so a call that failed to set the terminator would show.
        std::string terminator = "unset";
        std::string token = c.hex ? GetHexToken(text, terminator, c.limit, c.trimRest)
                                  : GetToken(text, terminator, "=+-*", c.limit, c.trimRest);
        EXPECT_EQ(token, c.token);
        EXPECT_EQ(terminator, c.terminator);
        EXPECT_EQ(text, c.after);
    }
}

TEST(TextTokenizers, BlankInDelimitersActsAsBlankAndNulSurvives) {
    std::string text = "ab cd";
    std::string terminator;
    // The blank is listed as a delimiter here, yet the result is the same as for a blank that is
    // not: the token ends and the blank is consumed.
    EXPECT_EQ(GetToken(text, terminator, " ,", 0, 0), "ab");
    EXPECT_EQ(terminator, " ");
    EXPECT_EQ(text, "cd");

    text = std::string("a\0b", 3);
    // The delimiter text is built with a length, since a NUL in a plain literal would give an
    // empty one.
    EXPECT_EQ(GetToken(text, terminator, std::string(1, '\0'), 0, 0), "a");
    EXPECT_EQ(terminator, std::string(1, '\0'));
    EXPECT_EQ(text, "b");
}

TEST(TextFormatters, HexAndDecimal) {
    // Only the low 8 bits are shown: 256 gives "00", 0x1AB gives "AB", and -32768, whose low byte
    // is zero, gives "00".
    EXPECT_EQ(FormatHex2(-1), "FF");
    EXPECT_EQ(FormatHex2(256), "00");
    EXPECT_EQ(FormatHex2(10), "0A");
    EXPECT_EQ(FormatHex2(0x1AB), "AB");
    EXPECT_EQ(FormatHex2(-32768), "00");
    EXPECT_EQ(FormatHex4(10), "000A");
    EXPECT_EQ(FormatHex4(0), "0000");
    EXPECT_EQ(FormatHex4(0xFFFF), "FFFF");
    EXPECT_EQ(FormatHex4(0xBEEF), "BEEF");
    EXPECT_EQ(FormatDecimal(0), "0");
    EXPECT_EQ(FormatDecimal(255), "255");
    EXPECT_EQ(FormatDecimal(-5), "-5");
    // The smallest value has no positive counterpart in 32 bits, so a formatter that simply
    // negated its argument would overflow here.
    EXPECT_EQ(FormatDecimal(INT32_MIN), "-2147483648");
    EXPECT_EQ(FormatDecimal(INT32_MAX), "2147483647");
}

TEST(TextValidators, DigitTests) {
    struct Case {
        std::string text;
        // The validators answer -1 for true and 0 for false. The empty text passes both, so a
        // caller that needs at least one digit must test for that separately.
        int16_t hex;
        int16_t decimal;
    };
    const std::vector<Case> cases = {
        {"", -1, -1},   {"0aF", -1, 0}, {"+1", 0, 0},    {"1.5", 0, 0},  {"0123456789", -1, -1},
        {"12 ", 0, 0},  {"&H1", 0, 0},  {"G", 0, 0},     {"abcdef", -1, 0}, {std::string(1, '\0'), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + c.text + "]");
        EXPECT_EQ(IsHexString(c.text), c.hex);
        EXPECT_EQ(IsDecimalString(c.text), c.decimal);
    }
}

// One character: either case for the digit value and test, upper case alone
// for the variant that reads upper-cased parameters.
TEST(TextValidators, OneHexDigit) {
    struct Case {
        char c;
        int value;
        int upperValue;
    };
    // The characters next to the digit ranges are listed to catch a bound that is off by one: '/'
    // and ':' around the digits, '@' and '`' before the letters, 'G' and 'g' after them. C1 and E1
    // are 'A' and 'a' with the top bit set and must not pass as digits.
    const std::vector<Case> cases = {
        {'0', 0, 0},    {'9', 9, 9},     {'A', 10, 10},  {'F', 15, 15},  {'a', 10, -1},   {'f', 15, -1},
        {'G', -1, -1},  {'g', -1, -1},   {'/', -1, -1},  {':', -1, -1},  {'@', -1, -1},   {'`', -1, -1},
        {' ', -1, -1},  {'\0', -1, -1},  {'\xC1', -1, -1}, {'\xE1', -1, -1}, {'\xFF', -1, -1},
    };
    // The last check puts the character between 1 and 2. For 'a' the field reads 1A2, which is
    // 0x102 + 10 * 16; for 'G' reading stops after the 1.
    for (const Case& c : cases) {
        SCOPED_TRACE("character " + std::to_string(int(uint8_t(c.c))));
        EXPECT_EQ(HexDigitValue(c.c), c.value);
        EXPECT_EQ(IsHexDigit(c.c), c.value >= 0);
        EXPECT_EQ(UpperHexDigitValue(c.c), c.upperValue);
        // The field reader stops at the first character that is no digit.
        EXPECT_EQ(LeadingHexBits(std::string("1") + c.c + "2"), c.value >= 0 ? uint32_t(0x102 + c.value * 16) : 1u);
    }
}

TEST(TextConversions, LowBitsOfLeadingHexDigits) {
    struct Case {
        std::string text;
        uint8_t byte;
        uint16_t word;
        // The low 32 bits taken as a signed number, so "ffffffff" is -1 and "80000000" the
        // smallest value.
        int32_t longValue;
    };
    // Reading stops at the first character that is no digit, and a leading blank already counts as
    // one: " 12" is 0. Digits beyond the width drop off at the top, so "12345" gives 45 as a byte
    // and 2345 as a word.
    const std::vector<Case> cases = {
        {"1G", 0x01, 0x0001, 1},
        {"G1", 0, 0, 0},
        {" 12", 0, 0, 0},
        {"", 0, 0, 0},
        {"12345", 0x45, 0x2345, 0x12345},
        {"1234567", 0x67, 0x4567, 0x1234567},
        {"ffffffff", 0xFF, 0xFFFF, -1},
        {"80000000", 0x00, 0x0000, INT32_MIN},
        {"7FFFFFFF", 0xFF, 0xFFFF, INT32_MAX},
        {"123456789", 0x89, 0x6789, 0x23456789},
        // Beyond the 53 bits a double holds exactly: the low bits still come out right.
        {"123456789ABCDEF", 0xEF, 0xCDEF, int32_t(0x89ABCDEF)},
        {"FFFFFFFFFFFFFFFF", 0xFF, 0xFFFF, -1},
        {"0000000000000000000012", 0x12, 0x0012, 0x12},  // leading zeros are not significant
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + c.text + "]");
        EXPECT_EQ(HexToByte(c.text), c.byte);
        EXPECT_EQ(HexToWord(c.text), c.word);
        EXPECT_EQ(HexToLong(c.text), c.longValue);
    }
}

TEST(TextConversions, MoreThanSixteenDigitsRaisesOverflowAndGivesZero) {
    // This handler puts the code into errorNumber, which the checks below read.
    Platform::SetErrorHandler(TrapError);
    // Both have more than 16 significant digits, 17 and 20. They give 0 and not their low bits,
    // unlike the 16-digit case above.
    for (const std::string& text : {std::string("12345678901234567"), std::string("FFFFFFFFFFFFFFFFFFFF")}) {
        SCOPED_TRACE(text);
        errorNumber = 0;
        EXPECT_EQ(HexToWord(text), 0);
        EXPECT_EQ(errorNumber, 6);
        errorNumber = 0;
        EXPECT_EQ(HexToByte(text), 0);
        EXPECT_EQ(HexToLong(text), 0);
        EXPECT_EQ(errorNumber, 6);
    }
    // Leaves no error number behind for the tests that run after this one.
    errorNumber = 0;
}

TEST(TextConversions, AddAddressWraps) {
    EXPECT_EQ(AddAddress(0xFFFF, 1), 0x0000);
    EXPECT_EQ(AddAddress(0x0000, -1), 0xFFFF);
    // Sums are taken modulo 65536: 0xFFF0 + 0x20 is 0x10010, which leaves 0x0010.
    EXPECT_EQ(AddAddress(0xFFF0, 0x20), 0x0010);
    EXPECT_EQ(AddAddress(0x1234, 0), 0x1234);
    EXPECT_EQ(AddAddress(0x0000, -32768), 0x8000);
    EXPECT_EQ(AddAddress(0xFFFF, 32767), 0x7FFE);
}

TEST(TextHelpers, Padding) {
    EXPECT_EQ(PadRight("LDI", " ", 6), "LDI   ");
    // The width is a minimum: a longer text is returned whole, never cut. Widths of 0 and below
    // therefore change nothing.
    EXPECT_EQ(PadRight("ABCDEFGH", " ", 4), "ABCDEFGH");
    EXPECT_EQ(PadRight("ABC", " ", 0), "ABC");
    EXPECT_EQ(PadRight("ABC", " ", -1), "ABC");
    // Only the first character of the fill text is used.
    EXPECT_EQ(PadRight("", "*-", 3), "***");
    EXPECT_EQ(PadLeft("7", "0", 3), "007");
    EXPECT_EQ(PadLeft("1234", "0", 3), "1234");
    EXPECT_EQ(PadLeft("12", " ", -5), "12");
}

TEST(TextHelpers, Trimming) {
    struct Case {
        std::string text;
        std::string trimmed;
        std::string trimmedWhitespace;
    };
    // Trim removes blanks alone and stops at a tab or line end, even if more blanks lie behind it.
    // TrimWhitespace removes blanks, tabs, CR and LF in any mixture from both ends. Neither
    // touches the inside of the text.
    const std::vector<Case> cases = {
        {"  LDI 5  ", "LDI 5", "LDI 5"},
        {"NOP\t", "NOP\t", "NOP"},
        {"   ", "", ""},
        {"", "", ""},
        {"\tLDI 5\r\n", "\tLDI 5\r\n", "LDI 5"},
        {" \tNOP ", "\tNOP", "NOP"},
        {"A\tB", "A\tB", "A\tB"},
        {" \t\r\n \n", "\t\r\n \n", ""},
        {"\n \tX \r ", "\n \tX \r", "X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + c.text + "]");
        EXPECT_EQ(Trim(c.text), c.trimmed);
        EXPECT_EQ(TrimWhitespace(c.text), c.trimmedWhitespace);
    }
}

TEST(TextHelpers, Replacing) {
    struct Case {
        bool noCase;
        std::string search;
        std::string replacement;
        // 0 or a negative value means no bound on the replacements.
        int16_t maxReplacements;
        // Counts from 1, and values below 1 act as 1. The text before it is kept in the result:
        // "a-b-c" from position 3 gives "a-bc".
        int16_t startPos;
        std::string text;
        std::string result;
    };
    // The search goes on behind each replacement and does not look at it again. So "a" to "aa"
    // turns "aaa" into six letters and comes to an end, and removing "ab" from "aabb" leaves the
    // "ab" that forms from the remains. An empty search text changes nothing.
    const std::vector<Case> cases = {
        {false, "-", "", 0, 1, "1-2-3", "123"},
        {false, "a", "ba", 0, 1, "xxa", "xxba"},
        {false, "ab", "", 0, 1, "aabb", "ab"},
        {false, "-", "", 1, 1, "1-2-3", "12-3"},
        {false, "-", "", 0, 3, "a-b-c", "a-bc"},
        {false, "-", "", 0, 9, "a-b-c", "a-b-c"},
        {false, "", "X", 0, 1, "abc", "abc"},
        {false, "-", "", 0, 0, "a-b", "ab"},
        {false, "-", "", -3, -3, "a-b-c", "abc"},
        {false, "a", "aa", 0, 1, "aaa", "aaaaaa"},
        {false, "A", "x", 0, 1, "aA", "ax"},
        {false, ":", "", 0, 1, "", ""},
        {true, "ab", "X", 0, 1, "aBcAb", "XcX"},
        {true, "x", "Q", 1, 1, "aXbx", "aQbx"},
        {true, "b", "", 0, 3, "Bab", "Ba"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + c.search + "] in [" + c.text + "]");
        std::string result = c.noCase ? ReplaceTextNoCase(c.search, c.replacement, c.text, c.maxReplacements, c.startPos)
                                      : ReplaceText(c.search, c.replacement, c.text, c.maxReplacements, c.startPos);
        EXPECT_EQ(result, c.result);
    }
}

TEST(TextErrors, ErrorTexts) {
    struct Case {
        int16_t code;
        // Any value but 0 puts "Err #" and the code in front of the text.
        int16_t prefix;
        std::string text;
    };
    // In the text for an unknown code a positive number has a blank in the sign's place, "# 15",
    // and a negative one its minus, "#-1". The prefix writes the number without that blank.
    const std::vector<Case> cases = {
        {53, -1, "Err #53: File not found"},
        {53, 0, "File not found"},
        {76, -1, "Err #76: Path not found"},
        {15, -1, "Err #15: Unknown Error # 15"},
        {0, -1, "Err #0: Unknown Error # 0"},
        {-1, 0, "Unknown Error #-1"},
        {-1, -1, "Err #-1: Unknown Error #-1"},
        {99, -1, "Err #99: Unknown Error # 99"},
        {258, 0, "Invalid handle"},
        {69, 0, "Communication-buffer overflow."},
        {97, 0, "(No error message -- Err #97 = User Defined Error)"},
        {1, 0, "NEXT without FOR"},
        {2, 1, "Err #2: Syntax error"},
        {6, -1, "Err #6: Overflow"},
        {75, 0, "Path/File access error"},
        {60, 0, "Unknown Error # 60"},
        {-32768, 0, "Unknown Error #-32768"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(GetErrorText(c.code, c.prefix), c.text);
    }
}

TEST(TextErrors, EveryListedCodeHasItsOwnText) {
    const std::vector<int16_t> codes = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 16, 17, 18, 19, 20,
                                        24, 25, 26, 27, 29, 30, 33, 35, 37, 38, 40, 50, 51, 52, 53, 54, 55, 56, 57,
                                        58, 59, 61, 62, 63, 64, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 97, 258};
    // Guards the list itself, so that a code lost or added while editing it is noticed.
    ASSERT_EQ(codes.size(), 56u);
    for (int16_t code : codes) {
        SCOPED_TRACE(code);
        std::string text = GetErrorText(code, 0);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.find("Unknown Error"), std::string::npos);
    }
}

TEST(TextConstants, OneCharacterTexts) {
    // Has to run before the comparisons, as it gives the global texts their values. The table
    // below holds pointers to them, not copies.
    CreateTextConstants();
    // The newline text is a single CR, the same as cr, and not CR LF.
    const std::vector<std::pair<std::string*, int>> constants = {
        {&quote, 34},   {&cr, 13},       {&lf, 10},         {&backspace, 8},  {&formFeed, 12},
        {&tab, 9},      {&escape, 27},   {&newline, 13},    {&space, 32},     {&cursorUp, 30},
        {&cursorDown, 31}, {&cursorLeft, 29}, {&cursorRight, 28},
    };
    for (const auto& [text, code] : constants) {
        SCOPED_TRACE(code);
        EXPECT_EQ(*text, std::string(1, char(code)));
    }
}

}  // namespace
