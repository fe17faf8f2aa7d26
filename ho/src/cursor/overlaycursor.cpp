// The overlay's life cycle, its sprites and its events.
#include "cursor/overlaycursor.h"

#include <set>
#include <string>

#include "base/gametime.h"
#include "base/texturerefreshtask.h"
#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/base/debug.h"
#include "core/math/color.h"
#include "core/platform/event.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/text/textgraphic.h"
#include "core/texture/texture.h"
#include "core/window/windowmanager.h"

VELMORA_WINDOW_FACTORY(OverlayCursor)

OverlayCursor* OverlayCursor::overlayCursor = nullptr;

namespace {

// The kind images; a missing one is named in the log once per run of the program.
void LogMissingCursorImage(char const* file) {
    static std::set<std::string> logged;
    if (logged.insert(file).second)
        WriteDbg("Cursor: the image %s cannot be loaded; that kind shows nothing", file);
}

boost::shared_ptr<TAnimatedSprite> MakeAnimatedCursorSprite(char const* file) {
    boost::shared_ptr<TAnimatedSprite> sprite = TAnimatedSprite::Create(0);
    sprite->SetClock(nullptr);  // the platform timer, as the overlay's task
    if (boost::shared_ptr<TAnimatedTexture> animation = TAnimatedTexture::Get(file)) {
        sprite->SetTexture(animation);
    } else {
        LogMissingCursorImage(file);
    }
    return sprite;
}

boost::shared_ptr<TSprite> MakePlainCursorSprite(char const* file) {
    boost::shared_ptr<TTexture> texture = TTexture::Get(file, 0);
    if (!texture) LogMissingCursorImage(file);
    return TSprite::Create(0, texture);
}

}  // namespace

OverlayCursor* OverlayCursor::Create(TPoint point) {
    ShutDown();
    OverlayCursor* cursor = new OverlayCursor();
    TPlatform* platform = TPlatform::GetInstance();
    cursor->mRefreshTask = new TTextureRefreshTask(cursor);
    if (platform) {
        platform->AdoptTextureRefreshListener(cursor->mRefreshTask);
        cursor->mRefreshAdopted = true;
    }
    overlayCursor = cursor;

    if (platform) platform->AdoptTask(cursor);
    cursor->SetDelay(kGameTickMs, true, true, false);
    cursor->SetWindowPos(0, 0);
    cursor->SetWindowSize(1024, 768);

    cursor->mTextGraphic = TTextGraphic::Create("xy", 250, 50, TTextGraphic::kVCenter, "fonts/georgia.mvec",
                                                20, TColor(1, 1, 1, 1));
    cursor->mTextShadow = TTextGraphic::Create("xy", 250, 50, TTextGraphic::kVCenter, "fonts/georgia.mvec",
                                               20, TColor(0, 0, 0, 1));
    cursor->mTextShown = false;
    cursor->mDebug = false;

    cursor->BuildSprites();

    cursor->mCursorType = kCursorNormal;
    cursor->mItemInHand = false;
    cursor->mCursorName = "cur_normal";
    cursor->mHovering = false;
    cursor->mHoverZone = nullptr;

    boost::shared_ptr<TTexture> const& normal = cursor->mCurNormal->mTexture;
    int const halfWidth = normal ? static_cast<int>(normal->GetWidth() / 2) : 0;
    int const halfHeight = normal ? static_cast<int>(normal->GetHeight() / 2) : 0;
    cursor->mTextOrigin = TPoint(point.x - halfWidth, point.y - halfHeight);

    cursor->mResetMove = true;
    cursor->mLastTime = TPlatform::Timer();
    cursor->mInverted = false;
    cursor->mPunishTime = 0.0f;
    cursor->mMissCount = 0;
    cursor->mMissLimit = 8;
    cursor->mMissDecay = 0.0f;
    cursor->mMissDecayTime = 3.0f;

    cursor->mRoot = TSprite::Create(0);
    cursor->mHand = TSprite::Create(0);
    cursor->mCursors = TSprite::Create(0);
    cursor->mRoot->AddChild(cursor->mHand);
    cursor->mRoot->AddChild(cursor->mCursors);
    for (TSprite* kind :
         {static_cast<TSprite*>(cursor->mCurNormal.get()), static_cast<TSprite*>(cursor->mCurTiny.get()),
          static_cast<TSprite*>(cursor->mCurPuzzle.get()), static_cast<TSprite*>(cursor->mCurMove.get()),
          static_cast<TSprite*>(cursor->mCurMoveDown.get()), cursor->mCurDisable.get(),
          cursor->mCurMagnify.get(), cursor->mCurAim.get()}) {
        cursor->mCursors->AddChild(kind->shared_from_this());
    }
    cursor->SwitchCursorSprite();

    cursor->mTextAlpha = 0.0f;
    cursor->mTextFadeSpeed = 4.0f;
    cursor->mTextFadingIn = cursor->mTextFadingOut = false;
    cursor->mTextDelayDefault = 0.5f;
    cursor->mTextDelayTime = cursor->mTextDelayDefault;
    cursor->mTextDelay = 0.0f;
    cursor->mVisible = true;
    cursor->mPendingDelay = 0.0f;
    cursor->mSystemMode = false;
    cursor->LoadSystemCursors();

    // Drawn over every modal level, and deleted with the window manager if never shut down.
    if (TWindowManager* windows = TWindowManager::GetInstance()) windows->AdoptOverlayWindow(cursor);
    cursor->mLastAnimTime = cursor->GetTime();

    // Without its normal image the player would have no pointer at all: the platform's shows.
    if (!normal) {
        WriteDbg("Cursor: no normal cursor image; the system cursor is shown instead");
        cursor->SetSystemMode(true);
    }
    return cursor;
}

