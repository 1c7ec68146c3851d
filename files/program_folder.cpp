// Where program files live, how their names get a default extension, and
// how FL and IF open them.
#include "files/files.h"

#include "monitor/monitor.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/text_conversions.h"
#include "text/text.h"

std::string ProgramFilePath(const std::string& name) {
    return FileSystem::DirectoryExists(kProgramFolder) ? FileSystem::JoinPath(kProgramFolder, name) : name;
}

std::string WithDefaultExtension(const std::string& name, const std::string& extension) {
    return Text::Find(Text::Right(name, 4), ".") == 0 ? name + extension : name;
}

bool OpenProgramFile(const std::string& name) {
    errorNumber = 0;
    FileTable::Open(ProgramFilePath(name), FileTable::Mode::Input, kProgramFile);
    if (errorNumber == 0) return true;
    // Piece by piece, so that a long name starts a row of its own.
    Console::Print("Problem loading file: '");
    Console::Print(name);
    Console::Print("'  (");
    Console::Print(GetErrorText(errorNumber, -1));
    Console::Print(")", true);
    return false;
}
