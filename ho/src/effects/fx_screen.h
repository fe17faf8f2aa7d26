// A full-screen effect layer window ("FX_Screen"): named sprites, texts and particle effects
// drawn over its parent window, with a fader sprite drawn over everything the layer holds.
// The game window makes two per chapter: one over the game screen, one over the HUD; a
// chapter fades in by fading the HUD layer's fader from 1 to 0. Clicks and pointer moves
// fall through it to the windows below.
#pragma once

#include <boost/shared_ptr.hpp>
#include <map>
#include <memory>

#include "core/base/str.h"
#include "core/math/color.h"
#include "core/window/window.h"

class TFX_Screen_Refresher;
class TFxSprite;
class TFxSpriteAnimTask;
class TSprite;

class TFX_Screen : public TWindow {
    VELMORA_IDENTITY(TFX_Screen, TWindow)

public:
    TFX_Screen();
    ~TFX_Screen() override;

    // Called by the game window after adopting the layer.
    void CInit();

    void Draw() override;
    // Draws the fader, over the layer's sprites and its child windows.
    void PostDraw() override;
    // Keeps the screen redrawn while the layer exists.
    bool OnTaskAnimate() override;
    bool OnMouseDown(TPoint const&) override { return false; }
    bool OnMouseMove(TPoint const&) override { return false; }

    // A named sprite on layer 0; a texture name that is not found gives a sprite that draws
    // nothing. When topLeft is true the texture's top-left corner is at (x, y), else its middle.
    void CreateSprite(str name, str texture, float x, float y, float alpha, bool topLeft);
    // A named particle sprite on layer 0 at (x, y), advanced by the layer's task.
    void CreateParticle(str name, str file, float x, float y);
    // Runs "variable = value;" in the named particle's own script; the variable must be a Lua
    // name (dots allowed), else the call is refused with a log line.
    void SetParticleVar(str particle, str variable, str value);
    // The text rendered into a texture (laid out in a 1024 x 768 box) on a named sprite; the
    // text is rendered again from its record when textures are restored.
    void CreateText(str name, str text, str font, int size, float x, float y, float alpha, int layer,
                    bool topLeft, TColor colour);

    // Empty when the layer holds no sprite, or no particle, of that name.
    boost::shared_ptr<TSprite> GetSprite(str name);
    boost::shared_ptr<TFxSprite> GetParticle(str name);
    // Unnamed sprites under the layer's root.
    void AddSprite(boost::shared_ptr<TSprite> sprite);
    void RemoveSprite(boost::shared_ptr<TSprite> sprite);
    // Names not held are ignored.
    void RemoveSprite(str name);
    bool RemoveText(str name);
    void RemoveParticle(str name);
    // Hangs the particle under the named sprite, so that it moves and dies with it; the layer
    // forgets the particle's name.
    void LinkParticle(str particle, str sprite);

    // Full screen, layer 0, alpha 0; its top-left corner at the window's origin.
    boost::shared_ptr<TSprite> GetFader() const { return mFader; }
    // Holds the layer's named sprites.
    boost::shared_ptr<TSprite> GetRoot() const { return mRoot; }
    TFX_Screen_Refresher* GetRefresher() const { return mRefresher.get(); }
    TFxSpriteAnimTask* GetParticleTask() const { return mParticleTask; }

    // Letters, digits, "_" and dots, no part starting with a digit or empty.
    static bool IsLuaName(str const& text);

private:
    boost::shared_ptr<TSprite> mFader;
    boost::shared_ptr<TSprite> mRoot;
    std::map<str, boost::shared_ptr<TSprite>> mSprites;
    std::map<str, boost::shared_ptr<TFxSprite>> mParticles;
    std::unique_ptr<TFX_Screen_Refresher> mRefresher;
    TFxSpriteAnimTask* mParticleTask = nullptr;     // owned by the parent modal's task list
    std::unique_ptr<TFxSpriteAnimTask> mOwnedTask;  // the task until CInit finds a modal
};
