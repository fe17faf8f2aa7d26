// Every user-visible text of the program, by label. Texts come from spreadsheet-style XML
// files ("strings.xml" and the string files of the user and common folders); a lookup
// fills the text's "%" codes with arguments or with the texts of other labels. A label
// that cannot be resolved gives "#####" and a log line, so the gap shows on screen.
#pragma once

#include <list>
#include <map>

#include "core/base/str.h"

class TStringTable {
public:
    TStringTable() = default;
    ~TStringTable() = default;
    TStringTable(TStringTable const&) = delete;
    TStringTable& operator=(TStringTable const&) = delete;

    // Empties the table, then merges the file.
    bool LoadStringTable(str name);
    // Adds the rows of a logical file (plain or "ZXML"); later rows replace earlier texts.
    // False when the file cannot be opened or its container is broken (the table is unchanged).
    bool MergeStringTable(str name);
    // Adds the rows of text held in memory (NUL-terminated); source names it in the log line
    // for a label the text gives twice.
    void MergeText(char* text, char const* source = "(text)");

    str GetString(str label, unsigned int count, str* arguments);
    str GetString(str label, str a1 = str(), str a2 = str(), str a3 = str(), str a4 = str(), str a5 = str());
    // Appends the labels meant for the movie player.
    void GetFlashStrings(std::list<str>& labels);

    // True when the last LoadStringTable succeeded.
    bool IsLoaded() const { return mLoaded; }
    bool HasLabel(str const& label) const { return mStrings.count(label) != 0; }
    unsigned long Count() const { return mStrings.size(); }

private:
    // The stored text of a label, or false.
    bool Find(str const& label, str* text) const;

    std::map<str, str> mStrings;
    bool mLoaded = false;
};

// Reads one cell of a row: returns the position just behind the "<" that ends the cell's
// text, or null when the row (ending at rowEnd; null for the last row) holds no further cell.
char* GetRowString(char* rowEnd, char* start, str* cell);

// True when the text is empty or holds no byte from 0xC0 up (no UTF-8 lead byte).
bool SafeString(str text);
