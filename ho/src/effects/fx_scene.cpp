#include "effects/fx_scene.h"

#include "core/sprite/sprite.h"

TFX_Scene::TFX_Scene(TModalWindow*, boost::shared_ptr<TSprite> roomSprite) : mRoomSprite(roomSprite) {}

TFX_Scene::~TFX_Scene() = default;

void TFX_Scene::OnTaskAnimate(float) {}

boost::shared_ptr<TSprite> TFX_Scene::GetSprite(str) {
    return boost::shared_ptr<TSprite>();
}

bool TFX_Scene::RemoveSprite(str) {
    return false;
}

bool TFX_Scene::RemoveParticle(str) {
    return false;
}
