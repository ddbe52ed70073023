// The script port's argument parser: a command line matched against a command's template.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/rexx.h"
#include "platform/utility.h"

namespace {

// One entry of a template, such as A=ALL/K: names before the first slash, then a flag for each
// modifier. ParseRexxArgs keeps items[i] and args[i] in step, so one index finds both.
struct TemplateItem {
    std::vector<std::string> names;  // the keyword and its aliases ("A=ALL")
    bool required = false, keyword = false, toggle = false, numeric = false, rest = false, multiple = false;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The items of a template; false for a modifier the parser does not know.
bool ReadTemplate(const char *argTemplate, std::vector<TemplateItem> &items, std::string &why)
{
    const std::string t = argTemplate ? argTemplate : "";
    size_t pos = 0;
    while (pos < t.size()) {
        size_t end = t.find(',', pos);
        if (end == std::string::npos) end = t.size();
        const std::string entry = t.substr(pos, end - pos);
        pos = end + 1;
        TemplateItem item;
        const size_t slash = entry.find('/');
        const std::string names = entry.substr(0, slash);
        // Splits at each equals sign and skips empty pieces: A=ALL pushes A and moves n to 2, then
        // pushes ALL and moves n to 6, past the size of 5, which ends the loop.
        for (size_t n = 0; n <= names.size();) {
            size_t eq = names.find('=', n);
            if (eq == std::string::npos) eq = names.size();
            if (eq > n) item.names.push_back(names.substr(n, eq - n));
            n = eq + 1;
        }
        for (size_t m = slash; m != std::string::npos && m + 1 < entry.size(); m = entry.find('/', m + 1)) {
            // Setting bit 0x20 folds a letter to lower case, so /K and /k are the same. Only the
            // one character after each slash is read.
            switch (entry[m + 1] | 0x20) {
            case 'a': item.required = true; break;
            case 'k': item.keyword = true; break;
            case 's': item.toggle = true; break;
            case 'n': item.numeric = true; break;
            case 'f': item.rest = true; break;
            case 'm': item.multiple = true; break;
            default: why = "bad template item " + entry; return false;
            }
        }
        // Error messages take names[0] unchecked, so an item without a name must not get through.
        // An empty entry, as between two commas, ends here.
        if (item.names.empty()) {
            why = "bad template item " + entry;
            return false;
        }
        items.push_back(item);
    }
    return true;
}

// Reads one argument at pos: a quoted string with its * escapes, or a run up to a blank.
// quoted tells which it was; false for a quote left open.
bool ReadToken(const std::string &line, size_t &pos, std::string &token, bool &quoted, std::string &why)
{
    token.clear();
    // Only a quote at the very start opens a quoted string. Inside an unquoted run it is an
    // ordinary character, so a"b c" reads as a"b and then c".
    quoted = line[pos] == '"';
    if (!quoted) {
        while (pos < line.size() && !IsBlank(line[pos])) token += line[pos++];
        return true;
    }
    for (pos++; pos < line.size(); pos++) {
        char c = line[pos];
        if (c == '"') {
            // pos ends just past the closing quote, and no blank has to follow: "a"b gives a, and
            // the next read starts at b.
            pos++;
            return true;
        }
        // A star takes the next character with it, so *" does not close the string and ** gives
        // one star.
        if (c == '*' && pos + 1 < line.size()) {
            const char e = line[++pos];
            c = (e | 0x20) == 'n' ? '\n' : (e | 0x20) == 'e' ? '\x1b' : e;
        }
        token += c;
    }
    why = "unterminated quoted string";
    return false;
}

// The rest of the line from pos: a single quoted string loses its quotes and escapes, anything
// else stands as written without its trailing blanks.
bool ReadRest(const std::string &line, size_t pos, std::string &value, std::string &why)
{
    size_t end = line.size();
    while (end > pos && IsBlank(line[end - 1])) end--;
    if (pos < end && line[pos] == '"') {
        size_t p = pos;
        bool quoted;
        std::string token;
        if (!ReadToken(line, p, token, quoted, why)) return false;
        // The quotes go only if the string reaches the trimmed end; "a b" c stays whole, quotes
        // included.
        if (p == end) {
            value = token;
            return true;
        }
    }
    value = line.substr(pos, end - pos);
    return true;
}

bool ReadNumber(const std::string &text, int32_t &number)
{
    if (text.empty()) return false;
    errno = 0;
    char *end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // strtoll skips leading blanks and stops quietly at the first bad character, so both are
    // tested here: 12x leaves end at x and fails. errno catches values beyond long long, the range
    // test those beyond int32_t.
    if (*end || errno || v < INT32_MIN || v > INT32_MAX || IsBlank(text[0])) return false;
    number = int32_t(v);
    return true;
}

// Gives item its value; false when a number does not read or a single value comes twice.
bool SetValue(const TemplateItem &item, RexxArg &arg, const std::string &value, std::string &why)
{
    if (item.multiple) {
        arg.multi.push_back(value);
        arg.given = 1;
        return true;
    }
    if (arg.given) {
        why = item.names[0] + " given twice";
        return false;
    }
    if (item.numeric && !ReadNumber(value, arg.number)) {
        why = item.names[0] + " needs a number, not \"" + value + "\"";
        return false;
    }
    arg.text = value;
    arg.given = 1;
    return true;
}

// Matches any item, not only those marked /K, so a positional item can also be filled by name. The
// first match in template order wins; -1 means none.
int FindKeyword(const std::vector<TemplateItem> &items, const std::string &word)
{
    for (size_t i = 0; i < items.size(); i++)
        for (const std::string &n : items[i].names)
            if (Stricmp(n.c_str(), word.c_str()) == 0) return int(i);
    return -1;
}

}  // namespace

bool ParseRexxArgs(const char *argTemplate, const char *text, std::vector<RexxArg> &args, std::string &why)
{
    std::vector<TemplateItem> items;
    args.clear();
    if (!ReadTemplate(argTemplate, items, why)) return false;
    args.assign(items.size(), RexxArg{});
    const std::string line = text ? text : "";
    size_t pos = 0;
    for (;;) {
        while (pos < line.size() && IsBlank(line[pos])) pos++;
        if (pos >= line.size()) break;
        const size_t start = pos;
        std::string token;
        bool quoted;
        if (!ReadToken(line, pos, token, quoted, why)) return false;
        // 1. A keyword, alone or as KEY=value.
        int k = -1;
        bool joined = false;
        // A quoted word is never tried as a keyword, so a script can pass text that happens to
        // equal one.
        if (!quoted) {
            k = FindKeyword(items, token);
            const size_t eq = token.find('=');
            if (k < 0 && eq != std::string::npos && eq > 0) {
                k = FindKeyword(items, token.substr(0, eq));
                if (k >= 0) {
                    joined = true;
                    // Goes back to just after the equals sign, because ReadToken stopped at the
                    // first blank: for KEY="a b" it read KEY="a, and the value must be read again
                    // from its quote.
                    pos = start + eq + 1;
                }
            }
        }
        if (k >= 0) {
            const TemplateItem &item = items[size_t(k)];
            RexxArg &arg = args[size_t(k)];
            if (item.toggle) {
                if (joined) {
                    why = item.names[0] + " is a switch and takes no value";
                    return false;
                }
                // A switch skips SetValue, so giving it twice is no error.
                arg.given = 1;
                continue;
            }
            if (!joined)
                while (pos < line.size() && IsBlank(line[pos])) pos++;
            std::string value;
            if (item.rest) {
                if (!ReadRest(line, pos, value, why)) return false;
                pos = line.size();
            } else {
                if (pos >= line.size() || (joined && IsBlank(line[pos]))) {
                    why = item.names[0] + " needs a value";
                    return false;
                }
                bool q;
                if (!ReadToken(line, pos, value, q, why)) return false;
            }
            if (!SetValue(item, arg, value, why)) return false;
            continue;
        }
        // 2. Positional: the first item neither switch nor keyword still open takes it.
        size_t slot = 0;
        // A positional /M item never closes, so it takes every later positional argument, and the
        // items after it can be filled only by name.
        while (slot < items.size() &&
               (items[slot].toggle || items[slot].keyword || (args[slot].given && !items[slot].multiple)))
            slot++;
        if (slot == items.size()) {
            why = "unexpected argument \"" + token + "\"";
            return false;
        }
        if (items[slot].rest) {
            // Reads from start, not pos, since the token already taken is the first part of the
            // rest; token is then overwritten with the whole.
            if (!ReadRest(line, start, token, why)) return false;
            pos = line.size();
        }
        if (!SetValue(items[slot], args[slot], token, why)) return false;
    }
    // 3. Required items.
    for (size_t i = 0; i < items.size(); i++)
        if (items[i].required && !args[i].given) {
            why = "missing argument " + items[i].names[0];
            return false;
        }
    return true;
}
