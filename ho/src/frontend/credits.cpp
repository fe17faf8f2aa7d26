/*
 * Scrolls a tall text over a background and covers the screen with a black sprite whose alpha
 * makes the fades. Each tick moves mProgress, derives the text and logo heights from it and, while
 * mFading is set, brings the cover towards mTargetAlpha. Closing is that same fade with
 * mCloseWhenFaded set, and FinishClosing runs at its end. mFromTask decides both how the window
 * starts and how it goes.
 */
#include "frontend/credits.h"

#include "base/gametime.h"
#include "base/resourcemanager.h"
#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/render/begin2d.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/text/stringtable.h"
#include "core/text/textgraphic.h"
#include "core/texture/texture.h"
#include "core/window/windowanim.h"
#include "core/window/windowmanager.h"
#include "frontend/dialogmotion.h"

VELMORA_WINDOW_FACTORY(TCredits)

namespace {

boost::shared_ptr<TTexture> CreditsTexture(char const* name) {
    TResourceManager* resources = TResourceManager::GetInstance();
    boost::shared_ptr<TTexture> texture =
        resources ? resources->GetTexture(name) : boost::shared_ptr<TTexture>();
    if (!texture) WriteDbg("Credits: the picture \"%s\" is missing; it stays empty", name);
    return texture;
}

// A sprite whose top-left corner lies at its position.
boost::shared_ptr<TSprite> CreditsCornerSprite(char const* name, float x, float y) {
    // Without a name the sprite has no texture and serves just to hold children, as mFrame does.
    boost::shared_ptr<TSprite> sprite =
        TSprite::Create(0, name ? CreditsTexture(name) : boost::shared_ptr<TTexture>());
    sprite->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    sprite->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    sprite->mDrawSpec.mMatrix[2].x = x;
    sprite->mDrawSpec.mMatrix[2].y = y;
    return sprite;
}

}  // namespace

TCredits::TCredits(bool fromTask) : mFromTask(fromTask), mGlobals("the credits") {
    mBackground = CreditsCornerSprite("credits", 0, 0);
    mFrame = CreditsCornerSprite(nullptr, 0, 0);
    mFrame->AddChild(CreditsCornerSprite("credits_top", 0, 0));
    mFrame->AddChild(CreditsCornerSprite("credits_bottom", 0, 630));
    mCover = CreditsCornerSprite("blackbg", 0, 0);

    boost::shared_ptr<TTexture> logo = CreditsTexture("twk_logo");
    mLogo = TSprite::Create(0, logo);
    mLogo->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    // Centred across on half the logo's width but hung from its top edge, so y is the top of the
    // logo.
    mLogo->mDrawSpec.mCenter = TVec2(logo ? static_cast<float>(logo->GetWidth()) / 2.0f : 0.0f, 0.0f);
    mLogo->mDrawSpec.mMatrix[2].x = 512.0f;
    mLogo->mDrawSpec.mMatrix[2].y = -200.0f;

    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    str const text = strings ? strings->GetString("CREDITS_TEXT") : str("#####");
    mText = TTextGraphic::Create(text, static_cast<unsigned>(mTextWidth), static_cast<unsigned>(mTextHeight),
                                 1, "fonts/times.mvec", 18, TColor(1.0f, 1.0f, 1.0f, 1.0f));

    mProgress = 0.0f;
    // 1500 + 800 = 2300: from y = 768 the text travels to -1532, which puts its lower edge at -32,
    // just off the screen.
    mTravel = static_cast<float>(mTextHeight) + 800.0f;
    mTextY = 768.0f - mTravel * mProgress;
    // Made by name the screen fades in from black; the credits task's window starts clear.
    mTargetAlpha = 0.0f;
    mFading = !mFromTask;
    SetAlpha(mFromTask ? 0.0f : 1.0f);

    mGlobals.Bind("ChangeCreditsAlpha", this, &TCredits::ChangeAlpha);
    mGlobals.Bind("CloseMe", this, &TCredits::CloseMe);
}

TCredits::~TCredits() {
    mGlobals.Release();
    // Called from the destructor, so the notice comes whichever way the window is closed.
    if (mFinishNotice) mFinishNotice();
    TTextGraphic::Destroy(mText);
    mText = nullptr;
}

void TCredits::Init(TWindowStyle&) {
    StartWindowAnimation(kGameTickMs, true, true, false);
    mLastTime = dialogmotion::AnimationTime(this);
}

void TCredits::CInit() {
    SetWindowSize(1024, 768);
    StartWindowAnimation(kGameTickMs, true, true, false);
    mLastTime = dialogmotion::AnimationTime(this);
}

void TCredits::ChangeAlpha(float alpha) {
    dialogmotion::FadeTo(*this, alpha);
}

// The fade starts from the cover's present alpha, so a press during the fade-in turns it round.
// Repeated calls only set the same values again.
void TCredits::CloseMe() {
    mFading = true;
    mTargetAlpha = 1.0f;
    mCloseWhenFaded = true;
}

void TCredits::SetAlpha(float alpha) {
    mCoverAlpha = alpha;
    mCover->mDrawSpec.mAlpha = alpha;
}

bool TCredits::OnTaskAnimate() {
    float const dt = dialogmotion::TickSeconds(this, mLastTime);
    TWindowManager::InvalidateCurrentScreen();

    mProgress += dt * kScrollSpeed;
    // At 0.015 per second one run takes about 67 s.
    if (mProgress > 1.0f) mProgress = 0.0f;  // the credits run again from the bottom
    mTextY = 768.0f - mTravel * mProgress;
    // The logo stays 15 below the top edge of the text box and so needs no travel of its own.
    mLogo->mDrawSpec.mMatrix[2].y = mTextY + 15.0f;

    if (mFading) {
        float const alpha = dialogmotion::MoveTowards(mCoverAlpha, mTargetAlpha, dt * kFadeSpeed);
        // SetAlpha still runs after FinishClosing, so this object has to outlive that call.
        if (dialogmotion::CoverFadeEnds(alpha, mTargetAlpha, mFading, mCloseWhenFaded)) FinishClosing();
        SetAlpha(alpha);
    }
    return true;
}

void TCredits::FinishClosing() {
    if (!mFromTask) {
        TDialogGlobals::Run("CloseWindow()");
        return;
    }
    // Inside a cut-scene the dialog's close would pop the cut-scene's level with the player on
    // it: the credits window goes alone and the scene goes on.
    if (TWindow* parent = GetParent()) parent->OrphanChild(this);
    // Detached from its parent first, so the window is no longer a child when it is destroyed.
    if (TWindowManager* windows = TWindowManager::GetInstance()) windows->SafeDestroyWindow(this);
}

void TCredits::Draw() {
    TBegin2d scope;
    TDrawSpec const spec(TVec2(0.0f, 0.0f), 1.0f, 1.0f);
    mBackground->Draw(spec, -1);
    mLogo->Draw(spec, -1);
    if (mText) {
        int const x = static_cast<int>(mTextX);
        int const y = static_cast<int>(mTextY);
        mText->Draw(TRect(x, y, x + mTextWidth, y + mTextHeight), 1.0f, 0, 1.0f);
    }
    // Drawn after the text, so the credits slide under the top and bottom pictures.
    mFrame->Draw(spec, -1);
}

// The cover has a pass of its own, apart from Draw, so that it darkens the background, logo, text
// and frame together.
void TCredits::PostDraw() {
    TBegin2d scope;
    mCover->Draw(TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f), -1);
}

bool TCredits::OnMouseDown(TPoint const&) {
    CloseMe();
    return true;
}

bool TCredits::OnMouseMove(TPoint const&) {
    return false;
}
