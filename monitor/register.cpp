// The R command (show or change one register, flag, port latch or memory
// cell) and the CLR command (CPU reset).
#include "machine/state.h"
#include "monitor/monitor.h"
#include "platform/console.h"
#include "platform/text_conversions.h"
#include "text/text.h"

namespace {

enum class Operation { Set, Complement, Increment, Decrement };
enum class Form { Flag, Nibble, TForm, Byte, Word };

// What an element name reaches.
enum class Element { None, D, DF, EF, IE, Inp, Out, P, Q, Reg, T, X, PC, XX, MemByte, MemWord };

// Register digit 0-F of a one-character text, or -1.
int HexDigitOf(const std::string& text) {
    if (text.size() != 1) return -1;
    char c = text[0];
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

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
    index = HexDigitOf(name);
    if (index >= 0) return Element::Reg;
    if (name.size() == 2 && name[0] == 'R') {
        index = HexDigitOf(name.substr(1));
        if (index >= 0) return Element::Reg;
    }
    index = 0;
    return Element::None;
}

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
    switch (op) {
        case Operation::Set: return uint8_t(value & 0xFF);
        case Operation::Complement: return uint8_t(~old);
        case Operation::Increment: return uint8_t(old + 1);
        case Operation::Decrement: return uint8_t(old - 1);
    }
    return old;
}

uint16_t Apply16(uint16_t old, Operation op, uint16_t value) {
    switch (op) {
        case Operation::Set: return value;
        case Operation::Complement: return uint16_t(~old);
        case Operation::Increment: return uint16_t(old + 1);
        case Operation::Decrement: return uint16_t(old - 1);
    }
    return old;
}

bool IsStep(Operation op) { return op == Operation::Increment || op == Operation::Decrement; }

}  // namespace

