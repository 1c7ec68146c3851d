// Number formatting and parsing: the tokenizers, the hexadecimal and decimal
// formatters, the digit validators, the hexadecimal conversions and the 16-bit
// address addition.
#include <cstdint>
#include <string>

#include "platform/text_conversions.h"
#include "text/text.h"

char UpperCase(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char upper = UpperCase(c);
    return upper >= 'A' && upper <= 'F' ? upper - 'A' + 10 : -1;
}

int UpperHexDigitValue(char c) { return c >= 'a' && c <= 'f' ? -1 : HexDigitValue(c); }

bool IsHexDigit(char c) { return HexDigitValue(c) >= 0; }

namespace {

// The shared token loop. isTokenChar tells the characters that belong to a
// token; hexDigits upper-cases them as they are appended.
template <typename IsTokenChar>
std::string TakeToken(std::string& text, std::string& terminator, int16_t limit, int16_t trimRest,
                      IsTokenChar isTokenChar, bool upperCase) {
    std::string source = Text::TrimLeft(text);
    std::string token;
    terminator = "EOT";
    size_t pos = 0;
    while (pos < source.size()) {
        char c = source[pos++];
        if (c != ' ' && isTokenChar(c)) {
            token += upperCase ? UpperCase(c) : c;
            bool ended = false;
            if (pos == source.size()) {
                terminator = "EOT";
                ended = true;
            }
            if (limit > 0 && token.size() == size_t(limit)) {
                terminator = "MAX";
                ended = true;
            }
            if (ended) break;
        } else if (c == ' ') {
            // Leading blanks are gone, so a blank always follows token characters.
            if (!token.empty()) {
                terminator = " ";
                break;
            }
        } else {
            terminator = std::string(1, c);
            break;
        }
    }
    text = source.substr(pos);
    if (trimRest != 0) text = Text::TrimLeft(text);
    if (terminator == " " && text.empty()) terminator = "EOT";
    return token;
}

// The low 32 bits of the leading hexadecimal digits. Text::ParseNumber reads
// the number (and raises error 6 past 16 significant digits, reading 0); a
// value beyond 2^53 has lost low bits in the double, so those are taken from
// the digits themselves.
uint32_t HexLow32(const std::string& text) {
    double value = Text::ParseNumber("&H" + text);
    if (value >= 9007199254740992.0) return LeadingHexBits(text);
    return Text::LowBits32(value);
}

}  // namespace

std::string GetHexToken(std::string& text, std::string& terminator, int16_t maxDigits, int16_t trimRest) {
    return TakeToken(text, terminator, maxDigits, trimRest, IsHexDigit, true);
}

std::string GetToken(std::string& text, std::string& terminator, const std::string& delimiters,
                     int16_t maxChars, int16_t trimRest) {
    auto isTokenChar = [&delimiters](char c) { return delimiters.find(c) == std::string::npos; };
    return TakeToken(text, terminator, maxChars, trimRest, isTokenChar, false);
}

std::string FormatHex2(int16_t value) { return Text::Right("0" + Text::FormatHex(value & 0xFF), 2); }

std::string FormatHex4(uint16_t value) { return Text::Right("000" + Text::FormatHex(value), 4); }

std::string FormatDecimal(int64_t value) { return Text::TrimLeft(Text::FormatNumber(double(value))); }

int16_t IsHexString(const std::string& text) {
    for (char c : text)
        if (!IsHexDigit(c)) return 0;
    return -1;
}

int16_t IsDecimalString(const std::string& text) {
    for (char c : text)
        if (c < '0' || c > '9') return 0;
    return -1;
}

uint8_t HexToByte(const std::string& text) { return uint8_t(HexLow32(text) & 0xFF); }

uint16_t HexToWord(const std::string& text) { return uint16_t(HexLow32(text) & 0xFFFF); }

int32_t HexToLong(const std::string& text) { return int32_t(HexLow32(text)); }

uint32_t LeadingHexBits(const std::string& text) {
    uint32_t value = 0;
    for (char c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0) break;
        value = (value << 4) | uint32_t(digit);
    }
    return value;
}

uint16_t AddAddress(uint16_t address, int16_t offset) { return uint16_t((int32_t(address) + offset) & 0xFFFF); }
