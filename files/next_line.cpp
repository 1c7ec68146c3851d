// TakeNextLine: splits clipboard text into lines for FL and the I family.
#include "files/files.h"

std::string TakeNextLine(std::string& text) {
    size_t end = text.find_first_of("\r\n");
    if (end == std::string::npos) {
        std::string line;
        line.swap(text);
        return line;
    }
    std::string line = text.substr(0, end);
    size_t skip = 1;
    // CR LF and LF CR are one line end; CR CR or LF LF are two.
    if (end + 1 < text.size() && (text[end + 1] == '\r' || text[end + 1] == '\n') && text[end + 1] != text[end])
        skip = 2;
    text.erase(0, end + skip);
    return line;
}