OverlayCursor* OverlayCursor::GetInstance() {
    if (!overlayCursor) Create(TPoint(1, 1));
    return overlayCursor;
}

void OverlayCursor::ShutDown() {
    OverlayCursor* cursor = overlayCursor;
    if (!cursor) return;
    overlayCursor = nullptr;
    delete cursor;  // the destructor leaves the task list and the overlay list
}

OverlayCursor::OverlayCursor() : mCursorName("cur_normal") {}

OverlayCursor::~OverlayCursor() {
    // A zone still hovered must not think so after the overlay is gone.
    RemoveHoveringZone();
    if (overlayCursor == this) overlayCursor = nullptr;
    // Whichever owner deletes the overlay (ShutDown, the window manager or the task list), the
    // other must not keep it.
    if (TPlatform* platform = TPlatform::GetInstance()) platform->OrphanTask(this);
    if (TWindowManager* windows = TWindowManager::GetInstance()) windows->OrphanOverlayWindow(this);
    if (mRefreshTask) {
        // An adopted task the platform's list no longer holds was deleted with that list.
        TPlatform* platform = TPlatform::GetInstance();
        if (!mRefreshAdopted || (platform && platform->OrphanTextureRefreshListener(mRefreshTask))) {
            delete mRefreshTask;
        }
        mRefreshTask = nullptr;
    }
    TTextGraphic::Destroy(mTextGraphic);
    TTextGraphic::Destroy(mTextShadow);
    mTextGraphic = mTextShadow = nullptr;
    if (mHand) mHand->RemoveChildren();
}

void OverlayCursor::BuildSprites() {
    mCurNormal = MakeAnimatedCursorSprite("cursor/curnormal");
    mCurPuzzle = MakeAnimatedCursorSprite("cursor/curpuzzle");
    mCurMove = MakeAnimatedCursorSprite("cursor/cursormove");
    mCurTiny = MakeAnimatedCursorSprite("cursor/curtiny");
    mCurMoveDown = MakeAnimatedCursorSprite("cursor/cursormove_down");
    mCurMagnify = MakePlainCursorSprite("cursor/cur_mglass");
    mCurDisable = MakePlainCursorSprite("cursor/cur_disable");
    mCurAim = MakePlainCursorSprite("cursor/aim");

    mCurPuzzle->mDrawSpec.mMatrix[2] = TVec3(-16.0f, -16.0f, 1.0f);
    mCurPuzzle->mDrawSpec.mFlags |= TDrawSpec::kUseCenter;
    mCurMove->mDrawSpec.mFlags |= TDrawSpec::kUseCenter;
    mCurMagnify->mDrawSpec.mFlags |= TDrawSpec::kUseCenter;
    mCurMagnify->mDrawSpec.mCenter = TVec2(10.0f, 8.0f);

    for (TAnimatedSprite* sprite : {mCurPuzzle.get(), mCurMove.get(), mCurMoveDown.get()}) {
        if (sprite->GetAnimatedTexture()) sprite->Play("DoAnim");
    }
}

