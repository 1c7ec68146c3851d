// The PC key table that both backends read: what the headless driver's named
// keys type and report, and which entry the window finds for an SDL key.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "panel/keys.h"
#include "panel/panel.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/pc_keys.h"
#include "platform/window_keys.h"
#include "tests/harness.h"

namespace {

class PcKeysTest : public ::testing::Test {
protected:
    void SetUp() override { Headless::Install(); }
    void TearDown() override { Keyboard::Reset(); }
};

// What one script key typed and the events it made.
struct Driven {
    std::string typed;
    std::vector<int32_t> events;
};

Driven Drive(const std::string& script) {
    Keyboard::Reset();
    std::string error;
    EXPECT_TRUE(Headless::LoadScript(script, error)) << error;
    // An idle pass of an input routine: the driver hands over the key.
    Clock::LimitRate(30);
    Driven out;
    for (std::string k = Keyboard::PollKey(); !k.empty(); k = Keyboard::PollKey()) out.typed += k;
    for (int32_t e = Keyboard::PollKeyEvent(); e != 0; e = Keyboard::PollKeyEvent()) out.events.push_back(e);
    return out;
}

std::string Extended(int scanCode) { return std::string{'\0', char(scanCode)}; }

// The key reader's name of what was typed, without its padding.
std::string NameRead(const std::string& typed) {
    DescribeKey(typed);
    std::string name = keyInfo.name;
    return name.erase(name.find_last_not_of(' ') + 1);
}

TEST_F(PcKeysTest, EveryNamedKeyTypesAndReportsWhatTheTableGives) {
    struct Modifier {
        const char* prefix;
        int32_t code;
        bool shift, ctrl, alt;
    } modifiers[] = {
        {"", 0, false, false, false},
        {"Shift+", Keyboard::kLeftShift, true, false, false},
        {"Ctrl+", Keyboard::kLeftCtrl, false, true, false},
        {"Alt+", Keyboard::kLeftAlt, false, false, true},
    };
    for (const PcKeys::Key& key : PcKeys::Keys()) {
        for (const Modifier& m : modifiers) {
            const std::string script = "{" + std::string(m.prefix) + key.name + "}";
            SCOPED_TRACE(script);
            const Driven driven = Drive(script);
            EXPECT_EQ(driven.typed, PcKeys::Entry(PcKeys::FormFor(key, m.shift, m.ctrl, m.alt)));
            std::vector<int32_t> events = {key.eventCode, -key.eventCode};
            if (m.code) events = {m.code, key.eventCode, -key.eventCode, -m.code};
            EXPECT_EQ(driven.events, events);
        }
        // A character key is also named by its shifted character.
        if (PcKeys::IsCharacterKey(key)) {
            EXPECT_EQ(PcKeys::KeyTyping(char(key.shift.code)), &key) << key.name;
        }
    }
}

TEST_F(PcKeysTest, KeysTypeTheirPcCodes) {
    struct Case {
        std::string script;
        std::string typed;
        std::string name;  // the key reader's name of an extended key
    } cases[] = {
        // The function keys and the cursor block.
        {"{F1}", Extended(59), "F1"},
        {"{Shift+F1}", Extended(84), "Shift+F1"},
        {"{Ctrl+F10}", Extended(103), "Ctrl+F10"},
        {"{Alt+F4}", Extended(107), "Alt+F4"},
        {"{F11}", Extended(133), "F11"},
        {"{Shift+F12}", Extended(136), "Shift+F12"},
        {"{Alt+F12}", Extended(140), "Alt+F12"},
        {"{Home}", Extended(71), "Home"},
        {"{Ctrl+Home}", Extended(119), "Ctrl+Home"},
        {"{Shift+Up}", Extended(72), "ArrowUp"},
        {"{Ctrl+Left}", Extended(115), "Ctrl+Arrow"},
        {"{Alt+Right}", Extended(157), "Alt+ArrowR"},
        {"{Ctrl+PgUp}", Extended(132), "Ctrl+PageU"},
        {"{Alt+PgDn}", Extended(161), "Alt+PageDo"},
        {"{Ctrl+Ins}", Extended(146), "Ctrl+Inser"},
        {"{Delete}", Extended(83), "Delete"},
        {"{Alt+Del}", Extended(163), "Alt+Delete"},
        // Alt with the digit row, named by either character of a key.
        {"{Alt+1}", Extended(120), "Alt+1"},
        {"{Alt+9}", Extended(128), "Alt+9"},
        {"{Alt+0}", Extended(129), "Alt+0"},
        {"{Alt+-}", Extended(130), "Alt+-"},
        {"{Alt+=}", Extended(131), "Alt+="},
        {"{Alt+!}", Extended(120), "Alt+1"},
        // Alt with the letter rows and their punctuation.
        {"{Alt+q}", Extended(16), "Alt+Q"},
        {"{Alt+M}", Extended(50), "Alt+M"},
        {"{Alt+[}", Extended(26), "Alt+["},
        {"{Alt+]}", Extended(27), "Alt+]"},
        {"{Alt+;}", Extended(39), "Alt+;"},
        {"{Alt+'}", Extended(40), "Alt+'"},
        {"{Alt+`}", Extended(41), "Alt+`"},
        {"{Alt+\\}", Extended(43), "Alt+\\"},
        {"{Alt+,}", Extended(51), "Alt+,"},
        {"{Alt+.}", Extended(52), "Alt+."},
        {"{Alt+/}", Extended(53), "Alt+/"},
        // Ctrl+@ is Ctrl with the 2 key; Ctrl+[ is Escape.
        {"{Ctrl+2}", Extended(3), "Ctrl+@"},
        {"{Ctrl+@}", Extended(3), "Ctrl+@"},
        {"{Ctrl+[}", "\x1b", ""},
        {"{Ctrl+LBrace}", "\x1b", ""},
        {"{Ctrl+a}", "\x01", ""},
        {"{Ctrl+Z}", "\x1a", ""},
        // These type nothing: keys without a code, and Shift+Tab, Ctrl+] and
        // Ctrl+-, whose PC codes the table leaves out.
        {"{Shift+Tab}", "", ""},
        {"{Ctrl+1}", "", ""},
        {"{Ctrl+]}", "", ""},
        {"{Ctrl+-}", "", ""},
        {"{Ctrl+Space}", "", ""},
        {"{Alt+Space}", "", ""},
        {"{Alt+Enter}", "", ""},
        // The control keys.
        {"{Tab}", "\t", ""},
        {"{Ctrl+Tab}", "\t", ""},
        {"{Enter}", "\r", ""},
        {"\n", "\r", ""},
        {"{Ctrl+Enter}", "\r", ""},
        {"{Esc}", "\x1b", ""},
        {"{Escape}", "\x1b", ""},
        {"{Bksp}", "\b", ""},
        {"{Shift+Backspace}", "\b", ""},
        // Characters: Shift gives a US layout's text; alone a character types itself.
        {"{Shift+a}", "A", ""},
        {"{Shift+1}", "!", ""},
        {"{Shift+[}", "{", ""},
        {"{A}", "A", ""},
        {"A", "A", ""},
        {"{LBrace}", "{", ""},
        {"}", "}", ""},
        {"{Space}", " ", ""},
        // A character on no key of the table.
        {"\x82", "\x82", ""},
        {"{Shift+\x82}", "\x82", ""},
        {"{Alt+\x82}", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const Driven driven = Drive(c.script);
        EXPECT_EQ(driven.typed, c.typed);
        if (!c.name.empty()) {
            EXPECT_EQ(NameRead(driven.typed), c.name);
        }
    }
}

TEST_F(PcKeysTest, KeyEventsCarryTheUnshiftedKey) {
    struct Case {
        std::string script;
        std::vector<int32_t> events;
    } cases[] = {
        {"a", {'a', -'a'}},
        {"A", {'a', -'a'}},
        {"!", {'1', -'1'}},
        {"{RBrace}", {']', -']'}},
        {"\x82", {0x82, -0x82}},
        {"{F8}", {16896, -16896}},
        {"{Shift+Tab}", {Keyboard::kLeftShift, 9, -9, -Keyboard::kLeftShift}},
        {"{Alt+1}", {Keyboard::kLeftAlt, '1', -'1', -Keyboard::kLeftAlt}},
        {"{Shift+F3 down}", {Keyboard::kLeftShift, 61 * 256}},
        {"{Shift+F3 up}", {-61 * 256, -Keyboard::kLeftShift}},
        {"{Alt down}", {Keyboard::kLeftAlt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const Driven driven = Drive(c.script);
        EXPECT_EQ(driven.events, c.events);
        if (c.script.ends_with(" up}")) {
            EXPECT_EQ(driven.typed, "");
        }
    }
}

TEST_F(PcKeysTest, UnknownNamesAreRefused) {
    for (const char* script : {"{Alt+Shift+A}", "{Shift}", "{Ctrl+Up+Down}", "{ab}", "{}", "{F13}"}) {
        std::string error;
        EXPECT_FALSE(Headless::LoadScript(script, error)) << script;
        EXPECT_EQ(error, "unknown key " + std::string(script)) << script;
    }
}

TEST(PcKeysScreenTest, KeysWithoutACharacterTypeNoneAtThePrompt) {
    // Each of these used to be typed as its plain character by the driver.
    std::istringstream screen(
        Harness::RunDriver("", "a{Alt+1}{Alt+=}{Alt+[}{Ctrl+2}{Ctrl+]}{Ctrl+[}{Shift+Tab}{Ctrl+Space}b{Shift+1}"));
    std::string row;
    for (int r = 1; r <= 49; ++r) std::getline(screen, row);
    EXPECT_EQ(row.substr(0, 5), ">ab! ");
}

TEST(WindowKeysTest, SdlKeysFindTheirEntries) {
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        bool numLock;
        const char* name;  // nullptr: no entry
    } cases[] = {
        {SDL_SCANCODE_F1, SDLK_F1, true, "F1"},
        {SDL_SCANCODE_F12, SDLK_F12, true, "F12"},
        {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, true, "PgDn"},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, true, "Enter"},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, true, "Enter"},
        {SDL_SCANCODE_TAB, SDLK_TAB, true, "Tab"},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, true, "Space"},
        {SDL_SCANCODE_1, SDLK_1, true, "1"},
        {SDL_SCANCODE_0, SDLK_0, true, "0"},
        {SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, true, "["},
        {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, true, "`"},
        // The keypad is the cursor block without Num Lock, and no key of the table with it.
        {SDL_SCANCODE_KP_8, SDLK_KP_8, false, "Up"},
        {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, false, "Del"},
        {SDL_SCANCODE_KP_8, SDLK_KP_8, true, nullptr},
        {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, false, nullptr},
        // Letters follow the layout's letter (an AZERTY keyboard here), other
        // keys their place (the 1 key gives & unshifted on AZERTY).
        {SDL_SCANCODE_A, SDLK_a, true, "a"},
        {SDL_SCANCODE_Q, SDLK_a, true, "a"},
        {SDL_SCANCODE_SEMICOLON, SDLK_m, true, "m"},
        {SDL_SCANCODE_M, SDLK_COMMA, true, nullptr},
        {SDL_SCANCODE_1, SDLK_AMPERSAND, true, "1"},
        {SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, true, nullptr},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.scancode));
        const PcKeys::Key* key = WindowKeys::KeyOf(c.scancode, c.keycode, c.numLock);
        if (!c.name) {
            EXPECT_EQ(key, nullptr);
        } else {
            ASSERT_NE(key, nullptr);
            EXPECT_EQ(key->name, c.name);
        }
    }
}

