// Fuzz target: the DB item reader on any text at any address. Nothing outside
// the stored bytes changes, the listing text shows exactly the bytes stored,
// and what is left unread is the end of the text.
// Input: two bytes of address (high first), then the items.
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
    const std::string items = Fuzz::AsText(data + 2, size - 2);
    std::string text = items;
    uint16_t address = start;
    std::string listingText;
    AssembleDataBytes(text, address, listingText);
    const size_t stored = uint16_t(address - start);

    // The unread text is the end of the items.
    if (text.size() > items.size() || items.compare(items.size() - text.size(), text.size(), text) != 0)
        std::abort();
    // One blank and two digits per stored byte, padded to nine, then "  DB ".
    for (size_t i = 0; i < stored; ++i) {
        if (listingText.size() < 3 * i + 3 || listingText[3 * i] != ' ') std::abort();
        if (listingText.compare(3 * i + 1, 2, FormatHex2(memory[uint16_t(start + i)])) != 0) std::abort();
    }
    const size_t field = stored * 3 > 9 ? stored * 3 : 9;
    if (listingText.compare(field, 5, "  DB ") != 0) std::abort();

    for (size_t i = 0; i < stored; ++i) memory[uint16_t(start + i)] = pattern[uint16_t(start + i)];
    if (std::memcmp(memory.data(), pattern.data(), memory.size()) != 0) std::abort();
    return 0;
}
