// A clue card lying in the room: it lists the gray and green objects to find. A click asks the
// game window to open the card.
#pragma once

#include <cstdint>
#include <list>

#include "scene/object.h"

class TRedObject : public TObject {
public:
    explicit TRedObject(str name);

    // Posts "RedObjectTest" (name, "", "") from the object; false.
    bool OnMouseClick() override;
    void SetZoomOffset(str zoom, TVec2 offset) override;

    std::list<str> mGreenNames;  // the card's items, in reading order
    std::list<str> mGrayNames;   // the card's hidden objects, in reading order
    bool mHintPosGiven = false;
    TVec2 mHintPos;
    int32_t mListType = 0;  // copied to the card
    bool mInZoom = false;
    TVec2 mZoomOffset;
    str mZoomName;
};
