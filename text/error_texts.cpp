// The error texts of the runtime error numbers and the error tone.
#include <array>
#include <cstdint>
#include <string>

#include "platform/sound.h"
#include "platform/text_conversions.h"
#include "text/text.h"

namespace {

// Turns a runtime error number into a readable message and sounds a tone for errors. GetErrorText
// looks the number up in a constant table of these rows and can put the number in front. ErrorBeep
// is independent of that lookup, and neither function keeps state between calls.
struct ErrorRow {
    int16_t code;
    const char* text;
};

// In ascending order of code.
constexpr std::array<ErrorRow, 56> kErrorTable{{
    {1, "NEXT without FOR"},
    {2, "Syntax error"},
    {3, "RETURN without GOSUB"},
    {4, "Out of DATA"},
    {5, "Illegal function call"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {8, "Label not defined"},
    {9, "Subscript out of range"},
    {10, "Duplicate definition"},
    {11, "Division by zero"},
    {12, "Illegal in direct mode"},
    {13, "Type mismatch"},
    {14, "Out of string space"},
    {16, "String formula too complex"},
    {17, "Cannot continue"},
    {18, "Function not defined"},
    {19, "No RESUME"},
    {20, "RESUME without error"},
    {24, "Device timeout"},
    {25, "Device fault"},
    {26, "FOR without NEXT"},
    {27, "Out of paper"},
    {29, "WHILE without WEND"},
    {30, "WEND without WHILE"},
    {33, "Duplicate label"},
    {35, "Subprogram not defined"},
    {37, "Argument-count mismatch"},
    {38, "Array not defined"},
    {40, "Variable required"},
    {50, "FIELD overflow"},
    {51, "Internal error"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {56, "FIELD statement active"},
    {57, "Device I/O error"},
    {58, "File already exists"},
    {59, "Bad record length"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {63, "Bad record number"},
    {64, "Bad file name"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {69, "Communication-buffer overflow."},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {72, "Disk-media error"},
    {73, "Feature unavailable"},
    {74, "Rename across disks"},
    {75, "Path/File access error"},
    {76, "Path not found"},
    {97, "(No error message -- Err #97 = User Defined Error)"},
    {258, "Invalid handle"},
}};

}  // namespace

// Accepts any number: one without a row, such as 15, still gives a usable text instead of failing.
std::string GetErrorText(int16_t errorCode, int16_t withPrefix) {
    // The fallback is built first and stays in place unless a row matches. The number appears as
    // Text::FormatNumber gives it, without the left trim that FormatDecimal adds.
    std::string text = "Unknown Error #" + Text::FormatNumber(errorCode);
    // A linear search for an exact match, so gaps in the numbering are harmless and the lookup
    // does not depend on the row order.
    for (const ErrorRow& row : kErrorTable) {
        if (row.code == errorCode) {
            text = row.text;
            break;
        }
    }
    // The prefix goes before found and fallback texts alike: 11 gives "Err #11: Division by zero".
    if (withPrefix != 0) text = "Err #" + FormatDecimal(errorCode) + ": " + text;
    return text;
}

// C4 as an eighth note at 120 quarter notes a minute (0.25 s), seven eighths
// sounding, at a quarter of full volume.
void ErrorBeep() { Sound::PlayTone(261.63, 0.25, 0.875, 0.25); }
