// rtf_check.h: a check of the converter's output that knows nothing of how it was made.
#pragma once
#include <cctype>
#include <string>

// Whether rtf is well formed as far as groups and control words go: braces balance, and
// every backslash begins a control word, an escaped character or a hexadecimal code.
inline bool WellFormedRtf(const std::string &rtf, std::string &why)
{
    int depth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') ++depth;
        if (c == '}' && --depth < 0) return why = "a group closes at " + std::to_string(i), false;
        if (c != '\\') continue;
        const char next = i + 1 < rtf.size() ? rtf[i + 1] : '\0';
        if (next == '\\' || next == '{' || next == '}' || next == '~') {
            ++i;
        } else if (next == '\'') {
            if (i + 3 >= rtf.size() || !isxdigit(rtf[i + 2]) || !isxdigit(rtf[i + 3]))
                return why = "a bad code at " + std::to_string(i), false;
            i += 3;
        } else if (!isalpha(static_cast<unsigned char>(next))) {
            return why = "a stray backslash at " + std::to_string(i), false;
        }
    }
    if (depth != 0) return why = std::to_string(depth) + " groups left open", false;
    return true;
}
