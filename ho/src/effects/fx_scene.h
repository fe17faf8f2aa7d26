// A room's effect layer: named sprites, texts and particle effects that scripts hang under the
// room's sprite. The room makes it with itself and deletes it with itself.
//
// Until the effect layers arrive it holds no effects: every look-up finds nothing.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"

class TModalWindow;
class TSprite;

class TFX_Scene {
public:
    TFX_Scene(TModalWindow* modal, boost::shared_ptr<TSprite> roomSprite);
    ~TFX_Scene();
    TFX_Scene(TFX_Scene const&) = delete;
    TFX_Scene& operator=(TFX_Scene const&) = delete;

    // The room's update: advances the layer's effects.
    void OnTaskAnimate(float seconds);
    // Empty when the layer holds no sprite of that name.
    boost::shared_ptr<TSprite> GetSprite(str name);
    // False when the layer holds no sprite, or no particle effect, of that name.
    bool RemoveSprite(str name);
    bool RemoveParticle(str name);

private:
    boost::shared_ptr<TSprite> mRoomSprite;
};
