/*
 * Keeps a text screen as a grid of cells, each holding a glyph with its colours, and turns printed
 * text into cell writes, cursor moves and scrolling. Print sends control codes one way and glyphs
 * another, and both work on the same cursor, while new cells take the current colours. A cursor
 * column one past the last stands for a wrap that the next glyph carries out. Cells and cursor are
 * relaxed atomics, so another thread can read them but may see a half-finished update; the colours
 * and title are plain variables without that protection.
 */
#include "platform/console.h"

#include <string>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/runtime_errors.h"
#include "platform/sound.h"

namespace Console {

// Indexed from 0, while rows and columns in the interface count from 1.
std::atomic<uint32_t> grid[kHeight][kWidth];

namespace {

constexpr int kScrollBottom = 49;  // rows 1-49 scroll; row 50 is fixed

// The cursor; column kWidth + 1 means a wrap is pending after the last column
// was written, so a full row does not scroll by itself.
std::atomic<int> cursorRow{1};
std::atomic<int> cursorColumn{1};
std::atomic<bool> cursorVisible{false};
int foreground = 7;
int background = 0;
std::string title;

// Fills with the current colours, so clearing or scrolling spreads the background set at that
// moment.
void BlankRow(int row) {
    uint32_t blank = MakeCell(' ', foreground, background);
    for (auto& cell : grid[row - 1]) cell.store(blank, std::memory_order_relaxed);
}

void ScrollUp() {
    // Copies from the top down, so each row is read before it is overwritten. Row 1 is lost and
    // row 50 stays.
    for (int r = 1; r < kScrollBottom; ++r)
        for (int c = 0; c < kWidth; ++c)
            grid[r - 1][c].store(grid[r][c].load(std::memory_order_relaxed), std::memory_order_relaxed);
    BlankRow(kScrollBottom);
}

// On row 50 neither branch applies: the cursor returns to column 1 of the same row, and further
// text overwrites it.
void LineEnd() {
    int row = cursorRow.load(std::memory_order_relaxed);
    if (row < kScrollBottom) {
        ++row;
    } else if (row == kScrollBottom) {
        ScrollUp();
    }
    cursorRow.store(row, std::memory_order_relaxed);
    cursorColumn.store(1, std::memory_order_relaxed);
}

void PutGlyph(uint8_t code) {
    // The pending wrap is carried out here, before the cursor is read, since LineEnd changes both
    // row and column.
    if (cursorColumn.load(std::memory_order_relaxed) > kWidth) LineEnd();
    int row = cursorRow.load(std::memory_order_relaxed);
    int column = cursorColumn.load(std::memory_order_relaxed);
    grid[row - 1][column - 1].store(MakeCell(code, foreground, background), std::memory_order_relaxed);
    cursorColumn.store(column + 1, std::memory_order_relaxed);
}

void Bell() {
    Sound::PlayTone(783.99, 0.2, 1.0, 0.25);
    // Holds up the printing caller, so a code 7 inside a text delays what follows it.
    Clock::Sleep(0.25);
}

void Tab() {
    int column = cursorColumn.load(std::memory_order_relaxed);
    if (column > kWidth) {
        LineEnd();
        return;
    }
    // Stops lie at 1, 9, 17 and so on: column 5 gives (4 / 8 + 1) * 8 + 1 = 9. From column 120 the
    // stop is 121, so one blank is written and a wrap is left pending.
    int next = ((column - 1) / 8 + 1) * 8 + 1;
    while (cursorColumn.load(std::memory_order_relaxed) < next &&
           cursorColumn.load(std::memory_order_relaxed) <= kWidth)
        PutGlyph(' ');
}

void ControlCode(uint8_t c) {
    int row = cursorRow.load(std::memory_order_relaxed);
    int column = cursorColumn.load(std::memory_order_relaxed);
    // After the last column the cursor waits to wrap: left of it is column 120.
    const bool wrapPending = column > kWidth;
    if (wrapPending) column = kWidth;
    switch (c) {
        // Codes handled by a call return at once, because the stores at the end would put back the
        // cursor position read before the call.
        case 7: Bell(); return;
        case 9: Tab(); return;
        case 10:
        case 13: LineEnd(); return;
        case 11: row = 1; column = 1; break;
        case 12: Clear(); return;
        case 28:  // right
            // At the end of row 49 or 50 the cursor stays put: moving right neither scrolls nor
            // enters the fixed row.
            if (column < kWidth) {
                ++column;
            } else if (row < kScrollBottom) {
                ++row;
                column = 1;
            }
            break;
        case 29:  // left
            if (wrapPending) {
                // already on column 120
            } else if (column > 1) {
                --column;
            } else if (row > 1 && row != kHeight) {
                --row;
                column = kWidth;
            }
            break;
        case 30:  // up
            if (row > 1 && row != kHeight) --row;
            break;
        case 31:  // down
            if (row < kScrollBottom) ++row;
            break;
        default: break;
    }
    cursorRow.store(row, std::memory_order_relaxed);
    cursorColumn.store(column, std::memory_order_relaxed);
}

}  // namespace

void SetTitle(const std::string& text) {
    title = text;
    Backend::Current().setTitle(text);
}

std::string Title() { return title; }

void SetTextMode() {
    foreground = 7;
    background = 0;
}

void CenterWindow() { Backend::Current().centerWindow(); }

void Print(const std::string& text, bool lineEnd) {
    for (size_t i = 0; i < text.size(); ++i) {
        uint8_t c = uint8_t(text[i]);
        if (IsControlCode(c)) {
            ControlCode(c);
            continue;
        }
        // A run of glyphs that does not fit in the rest of the row starts on a new row.
        if (i == 0 || IsControlCode(uint8_t(text[i - 1]))) {
            size_t run = i;
            while (run < text.size() && !IsControlCode(uint8_t(text[run]))) ++run;
            int column = cursorColumn.load(std::memory_order_relaxed);
            // Example: at column 100 a run of 21 ends at 120 and stays, while one of 22 moves to a
            // new row. A run starting in column 1 is not moved; if longer than the row, PutGlyph
            // wraps it.
            if (column > 1 && column + int(run - i) - 1 > kWidth) LineEnd();
        }
        PutGlyph(c);
    }
    if (lineEnd) LineEnd();
}

void TabToNextZone() {
    int column = cursorColumn.load(std::memory_order_relaxed);
    // Zones start at 1, 15, 29 and so on: column 20 gives (19 / 14 + 1) * 14 + 1 = 29. From 113,
    // the last start, the next would be 127, so the line ends instead.
    int next = ((column - 1) / 14 + 1) * 14 + 1;
    if (next > kWidth) {
        LineEnd();
        return;
    }
    while (cursorColumn.load(std::memory_order_relaxed) < next) PutGlyph(' ');
}

void Locate(int row, int column) {
    // Column kWidth + 1 is accepted so that a position read while a wrap was pending can be set
    // again. A refused position leaves the cursor where it was.
    if (row < 1 || row > kHeight || column < 1 || column > kWidth + 1) {
        Platform::RaiseError(5);
        return;
    }
    cursorRow.store(row, std::memory_order_relaxed);
    cursorColumn.store(column, std::memory_order_relaxed);
}

void LocateColumn(int column) { Locate(cursorRow.load(std::memory_order_relaxed), column); }

void ShowCursor(bool visible) { cursorVisible.store(visible, std::memory_order_relaxed); }

void SetColor(int fg, int bg) {
    // Foregrounds wrap to 0-15 and backgrounds to 0-7, so background 9 becomes 1.
    foreground = fg & 15;
    background = bg & 7;
}

void Clear() {
    // Covers row 50 too, which scrolling leaves alone.
    for (int r = 1; r <= kHeight; ++r) BlankRow(r);
    cursorRow.store(1, std::memory_order_relaxed);
    cursorColumn.store(1, std::memory_order_relaxed);
}

int GetCursorRow() { return cursorRow.load(std::memory_order_relaxed); }

int GetCursorColumn() { return cursorColumn.load(std::memory_order_relaxed); }

int GetWidth() { return kWidth; }

// Expects a row in 1-50 and a column in 1-120; neither is checked.
uint32_t CellAt(int row, int column) { return grid[row - 1][column - 1].load(std::memory_order_relaxed); }
bool IsCursorVisible() { return cursorVisible.load(std::memory_order_relaxed); }
int CurrentForeground() { return foreground; }
int CurrentBackground() { return background; }

void Reset() {
    // The colours come before Clear, which fills the cells with them.
    foreground = 7;
    background = 0;
    Clear();
    cursorVisible.store(false, std::memory_order_relaxed);
    title.clear();
}

}  // namespace Console
