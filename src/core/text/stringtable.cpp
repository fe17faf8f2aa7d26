/*
 * Fills a label-to-text map from spreadsheet-style XML and answers lookups by expanding the
 * percent codes in the stored text. Loading reads a whole file, unpacks it when it is a container
 * and passes NUL-terminated text to MergeText, which takes two cells from each row through
 * GetRowString. Both GetString overloads end in one expander, which resolves nested labels one
 * level deep through Find. Rows have to be merged before a lookup, since a label absent from the
 * map gives the missing marker.
 */
#include "core/text/stringtable.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/platform/platform.h"
#include "core/xml/xmltoken.h"
#include "core/xml/zxml.h"

namespace {

str const kMissing("#####");

// An empty name also gives true, so GetString handles "%%" before it asks.
bool IsNumeric(std::string const& name) {
    for (char c : name) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

char* GetRowString(char* rowEnd, char* start, str* cell) {
    if (!start) return nullptr;
    char* data = std::strstr(start, "<Data");
    if (!data) {
        // No cell anywhere further: the empty text, counted as found.
        if (cell) *cell = str("");
        return start + std::strlen(start);
    }
    // A cell behind the next "<Row" belongs to that row, so this row has run out of cells.
    if (rowEnd && data >= rowEnd) return nullptr;
    char* open = std::strchr(data + 5, '>');
    if (!open) return nullptr;
    char* close = std::strchr(open + 1, '<');
    if (!close) return nullptr;
    // The text is cut at the raw '<' first and unescaped afterwards, so an escaped bracket inside
    // a cell cannot end it early.
    std::string text(open + 1, static_cast<size_t>(close - open - 1));
    removeXMLEscapeChars(&text, nullptr);
    if (cell) *cell = str(text.data(), text.size());
    return close + 1;
}

bool SafeString(str text) {
    for (char const* p = text.c_str(); *p; ++p) {
        // Without the cast, a byte such as 0xC3 would be negative where char is signed and would
        // pass the test.
        if (static_cast<unsigned char>(*p) >= 0xC0) return false;
    }
    return true;
}

bool TStringTable::LoadStringTable(str name) {
    // Cleared before the file is opened, so a failed load leaves an empty table, not the old
    // texts.
    mStrings.clear();
    mLoaded = MergeStringTable(name);
    return mLoaded;
}

bool TStringTable::MergeStringTable(str name) {
    TFile* file = qz_open(name.c_str(), kFileRead);
    if (!file) return false;
    qz_seek(file, 0, kSeekFromEnd);
    long size = qz_tell(file);
    qz_seek(file, 0, kSeekFromStart);
    if (size < 0 || size > 0x7FFFFFFFl) {
        qz_close(file);
        return false;
    }
    std::vector<char> bytes(static_cast<size_t>(size) + 1, '\0');
    unsigned long got = qz_read(file, bytes.data(), static_cast<unsigned long>(size));
    qz_close(file);
    // A short read leaves fewer bytes than the size promised; the terminator moves to the end of
    // what arrived.
    bytes.resize(got + 1);
    bytes[got] = '\0';

    if (TZxml::IsContainer(bytes.data(), got)) {
        std::string text;
        if (!TZxml::Inflate(bytes.data(), got, &text, name.c_str())) return false;
        std::vector<char> plain(text.begin(), text.end());
        plain.push_back('\0');
        MergeText(plain.data(), name.c_str());
        return true;
    }
    MergeText(bytes.data(), name.c_str());
    return true;
}

void TStringTable::MergeText(char* text, char const* source) {
    if (!text) return;
    // A label given twice in one file is a slip in that file: the later row still wins, but
    // the earlier text would vanish without a word. (A later file that repeats a label is how
    // a translation replaces texts: no line for that.)
    std::set<str> given;
    // Holds the labels already logged, so a label given three times makes one log line.
    std::set<str> reported;
    char* row = std::strstr(text, "<Row");
    while (row) {
        char* start = row + 4;
        char* next = std::strstr(start, "<Row");
        str label;
        char* after = GetRowString(next, start, &label);
        if (after) {
            str value("");
            // A row with a label but no second cell stores an empty text, which still counts as a
            // known label.
            if (!GetRowString(next, after, &value)) value = str("");
            if (!given.insert(label).second && reported.insert(label).second)
                WriteDbg("Strings %s: the label '%s' is given more than once; its last row is used", source,
                         label.c_str());
            mStrings[label] = value;
        }
        row = next;
    }
}

bool TStringTable::Find(str const& label, str* text) const {
    auto found = mStrings.find(label);
    if (found == mStrings.end()) return false;
    *text = found->second;
    return true;
}

// Expands "%%" to a percent sign, "%1%" to the first argument and "%NAME%" to the text stored for
// NAME. Inserted text is not scanned again, so labels that name each other cannot loop.
str TStringTable::GetString(str label, unsigned int count, str* arguments) {
    str stored;
    bool ok = Find(label, &stored);
    std::string result;
    char const* text = stored.c_str();
    for (char const* p = text; ok && *p; ++p) {
        if (*p != '%') {
            result.push_back(*p);
            continue;
        }
        char const* close = std::strchr(p + 1, '%');
        if (!close) {
            WriteDbg("Non-matched percent (%%) escape found in string %s, '%s'", label.c_str(), text);
            result.append(p);  // the rest is copied as it stands
            break;
        }
        std::string name(p + 1, static_cast<size_t>(close - p - 1));
        // Stands on the closing percent; the loop's increment then steps past it.
        p = close;
        if (name.empty()) {
            result.push_back('%');
        } else if (IsNumeric(name)) {
            // strtoul reports overflow through errno and does not clear it on success, so an old
            // value must go first.
            errno = 0;
            unsigned long n = std::strtoul(name.c_str(), nullptr, 10);
            if (errno != 0 || n < 1 || n > count || !arguments) {
                WriteDbg(
                    " ##### : The placeholder %%%s%% in label '%s' has no argument (arguments given: %u)",
                    name.c_str(), label.c_str(), arguments ? count : 0u);
                return kMissing;
            }
            str const& argument = arguments[n - 1];
            char const* a = argument.c_str();
            unsigned int length = argument.length();
            if (a[0] != '%') {
                result.append(a);
            } else if (length == 2 && a[1] == '%') {
                // An argument of "%%" stands for one percent sign, as it does in a stored text.
                result.push_back('%');
            } else if (length > 2 && a[length - 1] == '%') {
                str inner;
                // An argument can itself name a label: "%NAME%" has length 6, so the 4 characters
                // from a + 1 are looked up.
                if (!Find(str(a + 1, length - 2), &inner)) {
                    ok = false;
                    break;
                }
                result.append(inner.c_str());
            } else {
                ok = false;
                break;
            }
        } else {
            str inner;
            if (!Find(str(name.c_str()), &inner)) {
                ok = false;
                break;
            }
            result.append(inner.c_str());
        }
    }
    if (!ok) {
        WriteDbg(" ##### : Missing string for label '%s'", label.c_str());
        return kMissing;
    }
    if (TPlatform::GetConfig("stringtest", str()).to_int() != 0) {
        for (char& c : result) {
            // Works byte by byte and keeps spaces: "Hi you" becomes "xx xxx". The missing marker
            // has returned earlier and stays readable.
            if (c != ' ') c = 'x';
        }
    }
    return str(result.c_str());
}

str TStringTable::GetString(str label, str a1, str a2, str a3, str a4, str a5) {
    str arguments[5] = {a1, a2, a3, a4, a5};
    // The count is 5 however many texts the caller gave, so a code for an omitted one inserts the
    // default str() and does not give the marker.
    return GetString(label, 5, arguments);
}

void TStringTable::GetFlashStrings(std::list<str>& labels) {
    bool found = false;
    for (auto const& entry : mStrings) {
        if (std::strncmp(entry.first.c_str(), "FLASH_", 6) == 0) {
            labels.push_back(entry.first);
            found = true;
        }
    }
    // The second naming pattern counts only when no label starts with "FLASH_".
    if (found) return;
    for (auto const& entry : mStrings) {
        int chapter = 0;
        int scene = 0;
        // One converted number is enough, so "flash12" qualifies as well as "flash12_03".
        if (std::sscanf(entry.first.c_str(), "flash%2d_%2d", &chapter, &scene) >= 1)
            labels.push_back(entry.first);
    }
}
