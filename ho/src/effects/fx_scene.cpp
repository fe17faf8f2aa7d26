/*
 * Keeps a room's effects in two maps by name, one for sprites and texts, one for particles, and
 * hangs each under the room's sprite. The create methods build a sprite, attach it through
 * AddSprite and then record it; the remove methods detach it and then forget it. Particles run on
 * two tasks: the layer's own and the one shared through TFxSprite, which is lent this room's clock
 * and must give it back in the destructor.
 */
#include "effects/fx_scene.h"

#include "base/gametime.h"
#include "base/texttexture.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "effects/fxlayersprites.h"
#include "effects/fxsprite.h"
#include "effects/fxspriteanimtask.h"

// The fader starts with no texture and alpha 0 on layer -1; CInit gives it the picture at the end.
// A null modal leaves mClock null.
TFX_Scene::TFX_Scene(TModalWindow* modal, boost::shared_ptr<TSprite> roomSprite)
    : mFader(TFxLayerSprites::MakeSprite(boost::shared_ptr<TTexture>(), 0.0f, 0.0f, 0.0f, -1, true)),
      mRoomSprite(roomSprite),
      mModal(modal),
      mParticleTask(new TFxSpriteAnimTask(true)),
      mClock(modal ? modal->GetClock() : nullptr) {
    if (mRoomSprite) mRoomSprite->AddChild(mFader);
    mParticleTask->SetClock(mClock);
    mParticleTask->SetDelay(kGameTickMs, true, true, false);
    // Exactly one side owns the task: the modal after AdoptTask, or mOwnedTask. mParticleTask only
    // points to it, so it must not be deleted through that pointer.
    if (mModal) {
        mModal->AdoptTask(mParticleTask);
    } else {
        // Without a window to run it the layer keeps its task to itself.
        mOwnedTask.reset(mParticleTask);
    }
    CInit();
}

TFX_Scene::~TFX_Scene() {
    // The shared task must not read the clock of a window that may go before it.
    TFxSpriteAnimTask* shared = TFxSprite::PeekAnimTask();
    // The shared task is reset only if it still runs on this layer's clock; if another layer has
    // since moved it to a different clock, it is left alone.
    if (mMovedSharedTask && shared && shared->GetClock() == mClock) {
        shared->SetClock(nullptr);
        shared->SetDelay(kGameTickMs, true, true, false);
    }
    mSprites.clear();
    mParticles.clear();
    mRoomSprite.reset();
    mFader.reset();
}

void TFX_Scene::CInit() {
    mFader->SetTexture(TFxLayerSprites::FindTexture("Screen_Fader"));
}

void TFX_Scene::OnTaskAnimate(float) {}

void TFX_Scene::CreateSprite(str name, str texture, float x, float y, float alpha, int layer, bool topLeft) {
    boost::shared_ptr<TSprite> sprite =
        TFxLayerSprites::MakeSprite(TFxLayerSprites::FindTexture(texture), x, y, alpha, layer, topLeft);
    AddSprite(sprite);
    // A name used again points to the new sprite; the earlier one stays under the room's sprite
    // but can no longer be found by name.
    mSprites[name] = sprite;
}

void TFX_Scene::RetimeSharedTask() {
    TFxSpriteAnimTask* shared = TFxSprite::GetAnimTask();
    shared->SetClock(mClock);
    shared->SetDelay(kGameTickMs, true, true, false);
    // Without a clock there is nothing for the destructor to take back.
    mMovedSharedTask = mClock != nullptr;
}

void TFX_Scene::CreateParticle(str name, str file, float x, float y) {
    boost::shared_ptr<TFxSprite> particle = TFxSprite::Create(0, file, mParticleTask);
    particle->mDrawSpec.mMatrix[2] = TVec3(x, y, 1.0f);
    RetimeSharedTask();
    AddSprite(particle);
    mParticles[name] = particle;
}

void TFX_Scene::CreateParticleBatch(str name, str file, float x, float y) {
    // Unlike CreateParticle, no task is passed here, so the layer's mParticleTask is not given to
    // this sprite.
    boost::shared_ptr<TFxSprite> particle = TFxSprite::Create(0);
    particle->mDrawSpec.mMatrix[2] = TVec3(x, y, 1.0f);
    RetimeSharedTask();
    TFxSprite::CreateBatch(particle, file);
    AddSprite(particle);
    mParticles[name] = particle;
}

void TFX_Scene::CreateText(str name, str text, str font, int size, float x, float y, float alpha, int layer,
                           bool topLeft, TColor colour) {
    // Measured first, because the texture is made to these bounds.
    TRect const bounds = TFxLayerSprites::MeasureText(text, font, size, colour, 800, 600);
    boost::shared_ptr<TSprite> sprite = TFxLayerSprites::MakeSprite(
        GetTextTexture(text, bounds, size, colour, 0, font), x, y, alpha, layer, topLeft);
    AddSprite(sprite);
    // Texts share the map with sprites, so the two must not use the same name; RemoveText works
    // through RemoveSprite for this reason.
    mSprites[name] = sprite;
}

boost::shared_ptr<TSprite> TFX_Scene::GetSprite(str name) {
    auto const found = mSprites.find(name);
    return found == mSprites.end() ? boost::shared_ptr<TSprite>() : found->second;
}

boost::shared_ptr<TFxSprite> TFX_Scene::GetParticle(str name) {
    auto const found = mParticles.find(name);
    return found == mParticles.end() ? boost::shared_ptr<TFxSprite>() : found->second;
}

void TFX_Scene::AddSprite(boost::shared_ptr<TSprite> sprite) {
    // Without a room sprite nothing is attached, though the create methods still record the sprite
    // under its name.
    if (sprite && mRoomSprite) mRoomSprite->AddChild(sprite);
}

void TFX_Scene::RemoveSprite(boost::shared_ptr<TSprite> sprite) {
    if (sprite && mRoomSprite) mRoomSprite->RemoveChild(sprite);
}

bool TFX_Scene::RemoveSprite(str name) {
    auto const found = mSprites.find(name);
    if (found == mSprites.end()) return false;
    // Detached before the erase, which invalidates found and drops the layer's own reference.
    RemoveSprite(found->second);
    mSprites.erase(found);
    return true;
}

bool TFX_Scene::RemoveParticle(str name) {
    auto const found = mParticles.find(name);
    if (found == mParticles.end()) return false;
    RemoveSprite(boost::shared_ptr<TSprite>(found->second));
    mParticles.erase(found);
    return true;
}

void TFX_Scene::SetSpriteLayer(str name, int layer) {
    if (boost::shared_ptr<TSprite> sprite = GetSprite(name)) {
        sprite->SetLayer(layer);
    } else if (boost::shared_ptr<TFxSprite> particle = GetParticle(name)) {
        particle->SetLayer(layer);
    }
}
