// A hidden object to be found for a clue card. A click does not decide anything here: it asks
// the game window, which checks the active card and runs the pick-up script on a match.
#pragma once

#include <boost/shared_ptr.hpp>

#include "scene/object.h"

class TSprite;

class TGrayObject : public TObject {
public:
    TGrayObject(str name, boost::shared_ptr<TSprite> sprite);

    // Posts "GrObjectTest" (card owner, name, "") to the game window from the object; false.
    bool OnMouseClick() override;
    void SetZoomOffset(str zoom, TVec2 offset) override;

    boost::shared_ptr<TSprite> mSprite;
    str mCardOwner;  // the red object whose card lists this one
    str mSilhouetteTexture;
    str mListName;  // the text on the card
    TVec2 mHintPos;
    bool mHintPosGiven = false;
    str mListSilhouette;
    str mListPart;
    str mListPartNumber;
    str mListGroup;
    str mZoomName;  // the zoom window the object lies in
    bool mInZoom = false;
    TVec2 mZoomOffset;
};
