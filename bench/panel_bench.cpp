// The panel's share of the run and trace loops: one complete redraw, and the
// per-instruction duties (spinner step and function-key poll) with no key waiting.
#include <benchmark/benchmark.h>

#include "isa/isa.h"
#include "machine/state.h"
#include "panel/panel.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "text/text.h"

namespace {

// Each benchmark calls this before its timed loop, so the setup is not measured. The state is
// global, and BM_DrawPanel leaves R3 moved, so every benchmark has to set it afresh.
void SetUpPanel() {
    Headless::Install();
    Console::Reset();
    Keyboard::Reset();
    CreateTextConstants();
    InitTables();
    // Only the low byte of the product is kept: cell 37 gets 259 - 256 = 3.
    for (size_t i = 0; i < memory.size(); ++i) memory[i] = uint8_t(i * 7);
    // Every register gets a different value that fits 16 bits: R3 is 3009 hex, R15 is F02D.
    for (size_t i = 0; i < regR.size(); ++i) regR[i] = uint16_t(0x1000 * i + 3 * i);
    regP = 3;
    regX = 2;
    breakpointAddr.fill(0);
    // Equals R(P) at the start: BM_DrawPanel steps off this address before its first redraw, while
    // BM_DrawPanelUnchangedRp stays on it.
    breakpointAddr[0] = regR[3];
    breakpointScanLimit = 0;
    Console::Locate(49, 1);
}

void BM_DrawPanel(benchmark::State& state) {
    SetUpPanel();
    for (auto _ : state) {
        // As in a trace: R(P) moves, so the instruction windows are recomputed.
        regR[3] = uint16_t(regR[3] + 1);
        DrawPanel();
    }
    benchmark::DoNotOptimize(Console::CellAt(1, 1));
}
BENCHMARK(BM_DrawPanel);

// R(P) stays at 3009 throughout, so the difference from BM_DrawPanel shows what a moving R(P)
// costs.
void BM_DrawPanelUnchangedRp(benchmark::State& state) {
    SetUpPanel();
    for (auto _ : state) DrawPanel();
    benchmark::DoNotOptimize(Console::CellAt(1, 1));
}
BENCHMARK(BM_DrawPanelUnchangedRp);

void BM_SpinnerAndFunctionKeys(benchmark::State& state) {
    SetUpPanel();
    for (auto _ : state) {
        AdvanceSpinner(1, 2, 2);
        PollFunctionKeys();
    }
    benchmark::DoNotOptimize(Console::CellAt(2, 2));
}
BENCHMARK(BM_SpinnerAndFunctionKeys);

// With BM_PollOnly, splits the cost of BM_SpinnerAndFunctionKeys into its two parts.
void BM_SpinnerOnly(benchmark::State& state) {
    SetUpPanel();
    for (auto _ : state) AdvanceSpinner(1, 2, 2);
    benchmark::DoNotOptimize(Console::CellAt(2, 2));
}
BENCHMARK(BM_SpinnerOnly);

void BM_PollOnly(benchmark::State& state) {
    SetUpPanel();
    for (auto _ : state) PollFunctionKeys();
}
BENCHMARK(BM_PollOnly);

void BM_PollKeyEventOnly(benchmark::State& state) {
    SetUpPanel();
    // The returned event is otherwise unused; DoNotOptimize makes the compiler produce it.
    for (auto _ : state) benchmark::DoNotOptimize(Keyboard::PollKeyEvent());
}
BENCHMARK(BM_PollKeyEventOnly);

void BM_DrawHexDisplay(benchmark::State& state) {
    SetUpPanel();
    uint8_t value = 0;
    // The value changes on every pass and wraps from 255 to 0, so all 256 byte values take turns.
    for (auto _ : state) DrawHexDisplay(value++, 2, 88, 0);
    benchmark::DoNotOptimize(Console::CellAt(3, 89));
}
BENCHMARK(BM_DrawHexDisplay);

}  // namespace

