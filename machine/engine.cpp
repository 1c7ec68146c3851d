// The run engine: one CDP1802 instruction per pass, the breakpoint checks
// around it, and the per-pass duties (spinner, function keys, typed keys,
// trace redraw). This is the program's hot loop: the machine state is plain
// program-wide data, every opcode is one case of a single switch, and the
// data-breakpoint check is a single compare when no breakpoint is set.
#include "machine/engine.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "machine/state.h"
#include "monitor/monitor.h"
#include "panel/keys.h"
#include "panel/panel.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/text_conversions.h"
#include "text/text.h"

namespace {

const char* const kReasonExecution = "instruction execution";
const char* const kReasonRead = "memory read";
const char* const kReasonWrite = "memory write";

// The breakpoint checks run only in a counted or unlimited run with a slot set.
inline bool ScanActive() { return breakpointScanLimit >= 0 && execCount != -1; }

// Visits the slots 0 up to the scan limit; the first slot holding the address
// ends the scan and records the stop unless the address is that of the last stop.
[[gnu::noinline]] void ScanBreakpoints(uint16_t address, const char* reason) {
    const int limit = breakpointScanLimit < 10 ? breakpointScanLimit : 9;
    for (int slot = 0; slot <= limit; ++slot) {
        const uint16_t at = breakpointAddr[size_t(slot)];
        if (at == 0 || at != address) continue;
        if (address != breakResumeAddress) {
            breakAddress = address;
            breakIndex = int16_t(slot);
            breakReason = reason;
        }
        return;
    }
}

inline uint8_t Read(uint16_t& address, bool advance) {
    if (ScanActive()) [[unlikely]]
        ScanBreakpoints(address, kReasonRead);
    const uint8_t value = memory[address];
    if (advance) address = uint16_t(address + 1);
    return value;
}

inline void Write(uint8_t value, const uint16_t& address) {
    if (ScanActive()) [[unlikely]]
        ScanBreakpoints(address, kReasonWrite);
    memory[address] = value;
}

inline uint16_t& RegP() { return regR[size_t(regP & 15)]; }
inline uint16_t& RegX() { return regR[size_t(regX & 15)]; }

// A taken short branch reads its operand; the target lies in the page of the
// operand byte itself. A branch not taken steps over the operand unread.
inline void ShortBranch(bool taken) {
    uint16_t& pc = RegP();
    if (taken) {
        const uint16_t page = uint16_t(pc & 0xFF00);
        const uint8_t target = Read(pc, true);
        pc = uint16_t(page | target);
    } else {
        pc = uint16_t(pc + 1);
    }
}

inline void LongBranch() {
    uint16_t& pc = RegP();
    const uint8_t high = Read(pc, true);
    const uint8_t low = Read(pc, false);
    pc = uint16_t((high << 8) | low);
}

inline void LongSkip() {
    uint16_t& pc = RegP();
    pc = uint16_t(pc + 2);
}

inline void LongBranchOrSkip(bool taken) {
    if (taken) LongBranch();
    else LongSkip();
}

// The result of an add or subtract with carry, r in 0-511.
inline void SetCarryResult(int r) {
    regDF = int16_t(r >> 8);
    regD = int16_t(r & 255);
}

// Number texts as a run start reads them: the absolute value, rounded with
// halves to even, reduced in floating point and kept within 32 bits.
int32_t CountFromText(const std::string& countText) {
    const double value = Text::RoundHalfEven(std::fabs(Text::ParseNumber(countText)));
    if (!std::isfinite(value)) return 0;
    if (value > 2147483647.0) return 2147483647;
    return int32_t(value);
}

void ReportStop() {
    breakResumeAddress = breakAddress;
    execCount = -1;
    Console::Locate(49, 1);
    Console::SetColor(12, 0);
    ErrorBeep();
    Console::Print("", true);
    if (breakIndex != -1) {
        Console::Print("   Breakpoint #" + FormatDecimal(breakIndex) + " due to " + breakReason + " for address " +
                           FormatHex4(breakAddress) + "  (PC was " + FormatHex4(instrAddress) + ")",
                       true);
    } else {
        Console::Print("   Breakpoint encountered for address " + FormatHex4(breakAddress) + "  (PC was " +
                           FormatHex4(instrAddress) + ")",
                       true);
    }
    Console::SetColor(7, 0);
    Console::Print("", true);
}

}  // namespace

