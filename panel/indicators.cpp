// The indicators right of the panel's frame (hexadecimal display, LEDs,
// toggle switches and their lamps, Q lamp) and the activity spinner. The
// engine calls some of them after single instructions, so each one writes
// only its own cells, straight into the grid: the cursor is never moved and
// every routine ends with the colour at 7 on 0.
#include <string>

#include "isa/isa.h"
#include "machine/state.h"
#include "panel/panel.h"
#include "platform/console.h"

int16_t spinnerIndex = 0;
int16_t largeSpinnerIndex = 0;

namespace {

constexpr uint8_t kBoxTopLeft = 218;
constexpr uint8_t kBoxTopRight = 191;
constexpr uint8_t kBoxBottomLeft = 192;
constexpr uint8_t kBoxBottomRight = 217;
constexpr uint8_t kBoxHorizontal = 196;
constexpr uint8_t kBoxVertical = 179;
constexpr uint8_t kSmallSquare = 254;
constexpr uint8_t kLowerHalf = 220;
constexpr uint8_t kFullBlock = 219;

// The eight bit positions, bit 7 first, one extra column between the nibbles.
constexpr int kBitOffsets[8] = {0, 2, 4, 6, 9, 11, 13, 15};
constexpr int kBitColumn = 103;

// A cell outside the grid is not written.
void Cell(int row, int column, uint8_t code, int fg, int bg) {
    if (row < 1 || row > Console::kHeight || column < 1 || column > Console::kWidth) return;
    Console::PutCell(row, column, code, fg, bg);
}

// One 6-column digit box, nine rows high, in 4 on 0.
void DrawDigitBox(int row, int column) {
    Cell(row, column, kBoxTopLeft, 4, 0);
    for (int i = 1; i <= 4; ++i) Cell(row, column + i, kBoxHorizontal, 4, 0);
    Cell(row, column + 5, kBoxTopRight, 4, 0);
    for (int r = row + 1; r <= row + 7; ++r) {
        Cell(r, column, kBoxVertical, 4, 0);
        for (int i = 1; i <= 4; ++i) Cell(r, column + i, ' ', 4, 0);
        Cell(r, column + 5, kBoxVertical, 4, 0);
    }
    Cell(row + 8, column, kBoxBottomLeft, 4, 0);
    for (int i = 1; i <= 4; ++i) Cell(row + 8, column + i, kBoxHorizontal, 4, 0);
    Cell(row + 8, column + 5, kBoxBottomRight, 4, 0);
}

// The 4 x 7 pixels of digit g from (row + 1, column); unlit pixels are blanked.
void DrawDigitPixels(int digit, int row, int column) {
    for (int y = 1; y <= 7; ++y) {
        const std::string& fontRow = bigHexFont[size_t(y)];
        for (int x = 1; x <= 4; ++x) {
            const size_t at = size_t(5 * digit + x - 1);
            const bool lit = at < fontRow.size() && fontRow[at] == '#';
            Cell(row + y, column + x - 1, lit ? kSmallSquare : ' ', 12, 0);
        }
    }
}

// A row of eight bit cells: glyph in onFg for a set bit, offFg for a clear one.
void DrawBitRow(uint8_t value, int row, int column, uint8_t glyph, int onFg, int offFg) {
    for (int bit = 7; bit >= 0; --bit) {
        const bool set = (value >> bit) & 1;
        Cell(row, column + kBitOffsets[7 - bit], glyph, set ? onFg : offFg, 0);
    }
}

}  // namespace

void DrawHexDisplay(uint8_t value, int16_t row, int16_t column, int16_t gap) {
    const int high = value >> 4;
    const int low = value & 15;
    DrawDigitBox(row, column);
    DrawDigitBox(row, column + 6 + gap);
    DrawDigitPixels(high, row, column + 1);
    DrawDigitPixels(low, row, column + gap + 7);
    Console::SetColor(7, 0);
    DrawLeds(value, 3, kBitColumn);
}

void DrawLeds(uint8_t value, int16_t row, int16_t column) {
    DrawBitRow(value, row, column, kLowerHalf, 12, 4);
    Console::SetColor(7, 0);
}

void DrawSwitchLamps(uint8_t value) {
    DrawBitRow(value, 9, kBitColumn, kSmallSquare, 9, 1);
    Console::SetColor(7, 0);
}

void DrawSwitches(uint8_t value) {
    // The bodies: full blocks at the eight positions, blanks between them.
    for (int i = 0; i < 16; ++i) Cell(7, kBitColumn + i, ' ', 8, 0);
    for (int offset : kBitOffsets) Cell(7, kBitColumn + offset, kFullBlock, 8, 0);
    // The levers: up on row 6 for a set bit, down on row 8 for a clear one; the
    // last switch of each nibble (bits 4 and 0) in 7 on 0, the others in 4 on 0.
    for (int bit = 7; bit >= 0; --bit) {
        const bool set = (value >> bit) & 1;
        const int column = kBitColumn + kBitOffsets[7 - bit];
        const int fg = (bit == 4 || bit == 0) ? 7 : 4;
        Cell(6, column, set ? '|' : ' ', fg, 0);
        Cell(8, column, set ? ' ' : '|', fg, 0);
    }
    Console::SetColor(7, 0);
}

void DrawQLamp() {
    const int fg = regQ != 0 ? 12 : 4;
    Cell(10, 82, kFullBlock, fg, 4);
    Cell(10, 83, kFullBlock, fg, 4);
    Console::SetColor(7, 0);
}

void AdvanceSpinner(int16_t step, int16_t row, int16_t column) {
    static constexpr uint8_t kGlyphs[5] = {kBoxVertical, kBoxVertical, '/', kBoxHorizontal, '\\'};
    int position = spinnerIndex + step;
    if (position > 4) position = 1;
    spinnerIndex = int16_t(position);
    // A position outside 1-4 (only before the first step) shows the first glyph.
    const int index = unsigned(position - 1) < 4u ? position : 0;
    // The direct cell write leaves the cursor where it is.
    Cell(row, column, kGlyphs[index], 10, 0);
    Console::SetColor(7, 0);
}

void AdvanceLargeSpinner(int16_t step, int16_t row, int16_t column) {
    static const std::string kTop = " /__\\ ";
    static const std::string kBottom = "/    \\";
    largeSpinnerIndex = int16_t(largeSpinnerIndex + step);
    if (largeSpinnerIndex > 3) largeSpinnerIndex = 1;
    const int k = largeSpinnerIndex >= 1 && largeSpinnerIndex <= 3 ? largeSpinnerIndex : 1;
    for (int i = 0; i < 2; ++i) {
        Cell(row, column + i, uint8_t(kTop[size_t(2 * k - 2 + i)]), 10, 0);
        Cell(row + 1, column + i, uint8_t(kBottom[size_t(2 * k - 2 + i)]), 10, 0);
    }
    Console::SetColor(7, 0);
}
