/*
 * Builds the flashlight as one holder sprite under the parent and moves only that holder, so
 * tiles, light, cover and glow keep their places around the pointer. The constructor makes the
 * whole tree; after that Animate just repositions it. SetActive changes visibility alone, so the
 * light can be switched without rebuilding anything.
 */
#include "effects/fonariktask.h"

#include <utility>

#include "base/resourcemanager.h"
#include "core/render/renderer.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "cursor/overlaycursor.h"

namespace {

// Without a resource manager the texture is empty, and the sprites are still made, so later calls
// need no null checks on them.
boost::shared_ptr<TTexture> FonarikTexture(char const* name) {
    TResourceManager* resources = TResourceManager::PeekInstance();
    return resources ? resources->GetTexture(name) : boost::shared_ptr<TTexture>();
}

}  // namespace

TFonarikTask::TFonarikTask(boost::shared_ptr<TSprite> parent) : mParent(std::move(parent)) {
    mHolder = TSprite::Create(kHolderLayer);
    mHolder->mDrawSpec.mBlendMode = TRenderer::kBlendNormal;
    // Placed before it joins the parent, so it does not first appear at the origin.
    FollowPointer();
    mParent->AddChild(mHolder);

    mGlow = TSprite::Create(kGlowLayer, FonarikTexture("gui.fonarik_aa"));
    mGlow->mDrawSpec.mBlendMode = TRenderer::kBlendAdditiveAlpha;
    mHolder->AddChild(mGlow);

    boost::shared_ptr<TTexture> const dark = FonarikTexture("gui.fonarik_dark");
    // With kGridSize 5 the centre is 5 / 2 = 2, so i - centre runs from -2 to 2 and tile offsets
    // from -1200 to 1200.
    int const centre = kGridSize / 2;
    for (int i = 0; i < kGridSize; ++i) {
        for (int j = 0; j < kGridSize; ++j) {
            if (i == centre && j == centre) {
                mLight = TSprite::Create(kHolderLayer, FonarikTexture("gui.fonarik"));
                mHolder->AddChild(mLight);
                mCover = TSprite::Create(kHolderLayer, dark);
                mHolder->AddChild(mCover);
                // SetActive uses the light, glow and cover without checks, so it can run only once
                // all three exist.
                SetActive(true);
                continue;
            }
            boost::shared_ptr<TSprite> tile = TSprite::Create(kHolderLayer, dark);
            tile->mDrawSpec.mMatrix[2] = TVec3(kTileSpacing * static_cast<float>(i - centre),
                                               kTileSpacing * static_cast<float>(j - centre), 1.0f);
            mHolder->AddChild(tile);
        }
    }
}

TFonarikTask::~TFonarikTask() {
    mParent->RemoveChild(mHolder);
    NotifyPapa();
}

bool TFonarikTask::Animate() {
    mNow = GetTaskTime();
    // The first call only records the time; the constructor has already placed the holder.
    if (!mStarted) {
        mStarted = true;
        mPrevious = mNow;
        return true;
    }
    mPrevious = mNow;
    FollowPointer();
    return true;
}

void TFonarikTask::SetActive(bool on) {
    mLight->SetVisible(on);
    mGlow->SetVisible(on);
    mCover->SetVisible(!on);
}

void TFonarikTask::FollowPointer() {
    if (OverlayCursor* cursor = OverlayCursor::overlayCursor)
        mHolder->mDrawSpec.mMatrix[2] =
            TVec3(static_cast<float>(cursor->mPos.x), static_cast<float>(cursor->mPos.y), 1.0f);
}
