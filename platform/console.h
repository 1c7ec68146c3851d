// The text console: a 120 x 50 grid of code page 437 cells with CGA colours.
// Rows 1-49 scroll; row 50 is fixed. Rows and columns are 1-based.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

namespace Console {

constexpr int kWidth = 120;
constexpr int kHeight = 50;

// One cell word: bits 0-7 the code page 437 code, 8-11 the foreground, 12-14 the background.
inline uint32_t MakeCell(uint8_t code, int fg, int bg) {
    return uint32_t(code) | (uint32_t(fg & 15) << 8) | (uint32_t(bg & 7) << 12);
}

// The grid as the render thread reads it: relaxed atomics, so a cell is never torn.
extern std::atomic<uint32_t> grid[kHeight][kWidth];

void SetTitle(const std::string& title);
void SetTextMode();
void CenterWindow();
void Print(const std::string& text, bool lineEnd = false);
void TabToNextZone();
// Columns run 1-120; column 121 is the place after a full row, where the next
// character wraps first. GetCursorColumn reports it and Locate takes it back,
// so a saved and restored cursor keeps a pending wrap.
void Locate(int row, int column);
void LocateColumn(int column);
void ShowCursor(bool visible);
void SetColor(int foreground, int background);
void Clear();
int GetCursorRow();
int GetCursorColumn();
int GetWidth();

// Whether Print acts on the byte instead of putting its glyph: 7 sounds the
// bell, 9 (TAB), 10 (LF), 13 (CR), 11 (home) and 28-31 (right, left, up,
// down) move the cursor, and 12 clears the screen.
inline bool IsControlCode(uint8_t code) {
    return code == 7 || code == 9 || code == 10 || code == 11 || code == 12 || code == 13 ||
           (code >= 28 && code <= 31);
}

// Direct cell write that leaves the cursor and the current colours alone; the
// indicators that run after every instruction use it.
inline void PutCell(int row, int column, uint8_t code, int fg, int bg) {
    grid[row - 1][column - 1].store(MakeCell(code, fg, bg), std::memory_order_relaxed);
}

// Read-outs for the renderer, the headless driver and tests.
uint32_t CellAt(int row, int column);
bool IsCursorVisible();
std::string Title();
int CurrentForeground();
int CurrentBackground();

// Back to a blank 7-on-0 grid, cursor at 1,1 and hidden (for tests).
void Reset();

}  // namespace Console
