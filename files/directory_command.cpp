// The FD command: lists the files and folders of the program folder whose
// names match the given patterns (*.hex when none is given), and the name
// maker for temporary files.
//
// The folder is read in-process and nothing of the pattern reaches a command
// interpreter, so a pattern such as "*.HEX & RM X" is four patterns, never
// a second command. The listing has the familiar directory shape:
//
//   Directory of /home/user/vantrel/1802programs
//
//   03/14/2024  10:22               512 BLINK.HEX
//   03/14/2024  10:25    <DIR>          SAMPLES
//   1 File(s)            512 bytes
//   1 Dir(s)
//
// with the modification date (MM/DD/YYYY) and time (HH:MM, 24-hour clock) in
// local time, and "File Not Found" in place of the entries when none matches.
// Every byte of a name takes one cell, control codes as their glyphs, so each
// entry keeps its row.
#include <cmath>
#include <string>
#include <vector>

#include "files/files.h"
#include "monitor/monitor.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/random.h"
#include "platform/text_conversions.h"
#include "text/text.h"

namespace {

// A byte count with a comma between groups of three digits.
std::string GroupedDigits(uint64_t value) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

std::string TwoDigits(int value) { return PadLeft(FormatDecimal(value), "0", 2); }

// One listing line: date, time, size or <DIR>, name (the names in column 37).
std::string EntryLine(const DirectoryEntry& entry) {
    std::string line = TwoDigits(entry.month) + "/" + TwoDigits(entry.day) + "/" +
                       PadLeft(FormatDecimal(entry.year), "0", 4) + "  " + TwoDigits(entry.hour) + ":" +
                       TwoDigits(entry.minute);
    line += entry.isFolder ? "    <DIR>          " : PadLeft(GroupedDigits(entry.size), space, 18) + " ";
    return line + entry.name;
}

// The blank-separated words of the pattern text.
std::vector<std::string> PatternWords(const std::string& pattern) {
    std::vector<std::string> words;
    std::string rest = pattern;
    for (;;) {
        rest = Text::TrimLeft(rest);
        if (rest.empty()) return words;
        int64_t blank = Text::Find(rest, " ");
        if (blank == 0) blank = int64_t(rest.size()) + 1;
        words.push_back(Text::Left(rest, blank - 1));
        rest = Text::Mid(rest, blank);
    }
}

}  // namespace

void DirectoryCommand(std::string& args) {
    std::string pattern = Trim(args);
    if (pattern.empty()) pattern = "*.hex";
    const std::string folder = ProgramFilePath("");

    errorNumber = 0;
    const std::vector<DirectoryEntry> entries = FileSystem::ListDirectory(folder, PatternWords(pattern));
    if (errorNumber != 0) {
        Console::Print("No files found.  (" + GetErrorText(errorNumber, -1) + ")", true);
        return;
    }

    // Names come from the file system and may hold any byte: each is shown as
    // its glyph, so that none sounds, clears the screen or moves the cursor.
    PrintFileName("Directory of " + FileSystem::FullPath(folder), true);
    Console::Print("", true);
    if (entries.empty()) {
        Console::Print("File Not Found", true);
        return;
    }
    int32_t files = 0, folders = 0;
    uint64_t bytes = 0;
    for (const DirectoryEntry& entry : entries) {
        PrintFileName(EntryLine(entry), true);
        if (entry.isFolder) {
            ++folders;
        } else {
            ++files;
            bytes += entry.size;
        }
    }
    Console::Print(FormatDecimal(files) + " File(s)" + PadLeft(GroupedDigits(bytes), space, 15) + " bytes", true);
    Console::Print(FormatDecimal(folders) + " Dir(s)", true);
}

std::string MakeTempFileName() {
    const std::string date = ReplaceText("-", "", Clock::DateText(), 0, 1);
    const std::string time = ReplaceText(":", "", Clock::TimeText(), 0, 1);
    const double number = std::floor(Random::Next() * 999) + 1000;
    return "TEMPFILE" + date + time + Text::TrimLeft(Text::FormatNumber(number)) + ".TMP";
}
