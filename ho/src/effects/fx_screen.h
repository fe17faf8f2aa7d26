// A full-screen effect layer window ("FX_Screen") with a fader sprite drawn over everything the
// layer holds. The game window makes two per chapter: one over the game screen, one over the
// HUD; a chapter fades in by fading the HUD layer's fader from 1 to 0.
//
// Until the effect layers arrive it holds no effects: it keeps the fader and its alpha, draws
// nothing and lets every click through.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/window/window.h"

class TSprite;

class TFX_Screen : public TWindow {
    VELMORA_IDENTITY(TFX_Screen, TWindow)

public:
    TFX_Screen();
    ~TFX_Screen() override;

    // Called by the game window after adopting the layer.
    void CInit();

    // Full screen, layer 0, alpha 0; its top-left corner at the window's origin.
    boost::shared_ptr<TSprite> GetFader() const { return mFader; }
    // Holds the layer's named sprites.
    boost::shared_ptr<TSprite> GetRoot() const { return mRoot; }

private:
    boost::shared_ptr<TSprite> mFader;
    boost::shared_ptr<TSprite> mRoot;
};
