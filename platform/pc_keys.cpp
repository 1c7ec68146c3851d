// The PC key table: the scan codes of F1-F12 and the cursor block with their
// Shift, Ctrl and Alt forms, the control keys, and what Ctrl and Alt type with
// the character keys of the main block.
#include "platform/pc_keys.h"

#include <array>
#include <vector>

namespace PcKeys {
namespace {

constexpr Form kNothing{};
constexpr Form Character(int code) { return {Typed::Character, uint8_t(code)}; }
constexpr Form Extended(int scanCode) { return {Typed::Extended, uint8_t(scanCode)}; }
constexpr Form Text(char c) { return {Typed::LayoutText, uint8_t(c)}; }

// An extended key: its name, its scan code, and the scan codes it types with
// Shift, Ctrl and Alt.
struct ExtendedRow {
    const char* name;
    int plain, shift, ctrl, alt;
};

// F11, F12 and the cursor block; Shift leaves the cursor block's codes as they are.
constexpr ExtendedRow kExtendedRows[] = {
    {"F11", 133, 135, 137, 139}, {"F12", 134, 136, 138, 140}, {"Home", 71, 71, 119, 151},
    {"Up", 72, 72, 141, 152},    {"PgUp", 73, 73, 132, 153},  {"Left", 75, 75, 115, 155},
    {"Right", 77, 77, 116, 157}, {"End", 79, 79, 117, 159},   {"Down", 80, 80, 145, 160},
    {"PgDn", 81, 81, 118, 161},  {"Ins", 82, 82, 146, 162},   {"Del", 83, 83, 147, 163},
};

Key ExtendedKey(const ExtendedRow& row) {
    return {row.name, row.plain * 256, Extended(row.plain), Extended(row.shift), Extended(row.ctrl),
            Extended(row.alt)};
}

// Alt plus a key of the Alt row types that row's code.
Form AltRowForm(char c) {
    const size_t at = kAltRow.find(c);
    return at == std::string_view::npos ? kNothing : Extended(kAltRowFirstScan + int(at));
}

// A digit or punctuation key: its unshifted and shifted character on a US
// layout and what it types with Ctrl and Alt.
struct SignKey {
    char plain, shift;
    Form ctrl, alt;
};

std::vector<Key> BuildKeys() {
    std::vector<Key> keys;
    // F1-F10 type 59-68, with Shift 84-93, with Ctrl 94-103, with Alt 104-113.
    for (int n = 1; n <= 10; ++n) {
        const std::string name = "F" + std::to_string(n);
        keys.push_back(ExtendedKey({name.c_str(), 58 + n, 83 + n, 93 + n, 103 + n}));
    }
    for (const ExtendedRow& row : kExtendedRows) keys.push_back(ExtendedKey(row));
    // Alt+Enter is the window's full-screen key and types nothing. Shift+Tab
    // types nothing either, though a PC types NUL and 15 for it: the key
    // reader's names of extended keys have none for 15, so it would be an
    // unnamed extended key.
    keys.push_back({"Enter", 13, Character(13), Character(13), Character(13), kNothing});
    keys.push_back({"Esc", 27, Character(27), Character(27), Character(27), Character(27)});
    keys.push_back({"Tab", 9, Character(9), kNothing, Character(9), Character(9)});
    keys.push_back({"Bksp", 8, Character(8), Character(8), Character(8), Character(8)});
    keys.push_back({"Space", ' ', Text(' '), Text(' '), kNothing, kNothing});
    for (char c = 'a'; c <= 'z'; ++c)
        keys.push_back({std::string(1, c), c, Text(c), Text(char(c - 'a' + 'A')), Character(c - 'a' + 1),
                        AltRowForm(char(c - 'a' + 'A'))});
    // Alt with the digit row types 120-131; Ctrl+2 (Ctrl+@) types NUL and 3
    // and Ctrl+[ is Escape. The other digits and signs type nothing with Ctrl.
    const SignKey signs[] = {
        {'1', '!', kNothing, Extended(120)},     {'2', '@', Extended(3), Extended(121)},
        {'3', '#', kNothing, Extended(122)},     {'4', '$', kNothing, Extended(123)},
        {'5', '%', kNothing, Extended(124)},     {'6', '^', kNothing, Extended(125)},
        {'7', '&', kNothing, Extended(126)},     {'8', '*', kNothing, Extended(127)},
        {'9', '(', kNothing, Extended(128)},     {'0', ')', kNothing, Extended(129)},
        {'-', '_', kNothing, Extended(130)},     {'=', '+', kNothing, Extended(131)},
        {'[', '{', Character(27), AltRowForm('[')}, {']', '}', kNothing, AltRowForm(']')},
        {';', ':', kNothing, AltRowForm(';')},   {'\'', '"', kNothing, AltRowForm('\'')},
        {'`', '~', kNothing, AltRowForm('`')},   {'\\', '|', kNothing, AltRowForm('\\')},
        {',', '<', kNothing, AltRowForm(',')},   {'.', '>', kNothing, AltRowForm('.')},
        {'/', '?', kNothing, AltRowForm('/')},
    };
    for (const SignKey& s : signs)
        keys.push_back({std::string(1, s.plain), uint8_t(s.plain), Text(s.plain), Text(s.shift), s.ctrl, s.alt});
    return keys;
}

const std::vector<Key>& Table() {
    static const std::vector<Key> keys = BuildKeys();
    return keys;
}

// The character keys by the characters they type.
const std::array<const Key*, 256>& ByText() {
    static const std::array<const Key*, 256> index = [] {
        std::array<const Key*, 256> byText{};
        for (const Key& key : Table()) {
            if (!IsCharacterKey(key)) continue;
            byText[key.plain.code] = &key;
            byText[key.shift.code] = &key;
        }
        return byText;
    }();
    return index;
}

}  // namespace

std::span<const Key> Keys() { return Table(); }

const Key* Find(std::string_view name) {
    for (const Key& key : Table())
        if (key.name == name) return &key;
    return nullptr;
}

const Key* KeyTyping(char c) { return ByText()[uint8_t(c)]; }

bool IsCharacterKey(const Key& key) { return key.plain.typed == Typed::LayoutText; }

const Form& FormFor(const Key& key, bool shift, bool ctrl, bool alt) {
    if (ctrl && alt && IsCharacterKey(key)) return kNothing;
    return alt ? key.alt : ctrl ? key.ctrl : shift ? key.shift : key.plain;
}

std::string Entry(const Form& form) {
    switch (form.typed) {
        case Typed::Nothing: return std::string();
        case Typed::Extended: return std::string{'\0', char(form.code)};
        case Typed::Character:
        case Typed::LayoutText: break;
    }
    return std::string(1, char(form.code));
}

}  // namespace PcKeys