// Sixteen case labels: one opcode group that shares its high nibble.
#define OPCODE_GROUP(high)                                                                                  \
    case (high) + 0x0: case (high) + 0x1: case (high) + 0x2: case (high) + 0x3: case (high) + 0x4:         \
    case (high) + 0x5: case (high) + 0x6: case (high) + 0x7: case (high) + 0x8: case (high) + 0x9:         \
    case (high) + 0xA: case (high) + 0xB: case (high) + 0xC: case (high) + 0xD: case (high) + 0xE:         \
    case (high) + 0xF

uint8_t ReadMemory(uint16_t& address, int16_t advance) { return Read(address, advance != 0); }

void WriteMemory(uint8_t value, uint16_t& address) { Write(value, address); }

namespace {

// The opcode switch, inlined into the run loop and into ExecuteOpcode.
[[gnu::always_inline]] inline void Execute(uint8_t fetched) {
    const int n = fetched & 15;
    uint16_t& rn = regR[size_t(n)];
    switch (fetched) {
        case 0x00:  // IDL: R(P) back onto the IDL, so it runs again
            RegP() = uint16_t(RegP() - 1);
            break;
        case 0x01: case 0x02: case 0x03: case 0x04: case 0x05: case 0x06: case 0x07: case 0x08:
        case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x0E: case 0x0F:  // LDN
            regD = Read(rn, false);
            break;
        OPCODE_GROUP(0x10):  // INC
            rn = uint16_t(rn + 1);
            break;
        OPCODE_GROUP(0x20):  // DEC
            rn = uint16_t(rn - 1);
            break;

        case 0x30: ShortBranch(true); break;                     // BR
        case 0x31: ShortBranch(regQ != 0); break;                // BQ
        case 0x32: ShortBranch(regD == 0); break;                // BZ
        case 0x33: ShortBranch(regDF != 0); break;               // BDF
        case 0x34: ShortBranch(efFlag[1] != 0); break;           // B1
        case 0x35: ShortBranch(efFlag[2] != 0); break;           // B2
        case 0x36: ShortBranch(efFlag[3] != 0); break;           // B3
        case 0x37: ShortBranch(efFlag[4] != 0); break;           // B4
        case 0x38: RegP() = uint16_t(RegP() + 1); break;         // NBR: skip one byte unread
        case 0x39: ShortBranch(~regQ != 0); break;               // BNQ
        case 0x3A: ShortBranch(regD != 0); break;                // BNZ
        case 0x3B: ShortBranch(regDF == 0); break;               // BNF
        case 0x3C: ShortBranch(~efFlag[1] != 0); break;          // BN1
        case 0x3D: ShortBranch(~efFlag[2] != 0); break;          // BN2
        case 0x3E: ShortBranch(~efFlag[3] != 0); break;          // BN3
        case 0x3F: ShortBranch(~efFlag[4] != 0); break;          // BN4

        OPCODE_GROUP(0x40):  // LDA
            regD = Read(rn, true);
            break;
        OPCODE_GROUP(0x50):  // STR
            Write(uint8_t(regD), rn);
            break;

        case 0x60:  // IRX
            RegX() = uint16_t(RegX() + 1);
            break;
        case 0x61: case 0x62: case 0x63: case 0x64: case 0x65: case 0x66: case 0x67: {  // OUT 1-7
            const uint8_t value = Read(RegX(), true);
            outPort[size_t(n)] = value;
            if (n == 3) WriteTerminalByte(value);
            else if (n == 4) DrawHexDisplay(outPort[4], 2, 88, 0);
            break;
        }
        case 0x68:  // break: a stop at the opcode's own address (none at 0000)
            breakAddress = uint16_t(RegP() - 1);
            break;
        case 0x69: case 0x6A: case 0x6B: case 0x6C: case 0x6D: case 0x6E: case 0x6F: {  // INP 1-7
            const size_t port = size_t(n - 8);
            regD = inpPort[port];
            Write(uint8_t(regD), RegX());
            if (port == 3) inpPort[3] = 0;
            break;
        }

        case 0x70:    // RET
        case 0x71: {  // DIS
            regIE = fetched == 0x70 ? 1 : 0;
            const uint8_t value = Read(RegX(), true);
            regP = int16_t(value & 15);
            regX = int16_t(value >> 4);
            break;
        }
        case 0x72:  // LDXA
            regD = Read(RegX(), true);
            break;
        case 0x73: {  // STXD
            uint16_t& rx = RegX();
            Write(uint8_t(regD), rx);
            rx = uint16_t(rx - 1);
            break;
        }
        case 0x74:  // ADC
            SetCarryResult(regD + Read(RegX(), false) + regDF);
            break;
        case 0x75:  // SDB
            SetCarryResult(Read(RegX(), false) + regDF - regD + 255);
            break;
        case 0x76: {  // SHRC: the old DF into bit 7, bit 0 into DF
            int d = regD;
            if (regDF != 0) d += 256;
            regDF = int16_t(d & 1);
            regD = int16_t(d >> 1);
            break;
        }
        case 0x77:  // SMB
            SetCarryResult(regD + regDF - Read(RegX(), false) + 255);
            break;
        case 0x78:  // SAV
            Write(uint8_t(regT), RegX());
            break;
        case 0x79: {  // MARK
            regT = int16_t((regX & 15) * 16 + (regP & 15));
            regX = regP;
            uint16_t& r2 = regR[2];
            Write(uint8_t(regT), r2);
            r2 = uint16_t(r2 - 1);
            break;
        }
        case 0x7A:  // REQ
            regQ = 0;
            DrawQLamp();
            break;
        case 0x7B:  // SEQ
            regQ = -1;
            DrawQLamp();
            break;
        case 0x7C:  // ADCI
            SetCarryResult(regD + Read(RegP(), true) + regDF);
            break;
        case 0x7D:  // SDBI
            SetCarryResult(Read(RegP(), true) + regDF - regD + 255);
            break;
        case 0x7E:  // SHLC: bit 7 into DF, the old DF into bit 0
            SetCarryResult(regD * 2 + regDF);
            break;
        case 0x7F:  // SMBI
            SetCarryResult(regD + regDF - Read(RegP(), true) + 255);
            break;

        OPCODE_GROUP(0x80):  // GLO
            regD = int16_t(rn & 0xFF);
            break;
        OPCODE_GROUP(0x90):  // GHI
            regD = int16_t(rn >> 8);
            break;
        OPCODE_GROUP(0xA0):  // PLO
            rn = uint16_t((rn & 0xFF00) | (regD & 0xFF));
            break;
        OPCODE_GROUP(0xB0):  // PHI
            rn = uint16_t(((regD & 0xFF) << 8) | (rn & 0x00FF));
            break;

        case 0xC0: LongBranch(); break;                          // LBR
        case 0xC1: LongBranchOrSkip(regQ != 0); break;           // LBQ
        case 0xC2: LongBranchOrSkip(regD == 0); break;           // LBZ
        case 0xC3: LongBranchOrSkip(regDF == 1); break;          // LBDF
        case 0xC4: break;                                        // NOP
        case 0xC5: if (regQ != -1) LongSkip(); break;            // LSNQ
        case 0xC6: if (regD >= 1) LongSkip(); break;             // LSNZ
        case 0xC7: if (regDF == 0) LongSkip(); break;            // LSNF
        case 0xC8: LongSkip(); break;                            // NLBR
        case 0xC9: LongBranchOrSkip(regQ != -1); break;          // LBNQ
        case 0xCA: LongBranchOrSkip(regD >= 1); break;           // LBNZ
        case 0xCB: LongBranchOrSkip(regDF == 0); break;          // LBNF
        case 0xCC: if (regIE == 1) LongSkip(); break;            // LSIE
        case 0xCD: if (regQ != 0) LongSkip(); break;             // LSQ
        case 0xCE: if (regD == 0) LongSkip(); break;             // LSZ
        case 0xCF: if (regDF == 1) LongSkip(); break;            // LSDF

        OPCODE_GROUP(0xD0):  // SEP
            regP = int16_t(n);
            break;
        OPCODE_GROUP(0xE0):  // SEX
            regX = int16_t(n);
            break;

        case 0xF0: regD = Read(RegX(), false); break;                                // LDX
        case 0xF1: regD = int16_t(regD | Read(RegX(), false)); break;                // OR
        case 0xF2: regD = int16_t(regD & Read(RegX(), false)); break;                // AND
        case 0xF3: regD = int16_t(regD ^ Read(RegX(), false)); break;                // XOR
        case 0xF4: SetCarryResult(regD + Read(RegX(), false)); break;                // ADD
        case 0xF5: SetCarryResult(Read(RegX(), false) - regD + 256); break;          // SD
        case 0xF6:                                                                   // SHR
            regDF = int16_t(regD & 1);
            regD = int16_t(regD >> 1);
            break;
        case 0xF7: SetCarryResult(regD - Read(RegX(), false) + 256); break;          // SM
        case 0xF8: regD = Read(RegP(), true); break;                                 // LDI
        case 0xF9: regD = int16_t(regD | Read(RegP(), true)); break;                 // ORI
        case 0xFA: regD = int16_t(regD & Read(RegP(), true)); break;                 // ANI
        case 0xFB: regD = int16_t(regD ^ Read(RegP(), true)); break;                 // XRI
        case 0xFC: SetCarryResult(regD + Read(RegP(), true)); break;                 // ADI
        case 0xFD: SetCarryResult(Read(RegP(), true) - regD + 256); break;           // SDI
        case 0xFE:                                                                   // SHL
            regDF = int16_t(regD >> 7);
            regD = int16_t((regD * 2) & 255);
            break;
        case 0xFF: SetCarryResult(regD - Read(RegP(), true) + 256); break;           // SMI
    }
}

}  // namespace

