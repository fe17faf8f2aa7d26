// The picture of one part group of a part-picture card: the group's part pictures layered on
// each other; each part's layer fades out in 0.5 s when its object is found. The entry is done
// as soon as its last part is found; it fades out as a whole only when the card changes to
// another group.
#pragma once

#include <list>
#include <memory>

#include "clues/cardviewelement.h"
#include "clues/cdb_element.h"
#include "clues/tcr_component.h"

class TCardRedElement : public TCardViewElement {
public:
    TCardRedElement();
    ~TCardRedElement() override;

    // Appends a part made from the record, its picture loaded and hung on the entry's sprite.
    void AddElement(cdb_Element const* record);

    void Update(float seconds) override;
    bool FoundClue(str object, bool silent) override;
    bool IsDone() override { return mDone; }
    std::unique_ptr<std::list<str>> GetGreenItemList() override;
    bool IsFoundAnimating() const override { return mPartsFading; }
    void DisappearNow() override;
    void DisappearAndNotify() override;
    void Appear() override;
    bool InList(str object) override;

    std::list<std::unique_ptr<tcr_component>> const& GetParts() const { return mParts; }
    std::list<boost::shared_ptr<TSprite>> const& GetPartSprites() const { return mPartSprites; }
    float GetAlpha() const { return mAlpha; }

private:
    std::list<boost::shared_ptr<TSprite>> mPartSprites;
    std::list<std::unique_ptr<tcr_component>> mParts;
    float mPartFadeSpeed = 2.0f;
    bool mDirty = false;
    bool mDone = false;
    bool mPartsFading = false;
    float mAlpha = 1.0f;
    float mFadeSpeed = 2.0f;
    bool mFadingIn = false;
    bool mFadingOut = false;
};
