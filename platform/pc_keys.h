// The PC keyboard as the system sees it: for each key that the backends know by
// name, the code its key events carry and what it types plain, with Shift,
// with Ctrl and with Alt. The window maps its keys to these entries and the
// headless driver its key names, so that both type the same for every key.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace PcKeys {

// Alt plus the key at position n (from 0) of this row types NUL and the scan
// code 16 + n. The three "?" stand where a PC keyboard has Enter, Ctrl and the
// left Shift, which type no such code.
inline constexpr std::string_view kAltRow = "QWERTYUIOP[]??ASDFGHJKL;'`?\\ZXCVBNM,./";
constexpr int kAltRowFirstScan = 16;

// What one form of a key types.
enum class Typed : uint8_t {
    Nothing,
    Character,   // the character `code`
    Extended,    // NUL and the scan code `code`
    LayoutText,  // the text of the keyboard layout; `code` is what a US layout gives
};

struct Form {
    Typed typed = Typed::Nothing;
    uint8_t code = 0;
};

struct Key {
    std::string name;   // the headless driver's name: "F1", "Up", "Enter", "a", "1", "["
    int32_t eventCode;  // a character key's unshifted character, an extended key's scan code x 256
    Form plain, shift, ctrl, alt;
};

// Every key: F1-F12, the cursor block, Enter, Esc, Tab, Backspace, Space, then
// the letters, digits and punctuation of the main block.
std::span<const Key> Keys();
// The key of a name of the table, or nullptr.
const Key* Find(std::string_view name);
// The key whose unshifted or shifted text on a US layout is c ("a" and "A" are
// the A key, "!" the 1 key), or nullptr.
const Key* KeyTyping(char c);

// Whether the key is a character key (its plain text comes from the layout).
bool IsCharacterKey(const Key& key);
// The form a key types while these modifiers are held: Alt before Ctrl before
// Shift; a character key with both Ctrl and Alt types nothing.
const Form& FormFor(const Key& key, bool shift, bool ctrl, bool alt);
// The typed-key entry of a form: "" for nothing, one character, or NUL and the
// scan code. A layout's text is given as a US layout's.
std::string Entry(const Form& form);

}  // namespace PcKeys
