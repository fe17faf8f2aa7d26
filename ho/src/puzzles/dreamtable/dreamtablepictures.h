// The dream table's pictures, loaded while the table is open. They carry the same names as the
// table puzzle's ("puzzle1".."puzzle10", their outlines, "table_bg"), and look-ups answer from the
// first loaded group that defines a name, so the two groups cannot both stay loaded: the dream
// table's group is loaded when the table opens (unless it already is) and let go again when it
// closes, which leaves the table puzzle's pictures to the table puzzle.
#pragma once

#include "core/base/str.h"

class TDreamTablePictures {
public:
    static constexpr char const* kGroup = "dream_table";

    TDreamTablePictures();
    ~TDreamTablePictures();
    TDreamTablePictures(TDreamTablePictures const&) = delete;
    TDreamTablePictures& operator=(TDreamTablePictures const&) = delete;

    // True when this hold loaded the group (and lets it go).
    bool LoadedHere() const { return mLoadedHere; }

private:
    bool mLoadedHere = false;
};
