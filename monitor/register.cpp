// The R command (show or change one register, flag, port latch or memory
// cell) and the CLR command (CPU reset).
#include "machine/state.h"
#include "monitor/monitor.h"
#include "platform/console.h"
#include "platform/text_conversions.h"
#include "text/text.h"

namespace {

// Set stores a given value; the other three come from a bare "*", "+" or "-" behind the name.
enum class Operation { Set, Complement, Increment, Decrement };
// Selects the layout ShowValue prints. Byte and Word add a signed reading, TForm splits a byte
// into its two hexadecimal digits.
enum class Form { Flag, Nibble, TForm, Byte, Word };

// What an element name reaches.
enum class Element { None, D, DF, EF, IE, Inp, Out, P, Q, Reg, T, X, PC, XX, MemByte, MemWord };

// Port number 1-7 of a one-character text, or -1.
int PortDigitOf(const std::string& text) {
    if (text.size() != 1 || text[0] < '1' || text[0] > '7') return -1;
    return text[0] - '0';
}

Element LookUpName(const std::string& name, int& index) {
    index = 0;
    if (name == "DD") return Element::D;
    if (name == "DF") return Element::DF;
    if (name == "IE") return Element::IE;
    if (name == "P") return Element::P;
    if (name == "Q") return Element::Q;
    if (name == "T") return Element::T;
    if (name == "X") return Element::X;
    if (name == "PC") return Element::PC;
    if (name == "XX") return Element::XX;
    if (name.size() == 3 && name.compare(0, 2, "EF") == 0 && name[2] >= '1' && name[2] <= '4') {
        index = name[2] - '0';
        return Element::EF;
    }
    std::string rest;
    if (name.compare(0, 3, "INP") == 0) rest = name.substr(3);
    else if (name.compare(0, 1, "I") == 0) rest = name.substr(1);
    if (!rest.empty() && (index = PortDigitOf(rest)) > 0) return Element::Inp;
    rest.clear();
    if (name.compare(0, 3, "OUT") == 0) rest = name.substr(3);
    else if (name.compare(0, 1, "O") == 0) rest = name.substr(1);
    if (!rest.empty() && (index = PortDigitOf(rest)) > 0) return Element::Out;
    // 0-F and R0-RF: names are matched in upper case.
    index = name.size() == 1 ? UpperHexDigitValue(name[0]) : -1;
    if (index >= 0) return Element::Reg;
    if (name.size() == 2 && name[0] == 'R') {
        index = UpperHexDigitValue(name[1]);
        if (index >= 0) return Element::Reg;
    }
    index = 0;
    return Element::None;
}

// Finishes the line that ShowValue began with the unsigned decimal, adding the two's complement
// reading. For a byte, half is 127 and range 256: 255 prints as 255 - 256 = -1, while 127 prints
// as +127. The whole line for FF reads "= FFh = 255d = -1".
void PrintSigned(int32_t value, int32_t half, int32_t range) {
    Console::Print("d = ");
    if (value > half) {
        Console::Print(FormatDecimal(value - range), true);
    } else {
        std::string text = "+";
        text += FormatDecimal(value);
        Console::Print(text, true);
    }
}

void ShowValue(int32_t value, Form form) {
    switch (form) {
        case Form::Flag:
            // Any nonzero value reads as on, which covers both the 1 stored in DF and IE and the
            // -1 stored in EF and Q.
            Console::Print(value == 0 ? "= 0 = False = Off" : "= 1 = True = On", true);
            break;
        case Form::Nibble:
            Console::Print("= ");
            Console::Print(Text::FormatHex(value));
            Console::Print("h = ");
            Console::Print(FormatDecimal(value));
            Console::Print("d", true);
            break;
        case Form::TForm: {
            // On the 1802, T holds the saved X in its high digit and the saved P in its low digit,
            // so 25h shows Hi=2 and Lo=5.
            int32_t high = (value >> 4) & 15, low = value & 15;
            Console::Print("Hi=");
            Console::Print(Text::FormatHex(high));
            Console::Print("h = ");
            Console::Print(FormatDecimal(high));
            Console::Print("d", true);
            Console::Print("Lo=");
            Console::Print(Text::FormatHex(low));
            Console::Print("h = ");
            Console::Print(FormatDecimal(low));
            Console::Print("d", true);
            break;
        }
        case Form::Byte:
            Console::Print("= ");
            Console::Print(FormatHex2(int16_t(value)));
            Console::Print("h = ");
            Console::Print(FormatDecimal(value));
            PrintSigned(value, 127, 256);
            break;
        case Form::Word:
            Console::Print("= ");
            Console::Print(FormatHex4(uint16_t(value)));
            Console::Print("h = ");
            Console::Print(FormatDecimal(value));
            PrintSigned(value, 32767, 65536);
            break;
    }
}

// The 8- and 16-bit results of the four operations.
uint8_t Apply8(uint8_t old, Operation op, uint16_t value) {
    // The arithmetic is done in int and cut back to 8 bits, so FF + 1 becomes 00 and 00 - 1
    // becomes FF. Set keeps the low byte: 1234h stores 34h.
    switch (op) {
        case Operation::Set: return uint8_t(value & 0xFF);
        case Operation::Complement: return uint8_t(~old);
        case Operation::Increment: return uint8_t(old + 1);
        case Operation::Decrement: return uint8_t(old - 1);
    }
    return old;
}

// Wraps like Apply8, but at 16 bits: FFFF + 1 becomes 0000.
uint16_t Apply16(uint16_t old, Operation op, uint16_t value) {
    switch (op) {
        case Operation::Set: return value;
        case Operation::Complement: return uint16_t(~old);
        case Operation::Increment: return uint16_t(old + 1);
        case Operation::Decrement: return uint16_t(old - 1);
    }
    return old;
}

// RegisterCommand asks this for the one-bit flags, which refuse a step with the error tone.
bool IsStep(Operation op) { return op == Operation::Increment || op == Operation::Decrement; }

// What an R line with a value does to its element.
struct Change {
    Operation op = Operation::Set;
    uint16_t value = 0;
};

// The element a name reaches, with its register or port index and, for the
// memory forms, its address.
struct Target {
    Element element = Element::None;
    int index = 0;
    uint16_t address = 0;
};

// Takes the name off the trimmed parameters: the characters up to the first
// blank, "=", "+", "-" or "*". A blank after the name counts as "=" (R3 12,
// R3 =12 and R3 = 12 are R3=12); a "+", "-" or "*" after it is the whole value
// text (R3+5 is R3+). showMode is set when the name ends the line.
std::string TakeName(std::string& args, std::string& valueText, bool& showMode) {
    std::string terminator;
    std::string name = GetToken(args, terminator, "=+-*", 0, -1);
    valueText = args;
    if (terminator == " ") {
        valueText = Text::TrimLeft(valueText);
        if (Text::Left(valueText, 1) == "=") valueText = Text::Mid(valueText, 2);
    } else if (terminator == "+" || terminator == "-" || terminator == "*") {
        valueText = terminator;
    }
    showMode = terminator == "EOT";
    return name;
}

// The value: up to four hexadecimal digits or, when they stop at ".", "+" or
// "-", the decimal number after that character (with its sign) modulo 65536.
// "*", "+" and "-" with the value 0 complement, increment and decrement;
// every other value is set. False for an empty value text and for digits
// that stop at a character other than a blank, "*", ".", "+" or "-"; what
// follows the value is ignored.
bool ReadChange(std::string valueText, Change& change) {
    if (valueText.empty()) return false;
    std::string stop;
    std::string digits = GetHexToken(valueText, stop, 4, -1);
    uint16_t value = uint16_t(LeadingHexBits(digits));
    bool decimal = stop == "." || stop == "+" || stop == "-";
    if (decimal) {
        std::string decimalText = (stop == "." ? std::string() : stop) + valueText;
        value = Text::LowBits16(Text::ParseNumber(decimalText));
    }
    if (!(decimal || stop == " " || stop == "EOT" || stop == "MAX" || stop == "*")) return false;
    change.value = value;
    if (stop == "*" && value == 0) change.op = Operation::Complement;
    else if (stop == "+" && value == 0) change.op = Operation::Increment;
    else if (stop == "-" && value == 0) change.op = Operation::Decrement;
    return true;
}

// The element: "MM" and "M" followed by a hexadecimal address (none is 0000)
// reach a memory word or byte; any other name must be one of LookUpName's.
// False, after the "Illegal address" line or the tone, when the name reaches
// nothing.
bool FindTarget(const std::string& name, Target& target) {
    if (name.compare(0, 1, "M") == 0) {
        bool word = name.compare(0, 2, "MM") == 0;
        std::string addressText = name.substr(word ? 2 : 1);
        if (!IsHexString(addressText)) {
            Console::Print("Illegal address: '" + addressText + "'", true);
            return false;
        }
        target.address = uint16_t(LeadingHexBits(addressText));
        target.element = word ? Element::MemWord : Element::MemByte;
    } else {
        target.element = LookUpName(name, target.index);
    }
    if (target.element == Element::None) {
        ErrorBeep();
        return false;
    }
    return true;
}

// The memory word at an address, high byte first; at FFFF, whose second byte
// would lie beyond memory, FFFF.
int32_t MemoryWord(uint16_t address) {
    return address == 0xFFFF ? 0xFFFF : memory[address] * 256 + memory[uint16_t(address + 1)];
}

// Prints the element's value in its display form.
void ShowTarget(const Target& target) {
    const size_t index = size_t(target.index);
    switch (target.element) {
        case Element::D: ShowValue(regD & 0xFF, Form::Byte); break;
        case Element::DF: ShowValue(regDF, Form::Flag); break;
        case Element::EF: ShowValue(efFlag[index], Form::Flag); break;
        case Element::IE: ShowValue(regIE, Form::Flag); break;
        case Element::Inp: ShowValue(inpPort[index], Form::Byte); break;
        case Element::Out: ShowValue(outPort[index], Form::Byte); break;
        case Element::P: ShowValue(regP & 15, Form::Nibble); break;
        case Element::Q: ShowValue(regQ, Form::Flag); break;
        case Element::Reg: ShowValue(regR[index], Form::Word); break;
        case Element::T: ShowValue(regT & 0xFF, Form::TForm); break;
        case Element::X: ShowValue(regX & 15, Form::Nibble); break;
        case Element::PC: ShowValue(regR[size_t(regP & 15)], Form::Word); break;
        case Element::XX: ShowValue(regR[size_t(regX & 15)], Form::Word); break;
        case Element::MemByte: ShowValue(memory[target.address], Form::Byte); break;
        case Element::MemWord: ShowValue(MemoryWord(target.address), Form::Word); break;
        case Element::None: break;
    }
}

// A flag holds 0 or its "on" value (1 for DF and IE, -1 for EF and Q): set
// to on by an odd value, complemented, never stepped.
bool ChangeFlag(int16_t& flag, int16_t on, const Change& change) {
    if (IsStep(change.op)) return false;
    if (change.op == Operation::Complement) flag = int16_t(flag == 0 ? on : 0);
    else flag = int16_t((change.value & 1) ? on : 0);
    return true;
}

// P, X and T are only ever set, to the low bits of the value.
bool SetOnly(int16_t& reg, uint16_t mask, const Change& change) {
    if (change.op != Operation::Set) return false;
    reg = int16_t(change.value & mask);
    return true;
}

// False, with nothing changed, for an operation the element does not take.
bool ApplyChange(const Target& target, const Change& change) {
    const size_t index = size_t(target.index);
    const Operation op = change.op;
    const uint16_t value = change.value;
    switch (target.element) {
        case Element::D: regD = Apply8(uint8_t(regD), op, value); break;
        case Element::DF: return ChangeFlag(regDF, 1, change);
        case Element::IE: return ChangeFlag(regIE, 1, change);
        case Element::EF: return ChangeFlag(efFlag[index], -1, change);
        case Element::Q: return ChangeFlag(regQ, -1, change);
        case Element::Inp: inpPort[index] = Apply8(inpPort[index], op, value); break;
        case Element::Out: outPort[index] = Apply8(outPort[index], op, value); break;
        case Element::P: return SetOnly(regP, 15, change);
        case Element::X: return SetOnly(regX, 15, change);
        case Element::T: return SetOnly(regT, 0xFF, change);
        case Element::Reg: regR[index] = Apply16(regR[index], op, value); break;
        case Element::PC:
            if (op == Operation::Complement) return false;
            regR[size_t(regP & 15)] = Apply16(regR[size_t(regP & 15)], op, value);
            break;
        case Element::XX: regR[size_t(regX & 15)] = Apply16(regR[size_t(regX & 15)], op, value); break;
        case Element::MemByte: memory[target.address] = Apply8(memory[target.address], op, value); break;
        case Element::MemWord: {
            if (target.address == 0xFFFF) break;  // the second byte would lie beyond memory
            uint16_t word = Apply16(uint16_t(MemoryWord(target.address)), op, value);
            memory[target.address] = uint8_t(word >> 8);
            memory[uint16_t(target.address + 1)] = uint8_t(word & 0xFF);
            break;
        }
        case Element::None: break;
    }
    return true;
}

}  // namespace

// The value is read before the name is looked up, so RMX=G sounds the tone
// rather than printing the address line; nothing changes until the value,
// the name and the operation have all passed.
void RegisterCommand(std::string& args) {
    args = Trim(args);
    if (args.empty()) {
        ErrorBeep();
        return;
    }
    std::string valueText;
    bool showMode = false;
    const std::string name = TakeName(args, valueText, showMode);
    Change change;
    if (!showMode && !ReadChange(valueText, change)) {
        ErrorBeep();
        return;
    }
    Target target;
    if (!FindTarget(name, target)) return;
    if (showMode) ShowTarget(target);
    else if (!ApplyChange(target, change)) ErrorBeep();
}

// P and X both select R0 afterwards, and R0 is 0, so the program counter points at address 0000.
// The other registers, D, DF, T, the ports and memory keep their contents.
void ResetCpu() {
    regP = 0;
    regX = 0;
    regR[0] = 0;
    regQ = 0;
    regIE = 1;
    Console::Print("", true);
    Console::Print("CPU reset.", true);
    Console::Print("", true);
}
