// Text primitives. Texts are length-counted byte strings in code page 437;
// positions are 1-based where a routine takes one.
#pragma once
#include <cstdint>
#include <string>

namespace Text {

// Reads a number from the start of a text: blanks and tabs skipped anywhere,
// an optional sign, digits, a point and an exponent; or "&H" / "&O" followed by
// hexadecimal / octal digits of either case. Stops at the first character that
// does not fit; a text without a number reads as 0. More than 16 significant
// hexadecimal digits raise error 6 and read as 0.
double ParseNumber(const std::string& text);

// Rounds to the nearest whole number, halves to even; non-finite values give 0.
double RoundHalfEven(double value);
// The low bits of a rounded value, reduced in floating point before any cast,
// so huge values give the masked result.
uint32_t LowBits32(double value);
inline uint16_t LowBits16(double value) { return uint16_t(LowBits32(value)); }
inline uint8_t LowBits8(double value) { return uint8_t(LowBits32(value)); }

std::string FormatNumber(double value);  // decimal, leading blank when not negative
std::string FormatHex(int64_t value);    // upper-case hexadecimal, no leading zeros
std::string TrimLeft(const std::string& text);   // blanks only
std::string TrimRight(const std::string& text);  // blanks only
std::string Left(const std::string& text, int64_t count);
std::string Right(const std::string& text, int64_t count);
std::string Mid(const std::string& text, int64_t start, int64_t count = -1);
int64_t Find(const std::string& text, const std::string& search, int64_t start = 1);
std::string ToUpper(const std::string& text);  // a-z only
std::string ToLower(const std::string& text);  // A-Z only
std::string CharFromCode(int code);            // error 5 outside 0-255
int FirstCharCode(const std::string& text);    // error 5 for an empty text
std::string Repeat(int64_t count, char c);

}  // namespace Text
