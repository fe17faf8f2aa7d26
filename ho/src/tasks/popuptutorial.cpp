/*
 * Shows a tutorial board with an OK button and, unless the type is kNoArrow, an arrow that bobs
 * beside the target. The constructor lays everything out once in a chain: the target fixes the
 * arrow, the arrow fixes the board, and the board fixes the button. Animate then changes only the
 * arrow's offset, the shared alpha and the state, which Draw applies to all parts. The pop-up
 * stays until a press or a fast kill starts the fade-out, and the task ends when alpha reaches 0.
 */
#include "tasks/popuptutorial.h"

#include "base/resourcemanager.h"
#include "base/texturerefreshtask.h"
#include "core/math/mat3.h"
#include "core/math/rect.h"
#include "core/platform/platform.h"
#include "core/render/begin2d.h"
#include "core/sprite/sprite.h"
#include "core/text/stringtable.h"
#include "core/text/textgraphic.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "tasks/okbutton2.h"

namespace {

TColor const kPopUpWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Gives an empty pointer when there is no resource manager; the helpers below accept that.
boost::shared_ptr<TTexture> PopUpResourceTexture(char const* name) {
    TResourceManager* resources = TResourceManager::PeekInstance();
    return resources ? resources->GetTexture(name) : boost::shared_ptr<TTexture>();
}

str PopUpString(char const* label) {
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    return strings ? strings->GetString(label) : str("#####");
}

// The caption drawn over a copy of the button's picture, centred across it, 8 units down.
boost::shared_ptr<TTexture> PopUpCaptionOver(str const& caption,
                                             boost::shared_ptr<TTexture> const& background) {
    // Without a background there is nothing to draw on, and without a new texture the plain
    // picture is used, so the button loses its caption but keeps its look.
    if (!background) return background;
    unsigned int const width = background->GetWidth();
    unsigned int const height = background->GetHeight();
    boost::shared_ptr<TTexture> picture = TTexture::Create(width, height, true);
    if (!picture) return background;
    // The caption goes onto a copy, because the background is the resource manager's texture and
    // drawing on it would change it for its other users.
    background->CopyPixels(0, 0, nullptr, picture);
    TTextGraphic* text = TTextGraphic::Create(caption, width, height, TTextGraphic::kCenter,
                                              "fonts/georgia.mvec", 20, kPopUpWhite);
    if (text) text->Draw(TVec2(0.0f, 8.0f), height, 1.0f, 0, 1.0f, picture);
    TTextGraphic::Destroy(text);
    return picture;
}

// A missing sprite or texture counts as 0 wide, so the layout sums still give a position.
float TextureWidth(boost::shared_ptr<TSprite> const& sprite) {
    return sprite && sprite->mTexture ? static_cast<float>(sprite->mTexture->GetWidth()) : 0.0f;
}

float TextureHeight(boost::shared_ptr<TSprite> const& sprite) {
    return sprite && sprite->mTexture ? static_cast<float>(sprite->mTexture->GetHeight()) : 0.0f;
}

}  // namespace

// Picks the arrow's placement from the target's whole-number position. The left-hand zone is
// tested first because it lies inside the left half: (100, 200) gives kBelowTurned, (100, 600)
// kAboveLeftAligned and (600, 300) kAboveRightAligned. A target off the 1024 x 768 screen falls
// back to kAboveLeftAligned.
int TPopUpTutorial::DirectionFor(TVec2 const& target) {
    int const x = static_cast<int>(target.x);
    int const y = static_cast<int>(target.y);
    if (x >= 9 && x <= 176 && y >= 109 && y <= 472) return kBelowTurned;
    if (x >= 0 && x <= 511 && y >= 0 && y <= 767) return kAboveLeftAligned;
    if (x >= 512 && x <= 1023 && y >= 0 && y <= 767) return kAboveRightAligned;
    return kAboveLeftAligned;
}

