// The line editor and the yes/no prompt, driven by scripted keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/state.h"
#include "panel/editor.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "tests/harness.h"
#include "text/text.h"

namespace {

constexpr int kRow = 49;

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Harness::ResetSystem();
        // The command prompt: the line starts in column 2.
        Console::Locate(kRow, 1);
        Console::Print(">");
    }
    void TearDown() override { Keyboard::Reset(); }

    // Runs the editor over a script that must end the input. A sentinel key
    // follows the script, so the pacing call after the last key finds one
    // waiting; the sentinel is never read.
    std::string Edit(const std::string& script, const std::string& defaultText = "",
                     const std::string& recallText = "", int16_t flags = 0) {
        Load(script + "~");
        std::string result;
        try {
            result = EditLine(defaultText, recallText, terminators, flags);
        } catch (const Headless::ScriptEnded&) {
            ADD_FAILURE() << "the input did not end";
        }
        return result;
    }

    // Runs the editor over a script that does not end the input, and leaves
    // the screen as it stands after the last key.
    void EditUnfinished(const std::string& script, const std::string& defaultText = "", int16_t flags = 0) {
        Load(script);
        EXPECT_THROW(EditLine(defaultText, "", terminators, flags), Headless::ScriptEnded);
    }

    static void Load(const std::string& script) {
        std::string error;
        ASSERT_TRUE(Headless::LoadScript(script, error)) << error;
    }

    static int Tones() {
        int count = 0;
        for (const std::string& e : Headless::Events())
            if (e.rfind("tone 261.63 Hz", 0) == 0) ++count;
        return count;
    }

    std::string terminators;
};

