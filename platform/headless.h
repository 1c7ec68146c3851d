// The headless backend: the grid and queues in memory, keys from a script,
// tones, WAV plays and clipboard writes recorded, and a virtual clock.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace Headless {

// Thrown out of the input routines when the script is used up, and out of
// Program::End once it has taken its key (the process would end there).
struct ScriptEnded : std::exception {};
struct ProgramEnded : std::exception {};

void Install();
// Key script: plain characters, "\n" as Enter, keys in braces: the names of
// the PC key table ({Enter}, {Esc}, {Tab}, {Bksp}, {Space}, {Up}, {F1}...)
// or a character ({a}, {1}, {[}, {LBrace}, {RBrace}), each with Shift+,
// Ctrl+ or Alt+ before it and " down" or " up" after it as wished ({Alt+F3},
// {Ctrl+V}, {Alt+1}, {F1 down}), {Shift down} and the like, and {Wait N}.
// Each key types what the table gives, as the window does. Returns false with
// a message on a malformed script.
bool LoadScript(const std::string& script, std::string& error);
bool ScriptUsedUp();

// The guards: how long a run that asks for no key may go on before the drive
// ends, once the script is used up and while keys of it are still to come.
// Install puts the defaults back.
constexpr double kUsedUpGuardMs = 3000;
constexpr double kStalledGuardMs = 10000;
void SetGuards(double usedUpMs, double stalledMs);

// One line per tone, WAV play and clipboard write, in order.
const std::vector<std::string>& Events();
void ClearEvents();
void SetClipboardText(const std::string& text);
std::string ClipboardText();
double VirtualMs();

// The screen as 50 lines of 120 characters (UTF-8), and the colours as 50 lines
// of 120 two-digit cells "fb" separated by blanks.
std::string ScreenText();
std::string AttrText();
// One row (1-50) as UTF-8, and as raw code page 437 bytes.
std::string RowText(int row);
std::string RowBytes(int row);

}  // namespace Headless
