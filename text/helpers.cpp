// Text helpers: padding to a width, trimming, and replacing parts of a text.
#include <string>

#include "platform/text.h"
#include "text/text.h"

namespace {

bool IsWhitespace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The replacement loop shared by both replace routines; searchIn gives the
// text in which the occurrence is looked for (the working text itself or an
// upper-case copy of it, of the same length).
template <typename SearchIn>
std::string ReplaceLoop(const std::string& search, const std::string& replacement, const std::string& text,
                        int16_t maxReplacements, int16_t startPos, SearchIn searchIn) {
    int64_t position = startPos < 1 ? 1 : startPos;
    if (search.empty() || position > int64_t(text.size())) return text;
    std::string working = text;
    int count = 0;
    for (;;) {
        int64_t at = Text::Find(searchIn(working), search, position);
        if (at == 0) break;
        working = Text::Left(working, at - 1) + replacement + Text::Mid(working, at + int64_t(search.size()));
        position = at + int64_t(replacement.size());
        ++count;
        if (maxReplacements > 0 && count >= maxReplacements) break;
    }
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
