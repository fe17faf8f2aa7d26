// The sample content with a test's own changes on top, in a scratch folder: <root>/assets/
// links every entry of the sample's assets/, and a file the test writes or edits there takes
// the place of its link alone (the folders on its way become folders of links). While the
// overlay lives, VELMORA_ROOT names its root, so a game the driver starts plays the sample
// with the changes; the sample itself is never written.
//
//     TAssetOverlay overlay;
//     overlay.Write("rooms/attic.xml", roomText);
//     ASSERT_TRUE(overlay.InsertAfter("gamemap.xml", "<levels start=\"hall\">", levelLine));
#pragma once

#include <string>

class TAssetOverlay {
public:
    TAssetOverlay();
    ~TAssetOverlay();
    TAssetOverlay(TAssetOverlay const&) = delete;
    TAssetOverlay& operator=(TAssetOverlay const&) = delete;

    std::string const& Root() const { return mRoot; }
    // The path on disk of a file below assets/ ("rooms/hall.xml").
    std::string Path(std::string const& relative) const;

    // The path on disk where the test writes a file of its own below assets/: the folders on its
    // way made real, and a link of that name taken away (a write never goes through to the sample).
    std::string NewFile(std::string const& relative);
    // The file written anew.
    void Write(std::string const& relative, std::string const& text);
    // The file's text: the overlay's own, or the sample's through its link.
    std::string Read(std::string const& relative) const;
    // Text put in the file on the lines after (or before) the first line that holds anchor, or
    // at its end; false when no line holds the anchor.
    bool InsertAfter(std::string const& relative, std::string const& anchor, std::string const& text);
    bool InsertBefore(std::string const& relative, std::string const& anchor, std::string const& text);
    void Append(std::string const& relative, std::string const& text);

private:
    bool Insert(std::string const& relative, std::string const& anchor, std::string const& text, bool after);

    std::string mRoot;
    std::string mOldRoot;
    bool mHadRoot = false;
};
