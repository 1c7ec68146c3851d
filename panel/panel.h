// The front panel in rows 1-11: registers, memory windows, instruction
// windows, ports, EF lamps, and right of column 80 the indicators.
#pragma once
#include <cstdint>
#include <string>

extern int16_t panelFrameColor;          // the frames' foreground colour, 8 from start-up
extern uint16_t panelShownPC;            // the R(P) shown in "Next Instruction"
extern bool panelRefreshPending;         // set by the refresh mark, cleared by the recompute
extern std::string nextInstructionText;
extern std::string lastInstructionText;
extern int16_t spinnerIndex;
extern int16_t largeSpinnerIndex;

// The refresh mark: the next DrawPanel recomputes the instruction windows.
void MarkPanelRefresh();

void DrawPanel();
void DrawRegisterCell(int16_t n);
void DrawMemoryRow(uint16_t& address, int16_t mask);

// Indicators; each keeps the cursor and leaves the colour at 7 on 0.
void DrawHexDisplay(uint8_t value, int16_t row, int16_t column, int16_t gap);
void DrawLeds(uint8_t value, int16_t row, int16_t column);
void DrawQLamp();
void DrawSwitchLamps(uint8_t value);
void DrawSwitches(uint8_t value);
void AdvanceSpinner(int16_t step, int16_t row, int16_t column);
void AdvanceLargeSpinner(int16_t step, int16_t row, int16_t column);

// Function keys: passes over other keys' events and applies at most one
// function key's event per call.
void PollFunctionKeys();
void SetEfFlag(int16_t n, int16_t value, int16_t toggle);
void ToggleSwitch(int16_t n);
