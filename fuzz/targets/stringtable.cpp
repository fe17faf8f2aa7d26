// String tables: rows merged from text and from a file (plain or "ZXML"), then every cell
// text looked up as a label with arguments that name other labels, escapes and plain text.
#include "core/text/stringtable.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

#include "support/fuzzfile.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    TFuzzFile file("fuzz-strings.xml", data, size);
    TStringTable table;
    table.LoadStringTable(file.Name());
    std::vector<char> text(file.Text(), file.Text() + size + 1);
    table.MergeText(text.data());

    std::vector<str> cells;
    char* at = text.data();
    while (at && *at && cells.size() < 64) {
        str cell;
        char* after = GetRowString(nullptr, at, &cell);
        if (!after || after == at) break;
        cells.push_back(cell);
        at = after;
    }
    for (auto const& cell : cells) {
        table.GetString(cell, "plain", "%%", cell.empty() ? str("%x%") : "%" + cell + "%", "%", "%1%");
        table.GetString(cell, 0, nullptr);
        SafeString(cell);
    }
    std::list<str> flash;
    table.GetFlashStrings(flash);
    return 0;
}