void RegisterCommand(std::string& args) {
    // 1. Parameters.
    args = Trim(args);
    if (args.empty()) {
        ErrorBeep();
        return;
    }

    // 2-4. The name, and the value text behind it.
    std::string terminator;
    std::string name = GetToken(args, terminator, "=+-*", 0, -1);
    std::string valueText = args;
    if (terminator == " ") {
        valueText = Text::TrimLeft(valueText);
        if (Text::Left(valueText, 1) == "=") valueText = Text::Mid(valueText, 2);
        terminator = "=";
    } else if (terminator == "+" || terminator == "-" || terminator == "*") {
        valueText = terminator;
        terminator = "=";
    }

    // 5-9. The value and the operation (set mode only).
    bool showMode = terminator == "EOT";
    uint16_t value = 0;
    Operation op = Operation::Set;
    if (!showMode) {
        if (valueText.empty()) {
            ErrorBeep();
            return;
        }
        std::string stop;
        std::string digits = GetHexToken(valueText, stop, 4, -1);
        value = uint16_t(LeadingHexBits(digits));
        bool decimal = stop == "." || stop == "+" || stop == "-";
        if (decimal) {
            std::string decimalText = (stop == "." ? std::string() : stop) + valueText;
            value = Text::LowBits16(Text::ParseNumber(decimalText));
        }
        if (!(decimal || stop == " " || stop == "EOT" || stop == "MAX" || stop == "*")) {
            ErrorBeep();
            return;
        }
        if (stop == "*" && value == 0) op = Operation::Complement;
        else if (stop == "+" && value == 0) op = Operation::Increment;
        else if (stop == "-" && value == 0) op = Operation::Decrement;
    }

    // 10. The element.
    int index = 0;
    Element element;
    uint16_t memoryAddress = 0;
    if (name.compare(0, 1, "M") == 0) {
        bool word = name.compare(0, 2, "MM") == 0;
        std::string addressText = name.substr(word ? 2 : 1);
        if (!IsHexString(addressText)) {
            Console::Print("Illegal address: '" + addressText + "'", true);
            return;
        }
        memoryAddress = uint16_t(LeadingHexBits(addressText));
        element = word ? Element::MemWord : Element::MemByte;
    } else {
        element = LookUpName(name, index);
    }
    if (element == Element::None) {
        ErrorBeep();
        return;
    }

    // 11. Show, or apply the operation.
    if (showMode) {
        switch (element) {
            case Element::D: ShowValue(regD & 0xFF, Form::Byte); break;
            case Element::DF: ShowValue(regDF, Form::Flag); break;
            case Element::EF: ShowValue(efFlag[size_t(index)], Form::Flag); break;
            case Element::IE: ShowValue(regIE, Form::Flag); break;
            case Element::Inp: ShowValue(inpPort[size_t(index)], Form::Byte); break;
            case Element::Out: ShowValue(outPort[size_t(index)], Form::Byte); break;
            case Element::P: ShowValue(regP & 15, Form::Nibble); break;
            case Element::Q: ShowValue(regQ, Form::Flag); break;
            case Element::Reg: ShowValue(regR[size_t(index)], Form::Word); break;
            case Element::T: ShowValue(regT & 0xFF, Form::TForm); break;
            case Element::X: ShowValue(regX & 15, Form::Nibble); break;
            case Element::PC: ShowValue(regR[size_t(regP & 15)], Form::Word); break;
            case Element::XX: ShowValue(regR[size_t(regX & 15)], Form::Word); break;
            case Element::MemByte: ShowValue(memory[memoryAddress], Form::Byte); break;
            case Element::MemWord:
                ShowValue(memoryAddress == 0xFFFF
                              ? 0xFFFF
                              : memory[memoryAddress] * 256 + memory[uint16_t(memoryAddress + 1)],
                          Form::Word);
                break;
            case Element::None: break;
        }
        return;
    }

    switch (element) {
        case Element::D:
            regD = Apply8(uint8_t(regD), op, value);
            break;
        case Element::DF:
        case Element::IE: {
            if (IsStep(op)) {
                ErrorBeep();
                return;
            }
            int16_t& flag = element == Element::DF ? regDF : regIE;
            flag = op == Operation::Complement ? int16_t(flag == 0 ? 1 : 0) : int16_t(value & 1);
            break;
        }
        case Element::EF:
        case Element::Q: {
            if (IsStep(op)) {
                ErrorBeep();
                return;
            }
            int16_t& flag = element == Element::Q ? regQ : efFlag[size_t(index)];
            flag = op == Operation::Complement ? int16_t(flag == 0 ? -1 : 0) : int16_t((value & 1) ? -1 : 0);
            break;
        }
        case Element::Inp:
            inpPort[size_t(index)] = Apply8(inpPort[size_t(index)], op, value);
            break;
        case Element::Out:
            outPort[size_t(index)] = Apply8(outPort[size_t(index)], op, value);
            break;
        case Element::P:
        case Element::X:
        case Element::T: {
            if (op != Operation::Set) {
                ErrorBeep();
                return;
            }
            if (element == Element::P) regP = int16_t(value & 15);
            else if (element == Element::X) regX = int16_t(value & 15);
            else regT = int16_t(value & 0xFF);
            break;
        }
        case Element::Reg:
            regR[size_t(index)] = Apply16(regR[size_t(index)], op, value);
            break;
        case Element::PC:
            if (op == Operation::Complement) {
                ErrorBeep();
                return;
            }
            regR[size_t(regP & 15)] = Apply16(regR[size_t(regP & 15)], op, value);
            break;
        case Element::XX:
            regR[size_t(regX & 15)] = Apply16(regR[size_t(regX & 15)], op, value);
            break;
        case Element::MemByte:
            memory[memoryAddress] = Apply8(memory[memoryAddress], op, value);
            break;
        case Element::MemWord: {
            if (memoryAddress == 0xFFFF) break;  // the second byte would lie beyond memory
            uint16_t next = uint16_t(memoryAddress + 1);
            uint16_t word = Apply16(uint16_t(memory[memoryAddress] * 256 + memory[next]), op, value);
            memory[memoryAddress] = uint8_t(word >> 8);
            memory[next] = uint8_t(word & 0xFF);
            break;
        }
        case Element::None: break;
    }
}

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
