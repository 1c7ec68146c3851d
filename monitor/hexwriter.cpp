// The FS command: saves a memory range as an Intel HEX file.
//
// The whole file is built first and handed to FileSystem::ReplaceFile, which
// writes it so that a failed save leaves no partial file and the target
// keeps what its own open for output would keep (mode, owner, links).
#include "files/files.h"
#include "machine/state.h"
#include "monitor/monitor.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/text_conversions.h"
#include "text/text.h"

namespace {

const std::string kLineEnd = "\r\n";

// One data record of the bytes from start up to end (inclusive), at most up
// to the end of start's 16-byte block; advances start past them.
std::string IntelHexRecord(int32_t& saveStart, int32_t saveEnd) {
    int32_t saveRecordLen = 16 - (saveStart & 15);
    if (saveEnd - saveStart + 1 < saveRecordLen) saveRecordLen = saveEnd - saveStart + 1;
    int32_t saveChecksum = -((saveStart >> 8) & 0xFF) - (saveStart & 0xFF) - saveRecordLen;
    std::string record = ":";
    record += FormatHex2(int16_t(saveRecordLen));
    record += FormatHex4(uint16_t(saveStart));
    record += "00";
    for (int32_t i = 0; i < saveRecordLen; ++i) {
        uint8_t b = memory[uint16_t(saveStart)];
        record += FormatHex2(b);
        saveChecksum -= b;
        ++saveStart;
    }
    record += FormatHex2(int16_t(saveChecksum & 0xFF));
    return record;
}

void ReportSaveFailure(const std::string& saveFileName, int16_t failure) {
    Console::Print("Problem saving file: '" + saveFileName + "'  (" + GetErrorText(failure, -1) + ")", true);
}

}  // namespace

void SaveIntelHex() {
    // Only the format letter I (Intel HEX) exists; the name may follow it
    // directly.
    if (Text::Left(cmdArgs, 1) != "I") {
        Console::Print("Not yet implemented or error.", true);
        return;
    }
    cmdArgs = Text::TrimLeft(Text::Mid(cmdArgs, 2));

    // The file name: every character up to the first blank, which is
    // consumed; ".HEX" is appended even when the name has an extension.
    std::string saveFileName;
    std::string takenChar;
    for (;;) {
        if (cmdArgs.empty()) {
            Console::Print("Error: No filename or required parameters.", true);
            return;
        }
        TakeHexDigit(takenChar);
        if (takenChar == " ") break;
        saveFileName += takenChar;
    }
    saveFileName += ".HEX";

    // The start address: hexadecimal digits up to the first other character,
    // which must be there; only the last four digits count. 65536 means that
    // no digit was read.
    int32_t saveStart = 65536;
    cmdArgs = Text::TrimLeft(cmdArgs);
    for (;;) {
        if (cmdArgs.empty()) {
            Console::Print("Error: No starting address or required parameters.", true);
            return;
        }
        int16_t digit = TakeHexDigit(takenChar);
        if (digit == -1) break;
        saveStart = ((saveStart & 0xFFFF) & 0xFFF) * 16 + digit;
    }
    cmdArgs = Text::TrimLeft(cmdArgs);
    if (saveStart == 65536) {
        Console::Print("Error: No starting address.", true);
        return;
    }

    // The end address: the digits up to the first other character or the end
    // of the line, 0000 when there are none; it must not lie below the start.
    int32_t saveEnd = 0;
    while (!cmdArgs.empty()) {
        int16_t digit = TakeHexDigit(takenChar);
        if (digit == -1) break;
        saveEnd = (saveEnd & 0xFFF) * 16 + digit;
    }
    if (saveEnd < saveStart) {
        std::string startText = FormatHex4(uint16_t(saveStart));
        std::string endText = FormatHex4(uint16_t(saveEnd));
        Console::Print("Error: Starting address (" + startText + ") is > ending address (" + endText + ").", true);
        return;
    }

    // The data records, each ending at a 16-byte boundary or at the end
    // address, then the end-of-file record; the whole file is written at once.
    std::string records;
    while (saveStart <= saveEnd) records += IntelHexRecord(saveStart, saveEnd) + kLineEnd;
    records += ":00000001FF" + kLineEnd;
    errorNumber = 0;
    if (!FileSystem::ReplaceFile(ProgramFilePath(saveFileName), records)) {
        ReportSaveFailure(saveFileName, errorNumber);
        return;
    }

    // The message names the file without its folder.
    Console::Print("Saved to output file: " + saveFileName, true);
}
