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

void AssembleDataBytes(std::string& text, uint16_t& address, std::string& listingText) {
    std::string items;
    std::string bytes;
    auto store = [&](int value) {
        const uint8_t b = uint8_t(value & 0xFF);
        memory[address] = b;
        bytes += " " + FormatHex2(b);
        address = uint16_t(address + 1);
    };

    text = Text::TrimLeft(text);
    while (!text.empty()) {
        const char first = text[0];
        std::string item;
        size_t used = 0;  // characters of text that the item takes
        if (IsHexString(Text::Left(text, 2)) != 0) {
            // Two digits, or the one digit that ends the text.
            used = text.size() == 1 ? 1 : 2;
            const uint8_t value = HexToByte(text.substr(0, used));
            item = FormatHex2(value);
            store(value);
        } else if ((first == '^' || first == '\'') && text.size() >= 2) {
            // ^c is the character in lower case, 'c the character as it stands;
            // both are listed in upper case.
            const std::string c = text.substr(1, 1);
            item = first + Text::ToUpper(c);
            store(uint8_t(first == '^' ? Text::ToLower(c)[0] : c[0]));
            used = 2;
        } else if (first == '+' || first == '-' || first == '.') {
            // One to three decimal digits; a sign with no digit after it is no item.
            const std::string after = Text::Mid(text, 2, 3);
            size_t digits = 0;
            while (digits < after.size() && IsDecimalString(after.substr(digits, 1)) != 0) ++digits;
            if (digits > 0) {
                const int number = int(Text::ParseNumber(text.substr(1, digits)));
                item = first + FormatDecimal(number);
                store(first == '-' ? -number : number);
                used = 1 + digits;
            }
        } else if (first == '"') {
            // Up to the closing quote, or to the end of the text, which closes it.
            const size_t close = text.find('"', 1);
            const size_t end = close == std::string::npos ? text.size() : close;
            for (size_t i = 1; i < end; ++i) store(uint8_t(text[i]));
            item = text.substr(0, end) + quote;
            used = close == std::string::npos ? text.size() : close + 1;
        } else if (first == '^' || first == '\'') {
            // A lone "^" or "'" ends the text; the message shows what is left after it.
            text.clear();
        }
        if (used == 0) {
            Console::Print("Parsing error near '" + text + "'", true);
            break;
        }
        items += " " + item;
        text = Text::TrimLeft(text.substr(used));
    }
    listingText = PadRight(bytes, " ", 9) + "  DB " + items;
}
