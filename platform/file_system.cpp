#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>
#include <utility>

#include "platform/runtime_errors.h"
#include "platform/text_conversions.h"

namespace fs = std::filesystem;

namespace {

// An open file descriptor, closed when it goes out of scope unless
// CloseDescriptor closed it or Release took it before.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int openedFd) : fd(openedFd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    int Release() { return std::exchange(fd, -1); }
};

// errno after a failed call, never 0, so that a failure is always recorded as one.
int FailureErrno() { return errno != 0 ? errno : EIO; }

// Closes the file now: 0, or the errno of a failed close.
int CloseDescriptor(Descriptor& file) {
    int fd = file.Release();
    return fd >= 0 && ::close(fd) != 0 ? FailureErrno() : 0;
}

// The byte that ends a text file wherever it stands (Ctrl-Z), as files saved
// by older tools carry it.
constexpr char kEndOfFileMark = 26;
struct OpenFile {
    FileTable::Mode mode = FileTable::Mode::Input;
    // Input: read through a buffer that holds the next part of the file.
    Descriptor in{-1};
    std::string buffer;
    size_t position = 0;  // the next unread byte of the buffer
    size_t filled = 0;    // how many bytes of the buffer hold file data
    bool ended = false;   // the end of the file, a Ctrl-Z or a failed read was met: nothing more is read
    bool failed = false;  // a read failed, and its error was raised
    // Output.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out{nullptr, std::fclose};
    int writeError = 0;  // the errno of the first failed write, 0 while none failed
};

std::array<std::unique_ptr<OpenFile>, FileTable::kMaxFiles + 1> files;

OpenFile* Lookup(int fileNumber) {
    if (fileNumber < 1 || fileNumber > FileTable::kMaxFiles || !files[size_t(fileNumber)]) {
        Platform::RaiseError(52);
        return nullptr;
    }
    return files[size_t(fileNumber)].get();
}

int ErrorFromErrno(int error, bool forInput) {
    switch (error) {
        case ENOENT: return forInput ? 53 : 76;
        case ENOTDIR: return 76;
        case EACCES:
        case EPERM:
        case EROFS: return 70;
        case EISDIR: return 75;
        case ENAMETOOLONG: return 64;
        case EMFILE:
        case ENFILE: return 67;
        // No room for the data: on the disk, in the user's quota, or in the
        // size a file may reach (the process's file-size limit or the file
        // system's largest file).
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return 61;
        case EIO: return 57;
        default: return 75;
    }
}

// The error of an open for input that failed: a missing file is "file not
// found", but a file in a folder that does not exist is "path not found", as
// for output.
int InputOpenError(int error, const std::string& path) {
    if (error != ENOENT) return ErrorFromErrno(error, true);
    const fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    return !folder.empty() && !fs::is_directory(folder, ec) ? 76 : 53;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    return Text::ToUpper(a) == Text::ToUpper(b);
}

// A name that no open can take: empty, or holding a NUL.
bool IsBadName(const std::string& path) { return path.empty() || path.find('\0') != std::string::npos; }

// Keeps a file just opened without waiting only when it is a regular file,
// and makes its reads and writes wait again. What else an open can reach (a
// FIFO, a socket, a device, a folder) is refused with error 75: a FIFO's open
// or read would wait for a writer and its write for a reader that reads, a
// device's reads may never end. The check is made on the open descriptor, so
// nothing can take the file's place between the check and the use. The
// file's status, as the check read it, goes to info when it is given.
bool KeepRegularFile(const Descriptor& file, struct stat* info = nullptr) {
    struct stat own {};
    if (!info) info = &own;
    if (::fstat(file.fd, info) != 0) {
        Platform::RaiseError(ErrorFromErrno(FailureErrno(), true));
        return false;
    }
    if (!S_ISREG(info->st_mode)) {
        Platform::RaiseError(75);
        return false;
    }
    const int flags = ::fcntl(file.fd, F_GETFL);
    if (flags < 0 || ::fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        Platform::RaiseError(ErrorFromErrno(FailureErrno(), true));
        return false;
    }
    return true;
}

// Opens a regular file for reading.
bool OpenForInput(const std::string& path, OpenFile& file) {
    file.in.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file.in.fd < 0) {
        Platform::RaiseError(InputOpenError(errno, path));
        return false;
    }
    if (!KeepRegularFile(file.in)) return false;
    file.buffer.resize(TextFile::kReadBufferSize);
    return true;
}

