// The data items of a DB line: hexadecimal pairs, ^c and 'c characters,
// decimal numbers after "+", "-" or ".", and quoted text, stored one byte
// after another straight into memory.
#include <cstdint>
#include <string>

#include "isa/entry.h"
#include "machine/state.h"
#include "platform/console.h"
#include "platform/text_conversions.h"
#include "text/text.h"

namespace {

// The offset of the first character at or after offset that is not a blank.
size_t SkipBlanks(const std::string& text, size_t offset) {
    while (offset < text.size() && text[offset] == ' ') ++offset;
    return offset;
}

}  // namespace

void AssembleDataBytes(std::string& text, uint16_t& address, std::string& listingText) {
    std::string items;
    std::string bytes;
    auto store = [&](int value) {
        const uint8_t b = uint8_t(value & 0xFF);
        memory[address] = b;
        bytes += " " + FormatHex2(b);
        address = uint16_t(address + 1);
    };

    // The items are read from an offset into the text, which stays as it is
    // until the end, so a line of any length is read in time linear in it.
    size_t at = SkipBlanks(text, 0);
    while (at < text.size()) {
        const char first = text[at];
        const size_t left = text.size() - at;  // characters from the item on
        std::string item;
        size_t used = 0;  // characters of text that the item takes
        if (IsHexDigit(first) && (left == 1 || IsHexDigit(text[at + 1]))) {
            // Two digits, or the one digit that ends the text.
            used = left == 1 ? 1 : 2;
            const uint8_t value = HexToByte(text.substr(at, used));
            item = FormatHex2(value);
            store(value);
        } else if ((first == '^' || first == '\'') && left >= 2) {
            // ^c is the character in lower case, 'c the character as it stands;
            // both are listed in upper case.
            const std::string c = text.substr(at + 1, 1);
            item = first + Text::ToUpper(c);
            store(uint8_t(first == '^' ? Text::ToLower(c)[0] : c[0]));
            used = 2;
        } else if (first == '+' || first == '-' || first == '.') {
            // One to three decimal digits; a sign with no digit after it is no item.
            size_t digits = 0;
            while (digits < 3 && digits + 1 < left && IsDecimalString(text.substr(at + 1 + digits, 1)) != 0)
                ++digits;
            if (digits > 0) {
                const int number = int(Text::ParseNumber(text.substr(at + 1, digits)));
                item = first + FormatDecimal(number);
                store(first == '-' ? -number : number);
                used = 1 + digits;
            }
        } else if (first == '"') {
            // Up to the closing quote, or to the end of the text, which closes it.
            const size_t close = text.find('"', at + 1);
            const size_t end = close == std::string::npos ? text.size() : close;
            for (size_t i = at + 1; i < end; ++i) store(uint8_t(text[i]));
            item = text.substr(at, end - at) + quote;
            used = (close == std::string::npos ? text.size() : close + 1) - at;
        } else if (first == '^' || first == '\'') {
            // A lone "^" or "'" ends the text; the message shows what is left after it.
            at = text.size();
        }
        if (used == 0) {
            Console::Print("Parsing error near '" + text.substr(at) + "'", true);
            break;
        }
        items += " " + item;
        at = SkipBlanks(text, at + used);
    }
    text.erase(0, at);
    listingText = PadRight(bytes, " ", 9) + "  DB " + items;
}
