#pragma once

#include <algorithm>
#include <optional>

// The Windows profile rules on whole characters, as plainly as they can be said, for the
// model test and the fuzz target to check the edits of platform/ProfileText against; either
// string type of characters (UTF-16 units, or code points) will do.
namespace profilerules {

// The blanks that surround a name, a value or a header.
template <typename Char> bool IsBlank(Char c) {
    return c == Char(' ') || c == Char('\t') || c == Char('\r');
}

template <typename String> String Trimmed(String text) {
    while (!text.empty() && IsBlank(text.back()))
        text.pop_back();
    text.erase(text.begin(),
               std::find_if_not(text.begin(), text.end(), [](auto c) { return IsBlank(c); }));
    return text;
}

// The section a line of text heads: blanks aside, it starts with '[' and holds a ']'; the
// name is what lies between the '[' and the last ']', blanks aside.
template <typename String> std::optional<String> HeaderName(const String& line) {
    using Char = typename String::value_type;
    const String text = Trimmed(line);
    const auto close = text.rfind(Char(']'));
    if (text.empty() || text[0] != Char('[') || close == String::npos)
        return std::nullopt;
    return Trimmed(text.substr(1, close - 1));
}

} // namespace profilerules
