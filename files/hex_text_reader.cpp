// LoadHexText, the reader of FL H: pairs of hexadecimal digits, address
// prefixes ("0200:"), origin lines ("*=0200", "*"), quoted text with
// backslash escapes (ParseEscape), and ";" comments.
#include "files/readers.h"
#include "platform/text_conversions.h"
#include "text/text.h"

namespace {

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }
bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }

// The character at a 1-based position of the line, NUL past its end (no digit).
char CharAt(const std::string& line, int64_t position) {
    return position >= 1 && position <= int64_t(line.size()) ? line[size_t(position - 1)] : '\0';
}

// True when the next count characters from position all pass the test.
template <typename Test>
bool DigitsFollow(const std::string& line, int64_t position, int count, Test isDigit) {
    for (int i = 0; i < count; ++i)
        if (!isDigit(CharAt(line, position + i))) return false;
    return true;
}

// An address prefix of up to four digits may still be coming: a ":" lies
// within the next three characters, with no quote or comment start before it
// (a colon inside quoted text or a comment is no prefix).
bool ColonAhead(const std::string& line, int64_t position) {
    for (int64_t p = position; p < position + 3; ++p) {
        const char c = CharAt(line, p);
        if (c == ':') return true;
        if (c == '\'' || c == '"' || c == ';') return false;
    }
    return false;
}

}  // namespace

void ParseEscape(std::string& escape, const std::string& line, int64_t& position) {
    const char letter = escape.empty() ? '\0' : escape[0];
    switch (letter) {
        case '\'':
        case '"':
        case '\\': return;  // the letter itself
        case 'b': escape = "\x08"; return;
        case 'f': escape = "\x0C"; return;
        case 'n': escape = "\x0A"; return;
        case 'r': escape = "\x0D"; return;
        case 't': escape = "\x09"; return;
        case 'd': {
            int count = 0;
            while (count < 3 && IsDecimalDigit(CharAt(line, position + count))) ++count;
            if (count == 0) break;
            // Three digits above 255: the first two make the byte, the third is read next.
            int value = int(Text::ParseNumber(Text::Mid(line, position, count)));
            if (value > 255) {
                count = 2;
                value = int(Text::ParseNumber(Text::Mid(line, position, count)));
            }
            escape = std::string(1, char(value));
            position += count;
            return;
        }
        case 'o':
            if (!DigitsFollow(line, position, 3, IsOctalDigit)) break;
            escape = std::string(1, char(Text::LowBits8(Text::ParseNumber("&O" + Text::Mid(line, position, 3)))));
            position += 3;
            return;
        case 'x':
            if (!DigitsFollow(line, position, 2, IsHexDigit)) break;
            escape = std::string(1, char(HexToByte(Text::Mid(line, position, 2))));
            position += 2;
            return;
        default: break;
    }
    // No escape: a backslash, and the letter is read next as an ordinary character.
    escape = "\\";
    position -= 1;
}

void LoadHexText(int16_t source, uint16_t startAddress, uint16_t& firstAddress, uint16_t& lastAddress,
                 int64_t& byteCount, std::string& errorText) {
    uint16_t loadAddress = startAddress;
    std::string token;       // characters collected outside quotes, upper case
    bool allHex = false;     // the token began with a hexadecimal digit and holds nothing else
    bool colon = false;      // a ":" came in this pass
    bool lineStart = true;   // no byte stored and no address prefix taken on this line yet
    int16_t originMode = 0;  // 0 normal, 1 after a "*" token, 2 after "*="
    char quoteChar = 0;      // the quote that opened the quoted text, 0 outside quotes
    bool escapePending = false;
    bool comment = false;

    auto step = [&](ReaderFrame& frame) {
        if (frame.lineTaken) originMode = 0;
        if (frame.endOfLine) comment = false;
        const char c = frame.character;

        // Inside quotes: every character is stored as it is, up to the closing quote.
        if (quoteChar != 0) {
            std::string byte;
            if (escapePending) {
                byte = std::string(1, c);
                ParseEscape(byte, frame.line, frame.position);
                escapePending = false;
            } else if (c == quoteChar) {
                quoteChar = 0;
            } else if (c == '\\') {
                escapePending = true;
            } else {
                byte = std::string(1, c);
            }
            if (quoteChar != 0 && !escapePending) {
                StoreLoadedByte(uint8_t(byte[0]), loadAddress, frame);
                lineStart = false;
            }
            return;
        }

        bool consumed = false;
        if (!comment && (c == '\'' || c == '"')) {
            consumed = true;
            if (originMode != 0 || !token.empty()) {
                FailLoad(frame, "Data format error (unexpected quote [" + std::string(1, c) + "])");
            } else {
                quoteChar = c;
            }
        }
        if (!comment && c == ';') {
            if ((originMode == 0 && !token.empty()) || originMode == 1) {
                FailLoad(frame, "Data format error (unexpected comment start [;])");
            } else {
                comment = true;
            }
        }
        if (!consumed && !comment && !frame.error && c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            if (IsHexDigit(c)) {
                if (token.empty()) allHex = true;
                token += frame.upper;
            } else if (c == ':') {
                colon = true;
            } else {
                token += frame.upper;
                allHex = false;
            }
        }
        // The origin marks, compared by length first: this runs for every character.
        if (token.size() == 1 && token[0] == '*') {
            if (originMode == 2) {
                FailLoad(frame, "Start addressing format error (unexpected '*')");
            } else {
                originMode = 1;
            }
        }
        if (token.size() == 2 && token[0] == '*' && token[1] == '=') {
            token.clear();
            originMode = 2;
        }
        if (frame.endOfLine && !frame.error) {
            if (originMode == 2) {
                if (allHex && !token.empty()) {
                    loadAddress = HexToWord(token);
                    RecordFirstAddress(frame, loadAddress);
                } else {
                    FailLoad(frame, "Addressing error (*= starting address is not Hex)");
                }
            } else if (originMode == 1) {
                loadAddress = 0x0000;
                RecordFirstAddress(frame, loadAddress);
            }
            lineStart = true;
            token.clear();
            originMode = 0;
        }
        if (colon && !frame.error) {
            // An address prefix is 1 to 4 digits at the start of the line.
            if (allHex && !token.empty() && lineStart) {
                loadAddress = HexToWord(token);
                token.clear();
                lineStart = false;
                RecordFirstAddress(frame, loadAddress);
            } else {
                FailLoad(frame, "Addressing format error at start of line (unexpected ':')");
            }
        }
        if (originMode == 0 && token.size() == 2 && allHex && !frame.error) {
            // At the start of a line the pair may be the front of an address prefix.
            if (!(lineStart && ColonAhead(frame.line, frame.position))) {
                StoreLoadedByte(uint8_t(LeadingHexBits(token)), loadAddress, frame);
                lineStart = false;
                token.clear();
            }
        }
        if (token.size() >= 5 && !frame.error)
            FailLoad(frame, "Formatting error, unrecognizable or unparsable data (" + token + ")");
        colon = false;
    };

    RunReader(source, "Hex load aborted, ", step, firstAddress, lastAddress, byteCount, errorText);
}
