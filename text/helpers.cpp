// Text helpers: padding to a width, trimming, and replacing parts of a text.
#include <string>

#include "platform/text_conversions.h"
#include "text/text.h"

namespace {

bool IsWhitespace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The replacement loop shared by both replace routines; searchIn gives the
// text in which the occurrences are looked for (the text itself or an
// upper-case copy of it, of the same length). Replaced parts are never
// searched again, so the result is built in one pass from the text: time
// linear in its length, however many occurrences it holds.
template <typename SearchIn>
std::string ReplaceLoop(const std::string& search, const std::string& replacement, const std::string& text,
                        int16_t maxReplacements, int16_t startPos, SearchIn searchIn) {
    int64_t position = startPos < 1 ? 1 : startPos;
    if (search.empty() || position > int64_t(text.size())) return text;
    const std::string& searched = searchIn(text);
    size_t from = size_t(position - 1);
    std::string working = text.substr(0, from);
    int count = 0;
    for (;;) {
        size_t at = searched.find(search, from);
        if (at == std::string::npos) break;
        working.append(text, from, at - from);
        working += replacement;
        from = at + search.size();
        ++count;
        if (maxReplacements > 0 && count >= maxReplacements) break;
    }
    working.append(text, from, std::string::npos);
    return working;
}

}  // namespace

std::string PadRight(const std::string& text, const std::string& fill, int16_t width) {
    if (int64_t(text.size()) >= width || fill.empty()) return text;
    return text + Text::Repeat(width - int64_t(text.size()), fill[0]);
}

std::string PadLeft(const std::string& text, const std::string& fill, int16_t width) {
    if (int64_t(text.size()) >= width || fill.empty()) return text;
    return Text::Repeat(width - int64_t(text.size()), fill[0]) + text;
}

std::string Trim(const std::string& text) { return Text::TrimLeft(Text::TrimRight(text)); }

std::string TrimWhitespace(const std::string& text) {
    std::string result = Trim(text);
    bool removed = true;
    while (!result.empty() && removed) {
        removed = false;
        if (IsWhitespace(result.front())) {
            result.erase(0, 1);
            removed = true;
        }
        if (!result.empty() && IsWhitespace(result.back())) {
            result.pop_back();
            removed = true;
        }
    }
    return result;
}

std::string ReplaceText(const std::string& search, const std::string& replacement, const std::string& text,
                        int16_t maxReplacements, int16_t startPos) {
    return ReplaceLoop(search, replacement, text, maxReplacements, startPos,
                       [](const std::string& working) -> const std::string& { return working; });
}

std::string ReplaceTextNoCase(const std::string& search, const std::string& replacement,
                              const std::string& text, int16_t maxReplacements, int16_t startPos) {
    std::string upperSearch = Text::ToUpper(search);
    auto upper = [](const std::string& working) { return Text::ToUpper(working); };
    return ReplaceLoop(upperSearch, replacement, text, maxReplacements, startPos, upper);
}
