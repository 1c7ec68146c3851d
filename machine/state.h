// The emulated CDP1802 machine and the run-control state around it. Plain
// program-wide variables: the engine, the commands, the panel and the loaders
// all work on them directly.
#pragma once
#include <array>
#include <cstdint>
#include <string>

// Truth values are -1 and 0; regDF and regIE alone hold 0 or 1.
extern std::array<uint8_t, 65536> memory;
extern int32_t memorySize;
extern std::array<uint16_t, 16> regR;
extern int16_t regD;   // 0-255
extern int16_t regDF;  // 0 or 1
extern int16_t regIE;  // 0 or 1
extern int16_t regP;   // 0-15
extern int16_t regQ;   // 0 or -1
extern int16_t regT;   // 0-255
extern int16_t regX;   // 0-15
extern std::array<int16_t, 5> efFlag;   // index 1-4: 0 or -1
extern std::array<uint8_t, 8> inpPort;  // index 1-7
extern std::array<uint8_t, 8> outPort;  // index 1-7

// Breakpoints.
extern std::array<uint16_t, 10> breakpointAddr;  // 0 = slot not set
// The last slot the breakpoint checks look at: every B command and every run
// start sets it to the highest set slot, or -1 when none is set. It starts at
// 0, which finds nothing while every slot is still 0.
extern int16_t breakpointScanLimit;
extern uint16_t breakAddress;                    // stop of the current run, 0 = none
// The slot 0-9 that stopped the run, -1 for the break opcode. Every run start
// sets it to -1; before the first run it holds 0.
extern int16_t breakIndex;
extern uint16_t breakResumeAddress;              // last stop, ignored once on resuming
extern std::string breakReason;

// Run control.
extern int32_t execCount;      // -1 single step / stopped, 0 unlimited, n left
extern int16_t traceDelayMs;   // 0 = no trace, else 1-1000
extern uint16_t instrAddress;  // R(P) at the start of the pass
extern int16_t opcode;

// Every variable above to its start-up value: memory and registers 0, IE 1,
// no breakpoint, no run.
void ClearMachineState();

// The highest slot whose address is non-zero, or -1.
int16_t ComputeBreakpointScanLimit();
