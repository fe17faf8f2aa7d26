/*
 * Splits the characters of a TGetChar into XML tokens and translates between raw bytes and entity
 * text in both directions. qzGetToken pulls whole UTF-8 characters through GetGroup, finds where
 * the token ends, and only then decodes its entities, so an escaped delimiter does not cut a
 * token. A character read past the end of a token goes back to the source for the next call.
 * Decoding and escaping share one table of five entities and keep no state between calls.
 */
#include "core/xml/xmltoken.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/xml/getchar.h"

namespace {

// The three tables run in parallel: entry i of kCode is the name without its "&", and kCodeLen its
// length. A new entity needs an entry in all three and a higher bound in the loops over them.
char const kCodeChar[] = {'&', '<', '>', '"', '\''};
char const* const kCode[] = {"amp;", "lt;", "gt;", "quot;", "apos;"};
int const kCodeLen[] = {4, 3, 3, 5, 5};

// std::isspace is undefined for negative values other than EOF and depends on the locale above
// 0x7F, hence the range test first.
bool IsSpace(int c) {
    return c >= 0 && c < 0x80 && std::isspace(c);
}
bool IsDelimiter(int c) {
    return c == '<' || c == '>' || c == '=';
}

// Reads one character: a lead byte from 0xC0 on brings the continuation bytes of its UTF-8
// sequence. A byte that cannot continue it (text in another encoding, a cut sequence) is
// left for the next character, so markup after a stray byte is still markup.
// Returns the number of bytes stored in group (0 at the end of input).
int GetGroup(TGetChar* source, unsigned char group[4]) {
    int c = source->DoGetChar();
    if (c < 0) return 0;
    group[0] = static_cast<unsigned char>(c);
    int extra = c >= 0xF0 ? 3 : (c >= 0xE0 ? 2 : (c >= 0xC0 ? 1 : 0));
    int n = 1;
    for (int i = 0; i < extra; ++i) {
        int d = source->DoGetChar();
        if (d < 0) break;
        // Latin-1 "é<" is 0xE9 0x3C: 0xE9 asks for two more bytes, 0x3C is no continuation, so it
        // goes back and the group is 0xE9 alone.
        if (d < 0x80 || d > 0xBF) {
            source->UngetChar(d);
            break;
        }
        group[n++] = static_cast<unsigned char>(d);
    }
    return n;
}

// A character reference's number ("65;" or "x41;"); *end is behind the ";". False when the
// text is no reference.
bool ReadReference(char const* p, char const* limit, int* value, char const** end) {
    int base = 10;
    if (p < limit && (*p == 'x' || *p == 'X')) {
        base = 16;
        ++p;
    }
    char const* digits = p;
    long v = 0;
    while (p < limit && (base == 10 ? std::isdigit(static_cast<unsigned char>(*p))
                                    : std::isxdigit(static_cast<unsigned char>(*p)))) {
        int d = std::isdigit(static_cast<unsigned char>(*p)) ? *p - '0' : (std::tolower(*p) - 'a' + 10);
        // Masking to 24 bits keeps v * 16 + 15 inside a 32-bit long however many digits come, and
        // leaves the low byte unchanged: "321;" gives 321 & 0xFF = 65, "A".
        v = (v * base + d) & 0xFFFFFF;  // only the low eight bits count in the end
        ++p;
    }
    if (p == digits || p >= limit || *p != ';') return false;
    *value = static_cast<int>(v & 0xFF);
    *end = p + 1;
    return true;
}

}  // namespace

