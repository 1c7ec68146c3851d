// Fuzz target: any text through the hexadecimal text reader (FL H), from the clipboard or a
// file: no crash, no hang, no read past a buffer, no file left open.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/load_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::LoadThroughFL('H', data, size);
    return 0;
}
