// The B command: lists the breakpoint slots B0-B9, sets or clears one slot,
// or clears them all after a question.
#include "machine/state.h"
#include "monitor/monitor.h"
#include "panel/editor.h"
#include "platform/console.h"
#include "platform/text_conversions.h"
#include "text/text.h"

namespace {

std::string SlotDigit(int slot) { return Text::TrimLeft(Text::FormatNumber(slot)); }

// An address of 0 marks an unset slot, so its row ends at the equals sign, as in "B3=", in the
// plain colour 7.
void ListBreakpoint(int slot) {
    Console::Print("  ");
    uint16_t address = breakpointAddr[size_t(slot)];
    std::string addressText = FormatHex4(address);
    Console::SetColor(15, 0);
    if (address == 0) {
        addressText.clear();
        Console::SetColor(7, 0);
    } else if (address == regR[size_t(regP & 15)]) {
        Console::SetColor(14, 4);  // the next instruction lies on this breakpoint
    }
    std::string row = "B";
    row += SlotDigit(slot);
    row += "=";
    row += addressText;
    Console::Print(row);
    Console::SetColor(7, 0);
    Console::Print("", true);
}

}  // namespace

void BreakpointCommand(std::string& args) {
    // Slot -1 stands for all slots and setFlag 0 for listing, so an empty argument text lists all
    // ten.
    int16_t slot = -1;
    int16_t setFlag = 0;
    uint16_t address = 0;
    std::string terminator;

    if (!args.empty()) {
        std::string slotToken = GetHexToken(args, terminator, 1, -1);
        // An empty token ended by "=" names no slot and leaves slot at -1, so "=0" asks to clear
        // them all.
        if (!(slotToken.empty() && terminator == "=")) {
            // The size test comes first, so slotToken[0] is read only from a one-character token;
            // the hex digits A-F are refused here.
            if (slotToken.size() != 1 || slotToken[0] < '0' || slotToken[0] > '9') {
                Console::Print("Error: Breakpoint # must be between 0 and 9 inclusive.", true);
                return;
            }
            slot = int16_t(slotToken[0] - '0');
        }
        // An "=" still at the front of args is taken off and counts the same as one that ended the
        // slot token.
        if (Text::Left(args, 1) == "=") {
            terminator = "=";
            args = Text::Mid(args, 2);
        }
        if (terminator == "=") {
            std::string addressTerminator;
            std::string addressToken = GetHexToken(args, addressTerminator, 0, -1);
            address = uint16_t(LeadingHexBits(addressToken));
            setFlag = 1;
        }
        // Only 0, which clears, may go to all slots at once.
        if (setFlag == 1 && address != 0 && slot == -1) {
            Console::Print("Error: Setting all Breakpoints to the same non-zero address is nonsensical.", true);
            return;
        }
    }

    if (setFlag == 0) {
        if (slot >= 0) {
            ListBreakpoint(slot);
        } else {
            for (int i = 0; i <= 9; ++i) ListBreakpoint(i);
        }
    } else if (slot == -1) {
        if (AskYesNo("Sure clear all Breakpoints? ", "N") == "Y") {
            breakpointAddr.fill(0);
            Console::Print("  Cleared all Breakpoints", true);
        }
    } else {
        // Storing 0 is itself the clearing, so address 0000 cannot hold a breakpoint.
        breakpointAddr[size_t(slot)] = address;
        std::string digit = SlotDigit(slot);
        if (address == 0) {
            Console::Print("  Cleared Breakpoint " + digit, true);
        } else {
            std::string addressText = FormatHex4(address);
            Console::Print("  Set Breakpoint " + digit + "=" + addressText, true);
        }
    }

    // The engine scans slots 0 up to this limit and skips the checks at -1, so it must follow each
    // change: with B2 and B7 set it is 7, and clearing B7 makes it 2. The error returns above
    // bypass it, having changed no slot.
    breakpointScanLimit = ComputeBreakpointScanLimit();
    Console::SetColor(7, 0);
}
