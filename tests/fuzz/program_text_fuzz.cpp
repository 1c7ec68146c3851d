// Fuzz target: the entry mode reading program text from the clipboard or
// from a program file, with origin lines and listing lines. It always ends;
// memory afterwards is the memory before with the bytes of every echo line
// laid over it in order, so nothing is stored that the echoes do not show.
// Input: one byte choosing the source (even: clipboard, odd: file), two bytes
// of start address (high first), then the text.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/files.h"
#include "isa/entry.h"
#include "machine/state.h"
#include "platform/file_system.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "tests/fuzz/fuzz_support.h"
#include "text/text.h"

namespace {

// Lays the bytes of one echo line ("hhhh:", a blank, then a blank and two
// digits per byte) over the expected memory.
void LayOver(const std::string& echo, std::array<uint8_t, 65536>& expected) {
    if (echo.size() < 5 || echo[4] != ':') std::abort();
    int address = 0;
    for (int i = 0; i < 4; ++i) {
        const int d = UpperHexDigitValue(echo[size_t(i)]);
        if (d < 0) std::abort();
        address = address * 16 + d;
    }
    for (size_t at = 6; at + 2 < echo.size() && echo[at] == ' '; at += 3) {
        const int high = UpperHexDigitValue(echo[at + 1]);
        const int low = UpperHexDigitValue(echo[at + 2]);
        if (high < 0 || low < 0) break;
        expected[uint16_t(address)] = uint8_t(high * 16 + low);
        address = uint16_t(address + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3 || size > 8192) return 0;
    Fuzz::PrepareInput();
    const auto& pattern = Fuzz::MemoryPattern();
    std::memcpy(memory.data(), pattern.data(), memory.size());

    const bool fromFile = (data[0] & 1) != 0;
    uint16_t address = uint16_t(data[1] << 8 | data[2]);
    const std::string text = Fuzz::AsText(data + 3, size - 3);
    Keyboard::PushTyped("x");  // the key after "Press any key"
    std::string listing;
    if (fromFile) {
        // One file per process, removed when the process ends.
        static const std::string path = "/tmp/vantrel-program-text-fuzz-" + std::to_string(getpid()) + ".PRG";
        static const bool removedAtExit = std::atexit([] { std::remove(path.c_str()); }) == 0;
        (void)removedAtExit;
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (!out) std::abort();
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
        FileTable::Open(path, FileTable::Mode::Input, kProgramFile);
        if (!FileTable::IsOpen(kProgramFile)) std::abort();
        listing = RunInstructionEntry(address, kEntryFromFile);
        FileTable::Close(kProgramFile);
    } else {
        Headless::SetClipboardText(text);
        listing = RunInstructionEntry(address, kEntryFromClipboard);
    }

    // Memory is the pattern with every echo's bytes laid over it in order.
    std::array<uint8_t, 65536> expected = pattern;
    size_t start = 0;
    while (start < listing.size()) {
        if (listing[start] != '\r') std::abort();
        size_t end = listing.find('\r', start + 1);
        if (end == std::string::npos) end = listing.size();
        LayOver(listing.substr(start + 1, end - start - 1), expected);
        start = end;
    }
    if (std::memcmp(memory.data(), expected.data(), memory.size()) != 0) std::abort();
    return 0;
}
