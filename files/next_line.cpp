// TakeLineAt: splits clipboard text into lines for FL and the I family.
#include "files/files.h"

std::string TakeLineAt(const std::string& text, size_t& offset) {
    if (offset >= text.size()) {
        offset = text.size();
        return std::string();
    }
    size_t end = text.find_first_of("\r\n", offset);
    if (end == std::string::npos) {
        std::string line = text.substr(offset);
        offset = text.size();
        return line;
    }
    std::string line = text.substr(offset, end - offset);
    size_t skip = 1;
    // CR LF and LF CR are one line end; CR CR or LF LF are two.
    if (end + 1 < text.size() && (text[end + 1] == '\r' || text[end + 1] == '\n') && text[end + 1] != text[end])
        skip = 2;
    offset = end + skip;
    return line;
}
