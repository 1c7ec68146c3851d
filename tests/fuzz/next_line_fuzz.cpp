// Fuzz target: TakeNextLine takes any text apart into lines that, with their
// line ends, give back the text, and always ends.
#include <cstdlib>
#include <string>

#include "files/files.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = Fuzz::AsText(data, size);
    std::string rest = text;
    size_t consumed = 0;
    while (!rest.empty()) {
        size_t before = rest.size();
        std::string line = TakeNextLine(rest);
        size_t used = before - rest.size();
        // The line, then one or two line-end characters (none only at the end).
        if (used < line.size() || used > line.size() + 2) std::abort();
        if (text.compare(consumed, line.size(), line) != 0) std::abort();
        if (line.find_first_of("\r\n") != std::string::npos) std::abort();
        if (used == line.size() && !rest.empty()) std::abort();
        consumed += used;
    }
    if (consumed != text.size()) std::abort();
    return 0;
}
