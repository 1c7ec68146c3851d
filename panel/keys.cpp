// The key reader: takes at most one typed key without waiting and describes it
// in keyInfo.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "panel/keys.h"
#include "platform/keyboard.h"
#include "platform/pc_keys.h"
#include "platform/text_conversions.h"

// Starts blank at the widths that SetField and ClearKeyInfo keep, with the number fields at 0 from
// their defaults.
KeyInfo keyInfo{" ", "  ", std::string(10, ' '), std::string(20, ' '), " "};

// Starts false, so the first poll that finds no key still goes through DescribeKey and sets noChar
// to -1.
bool keyInfoIdle = false;

namespace {

// A text cut or blank-padded to a fixed width.
void SetField(std::string& field, const std::string& value, size_t width) {
    // Takes at most width characters, and the next line fills a shorter value with blanks. At
    // width 10, "Ctrl+KeyPadAsterisk" is kept as "Ctrl+KeyPa" and "SPACE" gains five blanks.
    field.assign(value, 0, width);
    if (field.size() < width) field.append(width - field.size(), ' ');
}

// Leaves keyInfoIdle alone; DescribeKey sets that flag to match what it writes afterwards.
void ClearKeyInfo() {
    keyInfo.key.assign(1, ' ');
    keyInfo.rawCode.assign(2, ' ');
    keyInfo.name.assign(10, ' ');
    keyInfo.description.assign(20, ' ');
    keyInfo.shown.assign(1, ' ');
    keyInfo.ascii = 0;
    keyInfo.scanCode = 0;
    keyInfo.pressed = 0;
    keyInfo.noChar = 0;
    keyInfo.ctrl = 0;
    keyInfo.alt = 0;
    keyInfo.shift = 0;
    keyInfo.functionKey = 0;
    keyInfo.arrowKey = 0;
    keyInfo.cursorKey = 0;
    keyInfo.keyPad = 0;
}

// Without leading blanks, so that "F" and the number join directly, as in "F1".
std::string Decimal(int value) { return Text::TrimLeft(Text::FormatNumber(value)); }

// Expects c in 1-255. The switch comes first so that a code with a name of its own does not reach
// the ranges below: 8 gives "Backspace (Ctrl-H)", not "Ctrl+H". SetField cuts the result to 20
// characters, which "Enter (Enter/Ctrl-M)" fills exactly.
std::string OrdinaryDescription(int c) {
    std::string ch(1, char(c));
    switch (c) {
        case 7: return "Beep (Ctrl-G)";
        case 8: return "Backspace (Ctrl-H)";
        case 9: return "Tab Key (TAB/Ctrl-I)";
        case 10: return "Line Feed (Ctrl-J)";
        case 12: return "Form Feed (Ctrl-L)";
        case 13: return "Enter (Enter/Ctrl-M)";
        case 27: return "Escape (ESC/Ctrl-[)";
        case 28: return "Move Cursor Right";
        case 29: return "Move Cursor Left";
        case 30: return "Move Cursor Up";
        case 31: return "Move Cursor Down";
        case 32: return "SpaceBar";
        default: break;
    }
    if ((c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 127))
        return "Punctuation: " + ch;
    if (c >= 48 && c <= 57) return "Numeral: " + ch;
    if (c >= 65 && c <= 90) return "Uppercase: " + ch;
    if (c >= 97 && c <= 122) return "Lowercase: " + ch;
    // Adding 64 turns a control code into its letter: 3 becomes 67, giving "Ctrl+C". Codes from
    // 128 up match no range and end as "Unknown Other".
    if (c < 32) return "Ctrl+" + std::string(1, char(c + 64));
    return "Unknown Other";
}

// Maps a scan code to a name. Each table is named after its first code and indexed by code minus
// that number, so 72 gives block71[1], "ArrowUp". The index is not checked beyond the range test,
// so a table and its range must change together.
std::string ExtendedName(int code) {
    static const char* const block71[] = {"Home",      "ArrowUp",        "PageUp",  "Alt+KeyPadMinus", "ArrowLeft",
                                          "KeyPad5",   "ArrowRight",     "Alt+KeyPadPlus", "End",   "ArrowDown",
                                          "PageDown",  "Insert",         "Delete"};
    static const char* const block114[] = {"Ctrl+KeyPad? (r)", "Ctrl+ArrowLeft", "Ctrl+ArrowRight",
                                           "Ctrl+End",         "Ctrl+PageDown",  "Ctrl+Home"};
    static const char* const block129[] = {"Alt+0", "Alt+-", "Alt+=", "Ctrl+PageUp"};
    static const char* const block133[] = {"F11",      "F12",      "Shift+F11", "Shift+F12",
                                           "Ctrl+F11", "Ctrl+F12", "Alt+F11",   "Alt+F12"};
    static const char* const block141[] = {"Ctrl+ArrowUp",   "Ctrl+KeyPadMinus", "Ctrl+KeyPad5", "Ctrl+KeyPadPlus",
                                           "Ctrl+ArrowDown", "Ctrl+Insert",      "Ctrl+Delete"};
    static const char* const block149[] = {"Ctrl+KeyPadSlash", "Ctrl+KeyPadAsterisk", "Alt+Home", "Alt+ArrowUp",
                                           "Alt+PageUp"};
    static const char* const block159[] = {"Alt+End",    "Alt+ArrowDown", "Alt+PageDown",
                                           "Alt+Insert", "Alt+Delete",    "Alt+KeyPadSlash"};
    if (code == 3) return "Ctrl+@";
    // The row's own size bounds the index. This test precedes the ones below, so a code inside the
    // row is named from it.
    if (code >= PcKeys::kAltRowFirstScan && code < PcKeys::kAltRowFirstScan + int(PcKeys::kAltRow.size()))
        return "Alt+" + std::string(1, PcKeys::kAltRow[size_t(code - PcKeys::kAltRowFirstScan)]);
    if (code == 55) return "Alt+KeyPadAsterisk";
    // The offset makes the first code of a run number 1: 59 gives F1 and 68 gives F10. The Shift,
    // Ctrl and Alt runs below work alike, while F11 and F12 have codes elsewhere, in block133.
    if (code >= 59 && code <= 68) return "F" + Decimal(code - 58);
    if (code >= 71 && code <= 83) return block71[code - 71];
    if (code >= 84 && code <= 93) return "Shift+F" + Decimal(code - 83);
    if (code >= 94 && code <= 103) return "Ctrl+F" + Decimal(code - 93);
    if (code >= 104 && code <= 113) return "Alt+F" + Decimal(code - 103);
    if (code >= 114 && code <= 119) return block114[code - 114];
    // Covers Alt+1 to Alt+9; Alt+0 follows as code 129, the first entry of block129.
    if (code >= 120 && code <= 128) return "Alt+" + Decimal(code - 119);
    if (code >= 129 && code <= 132) return block129[code - 129];
    if (code >= 133 && code <= 140) return block133[code - 133];
    if (code >= 141 && code <= 147) return block141[code - 141];
    if (code >= 149 && code <= 153) return block149[code - 149];
    if (code == 155) return "Alt+ArrowLeft";
    if (code == 157) return "Alt+ArrowRight";
    if (code >= 159 && code <= 164) return block159[code - 159];
    if (code == 166) return "Alt+KeyPadEnter";
    // Reached by codes in the gaps between the ranges, such as 148 or 154. The name has no
    // modifier prefix, so DescribeExtendedKey sets no flags for them.
    return "Unknown:" + Text::FormatNumber(code);
}

bool IsOneOf(int code, std::initializer_list<int> codes) {
    for (int c : codes)
        if (c == code) return true;
    return false;
}

void DescribeExtendedKey(int code) {
    std::string name = ExtendedName(code);
    SetField(keyInfo.name, name, 10);
    SetField(keyInfo.description, keyInfo.name, 20);
    // The modifiers are read from the name's prefix, so renaming a table entry can change these
    // flags. Flags are -1 for true and 0 for false.
    if (name.starts_with("Ctrl+")) keyInfo.ctrl = -1;
    if (name.starts_with("Alt+")) keyInfo.alt = -1;
    if (name.starts_with("Shift+")) keyInfo.shift = -1;
    // F1-F10, then their Shift, Ctrl and Alt forms, then F11 and F12 with all their forms.
    if ((code >= 59 && code <= 68) || (code >= 84 && code <= 113) || (code >= 133 && code <= 140))
        keyInfo.functionKey = -1;
    // The four arrows, plain and with Ctrl or Alt; they count as cursor keys too.
    if (IsOneOf(code, {72, 75, 77, 80, 115, 116, 141, 145, 152, 155, 157, 160})) {
        keyInfo.arrowKey = -1;
        keyInfo.cursorKey = -1;
    }
    // Home, End, PageUp and PageDown, plain and with Ctrl or Alt. Insert and Delete are not
    // counted as cursor keys.
    if (IsOneOf(code, {71, 73, 79, 81, 117, 118, 119, 132, 151, 153, 159, 161})) keyInfo.cursorKey = -1;
    if (IsOneOf(code, {55, 74, 76, 78, 114, 142, 143, 144, 149, 150, 164, 166})) keyInfo.keyPad = -1;
}

}  // namespace

