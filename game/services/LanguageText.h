#pragma once
// How the language components turn a content text into what is shown: the two characters
// backslash + "n" and every "*" become line breaks.

#include <string>
#include <string_view>

namespace sc {

inline std::string LanguageLineBreaks(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(s[i] == '*' ? '\n' : s[i]);
        }
    }
    return out;
}

}  // namespace sc
