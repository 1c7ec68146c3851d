// The FL command: the format letter, the file name and its default extension,
// the start address, the clipboard or the file, and the report of the load.
#include "files/readers.h"
#include "monitor/monitor.h"
#include "panel/panel.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/text_conversions.h"
#include "text/text.h"

void LoadFileCommand(std::string& args) {
    // Loaded bytes may lie under R(P): the next panel redraw recomputes the
    // instruction windows, whatever follows.
    MarkPanelRefresh();
    args = Trim(args);
    if (args.empty()) {
        Console::Print("No parameters", true);
        ErrorBeep();
        return;
    }
    const std::string letter = Text::Left(args, 1);
    const std::string parameters = Text::TrimLeft(Text::Mid(args, 2));
    if (letter != "I" && letter != "H" && letter != "D") {
        Console::Print("Unknown file format specification: '" + letter + "', expected I, H or D", true);
        ErrorBeep();
        return;
    }
    const size_t blank = parameters.find(' ');
    std::string name = parameters.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : parameters.substr(blank);

    int16_t source = kClipboardSource;
    uint16_t startAddress = 0x0000;  // the clipboard always loads from 0000
    if (name != "<<<") {
        source = kProgramFile;
        name = WithDefaultExtension(name, letter == "I" ? ".HEX" : letter == "H" ? ".HH" : ".DEC");
        startAddress = HexToWord(Text::TrimLeft(rest));  // Intel HEX records carry their own addresses
        if (!OpenProgramFile(name)) return;
    }

    uint16_t firstAddress = 0, lastAddress = 0;
    int64_t byteCount = 0;
    std::string errorText;
    if (letter == "I") {
        LoadIntelHex(source, firstAddress, lastAddress, byteCount, errorText);
    } else if (letter == "H") {
        LoadHexText(source, startAddress, firstAddress, lastAddress, byteCount, errorText);
    } else {
        LoadDecimalText(source, startAddress, firstAddress, lastAddress, byteCount, errorText);
    }

    if (source == kProgramFile && errorNumber != 0) {
        // A line of the file could not be read: reported as a failed open is.
        ReportProgramFileProblem(name);
    } else if (!errorText.empty()) {
        Console::SetColor(4, 0);
        PrintFileText(errorText, true);
        ErrorBeep();
    } else {
        Console::Print(FormatDecimal(byteCount));
        Console::Print(" bytes stored in RAM memory from addresses ");
        Console::Print(FormatHex4(firstAddress));
        Console::Print(" to ");
        Console::Print(FormatHex4(lastAddress), true);
    }
    FileTable::CloseAll();
    Console::SetColor(7, 0);
}
