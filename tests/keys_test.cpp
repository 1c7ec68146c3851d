// The key reader: what ReadKey returns and how it describes each key.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "panel/keys.h"
#include "platform/headless.h"
#include "platform/keyboard.h"

namespace {

// Pushes typed keys into the keyboard queue, reads them back through ReadKey, and checks both the
// returned string and the global keyInfo record that the call fills in. A one-character entry is
// an ordinary key and comes back as itself. An entry of a zero character plus a scan code is an
// extended key and returns an empty string, so only keyInfo tells it from no key. Because keyInfo
// is shared and overwritten by the next ReadKey, each check has to follow the call it belongs to.
class KeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        Headless::Install();
        // No line here resets keyInfo, so a test must call ReadKey before it looks at the record.
        Keyboard::Reset();
    }
};

// The braces build a string of exactly two characters; a plain C string would end at the leading
// zero and lose the scan code.
std::string Extended(int scanCode) { return std::string{'\0', char(scanCode)}; }

// The text must not be longer than width: the subtraction is unsigned and would wrap to a huge
// count. Longer names therefore have to be cut in the case tables.
std::string Padded(const std::string& text, size_t width) { return text + std::string(width - text.size(), ' '); }

// The flags in field order: pressed, noChar, ctrl, alt, shift, functionKey, arrowKey, cursorKey, keyPad.
std::vector<int16_t> Flags() {
    // Flags are -1 for set and 0 for clear, so the expected lists use -1, not 1.
    return {keyInfo.pressed,     keyInfo.noChar,   keyInfo.ctrl,      keyInfo.alt,   keyInfo.shift,
            keyInfo.functionKey, keyInfo.arrowKey, keyInfo.cursorKey, keyInfo.keyPad};
}

// The text fields keep their width whatever the key, blank-filled when there is less to say.
void ExpectFieldWidths() {
    EXPECT_EQ(keyInfo.key.size(), 1u);
    EXPECT_EQ(keyInfo.rawCode.size(), 2u);
    EXPECT_EQ(keyInfo.name.size(), 10u);
    EXPECT_EQ(keyInfo.description.size(), 20u);
    EXPECT_EQ(keyInfo.shown.size(), 1u);
}

TEST_F(KeysTest, NoKeyGivesClearedRecord) {
    // A key first, so that the no-key call has a record to clear.
    ASSERT_TRUE(Keyboard::PushTyped(Extended(133)));
    // Takes the only waiting key, so the calls below find the queue empty but the record filled.
    ReadKey();
    // The second pass starts from a record that is already clear and must give the same result.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(ReadKey(), "");
        ExpectFieldWidths();
        EXPECT_EQ(keyInfo.key, " ");
        EXPECT_EQ(keyInfo.rawCode, "  ");
        EXPECT_EQ(keyInfo.name, std::string(10, ' '));
        EXPECT_EQ(keyInfo.description, std::string(20, ' '));
        EXPECT_EQ(keyInfo.shown, " ");
        EXPECT_EQ(keyInfo.ascii, 0);
        EXPECT_EQ(keyInfo.scanCode, 0);
        // noChar is set here as it is for an extended key; pressed at 0 is what marks that no key
        // came.
        EXPECT_EQ(Flags(), (std::vector<int16_t>{0, -1, 0, 0, 0, 0, 0, 0, 0}));
    }
}

