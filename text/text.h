// Number formatting and parsing, text helpers, the error texts and the error tone.
#pragma once
#include <cstdint>
#include <string>

// One-character text constants, created at start-up.
extern std::string quote, cr, lf, backspace, formFeed, tab, escape, newline, space;
extern std::string cursorUp, cursorDown, cursorLeft, cursorRight;
void CreateTextConstants();

// Tokenizers: the token, with what is left of the text and what ended it
// (the character, "EOT" or "MAX").
std::string GetHexToken(std::string& text, std::string& terminator, int16_t maxDigits, int16_t trimRest);
std::string GetToken(std::string& text, std::string& terminator, const std::string& delimiters,
                     int16_t maxChars, int16_t trimRest);

std::string FormatHex2(int16_t value);
std::string FormatHex4(uint16_t value);
std::string FormatDecimal(int64_t value);
// One character as a hexadecimal digit of either case: its value 0-15, or -1
// for any other character; and whether it is one.
int HexDigitValue(char c);
bool IsHexDigit(char c);
// The same value for the upper-case digits alone ("0"-"9", "A"-"F"; a-f give
// -1), where upper-cased parameters are read: D, E and FS addresses and bytes,
// register names, the calculator's hexadecimal numbers.
int UpperHexDigitValue(char c);
// The upper case of one character (a-z only).
char UpperCase(char c);
int16_t IsHexString(const std::string& text);
int16_t IsDecimalString(const std::string& text);
uint8_t HexToByte(const std::string& text);
uint16_t HexToWord(const std::string& text);
int32_t HexToLong(const std::string& text);
uint16_t AddAddress(uint16_t address, int16_t offset);
// The low 32 bits of the number that the leading hexadecimal digits of a text
// form, exact for any number of digits (typed addresses and values of any
// length reduce by their last digits).
uint32_t LeadingHexBits(const std::string& text);

std::string PadRight(const std::string& text, const std::string& fill, int16_t width);
std::string PadLeft(const std::string& text, const std::string& fill, int16_t width);
std::string Trim(const std::string& text);
std::string TrimWhitespace(const std::string& text);
std::string ReplaceText(const std::string& search, const std::string& replacement, const std::string& text,
                        int16_t maxReplacements, int16_t startPos);
std::string ReplaceTextNoCase(const std::string& search, const std::string& replacement,
                              const std::string& text, int16_t maxReplacements, int16_t startPos);

// The error tone; returns when it has sounded.
void ErrorBeep();
// The text of a runtime error number, with "Err #n: " in front when withPrefix is non-zero.
std::string GetErrorText(int16_t errorCode, int16_t withPrefix);
