// The disassembler and the listing generator. Both read memory directly (no
// breakpoint checks) and keep no state.
#include <cstdint>
#include <string>

#include "isa/isa.h"
#include "machine/state.h"
#include "platform/text_conversions.h"
#include "text/text.h"

// Turns machine code bytes into listing lines. ListInstructions walks memory and hands each opcode
// with the two bytes after it to DisassembleInstruction, which returns the text and the length;
// that length decides which byte columns are filled and where the next opcode is read. The decoder
// picks a mnemonic table by the high nibble, so InitTables must have run before.
void DisassembleInstruction(int16_t opcode, int16_t byte1, int16_t byte2, uint16_t address,
                            int16_t shortTarget, std::string& text, int16_t& length) {
    const int op = opcode & 0xFF;
    const int16_t operand1 = int16_t(byte1 & 0xFF);
    const int16_t operand2 = int16_t(byte2 & 0xFF);
    const int high = op >> 4;
    const int low = op & 15;
    length = 1;
    switch (high) {
        case 0x3:
            text = shortBranchMnemonics[size_t(low)];
            if (low != 8) {
                // The target lies on the page of the operand byte (16-bit wrap).
                std::string page = shortTarget != 0 ? std::string() : FormatHex4(uint16_t(address + 1)).substr(0, 2);
                // The page is that of address + 1: a BR at 12FF with operand 45 has its operand at
                // 1300 and reads "BR 1345", or just "BR 45" when shortTarget is set.
                text += ' ';
                text += page;
                text += FormatHex2(operand1);
                length = 2;
            }
            break;
        case 0x6:
            if (low == 0) {
                text = "IRX";
            } else if (low < 8) {
                text = "OUT " + Text::FormatHex(low);
            } else if (low == 8) {
                text = "BRK";
            } else {
                text = "INP " + Text::FormatHex(low - 8);
            }
            break;
        case 0x7:
            text = group7Mnemonics[size_t(low)];
            if (low == 0xC || low == 0xD || low == 0xF) {
                text += ' ';
                text += FormatHex2(operand1);
                length = 2;
            }
            break;
        case 0xC:
            text = longBranchMnemonics[size_t(low)];
            // C4 to C8 and CC to CF carry no address, so they stay at length 1.
            if (low <= 3 || (low >= 9 && low <= 0xB)) {
                text += ' ';
                text += FormatHex4(uint16_t(operand1 * 256 + operand2));
                length = 3;
            }
            break;
        case 0xF:
            text = aluMnemonics[size_t(low)];
            if (low >= 8 && low != 0xE) {
                text += ' ';
                text += FormatHex2(operand1);
                length = 2;
            }
            break;
        default:
            // The register groups 0, 1, 2, 4, 5, 8, 9, A, B, D, E.
            if (op == 0) {
                text = "IDL";
            } else {
                text = mnemonicsByHighNibble[size_t(high)] + " R" + Text::FormatHex(low);
            }
            break;
    }
}

std::string ListInstructions(uint16_t& address, int16_t count, int16_t shortTargets, int16_t lineEnds) {
    static const std::string kNote = "   (truncated to top of RAM)";
    const std::string lineEnd(1, '\r');
    const bool instructionMode = count < 0;
    const uint16_t start = address;
    uint16_t pos = start;
    int32_t lines;
    uint16_t end;
    std::string listing;

    if (instructionMode) {
        lines = -int32_t(count);
        // When the span of four bytes per instruction passes the top of memory
        // the listing runs on until the count is used up.
        int32_t reach = int32_t(start) + 4 * lines;
        // An instruction takes at most three bytes, so an unclamped end never cuts the count
        // short. From FFF0 with count -16 the reach is 10030 and end becomes FFFF, which pos
        // cannot exceed; only lines stops the loop then.
        end = reach > 0xFFFF ? uint16_t(0xFFFF) : uint16_t(reach);
    } else {
        end = uint16_t(start + count - 1);
        lines = int32_t(count) + 10;  // safety limit
    }
    // True when a byte range wraps: FFF8 with count 16 gives end 0007. The note goes ahead of the
    // listed lines.
    if (end < start) {
        listing += kNote + lineEnd;
        end = 0xFFFF;
    }

    while (pos <= end && lines > 0) {
        const uint8_t op = memory[pos];
        const uint8_t b1 = memory[uint16_t(pos + 1)];
        const uint8_t b2 = memory[uint16_t(pos + 2)];
        std::string text;
        int16_t length = 1;
        DisassembleInstruction(op, b1, b2, pos, shortTargets, text, length);

        listing += FormatHex4(pos);
        listing += ":  ";
        listing += FormatHex2(op);
        listing += ' ';
        // Absent operands become blanks so that the mnemonic starts at column 18, where
        // RunInstructionEntry cuts out its default text.
        listing += length >= 2 ? FormatHex2(b1) : std::string("  ");
        listing += ' ';
        listing += length >= 3 ? FormatHex2(b2) : std::string("  ");
        listing += "  ";
        listing += text;
        if (lineEnds != 0) listing += lineEnd;

        // From FFFE a three-byte instruction gives 0001, below pos, which is how the wrap is
        // detected.
        const uint16_t next = uint16_t(pos + length);
        --lines;
        // A byte range never continues at 0000 once an instruction reached the top.
        const bool wrapped = next < pos;
        pos = next;
        if (!instructionMode && wrapped) break;
    }
    // Lets a caller such as ListCommand continue with the next instruction.
    address = pos;
    return listing;
}
