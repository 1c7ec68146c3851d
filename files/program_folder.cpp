// Where program files live, how their names get a default extension, and
// how FL and IF open them, read their lines and report when they cannot.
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
    ReportProgramFileProblem(name);
    return false;
}

bool ReadProgramLine(std::string& line) {
    errorNumber = 0;
    // The end test reads ahead, so it can fail as well as the read.
    if (TextFile::IsAtEnd(kProgramFile) || errorNumber != 0) return false;
    line = TextFile::ReadLine(kProgramFile);
    return errorNumber == 0;
}

void ReportProgramFileProblem(const std::string& name) {
    // Piece by piece, so that a long name starts a row of its own.
    Console::Print("Problem loading file: '");
    Console::Print(name);
    Console::Print("'  (");
    Console::Print(GetErrorText(errorNumber, -1));
    Console::Print(")", true);
}