void removeXMLEscapeChars(std::string* text, bool* entityFirst) {
    if (entityFirst) *entityFirst = false;
    if (text->find('&') == std::string::npos) return;
    char const* p = text->data();
    char const* limit = p + text->size();
    std::string out;
    out.reserve(text->size());
    // One pass over the input: decoded output is not looked at again, so "&amp;lt;" becomes "&lt;"
    // and not "<".
    while (p < limit) {
        if (*p != '&') {
            out.push_back(*p++);
            continue;
        }
        bool first = p == text->data();
        bool decoded = false;
        for (int i = 0; i < 5 && !decoded; ++i) {
            if (limit - p - 1 >= kCodeLen[i] && std::memcmp(p + 1, kCode[i], kCodeLen[i]) == 0) {
                out.push_back(kCodeChar[i]);
                p += 1 + kCodeLen[i];
                decoded = true;
            }
        }
        int value = 0;
        char const* end = nullptr;
        if (!decoded && limit - p > 2 && p[1] == '#' && ReadReference(p + 2, limit, &value, &end)) {
            out.push_back(static_cast<char>(value));
            p = end;
            decoded = true;
        }
        if (decoded) {
            if (first && entityFirst) *entityFirst = true;
        } else {
            // An unknown or unfinished entity such as "&foo;" or "&#;" stays in the text as it is,
            // starting with its "&".
            out.push_back(*p++);
        }
    }
    text->swap(out);
}

void removeXMLEscapeChars(str& text, int* length, bool* entityFirst) {
    unsigned int n = length ? static_cast<unsigned int>(*length) : text.length();
    if (n > text.length()) n = text.length();
    std::string work(text.c_str(), n);
    std::string tail(text.c_str() + n);
    removeXMLEscapeChars(&work, entityFirst);
    // Each decoded entity shortens the text by at least three bytes, so an equal size means that
    // nothing was decoded.
    if (work.size() == n) return;
    text = str((work + tail).c_str());
    if (length) *length = static_cast<int>(work.size());
}

void qzGetToken(TGetChar* source, std::string* token, bool* quoted, bool* entityFirst) {
    token->clear();
    *quoted = false;
    unsigned char group[4];
    int n;
    do {
        n = GetGroup(source, group);
        if (n == 0) return;  // end of input
    } while (n == 1 && IsSpace(group[0]));

    if (n == 1 && IsDelimiter(group[0])) {
        token->push_back(static_cast<char>(group[0]));
    } else if (n == 1 && group[0] == '"') {
        *quoted = true;
        while ((n = GetGroup(source, group)) > 0) {
            if (n == 1 && group[0] == '"') break;
            token->append(reinterpret_cast<char*>(group), n);
        }
    } else {
        token->append(reinterpret_cast<char*>(group), n);
        while ((n = GetGroup(source, group)) > 0) {
            if (n == 1 && (IsSpace(group[0]) || IsDelimiter(group[0]))) {
                source->UngetChar(group[0]);
                // "name/>": the "/" becomes a token of its own.
                if (group[0] == '>' && token->size() >= 2 && token->back() == '/') {
                    // Goes back after the ">" because the next call has to read it first: this
                    // relies on the source returning the last character put back first.
                    source->UngetChar('/');
                    token->pop_back();
                }
                break;
            }
            token->append(reinterpret_cast<char*>(group), n);
        }
    }
    removeXMLEscapeChars(token, entityFirst);
}

str qzGetToken(TGetChar* source, bool* quoted, bool* entityFirst, int* length) {
    std::string token;
    bool q = false;
    bool e = false;
    qzGetToken(source, &token, &q, &e);
    if (quoted) *quoted = q;
    if (entityFirst && !token.empty()) *entityFirst = e;
    if (length) *length = static_cast<int>(token.size());
    str result(token.data(), token.size());
    return result;
}

void AppendXmlSafe(std::string* out, char const* text) {
    if (!text) return;
    for (char const* p = text; *p; ++p) {
        signed char c = static_cast<signed char>(*p);
        // As a signed char, bytes 0x80 to 0xFF are negative, so this one test catches them along
        // with the control bytes.
        if (c < 32) {
            char number[8];
            // The longest result, "&#255;", takes seven bytes with its terminator.
            std::snprintf(number, sizeof number, "&#%u;", static_cast<unsigned char>(*p));
            out->append(number);
            continue;
        }
        int entity = -1;
        for (int i = 0; i < 5; ++i) {
            if (*p == kCodeChar[i]) entity = i;
        }
        if (entity >= 0) {
            out->push_back('&');
            out->append(kCode[entity]);
        } else {
            out->push_back(*p);
        }
    }
}

str xmlSafeString(char const* text) {
    std::string out;
    if (text) out.reserve(2 * std::strlen(text));
    AppendXmlSafe(&out, text);
    return str(out.c_str());
}