// The row as text without trailing blanks.
std::string Row(int row) {
    std::string text = Headless::RowText(row);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

int Fg(int row, int column) { return int((Console::CellAt(row, column) >> 8) & 15); }

TEST_F(EditorTest, EditingKeys) {
    struct Case {
        std::string script;
        std::string result;
    };
    const std::vector<Case> cases = {
        {"ABC\n", "ABC"},
        {"ACD{Left}{Left}B\n", "ABCD"},
        {"BC{Home}A{End}D\n", "ABCD"},
        {"AB{Left}{Left}{Left}{Right}{Right}{Right}C\n", "ABC"},
        {"ABCD{Left}{Left}{Del}{Bksp}\n", "AD"},
        {"AB{Home}{Bksp}{End}{Del}\n", "AB"},
        {"A{Tab}B{Esc}C\n", "ABC"},
        {"{Del}{Bksp}{Left}{Right}\n", ""},
        {"A{F1}B\n", "AB"},
        {"ab{Space}c\n", "ab c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        SetUp();
        terminators.clear();
        EXPECT_EQ(Edit(c.script), c.result);
        EXPECT_EQ(terminators, "\r");
        // The screen shows the line and nothing of what was deleted.
        EXPECT_EQ(Row(kRow), ">" + c.result);
    }
}

TEST_F(EditorTest, CursorFollowsTheEdits) {
    EditUnfinished("ABCD{Left}{Left}");
    EXPECT_EQ(Console::GetCursorColumn(), 4);

    SetUp();
    EditUnfinished("ABCD{Left}{Left}{Del}");
    EXPECT_EQ(Console::GetCursorColumn(), 4);
    EXPECT_EQ(Row(kRow), ">ABD");

    SetUp();
    EditUnfinished("ABCD{Home}");
    EXPECT_EQ(Console::GetCursorColumn(), 2);

    SetUp();
    EditUnfinished("ABCD{Home}{End}");
    EXPECT_EQ(Console::GetCursorColumn(), 6);
}

TEST_F(EditorTest, DefaultTextStartsTheLine) {
    EXPECT_EQ(Edit("{Bksp}X\n", "LDI 05"), "LDI 0X");
    EXPECT_EQ(Row(kRow), ">LDI 0X");
}

TEST_F(EditorTest, RecallAndDefaultReplaceTheLine) {
    EXPECT_EQ(Edit("ABCDEFG{Up}\n", "", "R"), "R");
    EXPECT_EQ(Row(kRow), ">R");

    SetUp();
    EXPECT_EQ(Edit("AB{Up}C\n", "", "D 100"), "D 100C");

    SetUp();
    EXPECT_EQ(Edit("{Home}Q{Down}\n", "NOP"), "NOP");
    EXPECT_EQ(Row(kRow), ">NOP");

    // Recall, then undo: the typed line comes back.
    SetUp();
    EXPECT_EQ(Edit("HELLO{Up}{Ctrl+Z}\n", "", "R"), "HELLO");
}

TEST_F(EditorTest, UndoCopyEverySixTypedCharacters) {
    struct Case {
        std::string script;
        std::string result;
    };
    const std::vector<Case> cases = {
        {"ABCDEFGH{Ctrl+Z}\n", "ABCDEF"},
        {"ABCDEFGH{Ctrl+Z}{Ctrl+Z}\n", "ABCDEFGH"},
        {"ABCDE{Ctrl+Z}\n", ""},
        {"ABCDEFGHIJKLM{Ctrl+Z}\n", "ABCDEFGHIJKL"},
        // Ctrl+X takes the copy; a following Ctrl+Z brings the line back.
        {"HELLO{Ctrl+X}{Ctrl+Z}\n", "HELLO"},
        // Typing on a line shorter than the copy replaces the copy first.
        {"HELLO{Ctrl+X}A{Ctrl+Z}\n", ""},
        // Typing after another key takes a fresh copy.
        {"AB{Left}C{Ctrl+Z}\n", "AB"},
        // A run of Backspace shares one copy.
        {"ABC{Bksp}{Bksp}{Ctrl+Z}\n", "ABC"},
        // A second Delete run after another key takes a new copy.
        {"ABCD{Home}{Del}{End}{Del}{Bksp}{Ctrl+Z}\n", "BCD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        SetUp();
        EXPECT_EQ(Edit(c.script), c.result);
        EXPECT_EQ(Row(kRow), ">" + c.result);
    }
}

TEST_F(EditorTest, ClipboardCopyAndPaste) {
    EXPECT_EQ(Edit("HI{Ctrl+C}!\n"), "HI!");
    EXPECT_EQ(Headless::ClipboardText(), "HI");

    SetUp();
    Headless::SetClipboardText("D 10\r\n");
    EXPECT_EQ(Edit("X{Home}{Ctrl+V}\n"), "D 10X");
    EXPECT_EQ(Row(kRow), ">D 10X");

    SetUp();
    Headless::SetClipboardText("\r\n\t");
    EXPECT_EQ(Edit("{Ctrl+V}A\n"), "A");
    EXPECT_EQ(Tones(), 0);

    SetUp();
    Headless::SetClipboardText("");
    EXPECT_EQ(Edit("{Ctrl+V}\n"), "");
    EXPECT_EQ(Tones(), 0);

    // Paste, then undo: the line before the paste comes back.
    SetUp();
    Headless::SetClipboardText("12");
    EXPECT_EQ(Edit("AB{Ctrl+V}{Ctrl+Z}\n"), "AB");
}

TEST_F(EditorTest, LengthLimitAtThePrompt) {
    // 117 = 120 - 2 - 1: typing reaches 118 characters, the 119th sounds the tone.
    EXPECT_EQ(Edit(std::string(119, 'a') + "\n"), std::string(118, 'a'));
    EXPECT_EQ(Tones(), 1);
    EXPECT_EQ(Row(kRow), ">" + std::string(118, 'a'));

    // A paste stops at 117; a paste on a full line sounds the tone.
    SetUp();
    Headless::SetClipboardText(std::string(200, 'p'));
    EXPECT_EQ(Edit("{Ctrl+V}\n"), std::string(117, 'p'));
    EXPECT_EQ(Tones(), 0);

    SetUp();
    Headless::SetClipboardText(std::string(200, 'p'));
    EXPECT_EQ(Edit("{Ctrl+V}{Ctrl+V}q\n"), std::string(117, 'p') + "q");
    EXPECT_EQ(Tones(), 1);

    SetUp();
    Headless::SetClipboardText("12345");
    EXPECT_EQ(Edit(std::string(115, 'a') + "{Ctrl+V}\n"), std::string(115, 'a') + "12");
}

TEST_F(EditorTest, F5ReturnsXWithEnter) {
    EXPECT_EQ(Edit("AB{F5}"), "X");
    EXPECT_EQ(terminators, "\r");
    EXPECT_EQ(Row(kRow), ">AB");
}

TEST_F(EditorTest, TerminatorSet) {
    // The instruction entry's set: Escape or Enter, upper case and shadow default.
    terminators = escape + cr;
    EXPECT_EQ(Edit("{Esc}", "NOP", "", kEditUpperCase | kEditShadowDefault), "");
    EXPECT_EQ(terminators, escape);
    EXPECT_EQ(Row(kRow), ">");

    SetUp();
    terminators = escape + cr;
    EXPECT_EQ(Edit("ldi 5\n", "NOP", "", kEditUpperCase | kEditShadowDefault), "LDI 5");
    EXPECT_EQ(terminators, cr);

    // Enter is no terminator when the set lacks it.
    SetUp();
    terminators = escape;
    EXPECT_EQ(Edit("A\nB{Esc}"), "AB");
    EXPECT_EQ(terminators, escape);
}

// Keys pushed all at once, as the window leaves a burst of typing faster
// than the editor's 30 passes a second take it: each key's press with its
// typed entry, then its release; capitals and Shift+Fn inside Shift.
void TypeBurst(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        const bool shifted = key.size() == 1 ? key[0] >= 'A' && key[0] <= 'Z' : key.rfind("Shift+", 0) == 0;
        int32_t code = uint8_t(key[0]);
        std::string entry = key;
        if (key.size() > 1) {
            const int n = key.back() - '0';  // "F1".."F8", "Shift+F1".."Shift+F8"
            code = 15104 + 256 * (n - 1);
            entry = std::string{'\0', char((shifted ? 83 : 58) + n)};
        }
        if (shifted) Keyboard::PushEvent(Keyboard::kLeftShift);
        Keyboard::PushPress(code, entry);
        Keyboard::PushEvent(-code);
        if (shifted) Keyboard::PushEvent(-Keyboard::kLeftShift);
    }
}

TEST_F(EditorTest, FunctionKeysInABurstOfTypingLoseNoKey) {
    // Shift+F1 and F1 between typed keys act while the keys before them still
    // wait, and only their own entries leave the buffer: every other key
    // reaches the line, and Enter ends it.
    inpPort[4] = 0x00;
    efFlag[1] = 0;
    TypeBurst({"E", "1", "0", "Shift+F1", "=", "a", "b", "F1", "C", "d", "\r"});
    std::string result;
    try {
        result = EditLine("", "", terminators, 0);
    } catch (const Headless::ScriptEnded&) {
        ADD_FAILURE() << "the input did not end: Enter was lost";
    }
    EXPECT_EQ(result, "E10=abCd");
    EXPECT_EQ(Row(kRow), ">E10=abCd");
    EXPECT_EQ(inpPort[4], 0x80);
    EXPECT_EQ(efFlag[1], 0);
}

TEST_F(EditorTest, ShadowDefault) {
    EditUnfinished("", "LDI 05", kEditShadowDefault);
    EXPECT_EQ(Row(kRow), ">LDI 05");
    for (int column = 2; column <= 7; ++column) EXPECT_EQ(Fg(kRow, column), 8) << column;
    EXPECT_EQ(Console::GetCursorColumn(), 8);
    EXPECT_EQ(Console::CurrentForeground(), 7);

    // Enter returns an empty text and erases the shadow.
    SetUp();
    terminators.clear();
    EXPECT_EQ(Edit("\n", "LDI 05", "", kEditShadowDefault), "");
    EXPECT_EQ(Row(kRow), ">");

    // A typed letter replaces the shadow.
    SetUp();
    EXPECT_EQ(Edit("B\n", "LDI 05", "", kEditShadowDefault), "B");
    EXPECT_EQ(Row(kRow), ">B");

    // Backspace only removes the shadow.
    SetUp();
    EXPECT_EQ(Edit("{Bksp}\n", "LDI 05", "", kEditShadowDefault), "");
    EXPECT_EQ(Row(kRow), ">");

    // Ctrl+C copies the default while the shadow shows, and leaves it.
    SetUp();
    EXPECT_EQ(Edit("{Ctrl+C}\n", "LDI 05", "", kEditShadowDefault), "");
    EXPECT_EQ(Headless::ClipboardText(), "LDI 05");
}

TEST_F(EditorTest, ArrowDownTakesTheShadowIntoTheLine) {
    EditUnfinished("{Down}", "LDI 05", kEditShadowDefault);
    EXPECT_EQ(Row(kRow), ">LDI 05");
    for (int column = 2; column <= 7; ++column) EXPECT_EQ(Fg(kRow, column), 7) << column;
    EXPECT_EQ(Console::GetCursorColumn(), 8);
}

TEST_F(EditorTest, UpperCaseFlag) {
    EXPECT_EQ(Edit("ab1{Ctrl+C}c\n", "", "", kEditUpperCase), "AB1C");
    EXPECT_EQ(Headless::ClipboardText(), "AB1");
    EXPECT_EQ(Row(kRow), ">AB1C");
}

TEST_F(EditorTest, MaskedFlag) {
    EXPECT_EQ(Edit("pw{Ctrl+C}d\n", "", "", kEditMasked), "pwd");
    EXPECT_EQ(Row(kRow), ">***");
    EXPECT_EQ(Headless::ClipboardText(), "pw");

    SetUp();
    EXPECT_EQ(Edit("{Bksp}\n", "key", "", kEditMasked), "ke");
    EXPECT_EQ(Row(kRow), ">**");
}

TEST_F(EditorTest, AskYesNo) {
    struct Case {
        std::string script;
        std::string answer;
    };
    const std::vector<Case> cases = {
        {"yes\n", "Y"}, {"  n\n", "N"}, {"Nope\n", "N"}, {"Y\n", "Y"},
        {"\n", "D"},    {"   \n", "D"}, {"x\n", "D"},    {"ay\n", "D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        SetUp();
        Console::Locate(20, 1);
        Load(c.script + "~");
        EXPECT_EQ(AskYesNo("Sure? ", "D"), c.answer);
        EXPECT_EQ(Headless::RowText(20).rfind("Sure? " + c.script.substr(0, c.script.size() - 1), 0), 0u);
        // A line end follows the answer.
        EXPECT_EQ(Console::GetCursorRow(), 21);
        EXPECT_EQ(Console::GetCursorColumn(), 1);
    }
}

}  // namespace