boost::shared_ptr<TSprite> OverlayCursor::GetKindSprite(CursorType type) const {
    switch (type) {
        case kCursorNormal:
            return mCurNormal;
        case kCursorPuzzle:
            return mCurPuzzle;
        case kCursorMove:
            return mCurMove;
        case kCursorTiny:
            return mCurTiny;
        case kCursorMagnify:
            return mCurMagnify;
        case kCursorDisable:
            return mCurDisable;
        case kCursorAim:
            return mCurAim;
        case kCursorMoveDown:
            return mCurMoveDown;
    }
    return boost::shared_ptr<TSprite>();
}

// ---- Events ----------------------------------------------------------------------------------

void OverlayCursor::HandleEvent(TEvent* event, bool) {
    if (!event) return;
    if (!mHovering && !mItemInHand) RequestCursor("cur_normal");
    TPoint const point(event->x, event->y);
    switch (event->type) {
        case TEvent::kMouseMove:
            OnMouseMoved(point);
            break;
        case TEvent::kMouseLeft:
            OnPointerLeft(point);
            break;
        case TEvent::kMouseDown:
            HoverCheck();
            ClickPlay();
            break;
        case TEvent::kExtendedMouse:
            HoverCheck();
            break;
        case TEvent::kMouseUp:
            HoverCheck();
            UnClickPlay();
            if (mDragMode) mReleaseHand = true;
            break;
        default:
            break;
    }
}

bool OverlayCursor::InsidePunishBounds(TPoint const& point) {
    return point.x >= kEdgeMin && point.x < kEdgeMaxX && point.y >= kEdgeMin && point.y < kEdgeMaxY;
}

void OverlayCursor::InvertStep() {
    // Truncated toward zero, as the step is taken in whole pixels.
    mPos.x -= static_cast<int>(1.25f * static_cast<float>(mPos.x - mLastPos.x));
    mPos.y -= static_cast<int>(1.25f * static_cast<float>(mPos.y - mLastPos.y));
}

void OverlayCursor::OnMouseMoved(TPoint const& point) {
    if (mResetMove) {
        mPos = point;
        mLastPos = point;
        mResetMove = false;
        return;
    }
    mPos = point;
    uint32_t const now = TPlatform::Timer();
    float const dt = static_cast<float>(now - mLastTime) / 1000.0f;
    mLastTime = now;
    if (mInverted) {
        mPunishTime -= dt;
        if (mPunishTime <= 0.0f) {
            mPunishTime = 0.0f;
            SetInvertMode(false);
        }
        InvertStep();
    } else if (mMissCount > 0) {
        // A player who keeps looking without a miss is forgiven one miss every few seconds.
        mMissDecay += dt;
        if (mMissDecay >= mMissDecayTime) {
            mMissDecay = 0.0f;
            --mMissCount;
        }
    }
    if (mInverted && !InsidePunishBounds(mPos)) {
        // Off the edges the pointer stops at the bound on that axis only.
        if (mPos.x > kEdgeMaxX) mPos.x = mLastPos.x = kEdgeMaxX;
        if (mPos.x < kEdgeMin) mPos.x = mLastPos.x = kEdgeMin;
        if (mPos.y > kEdgeMaxY) mPos.y = mLastPos.y = kEdgeMaxY;
        if (mPos.y < kEdgeMin) mPos.y = mLastPos.y = kEdgeMin;
    } else {
        mLastPos = mPos;
    }
    // The echo of the pointer warp below (or every other move) only records the position, and
    // lets the zone go when the pointer has left it: a single move off a zone that opened a
    // window over the room is the last one the room hears of, and would leave its text up.
    if (mSkipMove) {
        mSkipMove = false;
        HoverCheck();
        return;
    }
    uint32_t const timer = TPlatform::Timer();
    if (timer - mLastInvalidate > kGameTickMs) {
        TWindowManager::InvalidateCurrentScreen();
        mLastInvalidate = timer;
    }
    if (mInverted) {
        if (TPlatform* platform = TPlatform::GetInstance()) platform->SetCursorPos(mPos);
    }
    mSkipMove = true;
    HoverCheck();
}

