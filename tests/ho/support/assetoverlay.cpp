/*
 * Builds a folder of symbolic links to the sample and swaps a link for a real file only where a
 * test writes. Edits read the whole text, change it in memory and pass it to Write, which gets its
 * place from NewFile. The reading has to come first, because NewFile removes the link that leads
 * to the old text. VELMORA_ROOT belongs to the whole process, so overlays alive together must end
 * in reverse order of their start.
 */
#include "ho/support/assetoverlay.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "testpaths.h"

namespace fs = std::filesystem;

namespace {

// A folder of links to every entry of target.
void LinkEntries(fs::path const& folder, fs::path const& target) {
    fs::create_directories(folder);
    for (fs::directory_entry const& entry : fs::directory_iterator(target))
        fs::create_symlink(entry.path(), folder / entry.path().filename());
}

// Every folder from assets/ down to path (path itself too when it is one) turned from a link
// into a folder of links.
void MakeReal(fs::path const& assets, fs::path const& relative) {
    // Works from the top down: a link may be removed only once its parent is a real folder, or the
    // removal would happen inside the sample.
    fs::path at = assets;
    for (fs::path const& part : relative) {
        at /= part;
        if (!fs::is_symlink(at) || !fs::is_directory(at)) continue;
        // The target is read before the link is removed, as nothing else records it.
        fs::path const target = fs::read_symlink(at);
        fs::remove(at);
        LinkEntries(at, target);
    }
}

}  // namespace

TAssetOverlay::TAssetOverlay() {
    char pattern[] = "/tmp/velmora-overlay-XXXXXX";
    char* made = mkdtemp(pattern);
    mRoot = made ? made : "/tmp";
    // The canonical path is absolute, so the links work from any folder.
    LinkEntries(fs::path(mRoot) / "assets", fs::canonical(VELMORA_ASSETS));
    if (char const* old = std::getenv("VELMORA_ROOT")) {
        mHadRoot = true;
        mOldRoot = old;
    }
    setenv("VELMORA_ROOT", mRoot.c_str(), 1);
}

TAssetOverlay::~TAssetOverlay() {
    if (mHadRoot) {
        setenv("VELMORA_ROOT", mOldRoot.c_str(), 1);
    } else {
        unsetenv("VELMORA_ROOT");
    }
    std::error_code ignored;
    fs::remove_all(mRoot, ignored);
}

std::string TAssetOverlay::Path(std::string const& relative) const {
    return mRoot + "/assets/" + relative;
}

std::string TAssetOverlay::NewFile(std::string const& relative) {
    fs::path const assets = fs::path(mRoot) / "assets";
    fs::path const file = assets / relative;
    MakeReal(assets, file.parent_path().lexically_relative(assets));
    fs::create_directories(file.parent_path());
    // A real file from an earlier write stays.
    if (fs::is_symlink(file)) fs::remove(file);
    return file.string();
}

void TAssetOverlay::Write(std::string const& relative, std::string const& text) {
    std::ofstream(NewFile(relative), std::ios::binary) << text;
}

std::string TAssetOverlay::Read(std::string const& relative) const {
    std::ifstream in(Path(relative), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool TAssetOverlay::InsertAfter(std::string const& relative, std::string const& anchor,
                                std::string const& text) {
    return Insert(relative, anchor, text, true);
}

bool TAssetOverlay::InsertBefore(std::string const& relative, std::string const& anchor,
                                 std::string const& text) {
    return Insert(relative, anchor, text, false);
}

void TAssetOverlay::Append(std::string const& relative, std::string const& text) {
    // A file that does not exist reads as empty, so appending creates it.
    std::string old = Read(relative);
    if (!old.empty() && old.back() != '\n') old += '\n';
    Write(relative, old + text + (text.empty() || text.back() == '\n' ? "" : "\n"));
}

bool TAssetOverlay::Insert(std::string const& relative, std::string const& anchor, std::string const& text,
                           bool after) {
    std::string const old = Read(relative);
    size_t const found = old.find(anchor);
    if (found == std::string::npos) return false;
    // In "a\nb\nc\n" with anchor "b", found is 2: after gives 4, the start of "c", and before
    // gives 2.
    size_t at = after ? old.find('\n', found) : old.rfind('\n', found);
    at = at == std::string::npos ? (after ? old.size() : 0) : at + 1;
    std::string lines = text;
    if (!lines.empty() && lines.back() != '\n') lines += '\n';
    // An unterminated last line needs its line break first, or the new text would join it.
    if (after && at == old.size() && !old.empty() && old.back() != '\n') lines = "\n" + lines;
    Write(relative, old.substr(0, at) + lines + old.substr(at));
    return true;
}
