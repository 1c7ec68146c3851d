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

std::string EditLine(const std::string& defaultText, const std::string& recallText, std::string& terminators,
                     int16_t flags) {
    const bool upperCase = (flags & 1) != 0;
    const bool shadowDefault = (flags & 2) != 0;
    const bool masked = (flags & 4) != 0;
    const int startColumn = Console::GetCursorColumn();
    const int16_t maxLength = int16_t(Console::GetWidth() - startColumn - 1);
    const std::string terminatorSet = terminators.empty() ? cr : terminators;

    std::string lineText;
    std::string undoText;
    std::string lastKey;
    bool shadowShown = false;
    int64_t cursorPos = 0;

    auto shown = [masked](const std::string& text) { return masked ? Text::Repeat(int64_t(text.size()), '*') : text; };
    auto blanks = [](const std::string& text) { return Text::Repeat(int64_t(text.size()), ' '); };
    auto length = [](const std::string& text) { return int64_t(text.size()); };

    auto removeShadow = [&] {
        Console::LocateColumn(startColumn);
        Console::Print(blanks(defaultText));
        shadowShown = false;
        Console::LocateColumn(startColumn);
    };
    // After a deletion one blank more wipes the old last character.
    auto redraw = [&](bool afterDeletion) {
        Console::LocateColumn(startColumn);
        Console::Print(shown(lineText) + (afterDeletion ? " " : ""));
        Console::LocateColumn(startColumn + int(cursorPos));
    };
    // The same-key rule: a run of one key shares one undo copy.
    auto sameKeyRule = [&](const std::string& key) {
        if (!lineText.empty() && lastKey != key) undoText = lineText;
    };
    // ArrowUp and ArrowDown: the line is replaced whole.
    auto replaceLine = [&](const std::string& text) {
        Console::LocateColumn(startColumn);
        if (!lineText.empty()) {
            Console::Print(blanks(lineText));
            Console::LocateColumn(startColumn);
        }
        lineText = text;
        Console::Print(shown(lineText));
        cursorPos = length(lineText);
    };
    auto paste = [&] {
        if (length(lineText) >= maxLength) {
            ErrorBeep();
            return;
        }
        std::string clip;
        for (char c : Clipboard::GetText())
            if (uint8_t(c) >= 32) clip += c;
        if (length(clip) + length(lineText) > maxLength) clip = Text::Left(clip, maxLength - length(lineText));
        lineText.insert(size_t(cursorPos), clip);
        cursorPos += length(clip);
        redraw(false);
    };

    if (shadowDefault) {
        Console::SetColor(8, 0);
        Console::Print(shown(defaultText));
        Console::SetColor(7, 0);
        shadowShown = true;
    } else {
        lineText = defaultText;
        Console::Print(shown(lineText));
    }
    cursorPos = length(lineText);

    for (;;) {
        PollFunctionKeys();
        std::string key = ReadKey();
        if (upperCase) key = Text::ToUpper(key);

        if (key.empty()) {
            key = Text::TrimRight(keyInfo.name);
            if (!key.empty() && shadowShown) removeShadow();
            if (key == "F5") {
                lineText = "X";
                key = cr;
            } else if (key == "ArrowUp") {
                if (lineText != defaultText && lastKey != "ArrowUp") undoText = lineText;
                replaceLine(recallText);
            } else if (key == "ArrowDown") {
                sameKeyRule(key);
                replaceLine(defaultText);
            } else if (key == "ArrowLeft") {
                if (cursorPos > 0) {
                    Console::Print(cursorLeft);
                    --cursorPos;
                }
            } else if (key == "ArrowRight") {
                if (cursorPos < length(lineText)) {
                    Console::Print(cursorRight);
                    ++cursorPos;
                }
            } else if (key == "Home") {
                cursorPos = 0;
                Console::LocateColumn(startColumn);
            } else if (key == "End") {
                cursorPos = length(lineText);
                Console::LocateColumn(startColumn + int(cursorPos));
            } else if (key == "Delete") {
                sameKeyRule(key);
                if (cursorPos < length(lineText)) {
                    lineText.erase(size_t(cursorPos), 1);
                    redraw(true);
                }
            }
        } else {
            const uint8_t c = uint8_t(key[0]);
            if (c == 8) {
                sameKeyRule(key);
                if (shadowShown) {
                    removeShadow();
                } else if (cursorPos >= 1) {
                    lineText.erase(size_t(cursorPos - 1), 1);
                    --cursorPos;
                    redraw(true);
                }
            } else if (c == 3) {
                Clipboard::SetText(shadowShown ? defaultText : lineText);
            } else if (c == 22) {
                sameKeyRule(key);
                if (shadowShown) removeShadow();
                paste();
            } else if (c == 24) {
                sameKeyRule(key);
                Console::LocateColumn(startColumn);
                if (shadowShown) {
                    Console::Print(blanks(defaultText));
                    shadowShown = false;
                } else {
                    Console::Print(blanks(lineText));
                }
                Console::LocateColumn(startColumn);
                lineText.clear();
                cursorPos = 0;
            } else if (c == 26) {
                Console::LocateColumn(startColumn);
                Console::Print(blanks(lineText));
                Console::LocateColumn(startColumn);
                std::swap(lineText, undoText);
                Console::Print(shown(lineText));
                cursorPos = length(lineText);
            } else if (c > 31) {
                // The typing rule: a fresh undo copy every six characters of a
                // run of typing, when the line got shorter than the copy, and
                // when typing follows another key.
                int64_t growth = length(lineText) - length(undoText);
                if (growth > 5 || growth < 0 || (!lineText.empty() && lastKey != "KEYPRESS")) undoText = lineText;
                if (shadowShown) removeShadow();
                if (length(lineText) <= maxLength) {
                    lineText.insert(size_t(cursorPos), 1, char(c));
                    ++cursorPos;
                    redraw(false);
                    key = "KEYPRESS";
                } else {
                    ErrorBeep();
                }
            }
        }

        Clock::LimitRate(30);
        if (!key.empty()) lastKey = key;
        if (!key.empty() && Text::Find(terminatorSet, key) > 0) {
            if (shadowShown) {
                Console::LocateColumn(startColumn);
                Console::Print(blanks(defaultText));
                Console::LocateColumn(startColumn);
            }
            terminators = key;
            return lineText;
        }
    }
}

std::string AskYesNo(const std::string& prompt, const std::string& defaultAnswer) {
    Console::Print(prompt);
    std::string terminators;
    std::string answer = EditLine("", "", terminators, 0);
    answer = Text::Left(Text::ToUpper(Text::TrimLeft(answer)), 1);
    if (answer != "Y" && answer != "N") answer = defaultAnswer;
    Console::Print("", true);
    return answer;
}
