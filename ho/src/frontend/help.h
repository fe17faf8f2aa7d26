// "Help": the game's help screen, three pages of pictures and shadowed texts paged with next
// and back buttons and left with a close button. It fades in from black when it opens and
// fades to black before it asks the dialog script to close it. While it exists the scripts
// have "ChangeHelpAlpha" and "CloseMe".
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <list>
#include <memory>

#include "base/texturerefreshlistenerinterface.h"
#include "core/base/str.h"
#include "core/math/color.h"
#include "core/math/rect.h"
#include "core/math/vec2.h"
#include "core/window/window.h"
#include "frontend/dialogglobals.h"

class TPuzzle_Button;
class TSprite;
class TTextSprite;
class TTextureRefreshTask;

TWindow* THelpDynamicCreate();

class THelp : public TWindow, public TTextureRefreshListenerInterface {
    VELMORA_IDENTITY_WITH_FACTORY(THelp, TWindow)

public:
    static constexpr int kPageCount = 3;
    static constexpr float kFadeSpeed = 2.5f;  // cover alpha per second
    // Where the page pictures lie; the texts' positions are given relative to it.
    static constexpr float kPageX = 71.0f;
    static constexpr float kPageY = 128.0f;

    // One text of a page: the visible text with a black shadow under it.
    struct sHelpText {
        void Create(str text, TVec2 position, TRect box, int lineHeight, TColor colour, unsigned int flags,
                    bool opaque);

        boost::shared_ptr<TSprite> mHolder;
        boost::shared_ptr<TTextSprite> mText;
        str mString;
        TRect mBox;
        int mLineHeight = 0;
        TColor mColour;
        unsigned int mFlags = 0;
        TVec2 mPosition;
    };

    THelp();
    ~THelp() override;

    void Init(TWindowStyle& style) override;
    void Draw() override;
    void PostDraw() override;
    bool OnTaskAnimate() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;
    void RefreshTextures() override {}

    // The Lua functions "ChangeHelpAlpha" and "CloseMe".
    void ChangeAlpha(float alpha);
    void CloseMe();
    void SetAlpha(float alpha);

    int GetPage() const { return mPage; }
    float GetCoverAlpha() const { return mCoverAlpha; }
    bool IsFading() const { return mFading; }
    TPuzzle_Button* GetCloseButton() const { return mClose.get(); }
    TPuzzle_Button* GetNextButton() const { return mNext.get(); }
    TPuzzle_Button* GetBackButton() const { return mBack.get(); }
    boost::shared_ptr<TSprite> const& GetPageSprite(int page) const { return mPages[page - 1]; }
    std::list<sHelpText> const& GetTexts() const { return mTexts; }

private:
    static void PlayButtonSound();

    std::unique_ptr<TTextureRefreshTask> mRefreshTask;
    boost::shared_ptr<TSprite> mBackground;
    boost::shared_ptr<TSprite> mCover;
    boost::shared_ptr<TSprite> mPages[kPageCount];
    int mPage = 1;
    std::unique_ptr<TPuzzle_Button> mClose;
    std::unique_ptr<TPuzzle_Button> mNext;
    std::unique_ptr<TPuzzle_Button> mBack;
    std::list<sHelpText> mTexts;
    float mTargetAlpha = 0.0f;
    float mCoverAlpha = 1.0f;
    bool mFading = true;
    uint32_t mLastTime = 0;
    bool mCloseWhenFaded = false;
    TDialogGlobals mGlobals;
};
