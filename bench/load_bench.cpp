// FL from disk: a full 64 KB Intel HEX file (as FS writes it) and a 64 KB
// hexadecimal text file, each loaded whole, report line included.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/readers.h"
#include "machine/state.h"
#include "monitor/monitor.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "platform/runtime_errors.h"
#include "text/text.h"

namespace {

// A fresh folder for the files of one benchmark, removed at the end.
struct BenchFolder {
    std::filesystem::path path;
    BenchFolder() {
        char pattern[] = "/tmp/vantrel-bench-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        path = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

void SetUpLoads() {
    Headless::Install();
    Platform::SetErrorHandler(TrapError);
    CreateTextConstants();
    Console::Reset();
    ClearMachineState();
    uint32_t seed = 1802;
    for (auto& cell : memory) {
        seed = seed * 1103515245u + 12345u;
        cell = uint8_t(seed >> 16);
    }
}

// Runs FL with the parameters and fails the benchmark unless every byte was stored.
void LoadAll(benchmark::State& state, const std::string& args) {
    for (auto _ : state) {
        Console::Locate(49, 1);
        std::string a = args;
        LoadFileCommand(a);
    }
    const std::string expected = "65536 bytes stored in RAM memory from addresses 0000 to FFFF";
    std::string row;
    for (size_t column = 1; column <= expected.size(); ++column) row += char(Console::CellAt(48, int(column)) & 0xFF);
    if (row != expected) state.SkipWithError(row.c_str());
}

void BM_LoadIntelHex64K(benchmark::State& state) {
    SetUpLoads();
    BenchFolder folder;
    const std::string name = (folder.path / "FULL").string();
    cmdArgs = "I " + name + " 0 FFFF";
    SaveIntelHex();
    LoadAll(state, "I " + name + ".HEX");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(name + ".HEX")));
}
BENCHMARK(BM_LoadIntelHex64K)->Unit(benchmark::kMillisecond);

void BM_LoadHexText64K(benchmark::State& state) {
    SetUpLoads();
    BenchFolder folder;
    const std::string name = (folder.path / "FULL.HH").string();
    {
        // Sixteen bytes a line behind an address prefix, as a listing would give them.
        std::ofstream out(name, std::ios::binary);
        for (uint32_t line = 0; line < 4096; ++line) {
            out << FormatHex4(uint16_t(line * 16)) << ":";
            for (uint32_t i = 0; i < 16; ++i) out << " " << FormatHex2(memory[line * 16 + i]);
            out << "\r\n";
        }
    }
    LoadAll(state, "H " + name);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(name)));
}
BENCHMARK(BM_LoadHexText64K)->Unit(benchmark::kMillisecond);

}  // namespace
