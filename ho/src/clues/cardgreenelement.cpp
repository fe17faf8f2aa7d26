/*
 * Shows one object as a silhouette that vanishes when the object is found. AddElement must come
 * before RefreshTexture, which loads the picture named in the record. FoundClue starts the fade
 * and Update finishes it and notifies the view, while a silent find does both at once. The
 * picture's alpha serves the find, and mAlpha fades the whole entry in.
 */
#include "clues/cardgreenelement.h"

#include "base/resourcemanager.h"
#include "clues/cardview.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"

TCardGreenElement::TCardGreenElement() : mPictureSprite(TSprite::Create(0)) {
    mSprite->AddChild(mPictureSprite);
}

TCardGreenElement::~TCardGreenElement() = default;

void TCardGreenElement::AddElement(cdb_Element const* record) {
    if (!record) return;
    mRecord = std::make_unique<cdb_Element>();
    mRecord->mName = record->mName;
    mRecord->mSilhouette = record->mSilhouette;
    mRecord->mKind = record->mKind;
}

void TCardGreenElement::RefreshTexture() {
    if (!mRecord) return;
    mPictureSprite->SetTexture(TResourceManager::GetInstance()->GetTexture(mRecord->mSilhouette));
}

bool TCardGreenElement::FoundClue(str object, bool silent) {
    if (!mRecord || mRecord->mName != object) return false;
    mRecord->mFound = true;
    mSilent = silent;
    if (silent) {
        // The sprite itself gets this alpha at the next Update, which mDirty keeps from returning
        // early.
        mPictureAlpha = 0.0f;
        mDirty = true;
        if (mParent) mParent->ChildNotify();
    } else {
        mFadingOut = true;
    }
    return false;
}

void TCardGreenElement::Update(float seconds) {
    bool notify = false;
    if (mFadingOut) {
        mDirty = true;
        mPictureAlpha -= seconds * mPictureFadeSpeed;
        if (mPictureAlpha <= 0.0f) {
            mPictureAlpha = 0.0f;
            mFadingOut = false;
            // AddElement may have replaced the record during the fade; the new one is not found,
            // so nothing is reported for it.
            notify = mRecord && mRecord->mFound;
        }
    }
    if (mFadingIn) {
        mDirty = true;
        mAlpha += seconds * mFadeSpeed;
        if (mAlpha >= 1.0f) {
            mAlpha = 1.0f;
            mFadingIn = false;
        }
    }
    if (!mDirty) return;
    mDirty = false;
    mPictureSprite->mDrawSpec.mAlpha = mPictureAlpha;
    if (notify && mParent) mParent->ChildNotify();
    mSprite->mDrawSpec.mAlpha = mAlpha;
}

std::unique_ptr<std::list<str>> TCardGreenElement::GetGreenItemList() {
    std::list<str> names;
    if (mRecord && mRecord->mKind == "green") names.push_back(mRecord->mName);
    return AnswerGreenItems(std::move(names));
}

// Writes the sprite at once without waiting for Update, and stops a fade-in that would raise the
// alpha again.
void TCardGreenElement::DisappearNow() {
    mAlpha = 0.0f;
    mFadeSpeed = 2.0f;
    mFadingIn = false;
    mSprite->mDrawSpec.mAlpha = 0.0f;
}

void TCardGreenElement::Appear() {
    mAlpha = 0.0f;
    mFadeSpeed = 2.0f;
    mFadingIn = true;
    mSprite->mDrawSpec.mAlpha = 0.0f;
}
