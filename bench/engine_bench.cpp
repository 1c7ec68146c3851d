// Speed of the run engine on the headless backend, in emulated instructions
// per second (items/s):
//   Run*   ExecuteInstructions with every per-pass duty (spinner, function-key
//          poll, key poll), as G runs it;
//   Bare*  the same programs through ExecuteOpcode alone, the yardstick;
//   PassDuties  the spinner, function-key poll and key poll of one pass alone;
//   Trace  a T run, whose passes add a full panel redraw (its pause goes to the
//          headless backend's virtual clock and costs nothing).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "isa/isa.h"
#include "machine/engine.h"
#include "machine/state.h"
#include "monitor/monitor.h"
#include "panel/keys.h"
#include "panel/panel.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "text/text.h"

namespace {

constexpr uint16_t kStart = 0x0100;

// INC R1; GLO R1; BNZ back: 65,536 turns of the 16-bit counter R1, R5 times
// over, then the break opcode.
const std::vector<uint8_t> kCounterLoop = {
    0x11,              // 0100 INC R1
    0x81,              // 0101 GLO R1
    0x3A, 0x00,        // 0102 BNZ 0100
    0x91,              // 0104 GHI R1
    0x3A, 0x00,        // 0105 BNZ 0100
    0x25,              // 0107 DEC R5
    0x85,              // 0108 GLO R5
    0x3A, 0x00,        // 0109 BNZ 0100
    0x68,              // 010B break
};

// Loads, stores, adds, shifts and logic over a buffer from 0300 on, 16,384
// turns counted down in R4, then the break opcode.
const std::vector<uint8_t> kMixedLoop = {
    0xE3,              // 0100 SEX 3
    0xF8, 0x40,        // 0101 LDI 40
    0xB4,              // 0103 PHI R4
    0xF8, 0x00,        // 0104 LDI 00
    0xA4,              // 0106 PLO R4
    0xF8, 0x03,        // 0107 LDI 03
    0xB3,              // 0109 PHI R3
    0xA3,              // 010A PLO R3
    0xF0,              // 010B LDX
    0xFC, 0x07,        // 010C ADI 07
    0x73,              // 010E STXD
    0xF4,              // 010F ADD
    0x76,              // 0110 SHRC
    0x60,              // 0111 IRX
    0x60,              // 0112 IRX
    0xF3,              // 0113 XOR
    0x24,              // 0114 DEC R4
    0x84,              // 0115 GLO R4
    0x3A, 0x0B,        // 0116 BNZ 010B
    0x94,              // 0118 GHI R4
    0x3A, 0x0B,        // 0119 BNZ 010B
    0x68,              // 011B break
};

// INC R1; BR back: never ends by itself, so runs of it are counted.
const std::vector<uint8_t> kTightLoop = {0x11, 0x30, 0x00};

void SetUpPlatform() {
    static bool done = false;
    if (done) return;
    done = true;
    Headless::Install();
    Console::Reset();
    Keyboard::Reset();
    InitTables();
    CreateTextConstants();
    memorySize = 65536;
}

// The machine as every run of a program finds it.
void LoadProgram(const std::vector<uint8_t>& program) {
    ClearMachineState();
    uint16_t at = kStart;
    for (uint8_t b : program) memory[at++] = b;
    regR[0] = kStart;
    regR[5] = 48;
    breakpointScanLimit = -1;
    Console::Locate(20, 1);
}

// The number of instructions the program executes up to and including its
// break opcode.
int64_t CountInstructions(const std::vector<uint8_t>& program) {
    LoadProgram(program);
    int64_t count = 0;
    while (breakAddress == 0) {
        uint16_t& pc = regR[size_t(regP)];
        const uint8_t op = memory[pc];
        pc = uint16_t(pc + 1);
        ExecuteOpcode(op);
        ++count;
    }
    return count;
}

void RunProgram(benchmark::State& state, const std::vector<uint8_t>& program) {
    SetUpPlatform();
    const int64_t perRun = CountInstructions(program);
    const uint16_t breakAt = uint16_t(kStart + program.size() - 1);
    for (auto _ : state) {
        state.PauseTiming();
        LoadProgram(program);
        Headless::ClearEvents();
        state.ResumeTiming();
        cmdArgs = "0";
        ExecuteInstructions();
        if (breakAddress != breakAt) {
            state.SkipWithError("the run did not end at the break opcode");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * perRun);
}

// Fetch and execute, nothing else: the yardstick for the run loop.
void ExecuteBare(int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
        uint16_t& pc = regR[size_t(regP)];
        const uint8_t op = memory[pc];
        pc = uint16_t(pc + 1);
        ExecuteOpcode(op);
    }
    benchmark::DoNotOptimize(regR);
}

void BareProgram(benchmark::State& state, const std::vector<uint8_t>& program, int64_t perRun) {
    SetUpPlatform();
    for (auto _ : state) {
        state.PauseTiming();
        LoadProgram(program);
        state.ResumeTiming();
        ExecuteBare(perRun);
    }
    state.SetItemsProcessed(state.iterations() * perRun);
}

void BM_RunCounterLoop(benchmark::State& state) { RunProgram(state, kCounterLoop); }
void BM_BareCounterLoop(benchmark::State& state) { BareProgram(state, kCounterLoop, CountInstructions(kCounterLoop)); }
void BM_RunMixedLoop(benchmark::State& state) { RunProgram(state, kMixedLoop); }
void BM_BareMixedLoop(benchmark::State& state) { BareProgram(state, kMixedLoop, CountInstructions(kMixedLoop)); }

// INC R1; BR back as a counted run of 2,000,000 instructions.
constexpr int64_t kTightCount = 2000000;

void BM_RunTightLoop(benchmark::State& state) {
    SetUpPlatform();
    for (auto _ : state) {
        state.PauseTiming();
        LoadProgram(kTightLoop);
        state.ResumeTiming();
        cmdArgs = std::to_string(kTightCount);
        ExecuteInstructions();
    }
    state.SetItemsProcessed(state.iterations() * kTightCount);
}

void BM_BareTightLoop(benchmark::State& state) { BareProgram(state, kTightLoop, kTightCount); }

// The three per-pass duties alone, as a run calls them after each instruction
// when no key is waiting: what a pass costs beyond the instruction itself.
void BM_PassDuties(benchmark::State& state) {
    SetUpPlatform();
    for (auto _ : state) {
        AdvanceSpinner(1, 2, 2);
        PollFunctionKeys();
        std::string key = ReadKey();
        benchmark::DoNotOptimize(key);
    }
    state.SetItemsProcessed(state.iterations());
}

// A T run of the tight loop, 2,000 instructions counted: each pass redraws the
// whole panel; the 1 ms pause is virtual.
constexpr int64_t kTraceCount = 2000;

void BM_TraceTightLoop(benchmark::State& state) {
    SetUpPlatform();
    for (auto _ : state) {
        state.PauseTiming();
        LoadProgram(kTightLoop);
        traceDelayMs = 1;
        state.ResumeTiming();
        cmdArgs = std::to_string(kTraceCount);
        ExecuteInstructions();
    }
    traceDelayMs = 0;
    state.SetItemsProcessed(state.iterations() * kTraceCount);
}

}  // namespace

BENCHMARK(BM_RunTightLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareTightLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunCounterLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCounterLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunMixedLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareMixedLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassDuties);
BENCHMARK(BM_TraceTightLoop)->Unit(benchmark::kMillisecond);
