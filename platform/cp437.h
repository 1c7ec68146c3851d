// Code page 437 and Unicode.
#pragma once
#include <cstdint>
#include <string>

namespace Cp437 {
// The Unicode code point shown for a code page 437 code (0 shows as a blank).
char32_t ToUnicode(uint8_t code);
// The code page 437 code of a code point, or -1 when it has none.
int FromUnicode(char32_t codePoint);
std::string ToUtf8(const std::string& cp437Text);
// Characters without a code page 437 form become "?".
std::string FromUtf8(const std::string& utf8Text);
}  // namespace Cp437
