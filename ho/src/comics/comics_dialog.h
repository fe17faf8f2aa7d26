// One piece of dialog in a comics cut-scene, on the strip at the bottom of the comics scene:
// a portrait on the left and the text to its right, revealed line by line as a fading strip
// slides off each line. When all lines show, it asks the comics player for its continue cue
// ("ClickSeen"); a click then closes it. A click during the reveal shows the whole text.
//
// A timed task of the comics task manager. It hears mouse presses as a listener of the comics
// player, not through the window tree: its window part is never adopted by any window.
#pragma once

#include <boost/shared_ptr.hpp>
#include <memory>
#include <vector>

#include "base/texturerefreshlistenerinterface.h"
#include "core/base/str.h"
#include "core/window/window.h"
#include "tasks/idtask.h"

class TAnimationEngine;
class TSprite;
class TTextGraphic;
class TTexture;
class TTextureRefreshTask;

class TComics_dialog : public TIDTask, public TWindow, public TTextureRefreshListenerInterface {
public:
    enum EState { kNew = 0, kRevealing = 1, kWaiting = 2, kClicked = 3 };

    TComics_dialog(boost::shared_ptr<TSprite> strip, str text);
    ~TComics_dialog() override;

    void SetPapa(TAnimationEngine* player);
    void SetPrimaryValues(float margin, float width, float height);
    void SetPortraitTexture(boost::shared_ptr<TTexture> portrait) { mPortraitTexture = std::move(portrait); }

    bool Animate() override;
    // Any press: shows all, or closes once all show. Never reports the press handled.
    bool OnMouseDown(TPoint const& point) override;
    void RefreshTextures() override;

    void NextString();
    void Process(float dt);
    void CalcSecondaryValues();
    // Takes the text and the portrait off the strip.
    void Stop();

    int GetState() const { return mState; }
    unsigned int GetLineCount() const { return mLineCount; }
    unsigned int GetCurrentLine() const { return mCurrentLine; }
    std::vector<boost::shared_ptr<TSprite>> const& GetLineFaders() const { return mLineFaders; }
    boost::shared_ptr<TSprite> GetTextSprite() const { return mTextSprite; }
    boost::shared_ptr<TSprite> GetPortraitSprite() const { return mPortraitSprite; }

private:
    boost::shared_ptr<TTexture> MakeTextTexture() const;
    float TextBoxWidth() const;
    float TextBoxHeight() const;

    boost::shared_ptr<TSprite> mStrip;
    boost::shared_ptr<TTexture> mPortraitTexture;
    boost::shared_ptr<TSprite> mPortraitSprite;
    str mText;
    boost::shared_ptr<TTexture> mTextTexture;
    boost::shared_ptr<TSprite> mTextSprite;
    float mSecondsPerLine = 3.3f;
    float mLineProgress = 0.0f;
    int mState = kNew;
    float mMargin = 10.0f;
    float mStripWidth = 1024.0f;
    float mStripHeight = 125.0f;
    float mLineSpacing = 24.0f;
    unsigned int mCurrentLine = 0;
    unsigned int mLineCount = 0;
    float mRevealStart = 0.0f;
    float mRevealWidth = 0.0f;
    boost::shared_ptr<TTexture> mFaderTexture;
    std::vector<boost::shared_ptr<TSprite>> mLineFaders;
    TAnimationEngine* mPlayer = nullptr;
    std::unique_ptr<TTextureRefreshTask> mRefreshTask;
    TTextGraphic* mTextLayout = nullptr;
    uint32_t mLastStepTime = 0;
};
