/*
 * Moves a prize stand down and up on a root sprite and hands over the handle that hangs on it. The
 * owner sets mComing or mGoing, Update carries mPosition.y to one end and copies it into the
 * root's matrix, and mReady tells that the end is reached. HitTest works on a ready stand but
 * leaves the flags alone, so its caller must send the stand up.
 */
#include "puzzles/gallery/prize.h"

#include "base/supercommanderscript.h"
#include "core/base/str.h"
#include "core/math/vec3.h"
#include "core/script/luatext.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "puzzles/frame/puzzlestates.h"
#include "puzzles/gallery/gallerypictures.h"

TPrize::TPrize(TVec2 position) : mRoot(TSprite::Create(0)), mPosition(position) {
    boost::shared_ptr<TTexture> stand = TGalleryPictures::Get("puzzle_tir.prize.png");
    mPrize = TSprite::Create(1, stand);
    // The middle of the stand's lower edge on the root's origin.
    if (stand)
        mPrize->mDrawSpec.mCenter =
            TVec2(static_cast<float>(stand->GetWidth()) * 0.5f, static_cast<float>(stand->GetHeight()));
    mPrize->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    mRoot->AddChild(mPrize);
    mRoot->mDrawSpec.mMatrix[2] = TVec3(position.x, position.y, 1.0f);

    // The handle is a child of the stand, so moving the root carries both.
    mHandle = TSprite::Create(0, TGalleryPictures::Get("bg1.handle_i.png"));
    mHandle->mDrawSpec.mMatrix[2] = TVec3(-10.0f, -75.0f, 1.0f);
    mPrize->AddChild(mHandle);
}

TPrize::~TPrize() {
    mHandle.reset();
    mPrize.reset();
    mRoot.reset();
}

void TPrize::Update(float seconds) {
    if (mComing) {
        mPosition.y += mSpeed * seconds;
        // Arrival clamps y and clears both flags, so the mGoing block below does not run in the
        // same call. A full trip of 300 pixels at 300 per second takes one second.
        if (mPosition.y >= kLowest) {
            mPosition.y = kLowest;
            mComing = mGoing = false;
            mReady = true;
        }
        mRoot->mDrawSpec.mMatrix[2].y = mPosition.y;
    }
    if (mGoing) {
        mPosition.y -= mSpeed * seconds;
        if (mPosition.y <= 0.0f) {
            mPosition.y = 0.0f;
            mComing = mGoing = false;
            mReady = true;
        }
        mRoot->mDrawSpec.mMatrix[2].y = mPosition.y;
    }
}

bool TPrize::HitTest(TPoint point) {
    // The rectangle is in field coordinates and does not follow mPosition, so it fits a stand
    // resting at x 320, y 300. Right and lower bounds are exclusive: x 347 hits, 348 misses.
    if (!mReady || point.x < 290 || point.x >= 348 || point.y < 224 || point.y >= 278) return false;
    boost::shared_ptr<TTexture> const& handle = mHandle->mTexture;
    int const w = handle ? static_cast<int>(handle->GetWidth() / 2) : 0;
    int const h = handle ? static_cast<int>(handle->GetHeight() / 2) : 0;
    // 192 + 96 and 144 put the field's origin on the screen.
    int const x = static_cast<int>(192.0f + mPosition.x + 96.0f - static_cast<float>(w));
    // With the stand at (320, 300) this gives 608 - w and 394 - h, so the item is centred on that
    // point. A missing texture counts as size 0.
    int const y = static_cast<int>(mPosition.y - 50.0f + 144.0f - static_cast<float>(h));
    SuperCommanderScript::Send(str("SetClickZone('tir_puzzle_object',false); PickUpItem3('bg1.handle.grobj',"
                                   "'bg1.handle_i.png',") +
                                   LuaNumber(x, 0) + "," + LuaNumber(y, 0) + ");",
                               "");
    TPuzzleStates::Report("handle_taken", "yes");
    mHandle->SetVisible(false);
    return true;
}
