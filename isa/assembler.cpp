// The assembly step of the entry mode: one line of mnemonic and operand into
// instruction bytes, stored straight into memory (no breakpoint checks) with
// its echo line; DB lines go to the data-byte reader.
#include <cstdint>
#include <string>

#include "isa/entry.h"
#include "isa/isa.h"
#include "machine/state.h"
#include "platform/console.h"
#include "platform/text_conversions.h"
#include "text/text.h"

namespace {

// Whether a decimal number starts the text, after the blanks and TABs that the
// number reader skips: a sign or "." with no digit after it is no number.
bool StartsWithDigit(const std::string& text) {
    const size_t pos = text.find_first_not_of(" \t");
    return pos != std::string::npos && text[pos] >= '0' && text[pos] <= '9';
}

bool IsHexOfLength(const std::string& text, size_t minDigits, size_t maxDigits) {
    return text.size() >= minDigits && text.size() <= maxDigits && IsHexString(text) != 0;
}

// A "*" target: "*" alone is the branch itself, "*+n" and "*-n" count n bytes
// (decimal, reduced modulo 65536) from the branch's opcode. rest receives the
// text after the "*"; false when it is neither empty nor a signed number.
bool RelativeTarget(const std::string& operand, uint16_t address, std::string& rest, uint16_t& target) {
    rest = Text::TrimLeft(Text::Mid(operand, 2));
    target = address;
    if (rest.empty()) return true;
    const char sign = rest[0];
    if (sign != '+' && sign != '-') return false;
    const std::string number = Text::Mid(rest, 2);
    if (!StartsWithDigit(number)) return false;
    const uint16_t offset = Text::LowBits16(Text::ParseNumber(number));
    target = sign == '+' ? uint16_t(address + offset) : uint16_t(address - offset);
    return true;
}

void PrintEcho(const std::string& echo) {
    Console::SetColor(15, 0);
    Console::Print(echo, true);
    Console::SetColor(7, 0);
}

}  // namespace

