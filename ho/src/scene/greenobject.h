// An item to be picked up into the inventory. A click asks the game window, which checks the
// card and the hand and runs the pick-up script.
#pragma once

#include <boost/shared_ptr.hpp>

#include "scene/object.h"

class TSprite;

class TGreenObject : public TObject {
public:
    TGreenObject(str name, str inventoryName, boost::shared_ptr<TSprite> silhouetteSprite,
                 boost::shared_ptr<TSprite> inventorySprite);

    // Posts "GreenObjectTest" (card owner, name, inventory name) from the object; false.
    bool OnMouseClick() override;
    void SetZoomOffset(str zoom, TVec2 offset) override;

    boost::shared_ptr<TSprite> mSilhouetteSprite;
    boost::shared_ptr<TSprite> mInventorySprite;
    str mCardOwner;
    str mInventoryName;
    str mInventoryText;
    str mInventoryTexture;
    str mSilhouetteTexture;
    str mListName;
    TVec2 mHintPos;
    bool mHintPosGiven = false;
    str mListSilhouette;
    str mListPart;
    str mListPartNumber;
    str mListGroup;
    bool mInZoom = false;
    TVec2 mZoomOffset;
    str mZoomName;
};
