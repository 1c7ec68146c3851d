// Files: numbered text files, and file and folder queries. Failing operations
// raise the runtime error numbers of the error table and yield 0 or "".
#pragma once
#include <string>
#include <vector>

namespace FileTable {
enum class Mode { Input, Output, Append };
constexpr int kMaxFiles = 255;
// Opens a file by path on the given number (1-255).
void Open(const std::string& path, Mode mode, int fileNumber);
void Close(int fileNumber);
void CloseAll();
int FreeNumber();  // the lowest number not in use
bool IsOpen(int fileNumber);
}  // namespace FileTable

namespace TextFile {
// One line, ended by CR, LF, CR LF or LF CR; every other byte kept, NUL included.
std::string ReadLine(int fileNumber);
void Write(int fileNumber, const std::string& text, bool lineEnd);
bool IsAtEnd(int fileNumber);
// Writes buffered data out; false (with an error raised) when it failed.
bool Flush(int fileNumber);
}  // namespace TextFile

namespace FileSystem {
// The platform's path separator.
std::string Separator();
// Joins a folder and a name with the platform's separator ("" folder: the name).
std::string JoinPath(const std::string& folder, const std::string& name);
// The path as it exists: where the exact name is missing, a unique
// case-insensitive match in its folder.
std::string ResolvePath(const std::string& path);
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Deletes the files of a folder whose names match a * / ? pattern (case-insensitive).
void DeleteFiles(const std::string& folder, const std::string& pattern);
// Names in a folder that match a * / ? pattern (case-insensitive), sorted.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern);
// Replaces target by source; false (error raised) when it failed.
bool Rename(const std::string& source, const std::string& target);
bool Remove(const std::string& path);
}  // namespace FileSystem
