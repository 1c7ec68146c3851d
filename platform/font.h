// The 8 x 14 code page 437 glyphs compiled into the program.
#pragma once
#include <cstdint>

namespace Font {
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 14;
// Row y (0-13) of the glyph of a code: bit 7 is the leftmost pixel.
extern const uint8_t glyphs[256][kCellHeight];
}  // namespace Font
