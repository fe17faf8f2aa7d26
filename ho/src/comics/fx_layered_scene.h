// What the comics player shows: named layers of sprites, animated sprites, texts and particle
// effects under a root sprite, over a black backdrop; two black cinema bars that slide in and out; the strip
// at the bottom that carries the dialog strips; and a full-screen black fader on top.
//
// The comics functions build and change it by name. The player draws it every frame and
// advances the bars in its tick; TBlackBarsTask waits for a bar movement to arrive.
#pragma once

#include <boost/shared_ptr.hpp>
#include <map>

#include "core/base/str.h"

class TBlackBarsTask;
class TFxSprite;
class TFxSpriteAnimTask;
class TModalWindow;
class TSprite;
class TTexture;

class TFX_Layered_Scene {
public:
    explicit TFX_Layered_Scene(boost::shared_ptr<TSprite> root);
    ~TFX_Layered_Scene();
    TFX_Layered_Scene(TFX_Layered_Scene const&) = delete;
    TFX_Layered_Scene& operator=(TFX_Layered_Scene const&) = delete;

    // The modal window whose clock animated sprites run on. It also gets the task (every 13 ms,
    // kept alive) that advances the scene's particle effects.
    void SetClock(TModalWindow* modal);
    // The bar animation, dt in seconds.
    void OnTaskAnimate(float dt);
    // Backdrop, root with its layers, top bar, bottom bar, dialog strip, fader.
    void Draw();
    void GetGapWH(float* margin, float* width, float* height) const;
    // Starts moving the bars toward an amount (1: fully in) at a rate in amount per second,
    // with the task to tell on arrival. False while another movement is in progress.
    bool BlackBarsAlpha(float target, float rate, TBlackBarsTask* task);

    void CreateLayer(str name, float x, float y, float alpha, int slayer, bool usecenter);
    void AddLayer(boost::shared_ptr<TSprite> layer);
    boost::shared_ptr<TSprite> GetLayer(str name) const;
    bool RemoveLayer(str name);
    void RemoveLayer(boost::shared_ptr<TSprite> layer);

    void CreateSprite(str layer, str name, str texture, float x, float y, float alpha, int slayer,
                      bool usecenter);
    void CreateAnimSprite(str layer, str name, str texture, float x, float y, float alpha, int slayer,
                          bool usecenter);
    // The font argument is not used: comics texts are always in the comics font.
    void CreateText(str layer, str name, str text, str font, int size, float x, float y, float alpha,
                    int slayer, bool usecenter);
    void AddSprite(str layer, boost::shared_ptr<TSprite> sprite);
    boost::shared_ptr<TSprite> GetSprite(str name) const;
    bool RemoveSprite(boost::shared_ptr<TSprite> sprite);
    // False when the name is unknown or its sprite sits in no layer (the name then stays).
    bool RemoveSprite(str name);
    bool RemoveText(str name) { return RemoveSprite(name); }
    bool RemoveDialog(str) { return true; }

    // A particle effect from the Lua file, stored under the name and shown in the layer (not
    // shown when no layer has that name).
    void CreateParticle(str layer, str name, str luafile, float x, float y, int slayer);
    boost::shared_ptr<TFxSprite> GetParticle(str name) const;
    // False when the name is unknown or its effect sits in no layer (the name then stays).
    bool RemoveParticle(str name);
    // Runs "variable = value;" in the effect's script: the value is Lua, the variable must be a
    // plain (dotted) name. False for an unknown effect or a variable that is not a name.
    bool SetParticleVar(str name, str variable, str value);
    TFxSpriteAnimTask* GetParticleTask() const { return mParticleTask; }
    // Empties the root, the strip and the name maps (particles too); the backdrop, the fader's alpha and the
    // bars stay as they are, so a scene after a fade to black starts black.
    void ClearAll();

    // The black backdrop under the layers; an in-game cut-scene hides it to play over the room.
    void SetBackdropShown(bool shown);
    boost::shared_ptr<TSprite> GetScreenFader() const { return mScreenFader; }
    boost::shared_ptr<TSprite> GetDialogStrip() const { return mDialogStrip; }
    boost::shared_ptr<TSprite> GetRoot() const { return mRoot; }
    float GetBarsAmount() const { return mBarsAmount; }
    bool AreBarsMoving() const { return mBarsMoving; }
    // The texture memory (surface pixels x 4) held by the named sprites' textures.
    size_t GetTextureBytes() const;

    // Called by a bars task that goes before the bars arrive.
    void ForgetBarsTask(TBlackBarsTask* task);

private:
    boost::shared_ptr<TSprite> MakeSprite(int slayer, boost::shared_ptr<TTexture> texture, float x, float y,
                                          float alpha, bool usecenter) const;
    void PlaceNamed(str layer, str name, boost::shared_ptr<TSprite> sprite);
    void EndBarsMovement();

    float mGapHeight = 125.0f;
    boost::shared_ptr<TTexture> mBlackTexture;
    boost::shared_ptr<TSprite> mScreenFader;
    boost::shared_ptr<TSprite> mBackdrop;
    boost::shared_ptr<TSprite> mRoot;
    boost::shared_ptr<TSprite> mDialogStrip;
    std::map<str, boost::shared_ptr<TSprite>> mLayers;
    std::map<str, boost::shared_ptr<TSprite>> mSprites;
    std::map<str, boost::shared_ptr<TFxSprite>> mParticles;
    TModalWindow* mClockWindow = nullptr;
    // Made by SetClock and owned by the modal window's task list.
    TFxSpriteAnimTask* mParticleTask = nullptr;
    boost::shared_ptr<TTexture> mBarTexture;
    TBlackBarsTask* mBarsTask = nullptr;
    bool mBarsMoving = false;
    bool mBarsRising = false;
    float mBarsTarget = 0.0f;
    float mBarsAmount = 1.0f;
    float mBarsRate = 0.0f;
};