#undef OPCODE_GROUP

void ExecuteOpcode(uint8_t fetched) { Execute(fetched); }

void WriteTerminalByte(uint8_t value) {
    switch (value) {
        case 0:
        case 3:
        case 10:
        case 17:
        case 19:
            return;
        case 8:  // erase the character left of the cursor and stay on its cell
            Console::Print(std::string{char(29), ' ', char(29)});
            return;
        default:
            Console::Print(std::string(1, char(value)));
    }
}

int32_t ParseExecCount(const std::string& countText) {
    execCount = countText.empty() ? -1 : CountFromText(countText);
    return execCount;
}

void ExecuteInstructions() {
    breakpointScanLimit = ComputeBreakpointScanLimit();
    breakAddress = 0;
    breakIndex = -1;
    breakReason.clear();
    nextInstructionText.clear();
    lastInstructionText.clear();
    ParseExecCount(cmdArgs);
    if (!cmdArgs.empty()) {
        Console::Print("1802 emulation: <ESCape> to stop" + std::string(20, ' '), true);
        DrawPanel();
    }

    for (;;) {
        const uint16_t address = RegP();
        instrAddress = address;
        if (ScanActive()) [[unlikely]]
            ScanBreakpoints(address, kReasonExecution);
        if (address != breakResumeAddress) breakResumeAddress = 0;

        if (breakAddress == 0) {
            // The fetch needs no check of its own: the instruction-address check
            // has just looked at this address with the same rule.
            uint16_t& pc = RegP();
            const uint8_t fetched = memory[pc];
            pc = uint16_t(pc + 1);
            opcode = fetched;
            Execute(fetched);

            AdvanceSpinner(1, 2, 2);
            PollFunctionKeys();
            const std::string key = ReadKey();
            if (key.size() == 1) {
                if (key[0] == char(27)) return;  // ESC: the run ends without a report
                inpPort[3] = uint8_t(key[0]);
            }
            if (traceDelayMs >= 1) [[unlikely]] {
                DrawPanel();
                AdvanceSpinner(0, 2, 2);
                Clock::Sleep(traceDelayMs / 1000.0);
            }
        }

        if (breakAddress != 0) [[unlikely]]
            ReportStop();

        if (execCount < 0) return;
        if (execCount > 0 && --execCount == 0) return;
    }
}
