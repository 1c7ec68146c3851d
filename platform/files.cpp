#include "platform/files.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "platform/errors.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace {

struct OpenFile {
    FileTable::Mode mode = FileTable::Mode::Input;
    std::string data;  // input: the whole file
    size_t position = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out{nullptr, std::fclose};
    bool writeFailed = false;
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
        case ENOSPC: return 61;
        default: return 75;
    }
}

bool MatchPattern(const std::string& name, size_t n, const std::string& pattern, size_t p) {
    while (p < pattern.size()) {
        char pc = pattern[p];
        if (pc == '*') {
            for (size_t k = n; k <= name.size(); ++k)
                if (MatchPattern(name, k, pattern, p + 1)) return true;
            return false;
        }
        if (n >= name.size()) return false;
        char a = name[n], b = pc;
        if (a >= 'a' && a <= 'z') a = char(a - 32);
        if (b >= 'a' && b <= 'z') b = char(b - 32);
        if (pc != '?' && a != b) return false;
        ++n;
        ++p;
    }
    return n == name.size();
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    return Text::ToUpper(a) == Text::ToUpper(b);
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
    if (path.empty() || path.find('\0') != std::string::npos) {
        Platform::RaiseError(64);
        return;
    }
    std::string real = FileSystem::ResolvePath(path);
    std::error_code ec;
    if (fs::is_directory(real, ec)) {
        Platform::RaiseError(75);
        return;
    }
    auto file = std::make_unique<OpenFile>();
    file->mode = mode;
    if (mode == Mode::Input) {
        std::FILE* in = std::fopen(real.c_str(), "rb");
        if (!in) {
            Platform::RaiseError(ErrorFromErrno(errno, true));
            return;
        }
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) file->data.append(buffer, n);
        bool failed = std::ferror(in);
        std::fclose(in);
        if (failed) {
            Platform::RaiseError(57);
            return;
        }
    } else {
        std::FILE* out = std::fopen(real.c_str(), mode == Mode::Output ? "wb" : "ab");
        if (!out) {
            Platform::RaiseError(ErrorFromErrno(errno, false));
            return;
        }
        file->out.reset(out);
    }
    files[size_t(fileNumber)] = std::move(file);
}

void Close(int fileNumber) {
    OpenFile* file = Lookup(fileNumber);
    if (!file) return;
    bool failed = file->writeFailed;
    if (file->out) {
        std::FILE* out = file->out.release();
        if (std::fclose(out) != 0) failed = true;
    }
    files[size_t(fileNumber)].reset();
    if (failed) Platform::RaiseError(57);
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
    const std::string& d = file->data;
    size_t& p = file->position;
    if (p >= d.size()) {
        Platform::RaiseError(62);
        return std::string();
    }
    size_t start = p;
    while (p < d.size() && d[p] != '\r' && d[p] != '\n') ++p;
    std::string line = d.substr(start, p - start);
    if (p < d.size()) {
        char first = d[p++];
        // CR LF and LF CR end one line; CR CR or LF LF end two.
        if (p < d.size() && (d[p] == '\r' || d[p] == '\n') && d[p] != first) ++p;
    }
    return line;
}

void Write(int fileNumber, const std::string& text, bool lineEnd) {
    OpenFile* file = Lookup(fileNumber);
    if (!file) return;
    if (!file->out) {
        Platform::RaiseError(54);
        return;
    }
    std::string all = lineEnd ? text + "\r\n" : text;
    if (std::fwrite(all.data(), 1, all.size(), file->out.get()) != all.size()) {
        if (!file->writeFailed) Platform::RaiseError(57);
        file->writeFailed = true;
    }
}

bool IsAtEnd(int fileNumber) {
    OpenFile* file = Lookup(fileNumber);
    if (!file) return false;
    if (file->mode != FileTable::Mode::Input) return true;
    return file->position >= file->data.size();
}

bool Flush(int fileNumber) {
    OpenFile* file = Lookup(fileNumber);
    if (!file) return false;
    if (!file->out) return true;
    if (std::fflush(file->out.get()) != 0 || file->writeFailed) {
        if (!file->writeFailed) Platform::RaiseError(57);
        file->writeFailed = true;
        return false;
    }
    return true;
}

}  // namespace TextFile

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
    if (matches != 1) return path;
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

std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> names;
    std::error_code ec;
    std::string where = folder.empty() ? std::string(".") : ResolvePath(folder);
    for (fs::directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string name = it->path().filename().string();
        if (MatchPattern(name, 0, pattern, 0)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void DeleteFiles(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> names = ListFiles(folder, pattern);
    if (names.empty()) {
        Platform::RaiseError(53);
        return;
    }
    for (const std::string& name : names) {
        std::error_code ec;
        fs::remove(JoinPath(folder.empty() ? std::string() : ResolvePath(folder), name), ec);
        if (ec) {
            Platform::RaiseError(ErrorFromErrno(ec.value(), false));
            return;
        }
    }
}

bool Rename(const std::string& source, const std::string& target) {
    std::error_code ec;
    fs::rename(source, target, ec);
    if (ec) {
        Platform::RaiseError(ErrorFromErrno(ec.value(), false));
        return false;
    }
    return true;
}

bool Remove(const std::string& path) {
    std::error_code ec;
    bool removed = fs::remove(path, ec);
    if (ec) {
        Platform::RaiseError(ErrorFromErrno(ec.value(), false));
        return false;
    }
    return removed;
}

}  // namespace FileSystem
