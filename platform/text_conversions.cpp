/*
 * Turns text into numbers and back, and cuts, searches and changes byte strings. No routine here
 * keeps state between calls. A number text takes one of two paths: ParseRadix adds up hexadecimal
 * or octal digits itself, while a decimal text is first copied into a clean form that strtod
 * understands. Errors go through Platform::RaiseError; when the handler returns, the routine still
 * yields 0 or an empty text.
 */
#include "platform/text_conversions.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/runtime_errors.h"

namespace Text {
namespace {

bool IsSkipped(char c) { return c == ' ' || c == '\t'; }

// "&H" or "&O" numbers: digits from the start, the first other character ends
// them. Each digit (hexadecimal ones of either case) is read by the standard
// library, since the platform includes nothing of the system's own helpers.
double ParseRadix(const std::string& text, size_t pos, int radix, int maxDigits) {
    double value = 0;
    int significant = 0;
    for (; pos < text.size(); ++pos) {
        unsigned d = 0;
        const char* digit = text.data() + pos;
        if (std::from_chars(digit, digit + 1, d, radix).ec != std::errc()) break;
        // Leading zeros do not use up the digit limit: "&H000F" has one significant digit and
        // reads as 15.
        if (significant > 0 || d != 0) ++significant;
        if (significant > maxDigits) {
            Platform::RaiseError(6);
            return 0;
        }
        // The sum is a double, exact up to 53 bits, and carries no sign: "&HFFFFFFFF" gives
        // 4294967295, not -1.
        value = value * radix + d;
    }
    return value;
}

}  // namespace

double ParseNumber(const std::string& text) {
    size_t pos = 0;
    while (pos < text.size() && IsSkipped(text[pos])) ++pos;
    if (pos + 1 < text.size() && text[pos] == '&') {
        // Clearing bit 0x20 turns h and o into upper case. With any other character the loop below
        // stops at the & and the result is 0.
        char kind = char(text[pos + 1] & ~0x20);
        if (kind == 'H') return ParseRadix(text, pos + 2, 16, 16);
        if (kind == 'O') return ParseRadix(text, pos + 2, 8, 22);
    }
    // Gather sign, digits, point and exponent, skipping blanks and tabs anywhere.
    std::string number;
    bool digits = false, point = false, exponent = false, exponentDigits = false;
    for (; pos < text.size(); ++pos) {
        char c = text[pos];
        if (IsSkipped(c)) continue;
        if (c == '+' || c == '-') {
            bool atStart = number.empty();
            // A sign fits only at the front or right behind the exponent mark: "1E-2" is read
            // whole, "1-2" ends as 1.
            bool afterExponent = exponent && (number.back() == 'E');
            if (!atStart && !afterExponent) break;
            number += c;
        } else if (c >= '0' && c <= '9') {
            number += c;
            (exponent ? exponentDigits : digits) = true;
        } else if (c == '.' && !point && !exponent) {
            number += c;
            point = true;
        } else if ((c == 'E' || c == 'e' || c == 'D' || c == 'd') && !exponent && digits) {
            // strtod knows no D exponent, so either mark is stored as E: "1.5D3" becomes "1.5E3"
            // and gives 1500.
            number += 'E';
            exponent = true;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    if (exponent && !exponentDigits) {
        // A dangling exponent mark (and its sign) reads as nothing.
        while (!number.empty() && (number.back() == 'E' || number.back() == '+' || number.back() == '-'))
            number.pop_back();
    }
    double value = std::strtod(number.c_str(), nullptr);
    // strtod answers an overflow such as "1E999" with infinity, which is caught here.
    if (!std::isfinite(value)) {
        Platform::RaiseError(6);
        return 0;
    }
    return value;
}

double RoundHalfEven(double value) {
    if (!std::isfinite(value)) return 0;
    return std::nearbyint(value);  // the default rounding mode rounds halves to even
}

uint32_t LowBits32(double value) {
    double r = RoundHalfEven(value);
    double m = std::fmod(r, 4294967296.0);
    // fmod keeps the sign of its first operand, so a negative remainder is moved up: -1 becomes
    // 4294967295, the bits of -1 in two's complement.
    if (m < 0) m += 4294967296.0;
    return uint32_t(m);
}

std::string FormatNumber(double value) {
    if (!std::isfinite(value)) value = 0;
    char buffer[64];
    // Whole numbers below 1e15 fit a long long and print every digit; the rest keep seven
    // significant digits, so 1234567.5 gives " 1234568" and 1e15 gives " 1E+15".
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
    } else {
        std::snprintf(buffer, sizeof buffer, "%.7G", value);
    }
    std::string text = buffer;
    return value >= 0 ? " " + text : text;
}

std::string FormatHex(int64_t value) {
    // A negative value that fits 32 bits prints as eight digits, -1 as FFFFFFFF; a lower one
    // prints all sixteen.
    uint64_t v = value < 0 && value >= INT32_MIN ? uint64_t(uint32_t(value)) : uint64_t(value);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(v));
    return buffer;
}

std::string TrimLeft(const std::string& text) {
    size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : text.substr(start);
}

std::string TrimRight(const std::string& text) {
    size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string Left(const std::string& text, int64_t count) {
    if (count <= 0) return std::string();
    return text.substr(0, size_t(count));
}

std::string Right(const std::string& text, int64_t count) {
    if (count <= 0) return std::string();
    // Without this check the unsigned subtraction below would wrap for a count beyond the length.
    if (size_t(count) >= text.size()) return text;
    return text.substr(text.size() - size_t(count));
}

std::string Mid(const std::string& text, int64_t start, int64_t count) {
    // Raising the start does not shorten the count: Mid("ABC", -1, 2) gives "AB".
    if (start < 1) start = 1;
    if (size_t(start) > text.size()) return std::string();
    if (count < 0) return text.substr(size_t(start - 1));
    return text.substr(size_t(start - 1), size_t(count));
}

int64_t Find(const std::string& text, const std::string& search, int64_t start) {
    if (start < 1) start = 1;
    // A start just behind the last character is still valid, so an empty search text is found
    // there: Find("AB", "", 3) gives 3.
    if (size_t(start) > text.size() + 1) return 0;
    size_t at = text.find(search, size_t(start - 1));
    return at == std::string::npos ? 0 : int64_t(at) + 1;
}

std::string ToUpper(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return out;
}

std::string ToLower(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return out;
}

std::string CharFromCode(int code) {
    if (code < 0 || code > 255) {
        Platform::RaiseError(5);
        return std::string();
    }
    return std::string(1, char(code));
}

int FirstCharCode(const std::string& text) {
    if (text.empty()) {
        Platform::RaiseError(5);
        return 0;
    }
    // The cast keeps codes from 128 up positive where char is signed.
    return uint8_t(text[0]);
}

std::string Repeat(int64_t count, char c) {
    if (count <= 0) return std::string();
    return std::string(size_t(count), c);
}

}  // namespace Text
