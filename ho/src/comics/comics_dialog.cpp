#include "comics/comics_dialog.h"

#include <algorithm>
#include <utility>

#include "base/gamewindowmessage.h"
#include "base/resourcemanager.h"
#include "base/texttexture.h"
#include "base/texturerefreshtask.h"
#include "comics/animationengine.h"
#include "core/math/color.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/text/textgraphic.h"
#include "core/texture/texture.h"
#include "core/window/windowmanager.h"

namespace {

char const* const kComicsDialogFont = "fonts/georgia.mvec";
float const kComicsPortraitSize = 125.0f;

void TellComicsPlayer(char const* command) {
    GameWindowMessage::Send("Notify", "TATaskManager", command, "", "", "", nullptr);
}

}  // namespace

TComics_dialog::TComics_dialog(boost::shared_ptr<TSprite> strip, str text)
    : mStrip(std::move(strip)), mText(std::move(text)) {
    TellComicsPlayer("ClickNotSeen");
    mRefreshTask = std::make_unique<TTextureRefreshTask>(this);
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->AdoptTextureRefreshListener(mRefreshTask.get());
}

TComics_dialog::~TComics_dialog() {
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->OrphanTextureRefreshListener(mRefreshTask.get());
    mRefreshTask.reset();
    if (mPlayer) mPlayer->RemoveListener(this);
    TTextGraphic::Destroy(mTextLayout);
    mTextLayout = nullptr;
    if (TWindowManager* windows = TWindowManager::GetInstance()) windows->RemoveMouseListener(this);
    TellComicsPlayer("ClickNotSeen");
    NotifyPapa();
}

void TComics_dialog::SetPapa(TAnimationEngine* player) {
    mPlayer = player;
    if (mPlayer) mPlayer->AddListener(this);
}

void TComics_dialog::SetPrimaryValues(float margin, float width, float height) {
    mMargin = margin;
    mStripWidth = width;
    mStripHeight = height;
    mLineSpacing = 24.0f;
    mCurrentLine = 0;
    mSecondsPerLine = 3.3f;
    mRevealStart = 0.0f;
}

bool TComics_dialog::Animate() {
    uint32_t const now = GetTaskTime();
    switch (mState) {
        case kNew:
            mLastStepTime = now;
            mLineProgress = 0.0f;
            CalcSecondaryValues();
            mState = kRevealing;
            // A text with no lines has nothing to reveal: the click is all that is left.
            if (mLineCount == 0) {
                mState = kWaiting;
                TellComicsPlayer("ClickSeen");
            }
            return true;
        case kRevealing: {
            float const dt = static_cast<float>(now - mLastStepTime) / 1000.0f;
            mLastStepTime = now;
            Process(dt);
            return true;
        }
        case kWaiting:
            return true;
        default:
            Stop();
            return false;
    }
}

void TComics_dialog::Process(float dt) {
    mLineProgress += dt / mSecondsPerLine;
    if (mLineProgress >= 1.0f) {
        if (mCurrentLine < mLineFaders.size())
            mLineFaders[mCurrentLine]->mDrawSpec.mMatrix[2].x = mRevealStart + mRevealWidth;
        NextString();
    }
    if (mState == kRevealing && mCurrentLine < mLineFaders.size())
        mLineFaders[mCurrentLine]->mDrawSpec.mMatrix[2].x = mLineProgress * mRevealWidth + mRevealStart;
}

void TComics_dialog::NextString() {
    mLineProgress = 0.0f;
    mCurrentLine += 1;
    if (mCurrentLine >= mLineCount) {
        mState = kWaiting;
        TellComicsPlayer("ClickSeen");
    }
}

bool TComics_dialog::OnMouseDown(TPoint const&) {
    if (mState == kRevealing) {
        mState = kWaiting;
        TellComicsPlayer("ClickSeen");
        for (auto const& fader : mLineFaders) fader->SetVisible(false);
    } else if (mState == kWaiting) {
        mState = kClicked;
    }
    return false;
}

float TComics_dialog::TextBoxWidth() const {
    return std::max(0.0f, mStripWidth - kComicsPortraitSize - 2.0f * mMargin);
}

float TComics_dialog::TextBoxHeight() const {
    return std::max(0.0f, mStripHeight);
}

boost::shared_ptr<TTexture> TComics_dialog::MakeTextTexture() const {
    TRect const box(0, static_cast<int>(mMargin), static_cast<int>(TextBoxWidth()),
                    static_cast<int>(TextBoxHeight() + mMargin));
    return GetTextTexture(mText, box, 24, TColor(1.0f, 1.0f, 1.0f, 1.0f), 0, kComicsDialogFont);
}

void TComics_dialog::CalcSecondaryValues() {
    if (mPortraitTexture) {
        mPortraitSprite = TSprite::Create(0, mPortraitTexture);
        mPortraitSprite->mDrawSpec.mMatrix[2] =
            TVec3(kComicsPortraitSize / 2.0f, kComicsPortraitSize / 2.0f, 1.0f);
        if (mStrip) mStrip->AddChild(mPortraitSprite);
    }

    TTextGraphic::Destroy(mTextLayout);
    mTextLayout = TTextGraphic::Create(mText, static_cast<unsigned>(TextBoxWidth()),
                                       static_cast<unsigned>(TextBoxHeight()), 0, kComicsDialogFont, 24,
                                       TColor(1.0f, 1.0f, 1.0f, 1.0f));
    mLineCount = mTextLayout ? static_cast<unsigned>(std::max(0, mTextLayout->GetLineCount())) : 0u;

    mTextTexture = MakeTextTexture();
    mTextSprite = TSprite::Create(0, mTextTexture);
    mTextSprite->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    mTextSprite->mDrawSpec.mFlags |= TDrawSpec::kUseCenter;
    mTextSprite->mDrawSpec.mMatrix[2] = TVec3(mMargin + kComicsPortraitSize, mMargin, 1.0f);
    if (mStrip) mStrip->AddChild(mTextSprite);

    if (TResourceManager* resources = TResourceManager::PeekInstance())
        mFaderTexture = resources->GetTexture("common.string_fader.tex");
    mLineFaders.clear();
    for (unsigned int i = 0; i < mLineCount; ++i) {
        boost::shared_ptr<TSprite> fader = TSprite::Create(0, mFaderTexture);
        fader->mDrawSpec.mCenter = TVec2(10.0f, 0.0f);
        fader->mDrawSpec.mFlags |= TDrawSpec::kUseCenter;
        fader->mDrawSpec.mMatrix[2] = TVec3(0.0f, static_cast<float>(i) * mLineSpacing + mMargin, 1.0f);
        mTextSprite->AddChild(fader);
        mLineFaders.push_back(fader);
    }
    mRevealWidth = mStripWidth - kComicsPortraitSize - mMargin - mRevealStart;
}

void TComics_dialog::Stop() {
    if (!mStrip) return;
    if (mTextSprite) mStrip->RemoveChild(mTextSprite);
    if (mPortraitSprite) mStrip->RemoveChild(mPortraitSprite);
}

void TComics_dialog::RefreshTextures() {
    if (!mTextSprite) return;
    mTextTexture = MakeTextTexture();
    mTextSprite->SetTexture(mTextTexture);
}
