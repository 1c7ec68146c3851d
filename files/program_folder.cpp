// Where program files live and how their names get a default extension.
#include "files/files.h"

#include "platform/files.h"
#include "platform/text.h"

std::string ProgramFilePath(const std::string& name) {
    const std::string folder = "1802programs";
    return FileSystem::DirectoryExists(folder) ? FileSystem::JoinPath(folder, name) : name;
}

std::string WithDefaultExtension(const std::string& name, const std::string& extension) {
    return Text::Find(Text::Right(name, 4), ".") == 0 ? name + extension : name;
}