// A first byte other than NUL is an ordinary character; a leading NUL marks an extended key, with
// its scan code in the last byte. The result is empty both for no key and for an extended key:
// pressed tells them apart, being -1 for the latter.
std::string DescribeKey(const std::string& k) {
    if (k.empty()) {
        if (!keyInfoIdle) {
            ClearKeyInfo();
            keyInfo.noChar = -1;
            keyInfoIdle = true;
        }
        return std::string();
    }
    // Must be dropped for a real key, or ReadKey's shortcut would leave this key's description in
    // place on later empty polls.
    keyInfoIdle = false;
    ClearKeyInfo();
    keyInfo.key.assign(1, k[0]);
    keyInfo.pressed = -1;
    // Through uint8_t because char may be signed: code 200 could otherwise turn negative and be
    // taken for an extended key.
    int c = uint8_t(k[0]);
    if (c > 0) {
        keyInfo.ascii = int16_t(c);
        keyInfo.shown.assign(1, k[0]);
        SetField(keyInfo.description, OrdinaryDescription(c), 20);
        if (c == 32) SetField(keyInfo.name, "SPACE", 10);
        if (c < 32) keyInfo.ctrl = -1;
        // These codes move the cursor or clear the screen when printed, so a blank stands in for
        // them; key and ascii keep the real code.
        if ((c >= 10 && c <= 13) || (c >= 28 && c <= 31)) keyInfo.shown.assign(1, ' ');
        return std::string(1, k[0]);
    }
    int code = uint8_t(k.back());
    keyInfo.scanCode = int16_t(code);
    // The first byte is NUL here, so key goes back to a blank; rawCode keeps the bytes as they
    // came.
    keyInfo.key.assign(1, ' ');
    SetField(keyInfo.rawCode, k, 2);
    keyInfo.noChar = -1;
    DescribeExtendedKey(code);
    return std::string();
}
