// Fuzz target: one assembly step on any line at any address. Nothing outside
// the stored bytes changes, the address advances by exactly the bytes stored,
// and the echo lists those bytes; a refused line stores nothing and adds no echo.
// Input: two bytes of address (high first), then the line.
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "isa/entry.h"
#include "machine/state.h"
#include "tests/fuzz/fuzz_support.h"
#include "text/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 16384) return 0;
    Fuzz::PrepareInput();
    const auto& pattern = Fuzz::MemoryPattern();
    std::memcpy(memory.data(), pattern.data(), memory.size());

    const uint16_t start = uint16_t(data[0] << 8 | data[1]);
    const std::string line = Fuzz::AsText(data + 2, size - 2);
    uint16_t address = start;
    std::string listing;
    AssembleLine(line, address, listing);
    const size_t stored = uint16_t(address - start);

    if (listing.empty()) {
        if (stored != 0) std::abort();
    } else {
        // CR, "hhhh:", then each stored byte as a blank and two digits from column 7.
        if (listing.compare(0, 6, "\r" + FormatHex4(start) + ":") != 0) std::abort();
        // A DB echo has "  DB " after its byte field (at least nine wide);
        // an instruction stores one to three bytes.
        const size_t field = stored * 3 > 9 ? stored * 3 : 9;
        const bool dataBytes = listing.compare(1 + 6 + field, 5, "  DB ") == 0;
        if (!dataBytes && (stored < 1 || stored > 3)) std::abort();
        for (size_t i = 0; i < stored; ++i) {
            const size_t at = 1 + 6 + 3 * i;
            if (listing.size() < at + 3 || listing[at] != ' ') std::abort();
            if (listing.compare(at + 1, 2, FormatHex2(memory[uint16_t(start + i)])) != 0) std::abort();
        }
    }
    // Apart from the stored bytes, memory is as it was.
    for (size_t i = 0; i < stored; ++i) memory[uint16_t(start + i)] = pattern[uint16_t(start + i)];
    if (std::memcmp(memory.data(), pattern.data(), memory.size()) != 0) std::abort();
    return 0;
}
