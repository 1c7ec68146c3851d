// The line editor, the system's idle loop between commands, and the yes/no
// prompt built on it.
#include <cstdint>
#include <string>
#include <utility>

#include "panel/editor.h"
#include "panel/keys.h"
#include "panel/panel.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/text_conversions.h"
#include "text/text.h"

namespace {

// The control characters the editor acts on.
constexpr uint8_t kCtrlC = 3;   // copy the line (or the shadow default) to the clipboard
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kCtrlV = 22;  // paste
constexpr uint8_t kCtrlX = 24;  // clear the line
constexpr uint8_t kCtrlZ = 26;  // undo, and a second time redo
constexpr uint8_t kFirstPrintable = 32;

// What lastKey holds after a typed character, so that a run of typing counts
// as one key for the undo copy.
const std::string kTypingKey = "KEYPRESS";

// The state of one EditLine call.
struct LineEdit {
    const std::string& defaultText;
    const std::string& recallText;
    bool masked;
    int startColumn;
    int16_t maxLength;
    std::string lineText{};
    std::string undoText{};
    std::string lastKey{};     // the key of the latest pass that had one
    bool shadowShown = false;  // the shadow default is on screen; lineText is empty
    int64_t cursorPos = 0;     // characters of lineText left of the cursor
};

int64_t Length(const std::string& text) { return int64_t(text.size()); }
std::string Blanks(const std::string& text) { return Text::Repeat(Length(text), ' '); }
std::string Shown(const LineEdit& edit, const std::string& text) {
    return edit.masked ? Text::Repeat(Length(text), '*') : text;
}

// Blanks over the shadow default; the cursor back at the start of the line.
void RemoveShadow(LineEdit& edit) {
    Console::LocateColumn(edit.startColumn);
    Console::Print(Blanks(edit.defaultText));
    edit.shadowShown = false;
    Console::LocateColumn(edit.startColumn);
}

// After a deletion one blank more wipes the old last character.
void Redraw(const LineEdit& edit, bool afterDeletion) {
    Console::LocateColumn(edit.startColumn);
    Console::Print(Shown(edit, edit.lineText) + (afterDeletion ? " " : ""));
    Console::LocateColumn(edit.startColumn + int(edit.cursorPos));
}

// The same-key rule: a run of one key shares one undo copy.
void SameKeyRule(LineEdit& edit, const std::string& key) {
    if (!edit.lineText.empty() && edit.lastKey != key) edit.undoText = edit.lineText;
}

// ArrowUp and ArrowDown: the line is replaced whole, without a length check.
void ReplaceLine(LineEdit& edit, const std::string& text) {
    Console::LocateColumn(edit.startColumn);
    if (!edit.lineText.empty()) {
        Console::Print(Blanks(edit.lineText));
        Console::LocateColumn(edit.startColumn);
    }
    edit.lineText = text;
    Console::Print(Shown(edit, edit.lineText));
    edit.cursorPos = Length(edit.lineText);
}

// Ctrl+V: the clipboard text without its control characters, cut to fill the
// line to maxLength at most; the tone when the line is already that long.
void Paste(LineEdit& edit) {
    if (Length(edit.lineText) >= edit.maxLength) {
        ErrorBeep();
        return;
    }
    std::string clip;
    for (char c : Clipboard::GetText())
        if (uint8_t(c) >= kFirstPrintable) clip += c;
    if (Length(clip) + Length(edit.lineText) > edit.maxLength)
        clip = Text::Left(clip, edit.maxLength - Length(edit.lineText));
    edit.lineText.insert(size_t(edit.cursorPos), clip);
    edit.cursorPos += Length(clip);
    Redraw(edit, false);
}

// Ctrl+X: blanks over the line (or the shadow), which becomes empty.
void ClearLine(LineEdit& edit) {
    Console::LocateColumn(edit.startColumn);
    if (edit.shadowShown) {
        Console::Print(Blanks(edit.defaultText));
        edit.shadowShown = false;
    } else {
        Console::Print(Blanks(edit.lineText));
    }
    Console::LocateColumn(edit.startColumn);
    edit.lineText.clear();
    edit.cursorPos = 0;
}

// Ctrl+Z: the line and the undo copy change places.
void SwapUndo(LineEdit& edit) {
    Console::LocateColumn(edit.startColumn);
    Console::Print(Blanks(edit.lineText));
    Console::LocateColumn(edit.startColumn);
    std::swap(edit.lineText, edit.undoText);
    Console::Print(Shown(edit, edit.lineText));
    edit.cursorPos = Length(edit.lineText);
}

// A printable character goes in at the cursor while the line holds at most
// maxLength characters; the key then becomes kTypingKey. The typing rule
// takes a fresh undo copy every six characters of a run of typing, when the
// line got shorter than the copy, and when typing follows another key.
void TypeCharacter(LineEdit& edit, std::string& key) {
    int64_t growth = Length(edit.lineText) - Length(edit.undoText);
    if (growth > 5 || growth < 0 || (!edit.lineText.empty() && edit.lastKey != kTypingKey))
        edit.undoText = edit.lineText;
    if (edit.shadowShown) RemoveShadow(edit);
    if (Length(edit.lineText) <= edit.maxLength) {
        edit.lineText.insert(size_t(edit.cursorPos), 1, key[0]);
        ++edit.cursorPos;
        Redraw(edit, false);
        key = kTypingKey;
    } else {
        ErrorBeep();
    }
}

// An extended key, by its name (trailing blanks removed). F5 turns into
// Enter with the line X.
void OnNamedKey(LineEdit& edit, std::string& key) {
    if (key == "F5") {
        edit.lineText = "X";
        key = cr;
    } else if (key == "ArrowUp") {
        // The recall rule.
        if (edit.lineText != edit.defaultText && edit.lastKey != "ArrowUp") edit.undoText = edit.lineText;
        ReplaceLine(edit, edit.recallText);
    } else if (key == "ArrowDown") {
        SameKeyRule(edit, key);
        ReplaceLine(edit, edit.defaultText);
    } else if (key == "ArrowLeft") {
        if (edit.cursorPos > 0) {
            Console::Print(cursorLeft);
            --edit.cursorPos;
        }
    } else if (key == "ArrowRight") {
        if (edit.cursorPos < Length(edit.lineText)) {
            Console::Print(cursorRight);
            ++edit.cursorPos;
        }
    } else if (key == "Home") {
        edit.cursorPos = 0;
        Console::LocateColumn(edit.startColumn);
    } else if (key == "End") {
        edit.cursorPos = Length(edit.lineText);
        Console::LocateColumn(edit.startColumn + int(edit.cursorPos));
    } else if (key == "Delete") {
        SameKeyRule(edit, key);
        if (edit.cursorPos < Length(edit.lineText)) {
            edit.lineText.erase(size_t(edit.cursorPos), 1);
            Redraw(edit, true);
        }
    }
}

// A character key; control characters other than the editor's own do
// nothing here (Enter, Escape and the rest may still end the input).
void OnCharacter(LineEdit& edit, std::string& key) {
    const uint8_t c = uint8_t(key[0]);
    if (c == kBackspace) {
        SameKeyRule(edit, key);
        if (edit.shadowShown) {
            RemoveShadow(edit);
        } else if (edit.cursorPos >= 1) {
            edit.lineText.erase(size_t(edit.cursorPos - 1), 1);
            --edit.cursorPos;
            Redraw(edit, true);
        }
    } else if (c == kCtrlC) {
        Clipboard::SetText(edit.shadowShown ? edit.defaultText : edit.lineText);
    } else if (c == kCtrlV) {
        SameKeyRule(edit, key);
        if (edit.shadowShown) RemoveShadow(edit);
        Paste(edit);
    } else if (c == kCtrlX) {
        SameKeyRule(edit, key);
        ClearLine(edit);
    } else if (c == kCtrlZ) {
        SwapUndo(edit);
    } else if (c >= kFirstPrintable) {
        TypeCharacter(edit, key);
    }
}

}  // namespace

