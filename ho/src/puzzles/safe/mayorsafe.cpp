/*
 * Runs a keypad lock whose code digits are given away by prints on the keys. A click goes through
 * OnMouseDown to AddDigit, which fills the slots, and Digitize puts them on the display; the
 * verdict comes later, when Play calls CheckWin on a full row. CheckWin sets mLocked on a wrong
 * code, and AddDigit clears it together with the row. Winning also needs mPrintsSeen, which turns
 * true when the powder box is used on the window.
 */
#include "puzzles/safe/mayorsafe.h"

#include "base/resourcemanager.h"
#include "base/supercommanderscript.h"
#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/base/debug.h"
#include "core/math/vec3.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/window/windowanim.h"
#include "cursor/overlaycursor.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzle_skip_button.h"
#include "puzzles/frame/puzzleart.h"
#include "puzzles/frame/puzzleregistry.h"
#include "scene/chapter.h"

namespace {

boost::shared_ptr<TTexture> MayorSafePicture(str const& name) {
    return TPuzzleArt::Picture("Safe", name);
}

// An animated sprite placed by its middle at the point, running on the window's clock.
boost::shared_ptr<TAnimatedSprite> MayorSafeAnimated(str const& name, int layer, TVec2 centre,
                                                     TWindowAnim* anim) {
    TResourceManager* resources = TResourceManager::GetInstance();
    boost::shared_ptr<TAnimatedSprite> sprite = TAnimatedSprite::Create(layer);
    boost::shared_ptr<TAnimatedTexture> animation =
        resources ? resources->GetAnimatedTexture(name) : boost::shared_ptr<TAnimatedTexture>();
    if (animation)
        sprite->SetTexture(animation);
    else
        WriteDbg("Safe: no animation \"%s\" in the loaded resource groups", name.c_str());
    sprite->mDrawSpec.mMatrix[2] = TVec3(centre.x, centre.y, 1.0f);
    sprite->mDrawSpec.mCenter = TVec2(0, 0);
    sprite->mDrawSpec.mFlags = 0;
    if (anim) sprite->SetClock(anim->GetClock());
    return sprite;
}

void PlayMayorSafeAnimation(boost::shared_ptr<TAnimatedSprite> const& sprite) {
    if (sprite && sprite->GetAnimatedTexture()) sprite->Play("DoAnim");
}

char const* const kMayorSafeSolvedReport = "SetGlobalState('puzzle.safe','solved');";
char const* const kMayorSafeHintState = "mayorsafe.missingfingerprintsdialog";

}  // namespace

// The window starts at (254, 115), and the offset (34, 29) brings the field's origin to (288,
// 144). Key and slot positions are field points, so the mouse handlers convert with ToField first.
TMayorSafe::TMayorSafe(chapter* room, bool printsSeen, str code)
    : TPuzzleWindow("mayor_safe", TPoint(288 - 34, 144 - 29), TPoint(714, 552), TVec2(34.0f, 29.0f)),
      mPrintsSeen(printsSeen),
      mChapter(room) {
    UseZoom(TVec2(11.0f, 120.0f));
    UsePlayStates(kMayorSafeSolvedReport, 0.5f);

    // Keys 10 and 11 are the bottom row's outer keys.
    static TVec2 const keys[kKeys] = {{381, 314}, {335, 167}, {382, 167}, {432, 167}, {333, 217}, {382, 217},
                                      {432, 217}, {333, 266}, {381, 266}, {432, 266}, {333, 314}, {432, 314}};
    static TVec2 const slots[kSlots] = {{338, 84}, {387, 84}, {436, 84}};
    for (int i = 0; i < kKeys; ++i) mKeyCentres[i] = keys[i];
    for (int k = 0; k < kSlots; ++k) {
        mSlotCorners[k] = slots[k];
        mSlotPoints[k] = TPoint(static_cast<int>(slots[k].x), static_cast<int>(slots[k].y));
    }

    for (int i = 0; i < kSlots; ++i) {
        int const digit = code.substr(static_cast<unsigned>(i), 1).to_int();
        // mCode indexes mKeyRecords below, so a value outside 0 to kDigitKeys - 1 becomes 0
        // instead of reaching past the digit keys.
        mCode[i] = digit >= 0 && digit < kDigitKeys ? digit : 0;
    }
    for (int i = 0; i < kKeys; ++i) {
        mKeyRecords[i].x = static_cast<int>(mKeyCentres[i].x);
        mKeyRecords[i].y = static_cast<int>(mKeyCentres[i].y);
    }
    // A repeated digit keeps the later place's number: that key carries one print only.
    for (int i = 0; i < kSlots; ++i) {
        // With code "747", key 7 gets number 1, key 4 gets 2, then key 7 gets 3. CInit then fills
        // mPrints[1] and mPrints[2] and leaves mPrints[0] null.
        mKeyRecords[mCode[i]].hasPrint = true;
        mKeyRecords[mCode[i]].printNumber = i + 1;
    }

    mBack = TSprite::Create(1, MayorSafePicture("mayor_safe_back"));
    mBack->mDrawSpec.mCenter = TVec2(0, 0);
    mBack->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    Root()->AddChild(mBack);
    AddFrame(mPrintsSeen, 30.0f, "code_safe.help", 0);

    mMissingPrintsMessage =
        "Overlay_Message(\"chapter2_level2_scene5_dialog_safepuzzle_missingfingerprints\",9000,false);";
}

