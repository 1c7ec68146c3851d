// The run engine: G, GO, T, X, S and SS run the CPU through here.
#pragma once
#include <cstdint>
#include <string>

// Runs instructions as the count text in cmdArgs and traceDelayMs say, until
// the count runs out, a breakpoint or the break opcode stops it, or ESC.
void ExecuteInstructions();

// The engine's memory access, with the data-breakpoint check on every reference.
uint8_t ReadMemory(uint16_t& address, int16_t advance);
void WriteMemory(uint8_t value, uint16_t& address);

// Executes the opcode just fetched (R(P) already past it).
void ExecuteOpcode(uint8_t fetched);

// OUT 3: the byte as a terminal shows it.
void WriteTerminalByte(uint8_t value);

// Sets execCount from a count text as a run start does: -1 for no text (one
// step), otherwise the count, 0 meaning no limit.
int32_t ParseExecCount(const std::string& countText);
