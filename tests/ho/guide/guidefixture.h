// What the guide's how-to fixtures share: the page's changes to the sample content and its
// drawing steps, applied on top of it in a scratch folder (ho/support/assetoverlay.h), and the
// checks that keep a page and its fixture alike (the page holds every change the fixture makes;
// the fixture's source holds the page's C++ code, and that code is formatted as the house's).
#pragma once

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

// The changes made on the overlay; false (with the file and anchor in the test's failure) when
// an anchor is in none of the file's lines. A change the file already holds is left out: a reader
// who followed the page in the sample has made it there already.
bool ApplyGuideChanges(TAssetOverlay& overlay, std::vector<TGuideChange> const& changes);

// The page's drawing step run as the page says: the section's python block written as the script
// (relative to the repository's root) in the overlay's root, beside its assets/, and the
// section's first sh block that names the script run there, so the script draws the pictures
// (below assets/) into the overlay. False, with the reason in the test's failure, when the script
// fails or leaves a picture undrawn.
bool RunGuideDrawing(TAssetOverlay& overlay, std::string const& section, std::string const& script,
                     std::vector<std::string> const& pictures);

// A file of the source tree ("docs/guide.md").
std::string ReadSourceFile(std::string const& relative);
// The page's section under the heading (the line "## <title>") up to the next "## ".
std::string GuideSection(std::string const& title);
// The page's fenced code blocks of the language ("cpp", "xml") in order.
std::vector<std::string> GuideCodeBlocks(std::string const& section, std::string const& language);
// Whether the text holds the snippet as a run of whole lines, each compared without the blanks
// it starts with (the page indents its snippets under its steps).
bool GuideHolds(std::string const& text, std::string const& snippet);
// Whether the source holds every line of the page's code: its #include lines anywhere among the
// source's (but for the page's own header, ownHeader, whose class the source defines itself), the
// rest in order with other lines between them, but for #pragma and TEST( lines (the fixture's
// tests have names of their own).
bool GuideCodeIn(std::string const& source, std::string const& code, std::string const& ownHeader = "");

// A file of a page's code: where the page puts it, and its text.
struct TGuideFile {
    std::string path;
    std::string text;
};
// What tools/check-format says of the page's files, written at their paths in a scratch tree
// with the house's .clang-format: "" when they are formatted as the house formats.
std::string GuideFormatFaults(std::vector<TGuideFile> const& files);
