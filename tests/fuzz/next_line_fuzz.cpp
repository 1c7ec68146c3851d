// Fuzz target: TakeLineAt takes any text apart, from offset 0 on, into lines
// that hold no CR or LF and that, with their line ends (CR, LF, CR LF or
// LF CR), give back the text; the offset always moves on, never past the end,
// and the text stays as it was.
#include <cstdlib>
#include <string>

#include "files/files.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool IsLineEndCharacter(char c) { return c == '\r' || c == '\n'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string original = Fuzz::AsText(data, size);
    const std::string text = original;
    size_t offset = 0;
    while (offset < text.size()) {
        const size_t start = offset;
        const std::string line = TakeLineAt(text, offset);
        if (offset <= start || offset > text.size()) std::abort();
        if (line.find_first_of("\r\n") != std::string::npos) std::abort();
        if (text.compare(start, line.size(), line) != 0) std::abort();
        // What follows the line up to the new offset is its line end: none
        // only at the end of the text, one CR or LF not paired with the
        // other kind, or CR LF or LF CR.
        const size_t endAt = start + line.size();
        const size_t endLength = offset - endAt;
        if (endLength == 0 && offset != text.size()) std::abort();
        if (endLength > 2) std::abort();
        for (size_t i = endAt; i < offset; ++i)
            if (!IsLineEndCharacter(text[i])) std::abort();
        if (endLength == 2 && text[endAt] == text[endAt + 1]) std::abort();
        if (endLength == 1 && offset < text.size() && IsLineEndCharacter(text[offset]) && text[offset] != text[endAt])
            std::abort();
    }
    if (offset != text.size()) std::abort();
    // At the end nothing more is taken and the offset stays.
    if (!TakeLineAt(text, offset).empty() || offset != text.size()) std::abort();
    if (text != original) std::abort();
    return 0;
}
