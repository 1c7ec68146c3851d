// The FS command: saves a memory range as an Intel HEX file.
//
// The records go to a new file beside the target, which replaces the target
// only once every write and the close have succeeded; a failed save removes
// its partial file and leaves an existing target as it was.
#include "files/files.h"
#include "machine/state.h"
#include "monitor/monitor.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/text.h"
#include "text/text.h"

namespace {

constexpr int kSaveFile = 1;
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

// A name beside the target that no file or folder carries yet (in any letter
// case, as the file operations match names), so the save writes into, and on
// failure removes, only a file of its own. "" when every candidate is taken.
std::string NewFileBeside(const std::string& target) {
    for (int n = 0; n < 1000; ++n) {
        std::string candidate = target + ".tmp";
        if (n > 0) candidate += Text::TrimLeft(Text::FormatNumber(n));
        if (!FileSystem::FileExists(candidate) && !FileSystem::DirectoryExists(candidate)) return candidate;
    }
    return "";
}

void ReportSaveFailure(const std::string& saveFileName, int16_t failure) {
    Console::Print("Problem saving file: '" + saveFileName + "'  (" + GetErrorText(failure, -1) + ")", true);
}

}  // namespace

void SaveIntelHex() {
    // 1-2. The format letter.
    if (Text::Left(cmdArgs, 1) != "I") {
        Console::Print("Not yet implemented or error.", true);
        return;
    }
    cmdArgs = Text::TrimLeft(Text::Mid(cmdArgs, 2));

    // 3-4. The file name: everything up to the first blank.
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

    // 5-7. The start address (65536: no digit read yet).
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

    // 8-9. The end address.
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

    // 10. Where the file goes.
    std::string target = FileSystem::ResolvePath(ProgramFilePath(saveFileName));
    std::string partial = NewFileBeside(target);
    if (partial.empty()) {
        ReportSaveFailure(saveFileName, 58);  // 58: file already exists
        return;
    }

    // 11. Open the new file.
    errorNumber = 0;
    FileTable::Open(partial, FileTable::Mode::Output, kSaveFile);
    if (errorNumber != 0) {
        ReportSaveFailure(saveFileName, errorNumber);  // nothing was created
        return;
    }

    // 12-14. The data records, the end record, and the close.
    while (saveStart <= saveEnd && errorNumber == 0) {
        TextFile::Write(kSaveFile, IntelHexRecord(saveStart, saveEnd) + kLineEnd, false);
    }
    if (errorNumber == 0) TextFile::Write(kSaveFile, ":00000001FF" + kLineEnd, false);
    bool flushed = TextFile::Flush(kSaveFile);
    FileTable::Close(kSaveFile);

    // The new file replaces the target only when all of it was written.
    bool saved = flushed && errorNumber == 0 && FileSystem::Rename(partial, target) && errorNumber == 0;
    if (!saved) {
        int16_t failure = errorNumber != 0 ? errorNumber : int16_t(57);  // 57: device I/O error
        if (FileSystem::FileExists(partial)) FileSystem::Remove(partial);
        ReportSaveFailure(saveFileName, failure);
        return;
    }

    // 15.
    Console::Print("Saved to output file: " + saveFileName, true);
}