// Opens a regular file for writing: created when missing, then cut to
// nothing (Output) or written at its end (Append). A file that is refused is
// not cut.
bool OpenForOutput(const std::string& path, FileTable::Mode mode, OpenFile& file) {
    const int append = mode == FileTable::Mode::Append ? O_APPEND : 0;
    Descriptor out(::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | append, 0666));
    if (out.fd < 0) {
        Platform::RaiseError(ErrorFromErrno(errno, false));
        return false;
    }
    if (!KeepRegularFile(out)) return false;
    if (mode == FileTable::Mode::Output && ::ftruncate(out.fd, 0) != 0) {
        Platform::RaiseError(ErrorFromErrno(FailureErrno(), false));
        return false;
    }
    std::FILE* stream = ::fdopen(out.fd, append != 0 ? "ab" : "wb");
    if (!stream) {
        Platform::RaiseError(ErrorFromErrno(FailureErrno(), false));
        return false;
    }
    out.Release();
    file.out.reset(stream);
    return true;
}

// Nothing more is read from an input file.
void EndInput(OpenFile& file) {
    file.ended = true;
    file.position = file.filled;
}

// A read of an input file failed: the error is raised and the file ends.
void FailInput(OpenFile& file, int errorCode) {
    EndInput(file);
    file.failed = true;
    Platform::RaiseError(errorCode);
}

// Makes the next unread byte of an input file available in its buffer; false
// when there is none: at the end of the file, or when the read failed.
bool FillBuffer(OpenFile& file) {
    if (file.position < file.filled) return true;
    while (!file.ended) {
        const ssize_t n = ::read(file.in.fd, file.buffer.data(), file.buffer.size());
        if (n > 0) {
            file.position = 0;
            file.filled = size_t(n);
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            FailInput(file, ErrorFromErrno(FailureErrno(), true));
        } else {
            EndInput(file);
        }
    }
    return false;
}

// True when an input file has no line left: at its end or at a Ctrl-Z.
bool InputAtEnd(OpenFile& file) {
    if (!FillBuffer(file)) return true;
    if (file.buffer[file.position] != kEndOfFileMark) return false;
    EndInput(file);
    return true;
}

bool EndsLine(char c) { return c == '\r' || c == '\n' || c == kEndOfFileMark; }

// The next line of an input file; see TextFile::ReadLine.
std::string ReadInputLine(OpenFile& file) {
    const bool failedBefore = file.failed;
    if (InputAtEnd(file)) {
        // A read that fails here has raised its own error.
        if (file.failed == failedBefore) Platform::RaiseError(62);
        return std::string();
    }
    std::string line;
    try {
        while (FillBuffer(file)) {
            const char* begin = file.buffer.data() + file.position;
            const char* end = file.buffer.data() + file.filled;
            const char* stop = std::find_if(begin, end, EndsLine);
            if (size_t(stop - begin) > TextFile::kMaxLineLength - line.size()) {
                FailInput(file, 7);  // out of memory: the line is too long to hold
                return std::string();
            }
            line.append(begin, stop);
            file.position += size_t(stop - begin);
            if (stop == end) continue;
            // A Ctrl-Z is left in place: the file ends at it.
            const char first = *stop;
            if (first == kEndOfFileMark) break;
            ++file.position;
            // CR LF and LF CR end one line; CR CR or LF LF end two. The
            // second may come with the next part of the file.
            if (FillBuffer(file)) {
                const char next = file.buffer[file.position];
                if ((next == '\r' || next == '\n') && next != first) ++file.position;
            }
            break;
        }
    } catch (const std::bad_alloc&) {
        FailInput(file, 7);
        return std::string();
    }
    return line;
}

}  // namespace

