#include "tasks/messagetask.h"

#include "core/math/rect.h"
#include "core/render/begin2d.h"
#include "core/sprite/sprite.h"
#include "core/text/textgraphic.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"

char const* const TMessageTask::kBoardTexture = "images/gui/game/tip_board";

TMessageTask::TMessageTask(str text, unsigned int ms, TWindow* parent)
    : mText(text), mBoardPosition(189.0f, -kBoardHeight), mDuration(ms) {
    SetWindowPos(0, 0);
    SetWindowSize(1024, 768);
    TWindowManager* windows = TWindowManager::GetInstance();
    if (!parent && windows) parent = windows->GetTopModalWindow();
    if (parent) parent->AdoptChild(this, true);
    mTextGraphic =
        TTextGraphic::Create(mText, static_cast<unsigned>(kBoardWidth), static_cast<unsigned>(kBoardHeight),
                             TTextGraphic::kCenter | TTextGraphic::kVCenter, "fonts/times.mvec", 18,
                             TColor(1.0f, 1.0f, 1.0f, 1.0f));
    // A missing picture leaves a board without texture: the text still slides.
    mBoard = TSprite::Create(0, TTexture::Get(kBoardTexture));
    mBoard->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    mBoard->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    mBoard->mDrawSpec.mAlpha = 1.0f;
    if (OverlayCursor* cursor = OverlayCursor::overlayCursor)
        cursor->CursorChange(OverlayCursor::kCursorNormal);
}

TMessageTask::~TMessageTask() {
    TTextGraphic::Destroy(mTextGraphic);
    mTextGraphic = nullptr;
    if (TWindow* parent = GetParent()) parent->OrphanChild(this);
    NotifyPapa();
}

bool TMessageTask::Animate() {
    TWindowManager::InvalidateCurrentScreen();
    uint32_t const now = GetTaskTime();
    if (!mStarted) {
        mLastTime = now;
        mStarted = true;
        return true;
    }
    float const dt = static_cast<float>(now - mLastTime) / 1000.0f;
    mLastTime = now;
    float& y = mBoardPosition.y;
    if (mFastKill) {
        mState = kSlidingOut;
        mFastKill = false;
        return true;
    }
    switch (mState) {
        case kSlidingIn:
            y += kSlideSpeed * dt;
            mAlpha = (y + kBoardHeight) / kBoardHeight;
            if (y >= 0.0f) {
                y = 0.0f;
                mAlpha = 1.0f;
                mState = kShowing;
            }
            return true;
        case kShowing:
            mShownTime += dt;
            if (mShownTime >= static_cast<float>(mDuration) / 1000.0f) mState = kSlidingOut;
            return true;
        case kSlidingOut:
            y -= kSlideSpeed * dt;
            mAlpha = (y + kBoardHeight) / kBoardHeight;
            if (y > -kBoardHeight) return true;
            y = -kBoardHeight;
            mAlpha = 0.0f;
            return false;
        case kClicked:
            mShownTime += dt;
            if (mShownTime >= 1.0f) mState = kSlidingOut;
            return true;
    }
    return true;
}

void TMessageTask::Draw() {
    TBegin2d block;
    mBoard->mDrawSpec.mMatrix[2] = TVec3(mBoardPosition.x, mBoardPosition.y, 1.0f);
    mBoard->mDrawSpec.mAlpha = mAlpha;
    mBoard->Draw(TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0), -1);
    if (mTextGraphic) {
        int const x = static_cast<int>(mBoardPosition.x);
        int const y = static_cast<int>(mBoardPosition.y);
        mTextGraphic->Draw(TRect(x, y, x + static_cast<int>(kBoardWidth), y + static_cast<int>(kBoardHeight)),
                           1.0f, 0, mAlpha);
    }
}

bool TMessageTask::OnMouseDown(TPoint const&) {
    if (mState == kShowing) {
        mState = kClicked;
        mShownTime = 0.0f;
    }
    return false;
}
