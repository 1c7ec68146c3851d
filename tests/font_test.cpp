// The compiled-in glyphs and the code page 437 <-> Unicode table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "platform/font.h"

namespace {

bool GlyphIsEmpty(int code) {
    const uint8_t* rows = Font::glyphs[code];
    return std::all_of(rows, rows + Font::kCellHeight, [](uint8_t row) { return row == 0; });
}

TEST(FontTest, EveryCodeButTheBlanksHasAGlyph) {
    for (int code = 0; code < 256; ++code) {
        const bool blank = code == 0 || code == 32 || code == 255;
        EXPECT_EQ(GlyphIsEmpty(code), blank) << "code " << code;
    }
}

// A glyph shared by two codes means a stand-in was taken (double lines drawn as
// single ones, triangles as arrows); only the blanks look alike.
TEST(FontTest, NoTwoCodesShareAGlyph) {
    for (int a = 1; a < 256; ++a) {
        for (int b = a + 1; b < 256; ++b) {
            if (GlyphIsEmpty(a) && GlyphIsEmpty(b)) continue;
            EXPECT_NE(std::memcmp(Font::glyphs[a], Font::glyphs[b], Font::kCellHeight), 0)
                << "codes " << a << " and " << b;
        }
    }
}

TEST(Cp437Test, ToUnicodeTable) {
    struct Case {
        uint8_t code;
        char32_t codePoint;
    };
    const Case cases[] = {
        {0x00, U'\0'},     {0x01, U'\u263A'}, {0x07, U'\u2022'}, {0x0D, U'\u266A'}, {0x10, U'\u25BA'},
        {0x11, U'\u25C4'}, {0x14, U'\u00B6'}, {0x1F, U'\u25BC'}, {0x20, U' '},      {0x41, U'A'},
        {0x7E, U'~'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x9B, U'\u00A2'}, {0x9D, U'\u00A5'},
        {0x9E, U'\u20A7'}, {0xA9, U'\u2310'}, {0xAF, U'\u00BB'}, {0xB0, U'\u2591'}, {0xC9, U'\u2554'},
        {0xCD, U'\u2550'}, {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xEC, U'\u221E'}, {0xFC, U'\u207F'},
        {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
    };
    for (const Case& c : cases) EXPECT_EQ(Cp437::ToUnicode(c.code), c.codePoint) << "code " << int(c.code);
}

TEST(Cp437Test, EveryCodeRoundTrips) {
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(Cp437::FromUnicode(Cp437::ToUnicode(uint8_t(code))), code) << "code " << code;
    std::string all;
    for (int code = 1; code < 256; ++code) all += char(code);
    EXPECT_EQ(Cp437::FromUtf8(Cp437::ToUtf8(all)), all);
}

TEST(Cp437Test, Utf8Conversions) {
    // Code 0 shows as a blank; other codes become their glyph's character.
    EXPECT_EQ(Cp437::ToUtf8(std::string("A\0\x01\xCD", 4)), "A \u263A\u2550");
    struct Case {
        const char* utf8;
        std::string cp437;
    };
    const Case cases[] = {
        {"plain text", "plain text"},
        {"line\r\nend\ttab", "line\r\nend\ttab"},    // control codes keep their code
        {"\u00C7a va \u00BB", "\x80" "a va \xAF"},
        {"\u20AC5", "?5"},                           // no code page 437 form
        {"\U0001F600!", "?!"},                       // four-byte sequence
        {"\xC3", "?"},                               // truncated sequence
        {"\xFF" "x", "?x"},                          // stray byte
        {"\u25B6", "\x10"},                          // the other spelling of the triangle
    };
    for (const Case& c : cases) EXPECT_EQ(Cp437::FromUtf8(c.utf8), c.cp437) << c.utf8;
    EXPECT_EQ(Cp437::FromUnicode(U'\u20AC'), -1);
}

}  // namespace
