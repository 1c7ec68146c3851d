// The machine state and the run-control state. Every variable starts at zero
// (or empty); start-up sets the power-on values.
#include "machine/state.h"

// Holds the one shared copy of the CPU, port, breakpoint and run-control data that the run loop
// and the commands change directly. The 65536 memory cells match the range of a uint16_t address,
// so an address that wraps past FFFF still indexes a valid cell.
std::array<uint8_t, 65536> memory{};
int32_t memorySize = 0;
std::array<uint16_t, 16> regR{};
int16_t regD = 0;
int16_t regDF = 0;
int16_t regIE = 0;
int16_t regP = 0;
int16_t regQ = 0;
int16_t regT = 0;
int16_t regX = 0;
std::array<int16_t, 5> efFlag{};
std::array<uint8_t, 8> inpPort{};
std::array<uint8_t, 8> outPort{};

std::array<uint16_t, 10> breakpointAddr{};
int16_t breakpointScanLimit = 0;
uint16_t breakAddress = 0;
int16_t breakIndex = 0;
uint16_t breakResumeAddress = 0;
std::string breakReason;

int32_t execCount = 0;
int16_t traceDelayMs = 0;
uint16_t instrAddress = 0;
int16_t opcode = 0;

// Searches from slot 9 down, so with slots 2 and 5 set it returns 5 and ScanBreakpoints visits 0
// to 5. The -1 result makes ScanActive false.
int16_t ComputeBreakpointScanLimit() {
    for (int16_t slot = int16_t(breakpointAddr.size()) - 1; slot >= 0; --slot)
        if (breakpointAddr[size_t(slot)] != 0) return slot;
    return -1;
}

void ClearMachineState() {
    memory.fill(0);
    memorySize = 65536;
    regR.fill(0);
    regD = regDF = regP = regQ = regT = regX = 0;
    regIE = 1;
    efFlag.fill(0);
    inpPort.fill(0);
    outPort.fill(0);
    breakpointAddr.fill(0);
    breakpointScanLimit = 0;
    breakAddress = 0;
    breakIndex = 0;
    breakResumeAddress = 0;
    breakReason.clear();
    execCount = 0;
    traceDelayMs = 0;
    instrAddress = 0;
    opcode = 0;
}
