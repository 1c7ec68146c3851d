// The reader frame of FL: where the lines come from, how they are handed to a
// reader one character at a time, the marks and counts every reader keeps,
// and the error report; and the printing of file text and file names on the
// screen.
#include "files/readers.h"
#include "machine/state.h"
#include "monitor/monitor.h"
#include "platform/clipboard.h"
#include "platform/console.h"
#include "platform/text_conversions.h"
#include "text/text.h"

namespace {

// Takes the next line of the source into the frame, with the LF that every
// line gets; false when the source has none left or its line could not be
// read. The clipboard text is read from an offset, so taking all its lines
// costs time linear in its length.
bool TakeLine(int16_t source, const std::string& clipboardText, size_t& clipboardOffset, ReaderFrame& frame) {
    if (source == kClipboardSource) {
        // Blanks alone are no line (the clipboard text was trimmed at the start).
        if (clipboardText.find_first_not_of(' ', clipboardOffset) == std::string::npos) return false;
        frame.line = TakeLineAt(clipboardText, clipboardOffset);
    } else if (!ReadProgramLine(frame.line)) {
        frame.readError = errorNumber;
        return false;
    }
    frame.line += '\n';
    ++frame.lineNumber;
    frame.position = 1;
    frame.lineTaken = true;
    return true;
}

std::string ErrorReport(const ReaderFrame& frame, const std::string& abortText) {
    // The excerpt starts at the character where the error was found, one
    // before the position counter; near the line end it holds the appended LF.
    return "Error at Line " + FormatDecimal(frame.lineNumber) + ", near character " + FormatDecimal(frame.position) +
           ":" + newline + Text::Mid(frame.line, frame.position - 1, 10) + "..." + newline + "     " +
           frame.errorMessage + newline + abortText + FormatDecimal(frame.byteTotal) + " bytes stored.";
}

bool IsLayoutControl(char c) { return c == '\r' || c == '\n' || c == '\t'; }

// Prints text with the console's control codes shown as their glyphs; with
// keepLayout, CR and LF still start new lines and TAB still moves on.
void PrintAsGlyphs(const std::string& text, bool lineEnd, bool keepLayout) {
    auto kept = [keepLayout](char c) { return keepLayout && IsLayoutControl(c); };
    size_t i = 0;
    while (i < text.size()) {
        if (kept(text[i])) {
            Console::Print(text.substr(i, 1));
            ++i;
            continue;
        }
        // A run of glyphs up to the next kept control starts on a new row
        // when it does not fit in the rest of the row, as with Console::Print;
        // its characters then go out one by one, so that the control codes
        // among them can be put in as glyphs.
        size_t end = i;
        while (end < text.size() && !kept(text[end])) ++end;
        const int column = Console::GetCursorColumn();
        if (column > 1 && column + int64_t(end - i) - 1 > Console::kWidth) Console::Print("", true);
        for (; i < end; ++i) {
            if (!Console::IsControlCode(uint8_t(text[i]))) {
                Console::Print(text.substr(i, 1));
                continue;
            }
            Console::Print(" ");
            Console::PutCell(Console::GetCursorRow(), Console::GetCursorColumn() - 1, uint8_t(text[i]),
                             Console::CurrentForeground(), Console::CurrentBackground());
        }
    }
    if (lineEnd) Console::Print("", true);
}

}  // namespace

void RunReader(int16_t source, const std::string& abortText, const ReaderStep& step, uint16_t& firstAddress,
               uint16_t& lastAddress, int64_t& byteCount, std::string& errorText) {
    ReaderFrame frame;
    std::string clipboardText;
    size_t clipboardOffset = 0;
    // The clipboard is read once; a file's end shows when its first line is taken.
    if (source == kClipboardSource) {
        clipboardText = Trim(Clipboard::GetText());
        frame.done = clipboardText.empty();
    }

    while (!frame.error && !frame.done) {
        // A pass that works on the same character again takes neither a new
        // line nor a new character.
        const bool sameCharacter = frame.sameCharacter;
        frame.sameCharacter = false;
        frame.lineTaken = false;
        if (!sameCharacter) {
            if (frame.position > int64_t(frame.line.size()) && !TakeLine(source, clipboardText, clipboardOffset, frame))
                break;
            frame.character = frame.line[size_t(frame.position - 1)];
            frame.upper = UpperCase(frame.character);
            ++frame.position;
        }
        // Lines hold no CR or LF of their own, so this is the appended LF.
        frame.endOfLine = frame.character == '\n' || frame.character == '\r';
        step(frame);
    }

    // What the reader's own steps raised is of no account: afterwards
    // errorNumber tells whether a line of the file could not be read.
    if (source != kClipboardSource) errorNumber = frame.readError;
    if (frame.readError != 0) return;
    if (frame.error) {
        errorText = ErrorReport(frame, abortText);
        return;
    }
    if (frame.firstMark != 0xFFFF || frame.highMark != 0x0000) {
        firstAddress = frame.firstMark;
        lastAddress = frame.highMark;
    }
    byteCount = frame.byteTotal;
}

void FailLoad(ReaderFrame& frame, const std::string& message) {
    frame.error = true;
    frame.errorMessage = message;
}

void DropRestOfLine(ReaderFrame& frame) { frame.position = int64_t(frame.line.size()) + 1; }

void RecordFirstAddress(ReaderFrame& frame, uint16_t address) {
    if (frame.firstMark == 0xFFFF && frame.highMark == 0x0000) frame.firstMark = address;
}

void StoreLoadedByte(uint8_t value, uint16_t& loadAddress, ReaderFrame& frame) {
    RecordFirstAddress(frame, loadAddress);
    if (loadAddress > frame.highMark) frame.highMark = loadAddress;
    memory[loadAddress] = value;
    ++loadAddress;
    ++frame.byteTotal;
}

void PrintFileText(const std::string& text, bool lineEnd) { PrintAsGlyphs(text, lineEnd, true); }

void PrintFileName(const std::string& text, bool lineEnd) { PrintAsGlyphs(text, lineEnd, false); }
