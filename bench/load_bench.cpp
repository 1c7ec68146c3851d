// FL from disk: a full 64 KB Intel HEX file (as FS writes it) and a 64 KB
// hexadecimal text file, each loaded whole, report line included. The
// entry mode beside them: one DB line of 300,000 items, and a 5 MB program
// entered from the clipboard (IC) and from a file (IF).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/readers.h"
#include "isa/entry.h"
#include "isa/isa.h"
#include "machine/state.h"
#include "monitor/monitor.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/headless.h"
#include "platform/runtime_errors.h"
#include "platform/text_conversions.h"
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
    InitTables();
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

// One DB line of 300,000 items of every kind, stored, echoed and listed.
void BM_DataBytes300K(benchmark::State& state) {
    SetUpLoads();
    const std::string items[] = {"12", "^A", "'B", "+5", "-1", ".255", "\"HI\""};
    const size_t itemCount = 300000;
    std::string line = "DB";
    for (size_t i = 0; i < itemCount; ++i) line += " " + items[i % std::size(items)];
    for (auto _ : state) {
        Console::Locate(49, 1);
        uint16_t address = 0;
        std::string entryListing;
        AssembleLine(line, address, entryListing);
        benchmark::DoNotOptimize(entryListing.data());
    }
    // The echo ends with the line's last item only when every item was read.
    const std::string last = " " + items[(itemCount - 1) % std::size(items)];
    std::string row;
    for (int column = 1; column <= Console::kWidth; ++column) row += char(Console::CellAt(48, column) & 0xFF);
    row = Text::TrimRight(row);
    if (row.size() < last.size() || row.compare(row.size() - last.size(), last.size(), last) != 0)
        state.SkipWithError(("the echo ends in " + row).c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(line.size()));
}
BENCHMARK(BM_DataBytes300K)->Unit(benchmark::kMillisecond);

// A program text of at least 5 MB: origin lines, listing lines, relative
// branches, DB lines and empty lines; echoLines receives how many of its
// lines store bytes.
std::string ProgramText5M(size_t& echoLines) {
    const std::string block =
        "*=0100\r\n"
        "0100:  F8 12     LDI 12 ; load\r\n"
        "SEQ\r\n"
        "LDI 'A\r\n"
        "BR *-2\r\n"
        "LBR 0123\r\n"
        "DB 12 34 \"AB\"\r\n"
        "OUT 4\r\n"
        "\r\n";
    std::string text;
    echoLines = 0;
    while (text.size() < 5u * 1024 * 1024) {
        text += block;
        echoLines += 7;
    }
    return text;
}

// The entry mode over a whole program; fails the benchmark unless every line
// that stores bytes was echoed into the session's listing.
void EnterAll(benchmark::State& state, int16_t source, const std::string& fileName, size_t echoLines) {
    for (auto _ : state) {
        Console::Locate(49, 1);
        // The key that "Press any key to view program loaded from file:" waits for.
        std::string error;
        if (!Headless::LoadScript("x", error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        if (source == kEntryFromFile && !OpenProgramFile(fileName)) {
            state.SkipWithError("the program file did not open");
            return;
        }
        uint16_t address = 0;
        const std::string entryListing = RunInstructionEntry(address, source);
        if (source == kEntryFromFile) FileTable::Close(kProgramFile);
        if (size_t(std::count(entryListing.begin(), entryListing.end(), '\r')) != echoLines) {
            state.SkipWithError("not every line was stored");
            return;
        }
    }
}

void BM_EnterClipboard5M(benchmark::State& state) {
    SetUpLoads();
    size_t echoLines = 0;
    const std::string text = ProgramText5M(echoLines);
    Headless::SetClipboardText(text);
    EnterAll(state, kEntryFromClipboard, "", echoLines);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_EnterClipboard5M)->Unit(benchmark::kMillisecond);

void BM_EnterFile5M(benchmark::State& state) {
    SetUpLoads();
    BenchFolder folder;
    const std::string name = (folder.path / "BIG.PRG").string();
    size_t echoLines = 0;
    const std::string text = ProgramText5M(echoLines);
    std::ofstream(name, std::ios::binary) << text;
    EnterAll(state, kEntryFromFile, name, echoLines);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_EnterFile5M)->Unit(benchmark::kMillisecond);

}  // namespace
