// What the guide's how-to fixtures share: the page's changes to the sample content, applied on
// top of it in a scratch folder (ho/support/assetoverlay.h), and the checks that keep a page and
// its fixture alike (the page holds every change the fixture makes; the fixture's source holds
// the page's C++ code).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TAssetOverlay;

// One change of a page: text written as a file of its own, put into a file after (or before)
// the first line that holds the anchor, or at the file's end.
struct TGuideChange {
    enum EWhere { kNewFile, kAfter, kBefore, kAtEnd };
    char const* file;
    EWhere where;
    char const* anchor;
    char const* text;
};

// "Add a room": the attic above the hall.
std::vector<TGuideChange> const& AtticChanges();
// "Add a puzzle": the lamp panel and its plaque in the attic (on top of the attic's changes).
std::vector<TGuideChange> const& LampsChanges();

// The attic's backdrop as the fixtures draw it: one colour, where the page's tool draws planks.
constexpr uint32_t kAtticColour = 0xFF5A4632u;
bool WriteAtticBackdrop(TAssetOverlay& overlay);

// The changes made on the overlay; false (with the file and anchor in the test's failure) when
// an anchor is in none of the file's lines.
bool ApplyGuideChanges(TAssetOverlay& overlay, std::vector<TGuideChange> const& changes);

// A file of the source tree ("docs/guide.md").
std::string ReadSourceFile(std::string const& relative);
// The page's section under the heading (the line "## <title>") up to the next "## ".
std::string GuideSection(std::string const& title);
// The page's fenced code blocks of the language ("cpp", "xml") in order.
std::vector<std::string> GuideCodeBlocks(std::string const& section, std::string const& language);
// Whether the text holds the snippet as a run of whole lines, each compared without the blanks
// it starts with (the page indents its snippets under its steps).
bool GuideHolds(std::string const& text, std::string const& snippet);
// Whether the source holds every line of the page's code in order (other lines between them),
// but for its #include, #pragma, TEST( and "class X;" lines, which the fixture writes its own way.
bool GuideCodeIn(std::string const& source, std::string const& code);