TMayorSafe::~TMayorSafe() = default;

void TMayorSafe::CInit() {
    StartOnBackdrop();

    TWindowAnim* anim = GetWindowAnim();
    for (int i = 0; i < kKeys; ++i) {
        mKeySprites[i] = MayorSafeAnimated(str::getFormatted("button_%d", i), 4, mKeyCentres[i], anim);
        Root()->AddChild(mKeySprites[i]);
        TKeyRecord const& record = mKeyRecords[i];
        if (!record.hasPrint) continue;
        boost::shared_ptr<TAnimatedSprite> print = MayorSafeAnimated("f_prints", 5, mKeyCentres[i], anim);
        print->SetVisible(mPrintsSeen);
        Root()->AddChild(print);
        mPrints[record.printNumber - 1] = print;
    }
    for (int k = 0; k < kSlots; ++k) {
        mDisplay[k] = TSprite::Create(3);
        mDisplay[k]->mDrawSpec.mMatrix[2] = TVec3(mSlotCorners[k].x, mSlotCorners[k].y, 1.0f);
        mDisplay[k]->mDrawSpec.mCenter = TVec2(0, 0);
        mDisplay[k]->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
        Root()->AddChild(mDisplay[k]);
    }
    for (int i = 0; i <= kDigitKeys; ++i) {
        // These sprites are never added to Root; they only hold the textures that Digitize puts on
        // the display. The extra one at index kDigitKeys is for a slot holding no digit.
        mDigits[i] = TSprite::Create(0, MayorSafePicture(str::getFormatted("num%d", i)));
        mDigits[i]->SetVisible(false);
    }
    // Must follow both loops: it gives the display sprites their first textures, taken from
    // mDigits.
    Digitize();
}

// Digits enter at the right and push the others left: from an empty row, 4, 7, 1 gives (-, -, 4),
// (-, 4, 7), (4, 7, 1). A full row that CheckWin has rejected is cleared first, so the digit
// starts a new try. A full row not yet judged stays as it is and the extra digit is dropped.
void TMayorSafe::AddDigit(int digit) {
    bool full = true;
    for (int k = 0; k < kSlots; ++k)
        if (mEntered[k] == kEmpty) full = false;
    if (full && mLocked) {
        for (int& slot : mEntered) slot = kEmpty;
        mLocked = false;
        full = false;
    }
    if (!full) {
        for (int k = 0; k < kSlots - 1; ++k) mEntered[k] = mEntered[k + 1];
        mEntered[kSlots - 1] = digit;
    }
    Digitize();
}

void TMayorSafe::Digitize() {
    for (int k = 0; k < kSlots; ++k) {
        if (!mDisplay[k]) continue;
        int const picture = mEntered[k] >= 0 && mEntered[k] < kDigitKeys ? mEntered[k] : kDigitKeys;
        mDisplay[k]->SetTexture(mDigits[picture] ? mDigits[picture]->mTexture
                                                 : boost::shared_ptr<TTexture>());
    }
}

// Returns true only for a full row that matches mCode with the prints seen; the right digits
// without them count as a wrong code. mLocked makes a wrong row be judged once, since Play keeps
// calling this and would otherwise repeat the sound.
bool TMayorSafe::CheckWin() {
    if (mLocked) return false;
    for (int k = 0; k < kSlots; ++k)
        if (mEntered[k] == kEmpty) return false;
    FingerprintsMissingDialog();
    bool right = mPrintsSeen;
    for (int k = 0; k < kSlots; ++k)
        if (mEntered[k] != mCode[k]) right = false;
    if (right) {
        SuperCommanderScript::Send("PlaySound('mayorsafe_puzzle_rightcombination');", "");
        return true;
    }
    SuperCommanderScript::Send("PlaySound('mayorsafe_puzzle_wrongcombination');", "");
    mLocked = true;
    return false;
}

