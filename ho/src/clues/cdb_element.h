// One object listed on a clue card, as the room describes it: built by the room, read by the
// clue cards and the save.
#pragma once

#include "core/base/str.h"

class cdb_Element {
public:
    str mName;        // the object's name
    str mGroup;       // display text of its "list_group" label
    str mSilhouette;  // resource name of its silhouette picture ("list_sil")
    str mPartNumber;  // its "list_part_N" value
    str mListName;    // display text of its "list_name" label
    str mPart;        // resource name of its part picture ("list_part")
    str mKind;        // "gray" or "green"
    bool mFound = false;
};