TPopUpTutorial::TPopUpTutorial(str text, TVec2 target, int type, TWindow* parent)
    : mType(type == kNoArrow ? kNoArrow : kWithArrow), mTarget(target) {
    SetWindowPos(0, 0);
    SetWindowSize(1024, 768);
    TWindowManager* windows = TWindowManager::GetInstance();
    if (!parent && windows) parent = windows->GetTopModalWindow();
    if (parent) parent->AdoptChild(this, true);

    mText = TTextGraphic::Create(text, 283, 110, TTextGraphic::kCenter | TTextGraphic::kVCenter,
                                 "fonts/times.mvec", 18, kPopUpWhite);
    mLabel = TTextGraphic::Create(PopUpString("tip_dialog_label"), 129, 25,
                                  TTextGraphic::kCenter | TTextGraphic::kVCenter, "fonts/times.mvec", 20,
                                  kPopUpWhite);

    if (mType == kWithArrow) {
        mDirection = DirectionFor(target);
        mBobOutward = true;
        mBobProgress = 0.0f;
        mArrow = TSprite::Create(2, PopUpResourceTexture("tips_arrow"));
        mArrow->mDrawSpec.mAlpha = 1.0f;
        float const arrowHeight = TextureHeight(mArrow);
        if (mDirection == kBelowTurned) {
            // A target of (100, 200) puts the arrow at (130, 148), and further down the board at
            // (130, 225) and the button at (267, 404).
            mArrowPosition = target + TVec2(30.0f, -52.0f);
            // A quarter turn. The translation is written after it, so the turn cannot alter the
            // final position.
            mArrow->mDrawSpec.mMatrix.Rotate(1.5707964f);
            mArrow->mDrawSpec.mCenter = TVec2(0.0f, arrowHeight);
        } else {
            // The arrow's height is taken off so that its lower edge stays 30 units above the
            // target. With a height of 60, a target of (600, 300) gives (548, 210).
            mArrowPosition = target + TVec2(-52.0f, -30.0f - arrowHeight);
            mArrow->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
        }
        mArrow->mDrawSpec.mMatrix[2] = TVec3(mArrowPosition.x, mArrowPosition.y, 1.0f);
        mArrow->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    }

    mBoard = TSprite::Create(0, PopUpResourceTexture("menu_3"));
    if (mType == kNoArrow) {
        mBoardPosition = target;
    } else if (mDirection == kBelowTurned) {
        mBoardPosition = mArrowPosition + TVec2(0.0f, 77.0f);
    } else if (mDirection == kAboveRightAligned) {
        // Lines up the right edges of board and arrow, so the board extends to the left and a
        // target in the right half does not push it off the screen. The board's lower edge is 10
        // units above the arrow.
        mBoardPosition = mArrowPosition +
                         TVec2(TextureWidth(mArrow) - TextureWidth(mBoard), -10.0f - TextureHeight(mBoard));
    } else {
        mBoardPosition = mArrowPosition + TVec2(0.0f, -10.0f - TextureHeight(mBoard));
    }
    mBoard->mDrawSpec.mMatrix[2] = TVec3(mBoardPosition.x, mBoardPosition.y, 1.0f);
    mBoard->mDrawSpec.mAlpha = 1.0f;
    mBoard->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    mBoard->mDrawSpec.mFlags = TDrawSpec::kUseCenter;

    mState = kFadingIn;
    mAlpha = 0.0f;
    if (OverlayCursor* cursor = OverlayCursor::overlayCursor)
        cursor->CursorChange(OverlayCursor::kCursorNormal);

    mOkButton = std::make_unique<TOkButton2>();
    mOkButton->SetType(0);
    mOkButton->SetPos(static_cast<int>(mBoardPosition.x + 137.0f),
                      static_cast<int>(mBoardPosition.y + 179.0f));
    mOkButton->SetRect(TRect(0, 0, 117, 30));
    mOkButton->SetPush(false);
    mOkButton->mEnabled = true;
    // Needs mOkButton, so it must come after the button is made.
    RefreshTextures();

    // The platform gets a bare pointer while this object keeps ownership, so the destructor has to
    // withdraw the listener before freeing it.
    mRefreshTask = std::make_unique<TTextureRefreshTask>(this);
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->AdoptTextureRefreshListener(mRefreshTask.get());
    mFastKill = false;
}

TPopUpTutorial::~TPopUpTutorial() {
    mOkButton.reset();
    TTextGraphic::Destroy(mText);
    mText = nullptr;
    TTextGraphic::Destroy(mLabel);
    mLabel = nullptr;
    // Leaves the window tree before NotifyPapa, so the parent no longer holds this window when the
    // manager hears of the end.
    if (TWindow* parent = GetParent()) parent->OrphanChild(this);
    NotifyPapa();
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->OrphanTextureRefreshListener(mRefreshTask.get());
    mRefreshTask.reset();
}

// Builds the button's pictures from the resources again on each call, since the caption is drawn
// into the textures themselves. Images 1, 2 and 3 share one picture.
void TPopUpTutorial::RefreshTextures() {
    str const caption = str("<outline color='322107' size=1>") + PopUpString("ok") + str("</outline>");
    boost::shared_ptr<TTexture> const normal =
        PopUpCaptionOver(caption, PopUpResourceTexture("pickupwindow.ok_down"));
    boost::shared_ptr<TTexture> const over =
        PopUpCaptionOver(caption, PopUpResourceTexture("pickupwindow.ok_over"));
    mOkButton->SetImg(normal, 0);
    mOkButton->SetImg(over, 1);
    mOkButton->SetImg(over, 2);
    mOkButton->SetImg(over, 3);
}