// Each pass polls the function keys, so they work while a line is typed,
// takes at most one key and is paced to 30 passes a second.
std::string EditLine(const std::string& defaultText, const std::string& recallText, std::string& terminators,
                     int16_t flags) {
    const bool upperCase = (flags & kEditUpperCase) != 0;
    const int startColumn = Console::GetCursorColumn();
    LineEdit edit{.defaultText = defaultText,
                  .recallText = recallText,
                  .masked = (flags & kEditMasked) != 0,
                  .startColumn = startColumn,
                  .maxLength = int16_t(Console::GetWidth() - startColumn - 1)};
    const std::string terminatorSet = terminators.empty() ? cr : terminators;

    if ((flags & kEditShadowDefault) != 0) {
        Console::SetColor(8, 0);
        Console::Print(Shown(edit, defaultText));
        Console::SetColor(7, 0);
        edit.shadowShown = true;
    } else {
        edit.lineText = defaultText;
        Console::Print(Shown(edit, edit.lineText));
    }
    edit.cursorPos = Length(edit.lineText);

    for (;;) {
        PollFunctionKeys();
        std::string key = ReadKey();
        if (upperCase) key = Text::ToUpper(key);
        if (key.empty()) {
            key = Text::TrimRight(keyInfo.name);
            if (!key.empty() && edit.shadowShown) RemoveShadow(edit);
            OnNamedKey(edit, key);
        } else {
            OnCharacter(edit, key);
        }

        Clock::LimitRate(30);
        if (!key.empty()) edit.lastKey = key;
        if (!key.empty() && Text::Find(terminatorSet, key) > 0) {
            // A shadow still shown is erased; it is not part of the line.
            if (edit.shadowShown) RemoveShadow(edit);
            terminators = key;
            return edit.lineText;
        }
    }
}

std::string AskYesNo(const std::string& prompt, const std::string& defaultAnswer) {
    Console::Print(prompt);
    std::string terminators;
    std::string answer = EditLine("", "", terminators, kEditPlain);
    answer = Text::Left(Text::ToUpper(Text::TrimLeft(answer)), 1);
    if (answer != "Y" && answer != "N") answer = defaultAnswer;
    Console::Print("", true);
    return answer;
}