namespace FileTable {

void Open(const std::string& path, Mode mode, int fileNumber) {
    if (fileNumber < 1 || fileNumber > kMaxFiles) {
        Platform::RaiseError(52);
        return;
    }
    if (files[size_t(fileNumber)]) {
        Platform::RaiseError(55);
        return;
    }
    if (IsBadName(path)) {
        Platform::RaiseError(64);
        return;
    }
    const std::string real = FileSystem::ResolvePath(path);
    try {
        auto file = std::make_unique<OpenFile>();
        file->mode = mode;
        const bool opened = mode == Mode::Input ? OpenForInput(real, *file) : OpenForOutput(real, mode, *file);
        if (opened) files[size_t(fileNumber)] = std::move(file);
    } catch (const std::bad_alloc&) {
        Platform::RaiseError(7);
    }
}

void Close(int fileNumber) {
    OpenFile* file = Lookup(fileNumber);
    if (!file) return;
    int error = file->writeError;
    if (file->out) {
        std::FILE* out = file->out.release();
        if (std::fclose(out) != 0 && error == 0) error = FailureErrno();
    }
    files[size_t(fileNumber)].reset();
    if (error != 0) Platform::RaiseError(ErrorFromErrno(error, false));
}

void CloseAll() {
    for (auto& file : files) file.reset();
}

int FreeNumber() {
    for (int n = 1; n <= kMaxFiles; ++n)
        if (!files[size_t(n)]) return n;
    Platform::RaiseError(67);
    return 0;
}

bool IsOpen(int fileNumber) {
    return fileNumber >= 1 && fileNumber <= kMaxFiles && files[size_t(fileNumber)] != nullptr;
}

}  // namespace FileTable

namespace TextFile {

std::string ReadLine(int fileNumber) {
    OpenFile* file = Lookup(fileNumber);
    if (!file) return std::string();
    if (file->mode != FileTable::Mode::Input) {
        Platform::RaiseError(54);
        return std::string();
    }
    return ReadInputLine(*file);
}

void Write(int fileNumber, const std::string& text, bool lineEnd) {
    OpenFile* file = Lookup(fileNumber);
    if (!file) return;
    if (!file->out) {
        Platform::RaiseError(54);
        return;
    }
    std::string all = lineEnd ? text + "\r\n" : text;
    if (std::fwrite(all.data(), 1, all.size(), file->out.get()) != all.size() && file->writeError == 0) {
        file->writeError = FailureErrno();
        Platform::RaiseError(ErrorFromErrno(file->writeError, false));
    }
}

bool IsAtEnd(int fileNumber) {
    OpenFile* file = Lookup(fileNumber);
    if (!file) return false;
    if (file->mode != FileTable::Mode::Input) return true;
    return InputAtEnd(*file);
}

bool Flush(int fileNumber) {
    OpenFile* file = Lookup(fileNumber);
    if (!file) return false;
    if (!file->out) return true;
    if (std::fflush(file->out.get()) != 0 && file->writeError == 0) {
        file->writeError = FailureErrno();
        Platform::RaiseError(ErrorFromErrno(file->writeError, false));
    }
    return file->writeError == 0;
}

}  // namespace TextFile

// ---------------------------------------------------------------- replacing a file

namespace {

// Writes all of text at the file's position: 0, or the errno of the failure.
int WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? FailureErrno() : EIO;
        done += size_t(n);
    }
    return 0;
}

// The file that a path names once its symbolic links are followed, as an
// open follows them; false (error raised) for a link that cannot be read or
// a loop of links.
bool FollowLinks(const std::string& path, std::string& target) {
    fs::path at(path);
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec))) {
            target = at.string();
            return true;
        }
        fs::path link = fs::read_symlink(at, ec);
        if (ec) {
            Platform::RaiseError(ErrorFromErrno(ec.value(), false));
            return false;
        }
        at = link.is_absolute() ? link : at.parent_path() / link;
    }
    Platform::RaiseError(ErrorFromErrno(ELOOP, false));
    return false;
}