bool TPopUpTutorial::Animate() {
    TWindowManager::InvalidateCurrentScreen();
    uint32_t const now = GetTaskTime();
    if (!mStarted) {
        // The first step only records the time; otherwise dt would be measured from a meaningless
        // start.
        mLastTime = now;
        mStarted = true;
        return true;
    }
    float const dt = static_cast<float>(now - mLastTime) / 1000.0f;
    mLastTime = now;

    if (mType == kWithArrow && mArrow) {
        // The arrow moves out at 1.5 per second and back at 1 per second, so a full bob takes
        // about 0.67 + 1 seconds. Progress is clamped at both ends before the direction flips. The
        // bob also runs during the fades.
        if (mBobOutward) {
            mBobProgress += 1.5f * dt;
            if (mBobProgress > 1.0f) {
                mBobProgress = 1.0f;
                mBobOutward = false;
            }
        } else {
            mBobProgress -= dt;
            if (mBobProgress < 0.0f) {
                mBobProgress = 0.0f;
                mBobOutward = true;
            }
        }
        // The turned arrow bobs sideways and the upright one up and down. The offset is added to
        // the fixed mArrowPosition, so no error builds up.
        if (mDirection == kBelowTurned) {
            mArrow->mDrawSpec.mMatrix[2].x = mBobProgress * kBobDistance + mArrowPosition.x;
        } else {
            mArrow->mDrawSpec.mMatrix[2].y = mBobProgress * kBobDistance + mArrowPosition.y;
        }
    }

    if (mFastKill) {
        // The fade starts on the next step from the present alpha, so a pop-up killed while fading
        // in at 0.4 goes down from 0.4 without a flash.
        mState = kFadingOut;
        mFastKill = false;
        return true;
    }
    // While the state is kShowing neither branch runs, so the pop-up has no time limit of its own.
    if (mState == kFadingIn) {
        mAlpha += kFadeSpeed * dt;
        if (mAlpha >= 1.0f) {
            mAlpha = 1.0f;
            mState = kShowing;
        }
    } else if (mState == kFadingOut) {
        mAlpha -= kFadeSpeed * dt;
        if (mAlpha <= 0.0f) {
            mAlpha = 0.0f;
            return false;
        }
    }
    return true;
}

void TPopUpTutorial::Draw() {
    TBegin2d block;
    TDrawSpec const plain(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0);
    mBoard->mDrawSpec.mAlpha = mAlpha;
    mBoard->Draw(plain, -1);
    mOkButton->SetAlpha(mAlpha, true, true, true);
    mOkButton->Draw();
    if (mType == kWithArrow && mArrow) {
        mArrow->mDrawSpec.mAlpha = mAlpha;
        mArrow->Draw(plain, -1);
    }
    int const x = static_cast<int>(mBoardPosition.x);
    int const y = static_cast<int>(mBoardPosition.y);
    // These rectangles have the sizes the texts were laid out with in the constructor, 283 x 110
    // and 129 x 25; change both places together.
    if (mText) mText->Draw(TRect(x + 57, y + 63, x + 340, y + 173), 1.0f, 0, mAlpha);
    if (mLabel) mLabel->Draw(TRect(x + 135, y + 17, x + 264, y + 42), 1.0f, 0, mAlpha);
}

bool TPopUpTutorial::OnBoard(TPoint const& point) {
    // Uses the same neutral draw spec as Draw, so the test matches the board as it is drawn.
    return mBoard->HitTest(point, TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0), 10, -1);
}

bool TPopUpTutorial::OnMouseDown(TPoint const& point) {
    if (mState != kShowing) return false;
    // The button is asked before the board because it lies on it; the other way round, the board
    // would take the press and OK would never react.
    if (mOkButton->OnMouseDown(point)) {
        StartFadeOut();
        return true;
    }
    // A press elsewhere on the board is taken and changes nothing. One outside it dismisses the
    // pop-up but is not taken, so it can still act on what lies below.
    if (OnBoard(point)) return true;
    StartFadeOut();
    return false;
}

bool TPopUpTutorial::OnMouseUp(TPoint const& point) {
    mOkButton->OnMouseUp(point);
    return false;
}

bool TPopUpTutorial::OnMouseMove(TPoint const& point) {
    // The button hears of each move before the board test, so it can also notice the pointer
    // leaving it.
    mOkButton->OnMouseMove(point);
    if (!OnBoard(point)) return false;
    if (OverlayCursor* cursor = OverlayCursor::overlayCursor) cursor->FlushZones();
    return true;
}