TEST(WindowKeysTest, TheWindowReachesEveryKeyOfTheTable) {
    // Every scan code with a US layout's key code: letters give their letter,
    // other keys a code that is no letter.
    std::set<const PcKeys::Key*> reached;
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
        const auto scancode = SDL_Scancode(s);
        const SDL_Keycode keycode = scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z
                                        ? SDL_Keycode('a' + (s - SDL_SCANCODE_A))
                                        : SDL_SCANCODE_TO_KEYCODE(scancode);
        if (const PcKeys::Key* key = WindowKeys::KeyOf(scancode, keycode, true)) reached.insert(key);
    }
    for (const PcKeys::Key& key : PcKeys::Keys()) EXPECT_TRUE(reached.count(&key)) << key.name;
    EXPECT_EQ(reached.size(), PcKeys::Keys().size());
}

TEST(WindowKeysTest, ModifiersChooseTheForm) {
    // The window holds two modifiers at once where a script names one.
    struct Case {
        const char* name;
        bool shift, ctrl, alt;
        std::string typed;
    } cases[] = {
        {"F1", true, true, true, Extended(104)},  // Alt first
        {"F1", true, true, false, Extended(94)},  // then Ctrl
        {"a", false, true, true, ""},             // a character key with Ctrl and Alt: nothing
        {"2", true, true, false, Extended(3)},
        {"Tab", false, true, true, "\t"},
        {"Enter", false, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PcKeys::Key* key = PcKeys::Find(c.name);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(PcKeys::Entry(PcKeys::FormFor(*key, c.shift, c.ctrl, c.alt)), c.typed);
    }
}

TEST(WindowKeysTest, RepeatsStopWhereTheFunctionKeyPollTakesTheEntry) {
    // For F1-F12 under every mix of modifiers, a repeat types again exactly
    // when the function-key poll leaves the key's entry to the readers: a
    // press and release with those modifiers held, then the typed-key buffer
    // still holds the entry. (F5 held at the prompt steps once per repeat;
    // F1 held in instruction entry never reaches the editor.)
    Harness::ResetSystem();
    for (int n = 1; n <= 12; ++n) {
        const auto scancode = SDL_Scancode(SDL_SCANCODE_F1 + n - 1);  // F1-F12 are in a row
        const PcKeys::Key* key = WindowKeys::KeyOf(scancode, SDL_SCANCODE_TO_KEYCODE(scancode), true);
        ASSERT_NE(key, nullptr);
        for (int mods = 0; mods < 8; ++mods) {
            const bool shift = mods & 1, ctrl = mods & 2, alt = mods & 4;
            SCOPED_TRACE(key->name + (shift ? " Shift" : "") + (ctrl ? " Ctrl" : "") + (alt ? " Alt" : ""));
            Keyboard::Reset();
            const std::vector<int32_t> modifiers = {shift ? Keyboard::kLeftShift : 0,
                                                    ctrl ? Keyboard::kLeftCtrl : 0, alt ? Keyboard::kLeftAlt : 0};
            for (int32_t m : modifiers)
                if (m) Keyboard::PushEvent(m);
            const std::string entry = PcKeys::Entry(PcKeys::FormFor(*key, shift, ctrl, alt));
            Keyboard::PushPress(key->eventCode, entry);
            Keyboard::PushEvent(-key->eventCode);
            for (int i = 0; i < 8; ++i) PollFunctionKeys();
            const bool entryLeft = !entry.empty() && Keyboard::PollKey() == entry;
            EXPECT_EQ(WindowKeys::KeepsRepeat(scancode, shift, ctrl, alt), entryLeft);
        }
    }
    Keyboard::Reset();
}

}  // namespace
