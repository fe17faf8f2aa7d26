// A room's effect layer: named sprites, texts and particle effects that scripts hang under the
// room's sprite, so that they are drawn, move and disappear with the room. The room makes it
// with itself and deletes it with itself; the sprites stay in the room's tree until the room
// goes.
#pragma once

#include <boost/shared_ptr.hpp>
#include <map>
#include <memory>

#include "core/base/str.h"
#include "core/math/color.h"

class TClock;
class TFxSprite;
class TFxSpriteAnimTask;
class TModalWindow;
class TSprite;

class TFX_Scene {
public:
    TFX_Scene(TModalWindow* modal, boost::shared_ptr<TSprite> roomSprite);
    ~TFX_Scene();
    TFX_Scene(TFX_Scene const&) = delete;
    TFX_Scene& operator=(TFX_Scene const&) = delete;

    // Gives the fader its picture ("Screen_Fader").
    void CInit();
    // The room's update: the layer's effects run on their own task.
    void OnTaskAnimate(float seconds);

    // A named sprite on the layer; a texture name that is not found gives a sprite that draws
    // nothing. When topLeft is true the texture's top-left corner is at (x, y), else its middle.
    void CreateSprite(str name, str texture, float x, float y, float alpha, int layer, bool topLeft);
    // A named particle sprite on layer 0 at (x, y), advanced by the layer's task. The shared
    // particle task moves onto the room's clock.
    void CreateParticle(str name, str file, float x, float y);
    // A named empty particle sprite on layer 0 at (x, y) that the batch script fills.
    void CreateParticleBatch(str name, str file, float x, float y);
    // The text rendered into a texture (laid out in an 800 x 600 box) on a named sprite.
    void CreateText(str name, str text, str font, int size, float x, float y, float alpha, int layer,
                    bool topLeft, TColor colour);

    // Empty when the layer holds no sprite, or no particle, of that name.
    boost::shared_ptr<TSprite> GetSprite(str name);
    boost::shared_ptr<TFxSprite> GetParticle(str name);
    // Unnamed sprites under the room's sprite.
    void AddSprite(boost::shared_ptr<TSprite> sprite);
    void RemoveSprite(boost::shared_ptr<TSprite> sprite);
    // False when the layer holds no sprite, or no particle, of that name.
    bool RemoveSprite(str name);
    bool RemoveText(str name) { return RemoveSprite(name); }
    bool RemoveParticle(str name);
    // The named sprite's layer, or else the named particle's; nothing when neither exists.
    void SetSpriteLayer(str name, int layer);

    boost::shared_ptr<TSprite> GetFader() const { return mFader; }
    TFxSpriteAnimTask* GetParticleTask() const { return mParticleTask; }

private:
    // Runs the shared particle task on the room's clock every 13 ms.
    void RetimeSharedTask();

    boost::shared_ptr<TSprite> mFader;
    boost::shared_ptr<TSprite> mRoomSprite;
    std::map<str, boost::shared_ptr<TSprite>> mSprites;
    std::map<str, boost::shared_ptr<TFxSprite>> mParticles;
    TModalWindow* mModal;
    TFxSpriteAnimTask* mParticleTask = nullptr;     // owned by the modal's task list
    std::unique_ptr<TFxSpriteAnimTask> mOwnedTask;  // the task when there is no modal
    TClock* mClock = nullptr;
    bool mMovedSharedTask = false;
};