// Only the first full row gets past the pending flag, whatever the outcome, so later tries in this
// window never send the message. The chapter's state guards it too: it must still read
// "notspoken", and "spoken" is reported right after sending.
void TMayorSafe::FingerprintsMissingDialog() {
    if (!mMissingPrintsCheckPending) return;
    mMissingPrintsCheckPending = false;
    if (mPrintsSeen || !mChapter) return;
    if (mChapter->GetGlobalState(kMayorSafeHintState, "notspoken") != str("notspoken")) return;
    SuperCommanderScript::Send(mMissingPrintsMessage, "");
    ReportState(kMayorSafeHintState, "spoken");
}

// Uses the powder box without testing where the pointer is. Both mouse handlers call this only
// while mPrintsSeen is false, so setting it keeps the box from being used twice. The report
// carries a script that empties the hand and removes the box from the inventory.
void TMayorSafe::InHandItemCheck() {
    OverlayCursor* cursor = OverlayCursor::GetInstance();
    if (!cursor || !cursor->IsItemInHand() || cursor->GetItemInHand() != str("powder_box")) return;
    mPrintsSeen = true;
    GetFrame()->GetSkipButton()->mSkipAllowed = true;
    FingerPrintsShow();
    ReportState("prints.seen", "yes", TPuzzleStates::TForm::kScript,
                "ClearHand();RemoveObjectFromInventory('powder_box'); ");
}

void TMayorSafe::FingerPrintsShow() {
    for (auto const& print : mPrints)
        if (print) print->SetVisible(true);
}

void TMayorSafe::Play(float seconds) {
    StepPlayStates(seconds);
    // CheckWin doesn't lock a right row, so the IsSolved test is what keeps it from judging that
    // row again.
    if (!IsSolved() && CheckWin()) PlayStates()->Win();
}

bool TMayorSafe::OnMouseDown(TPoint const& point) {
    TPoint const p = ToField(point);
    // Once won the safe reports and closes by itself: a close taken before the report would
    // leave the solve unreported.
    if (PlayStates()->Get() != kWon && !IsSolved() && PressFrame(p)) return true;
    if (IsSolved()) return true;
    if (!mPrintsSeen) {
        InHandItemCheck();
        // The click that used the powder ends here, so it doesn't also press a key under it.
        if (mPrintsSeen) return true;
    }
    for (int i = 0; i < kDigitKeys; ++i) {
        if (!mKeySprites[i] || !mKeySprites[i]->HitTest(p, TDrawSpec(), 10, -1)) continue;
        PlayMayorSafeAnimation(mKeySprites[i]);
        if (mKeyRecords[i].hasPrint) PlayMayorSafeAnimation(mPrints[mKeyRecords[i].printNumber - 1]);
        SuperCommanderScript::Send("PlaySound('mayorsafe_puzzle_input');", "");
        AddDigit(i);
        break;
    }
    return true;
}

bool TMayorSafe::OnMouseUp(TPoint const& point) {
    GetFrame()->OnMouseUp(ToField(point));
    // Catches a powder box that is in hand at release but wasn't used at the press.
    if (!IsSolved() && !mPrintsSeen) InHandItemCheck();
    return true;
}

bool TMayorSafe::OnMouseMove(TPoint const& point) {
    GetFrame()->OnMouseMove(ToField(point));
    return false;
}

void TMayorSafe::Register(TPuzzleRegistry& registry) {
    registry.Add("mayor_safe",
                 [](TPuzzleStateReader const& states, TPuzzleInputs& in) {
                     in.flags = {states.Is("prints.seen", "yes")};
                     in.texts = {states.Text("puzzle.safe.code_digit")};
                 },
                 {[](TPuzzleInputs const& in) -> TWindow* {
                     // Inputs are read by position, so flags[0] and texts[0] must stay in step
                     // with the lists filled above. With no flags the prints count as unseen.
                     return new TMayorSafe(in.room, !in.flags.empty() && in.flags[0],
                                           in.texts.empty() ? str() : in.texts[0]);
                 }});
}
