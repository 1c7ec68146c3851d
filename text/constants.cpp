// The one-character text constants.
#include <string>

#include "platform/text_conversions.h"
#include "text/text.h"

// These shared strings start out empty and get their values only when CreateTextConstants runs, so
// it must run before any code that reads them.
std::string quote, cr, lf, backspace, formFeed, tab, escape, newline, space;
std::string cursorUp, cursorDown, cursorLeft, cursorRight;

void CreateTextConstants() {
    quote = Text::CharFromCode(34);
    cr = Text::CharFromCode(13);
    lf = Text::CharFromCode(10);
    backspace = Text::CharFromCode(8);
    formFeed = Text::CharFromCode(12);
    tab = Text::CharFromCode(9);
    escape = Text::CharFromCode(27);
    // Copies cr, so cr must be set first; a newline here is character 13 alone, without lf.
    newline = cr;
    space = Text::CharFromCode(32);
    cursorUp = Text::CharFromCode(30);
    cursorDown = Text::CharFromCode(31);
    cursorLeft = Text::CharFromCode(29);
    cursorRight = Text::CharFromCode(28);
}
