// The window's keys on the PC key table.
#include "platform/window_keys.h"

#include <string_view>

namespace WindowKeys {
namespace {

// The keys found by their place, with their names in the table.
struct Place {
    SDL_Scancode scancode;
    std::string_view name;
};
// KeyOf takes the first row whose scancode matches, so a scancode belongs here once, while a name
// may recur: Return and keypad Enter both give "Enter". Letters have no rows because KeyOf settles
// them before it searches.
constexpr Place kPlaces[] = {
    {SDL_SCANCODE_F1, "F1"},          {SDL_SCANCODE_F2, "F2"},          {SDL_SCANCODE_F3, "F3"},
    {SDL_SCANCODE_F4, "F4"},          {SDL_SCANCODE_F5, "F5"},          {SDL_SCANCODE_F6, "F6"},
    {SDL_SCANCODE_F7, "F7"},          {SDL_SCANCODE_F8, "F8"},          {SDL_SCANCODE_F9, "F9"},
    {SDL_SCANCODE_F10, "F10"},        {SDL_SCANCODE_F11, "F11"},        {SDL_SCANCODE_F12, "F12"},
    {SDL_SCANCODE_HOME, "Home"},      {SDL_SCANCODE_UP, "Up"},          {SDL_SCANCODE_PAGEUP, "PgUp"},
    {SDL_SCANCODE_LEFT, "Left"},      {SDL_SCANCODE_RIGHT, "Right"},    {SDL_SCANCODE_END, "End"},
    {SDL_SCANCODE_DOWN, "Down"},      {SDL_SCANCODE_PAGEDOWN, "PgDn"},  {SDL_SCANCODE_INSERT, "Ins"},
    {SDL_SCANCODE_DELETE, "Del"},     {SDL_SCANCODE_RETURN, "Enter"},   {SDL_SCANCODE_KP_ENTER, "Enter"},
    {SDL_SCANCODE_ESCAPE, "Esc"},     {SDL_SCANCODE_TAB, "Tab"},        {SDL_SCANCODE_BACKSPACE, "Bksp"},
    {SDL_SCANCODE_SPACE, "Space"},    {SDL_SCANCODE_1, "1"},            {SDL_SCANCODE_2, "2"},
    {SDL_SCANCODE_3, "3"},            {SDL_SCANCODE_4, "4"},            {SDL_SCANCODE_5, "5"},
    {SDL_SCANCODE_6, "6"},            {SDL_SCANCODE_7, "7"},            {SDL_SCANCODE_8, "8"},
    {SDL_SCANCODE_9, "9"},            {SDL_SCANCODE_0, "0"},            {SDL_SCANCODE_MINUS, "-"},
    {SDL_SCANCODE_EQUALS, "="},       {SDL_SCANCODE_LEFTBRACKET, "["},  {SDL_SCANCODE_RIGHTBRACKET, "]"},
    {SDL_SCANCODE_SEMICOLON, ";"},    {SDL_SCANCODE_APOSTROPHE, "'"},   {SDL_SCANCODE_GRAVE, "`"},
    {SDL_SCANCODE_BACKSLASH, "\\"},   {SDL_SCANCODE_COMMA, ","},        {SDL_SCANCODE_PERIOD, "."},
    {SDL_SCANCODE_SLASH, "/"},
};

// The keypad without Num Lock: its keys are the cursor block's.
SDL_Scancode CursorKeyOfKeypad(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_KP_7: return SDL_SCANCODE_HOME;
        case SDL_SCANCODE_KP_8: return SDL_SCANCODE_UP;
        case SDL_SCANCODE_KP_9: return SDL_SCANCODE_PAGEUP;
        case SDL_SCANCODE_KP_4: return SDL_SCANCODE_LEFT;
        case SDL_SCANCODE_KP_6: return SDL_SCANCODE_RIGHT;
        case SDL_SCANCODE_KP_1: return SDL_SCANCODE_END;
        case SDL_SCANCODE_KP_2: return SDL_SCANCODE_DOWN;
        case SDL_SCANCODE_KP_3: return SDL_SCANCODE_PAGEDOWN;
        case SDL_SCANCODE_KP_0: return SDL_SCANCODE_INSERT;
        case SDL_SCANCODE_KP_PERIOD: return SDL_SCANCODE_DELETE;
        // Keypad 5 and keypad Enter also pass through unchanged: 5 has no row in kPlaces and ends
        // as nullptr, Enter has its own.
        default: return scancode;
    }
}

}  // namespace

const PcKeys::Key* KeyOf(SDL_Scancode scancode, SDL_Keycode keycode, bool numLock) {
    // SDLK_a to SDLK_z are the ASCII codes of the small letters, so the cast loses nothing. This
    // test must precede the tests by place: on a French layout M sits at the semicolon's place and
    // would otherwise be found as ";".
    if (keycode >= SDLK_a && keycode <= SDLK_z) return PcKeys::KeyTyping(char(keycode));
    // A letter's place whose key gives no letter in this layout.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return nullptr;
    // With Num Lock on, keypad digits keep their own scancodes, which kPlaces lacks, so the search
    // fails and the result is nullptr.
    if (!numLock) scancode = CursorKeyOfKeypad(scancode);
    for (const Place& place : kPlaces)
        if (place.scancode == scancode) return PcKeys::Find(place.name);
    return nullptr;
}

bool KeepsRepeat(SDL_Scancode scancode, bool shift, bool ctrl, bool alt) {
    // SDL numbers F1 to F12 consecutively, so this range test and the subtraction below both hold;
    // n runs from 1 to 8.
    if (scancode < SDL_SCANCODE_F1 || scancode > SDL_SCANCODE_F8) return true;
    const int n = scancode - SDL_SCANCODE_F1 + 1;
    // Ctrl alone frees F1-F4 from the rule, but Alt brings them back: Ctrl+F1 gives false and
    // repeats, Ctrl+Alt+F1 gives true and does not. For F5-F8 Shift alone decides.
    const bool ruleTakesIt = shift || (n <= 4 && (alt || !ctrl));
    return !ruleTakesIt;
}

}  // namespace WindowKeys
