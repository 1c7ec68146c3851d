// Folder listings: the entries of one folder whose names match wildcard
// patterns, with their sizes and modification times, read in-process.
#include <fnmatch.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "platform/file_system.h"
#include "platform/runtime_errors.h"
#include "platform/text_conversions.h"

namespace fs = std::filesystem;

namespace {

// The folder as the file operations find it: "" is the working folder, a
// trailing separator is dropped, and the letter case is matched as elsewhere.
std::string FolderPath(const std::string& folder) {
    std::string path = folder.empty() ? std::string(".") : folder;
    while (path.size() > 1 && path.back() == char(fs::path::preferred_separator)) path.pop_back();
    return FileSystem::ResolvePath(path);
}

int ListingError(const std::error_code& ec) {
    switch (ec.value()) {
        case ENOENT:
        case ENOTDIR: return 76;  // path not found
        case EACCES:
        case EPERM: return 70;  // permission denied
        default: return 75;     // path/file access error
    }
}

// fnmatch would also read [...] sets and backslash escapes; escaping them
// leaves * and ? as the only wildcards.
std::string WildcardsOnly(const std::string& pattern) {
    std::string escaped;
    for (char c : pattern) {
        if (c == '[' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

bool MatchesAny(const std::string& name, const std::vector<std::string>& patterns) {
    for (const std::string& pattern : patterns) {
        // A C-string match would stop at a NUL byte and match more than the pattern says.
        if (pattern.find('\0') != std::string::npos) continue;
        if (fnmatch(WildcardsOnly(pattern).c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
    }
    return false;
}

// The modification time in local time; false when it cannot be read.
bool LocalModificationTime(const fs::directory_entry& entry, DirectoryEntry& listed) {
    std::error_code ec;
    const fs::file_time_type written = entry.last_write_time(ec);
    if (ec) return false;
    const auto system = std::chrono::file_clock::to_sys(written);
    const time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(system));
    tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return false;
    listed.year = local.tm_year + 1900;
    listed.month = local.tm_mon + 1;
    listed.day = local.tm_mday;
    listed.hour = local.tm_hour;
    listed.minute = local.tm_min;
    return true;
}

}  // namespace

namespace FileSystem {

std::vector<DirectoryEntry> ListDirectory(const std::string& folder, const std::vector<std::string>& patterns) {
    std::vector<DirectoryEntry> entries;
    std::error_code ec;
    fs::directory_iterator it(FolderPath(folder), ec);
    if (ec) {
        Platform::RaiseError(ListingError(ec));
        return entries;
    }
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        DirectoryEntry listed;
        listed.name = it->path().filename().string();
        if (!MatchesAny(listed.name, patterns)) continue;
        // Links count as what they point to; other kinds of entry, and
        // entries that vanish while the folder is read, are left out.
        std::error_code typeError;
        listed.isFolder = it->is_directory(typeError);
        if (!listed.isFolder) {
            if (!it->is_regular_file(typeError)) continue;
            listed.size = uint64_t(it->file_size(typeError));
            if (typeError) continue;
        }
        if (!LocalModificationTime(*it, listed)) continue;
        entries.push_back(listed);
    }
    if (ec) {
        Platform::RaiseError(ListingError(ec));
        return {};
    }
    std::sort(entries.begin(), entries.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) {
        const std::string upperA = Text::ToUpper(a.name), upperB = Text::ToUpper(b.name);
        return upperA != upperB ? upperA < upperB : a.name < b.name;
    });
    return entries;
}

std::string FullPath(const std::string& path) {
    std::error_code ec;
    fs::path full = fs::absolute(FolderPath(path), ec).lexically_normal();
    if (ec) return FolderPath(path);
    std::string text = full.string();
    while (text.size() > 1 && text.back() == char(fs::path::preferred_separator)) text.pop_back();
    return text;
}

}  // namespace FileSystem