void OverlayCursor::OnPointerLeft(TPoint const& point) {
    mResetMove = true;
    mPos = point;
    if (!mInverted) {
        OnMouseMoved(point);
        return;
    }
    InvertStep();
    if (InsidePunishBounds(mPos)) {
        if (TPlatform* platform = TPlatform::GetInstance()) platform->SetCursorPos(mPos);
        mSkipMove = true;
        return;
    }
    if (mPos.x > kEdgeMaxX) mPos.x = kEdgeMaxX;
    if (mPos.x < kEdgeMin) mPos.x = kEdgeMin;
    if (mPos.y > kEdgeMaxY) mPos.y = kEdgeMaxY;
    if (mPos.y < kEdgeMin) mPos.y = kEdgeMin;
    mLastPos = mPos;
}

// ---- The periodic task -----------------------------------------------------------------------

bool OverlayCursor::IsAnimating() const {
    if (mPendingCursor || mReleaseHand || mInverted || mTextFadingIn || mTextFadingOut) return true;
    float const alpha = GetAlpha();
    if (mVisible ? alpha < 1.0f : alpha > 0.0f) return true;
    boost::shared_ptr<TSprite> const shown = GetKindSprite(mCursorType);
    TAnimatedSprite* animated = TSprite::GetCast<TAnimatedSprite>(shown).get();
    return animated && !mSystemMode && animated->IsPlaying(0);
}

unsigned int OverlayCursor::TimeUntilDue() const {
    // At rest the cursor changes only with events, which wake the pump themselves.
    return IsAnimating() ? TAnimTask::TimeUntilDue() : kNotDue;
}

bool OverlayCursor::Animate() {
    // The cursor is redrawn while it animates, and once more when it comes to rest.
    bool const animating = IsAnimating();
    if (animating || mWasAnimating) TWindowManager::InvalidateCurrentScreen();
    mWasAnimating = animating;
    uint32_t const now = GetTime();
    float const dt = static_cast<float>(now - mLastAnimTime) / 1000.0f;
    mLastAnimTime = now;
    if (mTextShown) AnimateText(dt);
    if (mPendingCursor) {
        mPendingDelay += dt;
        if (mPendingDelay > kPendingDelay) {
            // The delay keeps running: a later deferred request applies at the next run.
            SetCursor(mPendingName);
            mPendingCursor = false;
        }
    }
    if (mVisible) {
        AlphaUp(dt);
    } else {
        AlphaDown(dt);
    }
    if (mReleaseHand) {
        // A release in drag mode that the bag did not take: the item goes back to the bag.
        mReleaseHand = false;
        ClearHand();
    }
    return true;
}

void OverlayCursor::AlphaUp(float dt) {
    if (!mRoot) return;
    float& alpha = mRoot->mDrawSpec.mAlpha;
    alpha += 3.0f * dt;
    if (alpha > 1.0f) alpha = 1.0f;
}

void OverlayCursor::AlphaDown(float dt) {
    if (!mRoot) return;
    float& alpha = mRoot->mDrawSpec.mAlpha;
    alpha -= 3.0f * dt;
    if (alpha < 0.0f) alpha = 0.0f;
}

float OverlayCursor::GetAlpha() const {
    return mRoot ? mRoot->mDrawSpec.mAlpha : 0.0f;
}

void OverlayCursor::ClickPlay() {
    for (TAnimatedSprite* sprite : {mCurNormal.get(), mCurTiny.get()}) {
        if (sprite && sprite->GetAnimatedTexture()) sprite->Play("DoClick");
    }
}

void OverlayCursor::UnClickPlay() {
    for (TAnimatedSprite* sprite : {mCurNormal.get(), mCurTiny.get()}) {
        if (sprite && sprite->GetAnimatedTexture()) sprite->Play("DoNormal");
    }
}
