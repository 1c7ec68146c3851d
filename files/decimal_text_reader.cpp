// LoadDecimalText, the reader of FL D: one value a line (a decimal byte, or
// with a suffix a 16- or 32-bit number, hexadecimal or binary digits), quoted
// text with backslash escapes, and control codes after a backslash.
#include <cmath>
#include <cstdio>

#include "files/readers.h"
#include "platform/text_conversions.h"
#include "text/text.h"

namespace {

enum DecimalStep { kCollecting, kNumber, kControlCode, kQuotedText, kEscape };

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// Text::ParseNumber, rounded to the nearest whole number with halves to even.
double RoundedNumber(const std::string& text) { return Text::RoundHalfEven(Text::ParseNumber(text)); }

// The decimal digits of a whole number of any size, without a sign.
std::string DecimalDigits(double wholeNumber) {
    char buffer[400];  // the largest double has 309 digits
    std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(wholeNumber));
    return buffer;
}

// Stores a number line, once its line end is reached: its value by the last
// character of its text (D 16 bits, N 32 bits, H hexadecimal digits, B and
// BB binary digits, anything else a decimal byte).
void StoreNumber(std::string number, uint16_t& loadAddress, ReaderFrame& frame) {
    // Trailing blanks and TABs do not change a number's meaning; a line of
    // only blanks stores nothing, like an empty line.
    while (!number.empty() && IsBlankOrTab(number.back())) number.pop_back();
    if (number.empty()) return;
    if (Text::Left(number, 1) == "+") number = Text::Mid(number, 2);
    number = ReplaceText(",", "", number, 0, 1);
    if (Text::Left(number, 2) == "&H") number = Text::Mid(number, 3) + "H";

    const std::string last = Text::Right(number, 1);
    const std::string body = Text::Left(number, int64_t(number.size()) - 1);
    if (last == "D") {
        // 16 bits; negative numbers wrap once, anything lower is FFFF.
        int64_t value = int32_t(Text::LowBits32(RoundedNumber(body)));
        if (value < 0) value += 65536;
        if (value < 0) value = 65535;
        StoreLoadedByte(uint8_t((value / 256) & 255), loadAddress, frame);
        StoreLoadedByte(uint8_t(value & 255), loadAddress, frame);
    } else if (last == "N") {
        const uint32_t value = Text::LowBits32(RoundedNumber(body));
        for (int shift = 24; shift >= 0; shift -= 8) StoreLoadedByte(uint8_t(value >> shift), loadAddress, frame);
    } else if (last == "H") {
        const std::string digits = body.size() % 2 == 1 ? "0" + body : body;
        size_t at = 0;
        do {  // an empty digit text stores one 00
            const std::string pair = digits.substr(at, 2);
            if (IsHexString(pair) == 0) {
                FailLoad(frame, "Illegal hexadecimal value (" + pair + ")");
                return;
            }
            StoreLoadedByte(HexToByte(pair), loadAddress, frame);
            at += 2;
        } while (at < digits.size());
    } else if (last == "B") {
        std::string digits = body;
        const bool sixteenBits = Text::Right(digits, 1) == "B";
        if (sixteenBits) digits.pop_back();
        // Unsigned arithmetic keeps the low bits of a value of any length.
        uint32_t value = 0;
        for (char c : digits) {
            if (c != '0' && c != '1') {
                FailLoad(frame, "Illegal binary value (" + digits + ")");
                return;
            }
            value = value * 2 + uint32_t(c - '0');
        }
        if (digits.empty()) {
            FailLoad(frame, "Illegal binary value ()");
            return;
        }
        if (sixteenBits) StoreLoadedByte(uint8_t(value >> 8), loadAddress, frame);
        StoreLoadedByte(uint8_t(value), loadAddress, frame);
    } else {
        // A byte: the number modulo 65536 as a signed 16-bit value; negative
        // values wrap once, anything lower is FF.
        int32_t value = int16_t(Text::LowBits16(RoundedNumber(number)));
        if (value < 0) value += 256;
        StoreLoadedByte(value < 0 ? uint8_t(255) : uint8_t(value), loadAddress, frame);
    }
}

