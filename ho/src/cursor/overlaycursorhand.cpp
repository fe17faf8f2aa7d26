// The overlay's hand (the inventory item that follows the pointer) and the count of misses
// that ends in the random-click punishment.
#include "base/playerprefs.h"
#include "base/supercommanderscript.h"
#include "core/base/debug.h"
#include "core/math/mat3.h"
#include "core/prefs/prefs.h"
#include "core/sprite/sprite.h"
#include "cursor/handlistenerinterface.h"
#include "cursor/overlaycursor.h"

char const* const OverlayCursor::kPunishmentWarning =
    "PopUpTutorialType2(\"chapter0_level0_scene0_pop_up_message_8\",308,248,false);";

void OverlayCursor::PickUpItem(str name, boost::shared_ptr<TSprite> sprite) {
    // A second item taken puts the first back, so that the bag shows its picture again.
    if (mItemInHand) ClearHand();
    boost::shared_ptr<TSprite> inHand =
        TSprite::Create(-1, sprite ? sprite->mTexture : boost::shared_ptr<TTexture>());
    inHand->mDrawSpec.mFlags |= TDrawSpec::kUseCenter;  // its top-left corner on the pointer
    mItemName = name;
    mItemSprite = sprite;
    mItemInHand = true;
    if (mHand) mHand->AddChild(inHand);
    mCursorType = kCursorTiny;
    SwitchCursorSprite();
    if (mInventory) mInventory->SetItemInHand(name, true);
}

void OverlayCursor::ClearHand() {
    if (mInventory) mInventory->SetItemInHand(mItemName, false);
    mItemName = str();
    mItemInHand = false;
    mItemSprite.reset();
    mCursorType = kCursorNormal;
    SwitchCursorSprite();
    if (mHand) mHand->RemoveChildren();
    mDragMode = false;
    mReleaseHand = false;
}

str OverlayCursor::GetItemInHand() const {
    return mItemInHand ? mItemName : str();
}

void OverlayCursor::SetDragMode(bool on) {
    mDragMode = on;
    if (!on) mReleaseHand = false;
}

bool OverlayCursor::CountMiss() {
    if (mInverted) return false;  // misses during a punishment do not feed the next one
    if (++mMissCount <= mMissLimit) return false;
    mMissCount = 0;
    SetPunishment(4.0f);
    return true;
}

void OverlayCursor::SetPunishment(float seconds) {
    if (TPlayerPrefs* player = TPlayerPrefs::Find()) {
        TPrefs& prefs = *player->GetPrefs();
        int const user = player->GetCurrentUser();
        bool const punished = prefs.GetStr("punished", "yes", user) != "no";
        bool const finished = prefs.GetStr("isgamefinished", "yes", user) != "no";
        // Told once, the first time, to a player who has not finished the game.
        if (!punished && !finished) SuperCommanderScript::Send(kPunishmentWarning, str());
        prefs.SetStr("punished", "yes", user, false);
        player->SavePrefs();
    }
    SetInvertMode(true);
    mPunishTime = seconds;
}

void OverlayCursor::SetInvertMode(bool on) {
    mInverted = on;
    if (!on && mRoot) {
        // The spin undone; the pointer stays where it is.
        TMat3& matrix = mRoot->mDrawSpec.mMatrix;
        TVec3 const translation = matrix[2];
        matrix = TMat3();
        matrix[2] = translation;
    }
}