void AssembleLine(const std::string& line, uint16_t& address, std::string& entryListing) {
    std::string rest = line;
    std::string terminator;
    const std::string mnemonic = GetToken(rest, terminator, " ", 0, 0);
    std::string operand = Text::TrimLeft(rest);
    const std::string unknown = "Unknown opcode: '" + mnemonic + "' in '" + line + "'";
    if (mnemonic.size() > 4) {
        Console::Print(unknown, true);
        return;
    }

    if (mnemonic == "DB") {
        std::string echo = FormatHex4(address) + ": ";
        std::string listingText;
        AssembleDataBytes(operand, address, listingText);
        echo += listingText;
        entryListing += newline + echo;
        PrintEcho(echo);
        return;
    }

    // The first row of the mnemonic, so a synonym finds its own row.
    const std::string padded = PadRight(mnemonic, " ", 4);
    const std::string* def = nullptr;
    for (const std::string& row : instructionDefs) {
        if (row.compare(0, 4, padded) == 0) {
            def = &row;
            break;
        }
    }
    if (def == nullptr) {
        Console::Print(unknown, true);
        return;
    }
    const int high = HexDigitValue((*def)[5]);
    const char lowMark = (*def)[7];
    const char kind = (*def)[9];
    const int length = (*def)[11] - '0';

    // The failing operand test's message: the operand as far as it was converted.
    auto refuse = [&](const std::string& what) {
        Console::Print(what + " '" + operand + "' for " + mnemonic + " in '" + line + "'", true);
    };

    int b1 = high * 16;
    int b2 = 0;
    int b3 = 0;
    std::string echoText = mnemonic;
    std::string comment;
    // A "*" target of a short or a long branch: the operand becomes the
    // target's four digits, and the operand as written goes into the echo's
    // comment. A relative target lies where the offset says, with no page
    // check. False, after the message, when what follows the "*" is no offset.
    auto takeRelativeTarget = [&](const std::string& what) {
        comment = "     ' " + operand;
        std::string afterStar;
        uint16_t target;
        if (!RelativeTarget(operand, address, afterStar, target)) {
            Console::Print(what + " '*" + afterStar + "' for " + mnemonic + " in '" + line + "'", true);
            return false;
        }
        operand = FormatHex4(target);
        return true;
    };
    switch (kind) {
        case 'R': {
            if (Text::Left(operand, 1) == "R") operand = Text::Mid(operand, 2);
            // LDN R0 would be 00, which is IDL: the program would halt there.
            if (!IsHexOfLength(operand, 1, 1) || (high == 0 && HexDigitValue(operand[0]) == 0)) {
                refuse("Illegal register value");
                return;
            }
            const int reg = HexDigitValue(operand[0]);
            b1 += reg;
            echoText += " R" + Text::FormatHex(reg);
            break;
        }
        case 'P': {
            if (operand.size() != 1 || operand[0] < '1' || operand[0] > '7') {
                refuse("Illegal I/O port");
                return;
            }
            const int port = operand[0] - '0';
            b1 += mnemonic == "INP" ? port + 8 : port;
            echoText += " " + operand;
            break;
        }
        case 'S': {
            if (Text::Left(operand, 1) == "*") {
                if (!takeRelativeTarget("Illegal short branch address")) return;
                operand = operand.substr(2);
            } else if (IsHexOfLength(operand, 4, 4)) {
                // The target must lie on the page of the operand byte.
                const int page = uint16_t(address + 1) >> 8;
                if (HexToByte(operand.substr(0, 2)) != page)
                    Console::Print("Warning: Page does not match in short address, truncating address in '" + line +
                                       "'",
                                   true);
                operand = operand.substr(2);
            }
            if (!IsHexOfLength(operand, 1, 2)) {
                refuse("Illegal short branch address");
                return;
            }
            b1 += HexDigitValue(lowMark);
            b2 = HexToByte(operand);
            echoText += " " + FormatHex2(int16_t(b2)) + comment;
            break;
        }
        case 'L': {
            if (Text::Left(operand, 1) == "*") {
                if (!takeRelativeTarget("Illegal long branch address")) return;
            } else if (IsHexOfLength(operand, 2, 4)) {
                // Missing leading digits come from the page of the branch.
                operand = FormatHex4(address).substr(0, 4 - operand.size()) + operand;
            } else {
                refuse("Illegal long branch address");
                return;
            }
            b1 += HexDigitValue(lowMark);
            b2 = HexToByte(operand.substr(0, 2));
            b3 = HexToByte(operand.substr(2));
            echoText += " " + FormatHex4(uint16_t(b2 * 256 + b3)) + comment;
            break;
        }
        case 'I': {
            if (operand.size() == 2 && operand[0] == '^') {
                // ^c: the character in lower case.
                operand = FormatHex2(int16_t(uint8_t(Text::ToLower(operand.substr(1))[0])));
            }
            if (operand.size() == 2 && operand[0] == '\'') operand = FormatHex2(int16_t(uint8_t(operand[1])));
            // Decimal: "+" and "-" keep their sign, "." is unsigned; either
            // reduces to its low eight bits.
            const std::string prefix = Text::Left(operand, 1);
            if (prefix == "+" || prefix == "-" || prefix == ".") {
                if (!StartsWithDigit(operand.substr(1))) {
                    refuse("Illegal immediate byte value");
                    return;
                }
                operand = FormatHex2(Text::LowBits8(Text::ParseNumber(prefix == "." ? operand.substr(1) : operand)));
            }
            if (!IsHexOfLength(operand, 1, 2)) {
                refuse("Illegal immediate byte value");
                return;
            }
            b1 += HexDigitValue(lowMark);
            b2 = HexToByte(operand);
            echoText += " " + FormatHex2(int16_t(b2));
            break;
        }
        default:  // O and X: no operand, whatever follows the mnemonic
            b1 += HexDigitValue(lowMark);
            break;
    }

    // The row's length decides how many bytes are stored.
    std::string echo = FormatHex4(address) + ":  " + FormatHex2(int16_t(b1)) + " ";
    memory[address] = uint8_t(b1);
    address = uint16_t(address + 1);
    if (length >= 2) {
        echo += FormatHex2(int16_t(b2)) + " ";
        memory[address] = uint8_t(b2);
        address = uint16_t(address + 1);
    } else {
        echo += "   ";
    }
    if (length == 3) {
        echo += FormatHex2(int16_t(b3)) + "  ";
        memory[address] = uint8_t(b3);
        address = uint16_t(address + 1);
    } else {
        echo += "    ";
    }
    echo += echoText;
    entryListing += newline + echo;
    PrintEcho(echo);
}
