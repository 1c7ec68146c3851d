// fontgen: builds the program's 8 x 14 code page 437 glyphs from two Debian
// console fonts and writes them as a C++ source file.
//
//   fontgen UNI2.psf CP865.psf OUT.cpp
//
// UNI2.psf is the decompressed Uni2-VGA14 font (PSF1 with a Unicode table);
// each code takes the glyph of its Unicode character from it. That font lacks
// a few characters outright and shows others through a stand-in glyph that its
// table lists for several characters (the double-line box characters through the
// single-line ones, the triangles through arrows); it also holds a blank
// pilcrow. Those codes take their glyph from CP865.psf, the decompressed
// cp865-8x14 font, which is stored in code-page order and matches code page 437
// everywhere except at 9B, 9D and AF.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

constexpr int kHeight = 14;
using Glyph = std::array<uint8_t, kHeight>;

struct PsfFont {
    std::vector<Glyph> glyphs;
    // The glyph of each code point whose own glyph it is: the first code point
    // the Unicode table lists for that glyph. The other code points of a glyph
    // are stand-ins and are left out. Empty when the font has no Unicode table.
    std::map<char32_t, size_t> byCodePoint;
};

bool ReadFile(const std::string& path, std::string& data) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool LoadPsf1(const std::string& path, PsfFont& font, std::string& error) {
    std::string data;
    if (!ReadFile(path, data)) {
        error = path + ": cannot read";
        return false;
    }
    if (data.size() < 4 || uint8_t(data[0]) != 0x36 || uint8_t(data[1]) != 0x04) {
        error = path + ": not a PSF1 font";
        return false;
    }
    const uint8_t mode = uint8_t(data[2]);
    const size_t charSize = uint8_t(data[3]);
    if (charSize != kHeight) {
        error = path + ": glyphs are not 14 rows high";
        return false;
    }
    const size_t count = (mode & 0x01) ? 512 : 256;
    size_t pos = 4;
    if (data.size() < pos + count * charSize) {
        error = path + ": truncated glyph data";
        return false;
    }
    font.glyphs.resize(count);
    for (size_t g = 0; g < count; ++g)
        for (int y = 0; y < kHeight; ++y) font.glyphs[g][size_t(y)] = uint8_t(data[pos + g * charSize + size_t(y)]);
    pos += count * charSize;

    if (mode & 0x02) {
        // The Unicode table: per glyph, 16-bit little-endian code points up to
        // FFFF; FFFE starts combining sequences, which are skipped.
        for (size_t g = 0; g < count; ++g) {
            bool inSequence = false;
            bool first = true;
            for (;;) {
                if (pos + 2 > data.size()) {
                    error = path + ": truncated Unicode table";
                    return false;
                }
                char32_t value = char32_t(uint8_t(data[pos]) | (uint8_t(data[pos + 1]) << 8));
                pos += 2;
                if (value == 0xFFFF) break;
                if (value == 0xFFFE) {
                    inSequence = true;
                    continue;
                }
                if (!inSequence && first) font.byCodePoint.emplace(value, g);
                first = false;
            }
        }
    }
    return true;
}

bool IsEmpty(const Glyph& glyph) {
    for (uint8_t row : glyph)
        if (row != 0) return false;
    return true;
}

// Codes where the cp865 font holds another character than code page 437.
bool Cp865Differs(int code) { return code == 0x9B || code == 0x9D || code == 0xAF; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: fontgen UNI2.psf CP865.psf OUT.cpp\n";
        return 2;
    }
    PsfFont uni2, cp865;
    std::string error;
    if (!LoadPsf1(argv[1], uni2, error) || !LoadPsf1(argv[2], cp865, error)) {
        std::cerr << "fontgen: " << error << "\n";
        return 1;
    }
    if (uni2.byCodePoint.empty()) {
        std::cerr << "fontgen: " << argv[1] << ": no Unicode table\n";
        return 1;
    }

    std::array<Glyph, 256> out{};
    std::array<const char*, 256> source{};
    bool failed = false;
    for (int code = 0; code < 256; ++code) {
        source[size_t(code)] = "blank";
        // Code 0, the blank and the no-break space show as empty cells.
        if (code == 0 || code == 32 || code == 255) continue;
        const char32_t cp = Cp437::ToUnicode(uint8_t(code));
        bool found = false;
        auto it = uni2.byCodePoint.find(cp);
        if (it != uni2.byCodePoint.end() && !IsEmpty(uni2.glyphs[it->second])) {
            out[size_t(code)] = uni2.glyphs[it->second];
            source[size_t(code)] = "Uni2";
            found = true;
        }
        if (!found && !Cp865Differs(code) && size_t(code) < cp865.glyphs.size()) {
            out[size_t(code)] = cp865.glyphs[size_t(code)];
            source[size_t(code)] = "cp865";
            found = true;
        }
        if (!found) {
            std::fprintf(stderr, "fontgen: no glyph for code %02X (U+%04X)\n", code, unsigned(cp));
            failed = true;
        } else if (IsEmpty(out[size_t(code)])) {
            std::fprintf(stderr, "fontgen: the glyph for code %02X (U+%04X) is empty\n", code, unsigned(cp));
            failed = true;
        }
    }
    if (failed) return 1;

    std::string text;
    text += "// Generated by fontgen from the Uni2-VGA14 and cp865-8x14 console fonts.\n";
    text += "// Do not edit: the build writes this file again.\n";
    text += "#include \"platform/font.h\"\n\nnamespace Font {\n";
    text += "const uint8_t glyphs[256][kCellHeight] = {\n";
    char buffer[64];
    for (int code = 0; code < 256; ++code) {
        text += "    {";
        for (int y = 0; y < kHeight; ++y) {
            std::snprintf(buffer, sizeof buffer, "%s0x%02X", y ? ", " : "", out[size_t(code)][size_t(y)]);
            text += buffer;
        }
        std::snprintf(buffer, sizeof buffer, "},  // %02X U+%04X %s\n", code,
                      unsigned(Cp437::ToUnicode(uint8_t(code))), source[size_t(code)]);
        text += buffer;
    }
    text += "};\n}  // namespace Font\n";

    std::ofstream file(argv[3], std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) {
        std::cerr << "fontgen: " << argv[3] << ": cannot write\n";
        return 1;
    }
    return 0;
}