TEST_F(KeysTest, OrdinaryKeys) {
    struct Case {
        int code;
        std::string description;
        std::string shown;
        std::string name;
        int16_t ctrl;
    };
    // Control codes carry the ctrl flag, and the letter is the code plus 64: 22 + 64 = 86, which
    // is V. Codes 10 to 13 and 28 to 31 are shown as a blank, while others such as 7 or 27 are
    // shown as themselves. Only the space bar has a name.
    const std::vector<Case> cases = {
        {32, "SpaceBar", " ", "SPACE", 0},
        {13, "Enter (Enter/Ctrl-M)", " ", "", -1},
        {22, "Ctrl+V", "\x16", "", -1},
        {3, "Ctrl+C", "\x03", "", -1},
        {11, "Ctrl+K", " ", "", -1},
        {200, "Unknown Other", "\xC8", "", 0},
        {7, "Beep (Ctrl-G)", "\x07", "", -1},
        {8, "Backspace (Ctrl-H)", "\x08", "", -1},
        {9, "Tab Key (TAB/Ctrl-I)", "\x09", "", -1},
        {10, "Line Feed (Ctrl-J)", " ", "", -1},
        {12, "Form Feed (Ctrl-L)", " ", "", -1},
        {27, "Escape (ESC/Ctrl-[)", "\x1B", "", -1},
        {28, "Move Cursor Right", " ", "", -1},
        {29, "Move Cursor Left", " ", "", -1},
        {30, "Move Cursor Up", " ", "", -1},
        {31, "Move Cursor Down", " ", "", -1},
        {'!', "Punctuation: !", "!", "", 0},
        {'@', "Punctuation: @", "@", "", 0},
        {'`', "Punctuation: `", "`", "", 0},
        {127, "Punctuation: \x7F", "\x7F", "", 0},
        {'0', "Numeral: 0", "0", "", 0},
        {'9', "Numeral: 9", "9", "", 0},
        {'A', "Uppercase: A", "A", "", 0},
        {'z', "Lowercase: z", "z", "", 0},
        {255, "Unknown Other", "\xFF", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::string ch(1, char(c.code));
        ASSERT_TRUE(Keyboard::PushTyped(ch));
        EXPECT_EQ(ReadKey(), ch);
        ExpectFieldWidths();
        EXPECT_EQ(keyInfo.key, ch);
        EXPECT_EQ(keyInfo.rawCode, "  ");
        EXPECT_EQ(keyInfo.name, Padded(c.name, 10));
        EXPECT_EQ(keyInfo.description, Padded(c.description, 20));
        EXPECT_EQ(keyInfo.shown, c.shown);
        // Codes above 127 must come back positive, 200 and not -56, even where char is signed.
        EXPECT_EQ(keyInfo.ascii, c.code);
        EXPECT_EQ(keyInfo.scanCode, 0);
        EXPECT_EQ(Flags(), (std::vector<int16_t>{-1, 0, c.ctrl, 0, 0, 0, 0, 0, 0}));
    }
}

TEST_F(KeysTest, ExtendedKeys) {
    struct Case {
        int scanCode;
        // Names are cut at ten characters, so scan code 148 is expected as "Unknown: 1" and 255 as
        // "Unknown: 2".
        std::string name;  // as stored, before padding
        std::vector<int16_t> flags;
    };
    //                       pressed noChar ctrl alt shift fn arrow cursor pad
    const std::vector<int16_t> none = {-1, -1, 0, 0, 0, 0, 0, 0, 0};
    // Arrows set both arrowKey and cursorKey, Home and End only cursorKey, and Insert and Delete
    // neither. Scan code 0 is still a key press, since its entry is two zero characters and not an
    // empty string.
    const std::vector<Case> cases = {
        {83, "Delete", none},
        {82, "Insert", none},
        {77, "ArrowRight", {-1, -1, 0, 0, 0, 0, -1, -1, 0}},
        {72, "ArrowUp", {-1, -1, 0, 0, 0, 0, -1, -1, 0}},
        {115, "Ctrl+Arrow", {-1, -1, -1, 0, 0, 0, -1, -1, 0}},
        {116, "Ctrl+Arrow", {-1, -1, -1, 0, 0, 0, -1, -1, 0}},
        {155, "Alt+ArrowL", {-1, -1, 0, -1, 0, 0, -1, -1, 0}},
        {71, "Home", {-1, -1, 0, 0, 0, 0, 0, -1, 0}},
        {79, "End", {-1, -1, 0, 0, 0, 0, 0, -1, 0}},
        {132, "Ctrl+PageU", {-1, -1, -1, 0, 0, 0, 0, -1, 0}},
        {59, "F1", {-1, -1, 0, 0, 0, -1, 0, 0, 0}},
        {68, "F10", {-1, -1, 0, 0, 0, -1, 0, 0, 0}},
        {93, "Shift+F10", {-1, -1, 0, 0, -1, -1, 0, 0, 0}},
        {94, "Ctrl+F1", {-1, -1, -1, 0, 0, -1, 0, 0, 0}},
        {113, "Alt+F10", {-1, -1, 0, -1, 0, -1, 0, 0, 0}},
        {133, "F11", {-1, -1, 0, 0, 0, -1, 0, 0, 0}},
        {140, "Alt+F12", {-1, -1, 0, -1, 0, -1, 0, 0, 0}},
        {16, "Alt+Q", {-1, -1, 0, -1, 0, 0, 0, 0, 0}},
        {28, "Alt+?", {-1, -1, 0, -1, 0, 0, 0, 0, 0}},
        {29, "Alt+?", {-1, -1, 0, -1, 0, 0, 0, 0, 0}},
        {42, "Alt+?", {-1, -1, 0, -1, 0, 0, 0, 0, 0}},
        {43, "Alt+\\", {-1, -1, 0, -1, 0, 0, 0, 0, 0}},
        {53, "Alt+/", {-1, -1, 0, -1, 0, 0, 0, 0, 0}},
        {3, "Ctrl+@", {-1, -1, -1, 0, 0, 0, 0, 0, 0}},
        {55, "Alt+KeyPad", {-1, -1, 0, -1, 0, 0, 0, 0, -1}},
        {76, "KeyPad5", {-1, -1, 0, 0, 0, 0, 0, 0, -1}},
        {78, "Alt+KeyPad", {-1, -1, 0, -1, 0, 0, 0, 0, -1}},
        {114, "Ctrl+KeyPa", {-1, -1, -1, 0, 0, 0, 0, 0, -1}},
        {120, "Alt+1", {-1, -1, 0, -1, 0, 0, 0, 0, 0}},
        {128, "Alt+9", {-1, -1, 0, -1, 0, 0, 0, 0, 0}},
        {129, "Alt+0", {-1, -1, 0, -1, 0, 0, 0, 0, 0}},
        {146, "Ctrl+Inser", {-1, -1, -1, 0, 0, 0, 0, 0, 0}},
        {163, "Alt+Delete", {-1, -1, 0, -1, 0, 0, 0, 0, 0}},
        {166, "Alt+KeyPad", {-1, -1, 0, -1, 0, 0, 0, 0, -1}},
        {5, "Unknown: 5", none},
        {148, "Unknown: 1", none},
        {0, "Unknown: 0", none},
        {255, "Unknown: 2", none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scanCode);
        ASSERT_TRUE(Keyboard::PushTyped(Extended(c.scanCode)));
        EXPECT_EQ(ReadKey(), "");
        ExpectFieldWidths();
        EXPECT_EQ(keyInfo.key, " ");
        EXPECT_EQ(keyInfo.rawCode, Extended(c.scanCode));
        EXPECT_EQ(keyInfo.name, Padded(c.name, 10));
        // The description repeats the ten-character name, so a cut name stays cut although twenty
        // characters have room for more.
        EXPECT_EQ(keyInfo.description, Padded(Padded(c.name, 10), 20));
        EXPECT_EQ(keyInfo.shown, " ");
        EXPECT_EQ(keyInfo.ascii, 0);
        EXPECT_EQ(keyInfo.scanCode, c.scanCode);
        EXPECT_EQ(Flags(), c.flags);
    }
}

// Mixes both kinds of key to show that one call takes one entry and that nothing from the previous
// key stays in the record.
TEST_F(KeysTest, OneKeyPerCallInOrder) {
    ASSERT_TRUE(Keyboard::PushTyped("a"));
    ASSERT_TRUE(Keyboard::PushTyped(Extended(83)));
    ASSERT_TRUE(Keyboard::PushTyped("b"));
    EXPECT_EQ(ReadKey(), "a");
    EXPECT_EQ(ReadKey(), "");
    EXPECT_EQ(keyInfo.name, "Delete    ");
    EXPECT_EQ(ReadKey(), "b");
    // "Delete" from the call before must be gone, as an ordinary letter has no name.
    EXPECT_EQ(keyInfo.name, std::string(10, ' '));
    EXPECT_EQ(keyInfo.description, Padded("Lowercase: b", 20));
    // The fourth call finds the queue empty. Its return value equals that of the Delete call, so
    // the checks below look at the record.
    EXPECT_EQ(ReadKey(), "");
    EXPECT_EQ(keyInfo.noChar, -1);
    EXPECT_EQ(keyInfo.pressed, 0);
    EXPECT_EQ(keyInfo.description, std::string(20, ' '));
}

}  // namespace