// Creates a new file beside target under a name that no entry carries yet, in
// any letter case as the file operations match names, so that a save writes
// into, and on failure removes, only a file of its own. Its descriptor, or -1
// with errno set when none can be made there.
int CreateFileBeside(const std::string& target, mode_t mode, std::string& name) {
    for (int n = 0; n < 1000; ++n) {
        std::string candidate = target + ".tmp" + (n > 0 ? std::to_string(n) : std::string());
        if (FileSystem::FileExists(candidate) || FileSystem::DirectoryExists(candidate)) continue;
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
        if (fd >= 0) name = candidate;
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Gives a new file the owner, group and mode of the file it is to replace;
// false when the process may not give it that owner and group (it then stays
// private to the process).
bool TakeOwnerAndMode(int fd, const struct stat& info) {
    if (::fchown(fd, info.st_uid, info.st_gid) != 0) return false;
    // The mode after the owner: a change of owner clears the set-id bits.
    return ::fchmod(fd, info.st_mode & 07777) == 0;
}

// Writes contents into a file just created as name and closes it; when that
// fails the file is removed again. False, with the error raised, on failure.
bool WriteNewFile(Descriptor& file, const std::string& name, const std::string& contents) {
    int error = WriteAll(file.fd, contents);
    int closeError = CloseDescriptor(file);
    if (error == 0) error = closeError;
    if (error != 0) {
        ::unlink(name.c_str());
        Platform::RaiseError(ErrorFromErrno(error, false));
        return false;
    }
    return true;
}

// Writes contents over an open regular file from its start, cuts it to the
// new length and closes it. The file first gets the room the contents need,
// so that a full disk refuses the save before a byte of the old file changes
// (where the file system cannot reserve room the writes go ahead unreserved).
// False, with the error raised, on failure.
bool WriteInPlace(Descriptor& file, const std::string& contents) {
    int error = 0;
    if (!contents.empty() && ::fallocate(file.fd, FALLOC_FL_KEEP_SIZE, 0, off_t(contents.size())) != 0 &&
        (errno == ENOSPC || errno == EDQUOT))
        error = errno;
    if (error == 0) error = WriteAll(file.fd, contents);
    if (error == 0 && ::ftruncate(file.fd, off_t(contents.size())) != 0) error = FailureErrno();
    int closeError = CloseDescriptor(file);
    if (error == 0) error = closeError;
    if (error != 0) {
        Platform::RaiseError(ErrorFromErrno(error, false));
        return false;
    }
    return true;
}

}  // namespace

namespace FileSystem {

std::string Separator() { return std::string(1, char(fs::path::preferred_separator)); }

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return (fs::path(folder) / fs::path(name)).string();
}

std::string ResolvePath(const std::string& path) {
    std::error_code ec;
    if (path.empty() || fs::exists(fs::symlink_status(path, ec))) return path;
    fs::path p(path);
    fs::path parent = p.parent_path();
    std::string name = p.filename().string();
    if (name.empty()) return path;
    std::string folder = parent.empty() ? std::string(".") : ResolvePath(parent.string());
    std::string match;
    int matches = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (EqualNoCase(entry, name)) {
            match = entry;
            ++matches;
        }
    }
    // A name that is missing (or ambiguous) stays as given, in the folder as it exists.
    if (matches != 1) match = name;
    return parent.empty() ? match : (fs::path(folder) / match).string();
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(ResolvePath(path), ec);
}

bool DirectoryExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(ResolvePath(path), ec);
}

bool ReplaceFile(const std::string& path, const std::string& contents) {
    if (IsBadName(path)) {
        Platform::RaiseError(64);
        return false;
    }
    std::string target;
    if (!FollowLinks(ResolvePath(path), target)) return false;

    // The target's own open for output, without cutting it: whatever that open
    // refuses (a read-only file, a folder...) the save refuses with its error.
    // The open does not wait (a FIFO without a reader is refused at once), and
    // what it opens must be a regular file: a FIFO, a socket or a device is
    // refused before a byte is written, as a write into a FIFO whose reader
    // never reads would wait for good.
    struct stat info {};
    Descriptor old(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (old.fd < 0 && errno != ENOENT) {
        Platform::RaiseError(ErrorFromErrno(errno, false));
        return false;
    }
    const bool exists = old.fd >= 0;
    if (exists && !KeepRegularFile(old, &info)) return false;

    // The new file starts private when it is to take an existing file's mode.
    std::string partial;
    Descriptor fresh(CreateFileBeside(target, exists ? 0600 : 0666, partial));
    if (fresh.fd < 0) {
        // No new file beside the target (a read-only folder, a name too long
        // for one): the target itself is written, as its own open would.
        if (exists) return WriteInPlace(old, contents);
        Descriptor created(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666));
        if (created.fd < 0) {
            Platform::RaiseError(ErrorFromErrno(errno, false));
            return false;
        }
        return WriteNewFile(created, target, contents);
    }

    // A target with further links keeps them, and one whose owner the new file
    // cannot take keeps its owner: once the new file holds all of the
    // contents, they are copied into the target itself.
    bool copyInPlace = exists && (info.st_nlink > 1 || !TakeOwnerAndMode(fresh.fd, info));
    if (!WriteNewFile(fresh, partial, contents)) return false;
    if (copyInPlace) {
        bool copied = WriteInPlace(old, contents);
        ::unlink(partial.c_str());
        return copied;
    }
    if (::rename(partial.c_str(), target.c_str()) != 0) {
        int error = errno;
        ::unlink(partial.c_str());
        Platform::RaiseError(ErrorFromErrno(error, false));
        return false;
    }
    return true;
}

}  // namespace FileSystem
