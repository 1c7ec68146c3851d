// LoadIntelHex, the reader of FL I: Intel HEX records of type 00 (data) and
// 01 (end of file), every checksum checked, data bytes stored as they come.
#include "files/readers.h"
#include "platform/console.h"
#include "text/text.h"

namespace {

// Which field the next digit belongs to.
enum IntelHexState : int16_t { kStartCode, kByteCount, kAddress, kRecordType, kData, kChecksum };

}  // namespace

void LoadIntelHex(int16_t source, uint16_t& firstAddress, uint16_t& lastAddress, int64_t& byteCount,
                  std::string& errorText) {
    int16_t state = kStartCode;
    std::string field;  // the digits of the field being collected, upper case
    int16_t bytesLeft = 0;
    uint16_t address = 0;
    int16_t recordType = 0;
    uint8_t checksum = 0;  // the record's bytes so far, modulo 256

    // Appends the frame's character to the field; true once the field holds
    // its digits. A character that is no hexadecimal digit ends the load.
    auto takeDigit = [&](ReaderFrame& frame, size_t digits, const char* fieldMessage) {
        if (!IsHexDigit(frame.upper)) {
            FailLoad(frame, fieldMessage);
            return false;
        }
        field += frame.upper;
        return field.size() == digits;
    };

    auto step = [&](ReaderFrame& frame) {
        if (frame.endOfLine && state != kStartCode) {
            FailLoad(frame, "Format error: Unexpected end of line found.");
            return;
        }
        // Blanks and TABs may stand anywhere; empty lines and lines of blanks pass.
        const char c = frame.upper;
        if (c == '\n' || c == '\r' || c == ' ' || c == '\t') return;
        switch (state) {
            case kStartCode:
                field.clear();
                if (c == ':') {
                    state = kByteCount;
                    return;
                }
                Console::Print("Warning: Non-colon at start of line, line treated as comment:", true);
                PrintFileText("   " + frame.line, true);  // the line's own LF, then an empty line
                DropRestOfLine(frame);
                return;
            case kByteCount:
                if (!takeDigit(frame, 2, "Format error: expected hex digit for Byte Count field.")) return;
                bytesLeft = int16_t(LeadingHexBits(field));
                checksum = uint8_t(bytesLeft);
                field.clear();
                state = kAddress;
                return;
            case kAddress:
                if (!takeDigit(frame, 4, "Format error: Expected hex digit for Address field.")) return;
                address = uint16_t(LeadingHexBits(field));
                checksum = uint8_t(checksum + (address >> 8) + (address & 0xFF));
                field.clear();
                state = kRecordType;
                return;
            case kRecordType:
                if (!takeDigit(frame, 2, "Format error: Expected hex digit for Record Type field.")) return;
                recordType = int16_t(LeadingHexBits(field));
                checksum = uint8_t(checksum + recordType);
                field.clear();
                state = kData;
                if (recordType != 0 && recordType != 1) {
                    FailLoad(frame, "Format error: Expected Record Type 00 or 01.");
                    return;
                }
                // A data record's address counts toward the reported range; an
                // end record's does not, since cross-assemblers put the entry
                // address there, and the report names what was really stored.
                if (recordType == 0) {
                    RecordFirstAddress(frame, address);
                    if (address > frame.highMark) frame.highMark = address;
                }
                if (recordType == 1 || bytesLeft == 0) state = kChecksum;
                return;
            case kData: {
                if (!takeDigit(frame, 2, "Format error: Expected hex digit for Data field.")) return;
                const uint8_t value = uint8_t(LeadingHexBits(field));
                checksum = uint8_t(checksum + value);
                field.clear();
                StoreLoadedByte(value, address, frame);
                if (--bytesLeft == 0) state = kChecksum;
                return;
            }
            case kChecksum: {
                if (!takeDigit(frame, 2, "Format error: Expected hex digit for Checksum field.")) return;
                const uint8_t expected = uint8_t(-checksum);
                if (LeadingHexBits(field) != expected) {
                    FailLoad(frame,
                             "Checksum is invalid! (found " + field + ", expected " + FormatHex2(expected) + ")");
                    return;
                }
                field.clear();
                state = kStartCode;
                DropRestOfLine(frame);  // whatever follows a record's checksum is not looked at
                if (recordType == 1) frame.done = true;
                return;
            }
            default: return;
        }
    };

    RunReader(source, "Intel hex load aborted, ", step, firstAddress, lastAddress, byteCount, errorText);
}
