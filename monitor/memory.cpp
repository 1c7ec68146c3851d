// The memory commands: D shows a memory row, E enters byte pairs, CLM fills
// all of memory with one value.
#include <algorithm>

#include "machine/state.h"
#include "monitor/monitor.h"
#include "panel/panel.h"
#include "platform/text_conversions.h"
#include "text/text.h"

// Takes the first character of cmdArgs into takenChar and gives its value as
// a hexadecimal digit: 0-15 for "0"-"9" and "A"-"F", -1 for anything else,
// lower-case letters included (the parameters arrive upper case).
int16_t TakeHexDigit(std::string& takenChar) {
    if (cmdArgs.empty()) {
        takenChar.clear();
        return -1;
    }
    takenChar = cmdArgs.substr(0, 1);
    cmdArgs.erase(0, 1);
    return int16_t(UpperHexDigitValue(takenChar[0]));
}

// D and E: an address (its last four digits count), then after "=" byte pairs
// stored from there; shows the row from the address to the end of its block.
void DumpOrEnterMemory() {
    if (!cmdArgs.empty()) {
        std::string takenChar;
        uint16_t address = 0;
        bool endedByChar = false;
        while (!cmdArgs.empty()) {
            int16_t digit = TakeHexDigit(takenChar);
            if (digit < 0) {
                endedByChar = true;
                break;
            }
            address = uint16_t(((address & 0xFFF) << 4) + digit);
        }
        dumpAddress = address;

        if (endedByChar && takenChar == "=") {
            uint16_t enterAddress = dumpAddress;
            while (!cmdArgs.empty()) {
                int16_t high = TakeHexDigit(takenChar);
                if (high < 0) continue;  // separators before a pair are skipped
                if (cmdArgs.empty()) break;  // a lone last digit is dropped
                int16_t low = TakeHexDigit(takenChar);
                if (low < 0) break;  // a broken pair ends the entry
                memory[enterAddress] = uint8_t(high * 16 + low);
                ++enterAddress;
            }
        }
    }
    DrawMemoryRow(dumpAddress, 15);
}

// CLM: hexadecimal by default; "+" or "-" (sign kept) and "." give a decimal
// value. The low 8 bits of the value fill every memory cell.
void ClearMemoryCommand(std::string& args) {
    args = Trim(args);
    if (Text::Left(args, 1) == "+" || Text::Left(args, 1) == "-") {
        args = FormatHex2(Text::LowBits8(Text::ParseNumber(args)));
    }
    if (Text::Left(args, 1) == ".") {
        args = FormatHex2(Text::LowBits8(Text::ParseNumber(Text::Mid(args, 2))));
    }
    if (args.empty()) args = "00";
    uint8_t fillValue = uint8_t(LeadingHexBits(args));
    int32_t cells = std::clamp<int32_t>(memorySize, 0, int32_t(memory.size()));
    std::fill(memory.begin(), memory.begin() + cells, fillValue);
}
