/*
 * Builds a picture from several part sprites and fades out each part as its object is found.
 * FoundClue marks the parts and Update lowers their alphas, copying them to the sprites. When all
 * parts are found the view is notified, at once for a silent find and from Update otherwise. Apart
 * from the parts, mAlpha fades the picture as a whole, and DisappearAndNotify reports the end of
 * such a fade by the element's name.
 */
#include "clues/cardredelement.h"

#include "base/resourcemanager.h"
#include "clues/cardview.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"

TCardRedElement::TCardRedElement() = default;

TCardRedElement::~TCardRedElement() = default;

void TCardRedElement::AddElement(cdb_Element const* record) {
    if (!record) return;
    auto part = std::make_unique<tcr_component>();
    part->mSprite = TSprite::Create(0);
    part->mPartGroup = record->mPartNumber;
    part->mPicture = record->mPart;
    part->mName = record->mName;
    part->mKind = record->mKind;
    // The texture is loaded here, part by part, so the part can be drawn without a separate
    // refresh.
    part->mSprite->SetTexture(TResourceManager::GetInstance()->GetTexture(part->mPicture));
    mSprite->AddChild(part->mSprite);
    mPartSprites.push_back(part->mSprite);
    mParts.push_back(std::move(part));
}

bool TCardRedElement::FoundClue(str object, bool silent) {
    bool marked = false;
    // Parts that share the name are all found by one call and fade together.
    for (auto& part : mParts) {
        if (part->mName != object) continue;
        part->mFound = true;
        part->mFading = true;
        marked = true;
    }
    // A name the picture does not list changes nothing.
    if (!marked) return false;
    mPartsFading = true;
    for (auto const& part : mParts) {
        if (!part->mFound) return true;
    }
    mDone = true;
    mSilent = silent;
    if (silent) {
        // Hides the whole picture at once, so the part fades that Update still runs are not seen.
        mAlpha = 0.0f;
        mSprite->mDrawSpec.mAlpha = 0.0f;
        if (mParent) mParent->ChildNotify();
    }
    return true;
}

void TCardRedElement::Update(float seconds) {
    bool notify = false;
    if (mPartsFading) {
        mDirty = true;
        bool stillFading = false;
        for (auto& part : mParts) {
            if (!part->mFading) continue;
            part->mDirty = true;
            part->mAlpha -= seconds * mPartFadeSpeed;
            if (part->mAlpha <= 0.0f) {
                part->mAlpha = 0.0f;
                part->mFading = false;
            } else {
                stillFading = true;
            }
        }
        if (!stillFading) mPartsFading = false;
        bool allFound = !mParts.empty();
        for (auto const& part : mParts) allFound = allFound && part->mFound;
        // True from the first update after the last find, not from the end of the fade, and again
        // on each update while parts fade, so the view can be notified more than once.
        notify = allFound;
    }
    if (mFadingIn) {
        mDirty = true;
        mAlpha += seconds * mFadeSpeed;
        if (mAlpha >= 1.0f) {
            mAlpha = 1.0f;
            mFadingIn = false;
        }
    }
    if (mFadingOut) {
        mDirty = true;
        mAlpha -= seconds * mFadeSpeed;
        if (mAlpha <= 0.0f) {
            mAlpha = 0.0f;
            mFadingOut = false;
            if (mNotifyOnDisappear) {
                // Cleared before the call, so a new request the view makes from inside it is not
                // lost.
                mNotifyOnDisappear = false;
                if (mParent) mParent->ChildNotifyDisappeared(mName);
            }
        }
    }
    if (!mDirty) return;
    mDirty = false;
    for (auto& part : mParts) {
        if (!part->mDirty) continue;
        part->mSprite->mDrawSpec.mAlpha = part->mAlpha;
        part->mDirty = false;
    }
    if (notify && mParent) mParent->ChildNotify();
    mSprite->mDrawSpec.mAlpha = mAlpha;
}

std::unique_ptr<std::list<str>> TCardRedElement::GetGreenItemList() {
    std::list<str> names;
    for (auto const& part : mParts) {
        if (part->mKind == "green") names.push_back(part->mName);
    }
    return AnswerGreenItems(std::move(names));
}

void TCardRedElement::DisappearNow() {
    mAlpha = 0.0f;
    mFadeSpeed = 2.0f;
    mFadingIn = false;
    mSprite->mDrawSpec.mAlpha = 0.0f;
}

// Starts from the current alpha: at 2.0 per second, 1.0 takes 0.5 s and 0.6 takes 0.3 s. The
// fade-in is stopped because Update would otherwise add and subtract the same step.
void TCardRedElement::DisappearAndNotify() {
    mFadingOut = true;
    mFadeSpeed = 2.0f;
    mFadingIn = false;
    mNotifyOnDisappear = true;
}

void TCardRedElement::Appear() {
    mAlpha = 0.0f;
    mFadeSpeed = 2.0f;
    mFadingIn = true;
    mSprite->mDrawSpec.mAlpha = 0.0f;
}

// Parts already found still count as listed.
bool TCardRedElement::InList(str object) {
    for (auto const& part : mParts) {
        if (part->mName == object) return true;
    }
    return false;
}