// Stores the byte of a control code: its text, upper case, without the
// backslash; from a line of its own or from an escape inside quoted text.
void StoreControlCode(const std::string& code, uint16_t& loadAddress, ReaderFrame& frame) {
    if (code.empty()) return;
    const char first = code[0];
    const std::string rest = code.substr(1);
    int value;
    switch (first) {
        case ' ':
        case '\t':
        case '\r':
        case '\n': return;
        case 'B': value = 0x08; break;
        case 'F': value = 0x0C; break;
        case 'N': value = 0x0A; break;
        case 'R': value = 0x0D; break;
        case 'T': value = 0x09; break;
        case '\'':
        case '"':
        case '\\': value = uint8_t(first); break;
        case 'O': {
            // The first three decimal digits of the number, read as octal.
            const std::string octal = PadLeft(Text::Left(DecimalDigits(RoundedNumber(rest)), 3), "0", 3);
            if (octal.find_first_of("89") != std::string::npos) {
                FailLoad(frame, "Illegal octal value for control code (" + octal + ")");
                return;
            }
            value = Text::LowBits8(Text::ParseNumber("&O" + octal));
            break;
        }
        case 'X': {
            std::string hex = Text::Left(rest, 2);
            if (hex.size() == 1) hex = "0" + hex;
            if (IsHexString(hex) == 0) {
                FailLoad(frame, "Illegal hexadecimal value for control code (" + hex + ")");
                return;
            }
            value = HexToByte(hex);
            break;
        }
        default:
            if (first >= '0' && first <= '9') {
                value = Text::LowBits8(std::fabs(RoundedNumber(code)));
            } else {
                // The control character of a letter or sign: @ is 00, A-Z 01-1A, | is 1C.
                value = first == '|' ? 0x1C : int(uint8_t(first)) - 64;
                if (value < 0 || value > 31) {
                    FailLoad(frame, "Illegal control character (\\" + std::string(1, first) + ")");
                    return;
                }
            }
            break;
    }
    StoreLoadedByte(uint8_t(value), loadAddress, frame);
}

}  // namespace

void LoadDecimalText(int16_t source, uint16_t startAddress, uint16_t& firstAddress, uint16_t& lastAddress,
                     int64_t& byteCount, std::string& errorText) {
    uint16_t loadAddress = startAddress;
    std::string token;  // the line's text so far, upper case
    DecimalStep step = kCollecting;
    char quoteChar = 0;      // the quote that opened the quoted text
    bool backslash = false;  // the line is a control code
    char escapeKind = 0;     // inside quotes: 0 none yet, 'O', 'X' or 'D' (decimal)
    std::string escapeCode;  // the escape's text for the control-code step
    int escapeDigits = 0;

    auto endEscape = [&](ReaderFrame& frame, const std::string& code) {
        StoreControlCode(code, loadAddress, frame);
        escapeKind = 0;
        backslash = false;
        step = kQuotedText;
    };

    auto readerStep = [&](ReaderFrame& frame) {
        const char c = frame.character;
        const char u = frame.upper;
        switch (step) {
            case kCollecting:
                if (!token.empty() || backslash) {
                    if (frame.endOfLine) {
                        // The value is complete: the next pass works on it, still on this line.
                        step = backslash ? kControlCode : kNumber;
                        frame.sameCharacter = true;
                    } else {
                        token += u;
                    }
                } else if (c == '\'' || c == '"') {
                    quoteChar = c;
                    step = kQuotedText;
                } else if (c == '\\') {
                    backslash = true;
                } else if (!frame.endOfLine) {
                    token += u;
                }
                return;
            case kNumber:
                StoreNumber(token, loadAddress, frame);
                token.clear();
                step = kCollecting;
                return;
            case kControlCode:
                StoreControlCode(token, loadAddress, frame);
                token.clear();
                backslash = false;
                step = kCollecting;
                return;
            case kQuotedText:
                // A quote runs on over line ends, which are not stored.
                if (c == quoteChar) {
                    step = kCollecting;
                } else if (c == '\\') {
                    backslash = true;
                    step = kEscape;
                } else if (!frame.endOfLine) {
                    StoreLoadedByte(uint8_t(c), loadAddress, frame);
                }
                return;
            case kEscape:
                if (escapeKind == 0) {
                    if (frame.endOfLine || u == ' ' || u == '\t') {
                        backslash = false;  // the backslash and this character are dropped
                        step = kQuotedText;
                    } else if (u == 'O' || u == 'X') {
                        escapeKind = u;
                        escapeCode = std::string(1, u);
                        escapeDigits = 0;
                    } else if (u >= '0' && u <= '9') {
                        escapeKind = 'D';
                        escapeCode = std::string(1, u);
                        escapeDigits = 1;
                    } else {
                        endEscape(frame, std::string(1, u));  // a named escape or a control character
                    }
                    return;
                }
                {
                    const bool digit = escapeKind == 'O'   ? (u >= '0' && u <= '7')
                                       : escapeKind == 'D' ? (u >= '0' && u <= '9')
                                                           : IsHexDigit(u);
                    if (digit) {
                        escapeCode += u;
                        ++escapeDigits;
                        if (escapeDigits == (escapeKind == 'X' ? 2 : 3)) endEscape(frame, escapeCode);
                        return;
                    }
                    // Another character ends the code early and is then read as quoted text.
                    endEscape(frame, escapeCode);
                    if (!frame.endOfLine) frame.sameCharacter = true;
                }
                return;
        }
    };

    RunReader(source, "Hex load aborted, ", readerStep, firstAddress, lastAddress, byteCount, errorText);
}
