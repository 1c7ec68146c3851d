// Files: numbered text files, and file and folder queries. Failing operations
// raise the runtime error numbers of the error table and yield 0 or "".
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace FileTable {
enum class Mode { Input, Output, Append };
constexpr int kMaxFiles = 255;
// Opens a file by path on the given number (1-255). Only a regular file (or
// a link to one) is opened: a FIFO, a socket, a device or a folder is refused
// with error 75, and the open never waits.
void Open(const std::string& path, Mode mode, int fileNumber);
void Close(int fileNumber);
void CloseAll();
int FreeNumber();  // the lowest number not in use
bool IsOpen(int fileNumber);
}  // namespace FileTable

namespace TextFile {
// The longest line ReadLine hands back, far beyond any program file's lines;
// a longer line is refused with error 7 (out of memory).
constexpr size_t kMaxLineLength = size_t(16) << 20;
// How much of an input file ReadLine's buffer holds at a time.
constexpr size_t kReadBufferSize = 65536;
// One line, ended by CR, LF, CR LF or LF CR; every other byte kept, NUL
// included. A Ctrl-Z byte (26) ends the file: what stands before it on its
// line is the last line, and nothing after it is read. A file is read
// through a buffer, so that memory does not grow with the file. A read that
// fails raises its error and ends the file.
std::string ReadLine(int fileNumber);
void Write(int fileNumber, const std::string& text, bool lineEnd);
// True when no line is left to read: at the end of the file or at a Ctrl-Z.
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
// Makes contents the whole of the file at path, as opening it for output and
// writing would, but without ever leaving a partial file: the contents go to
// a new file beside the target, which takes the target's place only once all
// of it is written. What the target's own open for output would keep stays:
// a link is followed and the file it names is written; a target that such an
// open refuses is refused with that open's error and left as it is; a target
// that exists and is not a regular file (a FIFO, a socket, a device, a
// folder) is refused with error 75 before anything is written, as
// FileTable::Open refuses it, and the open never waits; the new file takes
// the target's mode, owner and group; a target with further hard links, or
// whose owner the new file cannot take, gets the written contents copied
// into it in place; and where no new file can be made beside the target, the
// target itself is written. False, with the error raised, when the contents
// were not saved.
bool ReplaceFile(const std::string& path, const std::string& contents);
}  // namespace FileSystem

// One entry of a folder listing, with its modification time in local time.
struct DirectoryEntry {
    std::string name;
    bool isFolder = false;
    uint64_t size = 0;  // bytes; 0 for a folder
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

namespace FileSystem {
// The files and folders of a folder ("" = the working folder) whose names
// match any of the patterns: * and ? are wildcards, every other character
// stands for itself, letters match in either case. Sorted by name, each entry
// once. A folder that cannot be read raises its error and lists nothing.
std::vector<DirectoryEntry> ListDirectory(const std::string& folder, const std::vector<std::string>& patterns);
// The absolute form of a path ("" = the working folder), without a trailing separator.
std::string FullPath(const std::string& path);
}  // namespace FileSystem
