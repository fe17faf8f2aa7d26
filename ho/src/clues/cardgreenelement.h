// A silhouette of a silhouette card: one object's picture, which fades out in 0.5 s when the
// object is found.
#pragma once

#include <memory>

#include "clues/cardviewelement.h"
#include "clues/cdb_element.h"

class TCardGreenElement : public TCardViewElement {
public:
    TCardGreenElement();
    ~TCardGreenElement() override;

    // Replaces the record by a copy of the object's name, silhouette and kind, not found.
    void AddElement(cdb_Element const* record);

    void RefreshTexture() override;
    void Update(float seconds) override;
    // Marks its object found but answers false: the view goes on offering the object to the
    // entries after this one.
    bool FoundClue(str object, bool silent) override;
    bool IsDone() override { return mRecord && mRecord->mFound; }
    std::unique_ptr<std::list<str>> GetGreenItemList() override;
    bool IsFoundAnimating() const override { return mFadingOut; }
    void DisappearNow() override;
    void Appear() override;
    bool InList(str object) override { return mRecord && mRecord->mName == object; }

    cdb_Element const* GetRecord() const { return mRecord.get(); }
    boost::shared_ptr<TSprite> GetPictureSprite() const { return mPictureSprite; }
    float GetPictureAlpha() const { return mPictureAlpha; }
    float GetAlpha() const { return mAlpha; }

private:
    bool mDirty = true;
    std::unique_ptr<cdb_Element> mRecord;
    boost::shared_ptr<TSprite> mPictureSprite;
    float mPictureAlpha = 1.0f;
    float mPictureFadeSpeed = 2.0f;
    bool mFadingOut = false;
    float mAlpha = 1.0f;
    float mFadeSpeed = 2.0f;
    bool mFadingIn = false;
};
