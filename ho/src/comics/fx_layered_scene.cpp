/*
 * Builds and draws a tree of sprites under one root, with name maps beside it that hold the same
 * sprites for lookup. The creating calls make a sprite, store it under its name and hang it in the
 * layer GetLayer finds; removal by name detaches from the layer first and then drops the name. The
 * bars run apart from the tree: BlackBarsAlpha sets a movement up, OnTaskAnimate advances it and
 * Draw turns the amount into positions. SetClock belongs before the creation of animated sprites
 * and particles, because they take the clock or the task when they are made.
 */
#include "comics/fx_layered_scene.h"

#include <cmath>
#include <set>
#include <utility>

#include "base/gametime.h"
#include "base/resourcemanager.h"
#include "base/texttexture.h"
#include "comics/blackbarstask.h"
#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/base/debug.h"
#include "core/math/urect.h"
#include "core/render/renderer.h"
#include "core/script/script.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "effects/fx_screen.h"
#include "effects/fxsprite.h"
#include "effects/fxspriteanimtask.h"

namespace {

// Gives null when the texture cannot be created, so users of the result have to allow for that, as
// Draw does for the bars.
boost::shared_ptr<TTexture> NewLayeredSceneBlack(unsigned int width, unsigned int height) {
    boost::shared_ptr<TTexture> texture = TTexture::Create(width, height, false);
    if (texture)
        TRenderer::GetInstance()->FillRect(TURect(0, 0, width, height), TColor(0.0f, 0.0f, 0.0f, 1.0f),
                                           texture);
    return texture;
}

// Row 2 of the matrix holds the translation; the other rows, and so scale and rotation, stay as
// they are.
void PlaceLayeredSceneSprite(TSprite& sprite, float x, float y) {
    sprite.mDrawSpec.mMatrix[2] = TVec3(x, y, 1.0f);
}

bool IsLayeredSceneChild(TSprite const& parent, boost::shared_ptr<TSprite> const& child) {
    return child && child->mParent == &parent;
}

}  // namespace

// The fader starts at alpha 0, so the scene is visible until someone raises it. The strip's y is
// 768 - 125 = 643. The bars start fully in, since mBarsAmount begins at 1.
TFX_Layered_Scene::TFX_Layered_Scene(boost::shared_ptr<TSprite> root) : mRoot(std::move(root)) {
    mBlackTexture = NewLayeredSceneBlack(1024, 768);
    mScreenFader = MakeSprite(666, mBlackTexture, 0.0f, 0.0f, 0.0f, true);
    mBackdrop = MakeSprite(0, mBlackTexture, 0.0f, 0.0f, 1.0f, true);
    mDialogStrip = MakeSprite(0, boost::shared_ptr<TTexture>(), 0.0f, 768.0f - mGapHeight, 1.0f, true);
    mBarTexture = NewLayeredSceneBlack(1024, 150);
    // An empty root stands in for a null one, because the other methods use mRoot without testing
    // it.
    if (!mRoot) mRoot = TSprite::Create(0);
}

TFX_Layered_Scene::~TFX_Layered_Scene() {
    if (mBarsTask) {
        // A task still waiting is told that the movement is over, though the bars have not
        // arrived, so that it does not wait on a scene that is gone.
        TBlackBarsTask* task = mBarsTask;
        mBarsTask = nullptr;
        task->NotifyFinish();
    }
    mLayers.clear();
    mSprites.clear();
    mParticles.clear();
}

boost::shared_ptr<TSprite> TFX_Layered_Scene::MakeSprite(int slayer, boost::shared_ptr<TTexture> texture,
                                                         float x, float y, float alpha,
                                                         bool usecenter) const {
    boost::shared_ptr<TSprite> sprite = TSprite::Create(slayer, std::move(texture));
    PlaceLayeredSceneSprite(*sprite, x, y);
    sprite->mDrawSpec.mAlpha = alpha;
    if (usecenter) {
        sprite->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
        sprite->mDrawSpec.mFlags |= TDrawSpec::kUseCenter;
    }
    return sprite;
}

// With a null window the particle task stays as it is, and animated sprites created later get a
// null clock.
void TFX_Layered_Scene::SetClock(TModalWindow* modal) {
    // The same window again keeps its task; the task list owns it.
    if (!modal || (modal == mClockWindow && mParticleTask)) {
        mClockWindow = modal;
        return;
    }
    mClockWindow = modal;
    mParticleTask = new TFxSpriteAnimTask(true);
    mParticleTask->SetClock(modal->GetClock());
    mParticleTask->SetDelay(kGameTickMs, true, true, false);
    modal->AdoptTask(mParticleTask);
}

// The rate carries the direction's sign, so one addition serves both ways. From 1 toward 0 at rate
// -2, a step of 0.25 s gives 0.5. A rising movement ends once it has passed its target, a falling
// one also when it lands on it. A rate of 0 toward a different amount does not arrive.
void TFX_Layered_Scene::OnTaskAnimate(float dt) {
    if (!mBarsMoving) return;
    mBarsAmount += dt * mBarsRate;
    bool const arrived = mBarsRising ? mBarsAmount > mBarsTarget : mBarsTarget > mBarsAmount;
    // A falling movement to where the bars already are ends on its first step.
    if (arrived || (!mBarsRising && mBarsAmount == mBarsTarget)) EndBarsMovement();
}

void TFX_Layered_Scene::EndBarsMovement() {
    // The last step may overshoot; taking the target itself leaves the bars at the exact amount
    // asked for.
    mBarsAmount = mBarsTarget;
    mBarsMoving = false;
    if (TBlackBarsTask* task = mBarsTask) {
        // The slot is emptied before the call, so that a new movement started from within
        // NotifyFinish is accepted and its task is not wiped out afterwards.
        mBarsTask = nullptr;
        task->NotifyFinish();
    }
}

void TFX_Layered_Scene::Draw() {
    TDrawSpec const spec(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0);
    mBackdrop->Draw(spec, -1);
    mRoot->Draw(spec, -1);
    // A layer drawn in a blend of its own (the lightning's flash adds its layer) leaves the
    // renderer in it; the bars, the dialog strip and the fader are drawn as they are, so that a
    // caption stands on black.
    TRenderer::GetInstance()->SetBlendMode(TRenderer::kBlendNormal);
    if (mBarTexture) {
        // At amount 1 the offset is 0 and the bars are drawn at y 48 and 720. At 0.5 it is 48,
        // which puts them at 0 and 768: both move outward as the amount falls.
        float const out = 96.0f * (1.0f - mBarsAmount);
        mBarTexture->DrawSprite(512.0f, 48.0f - out, 1.0f, 1.0f, 0.0f, 0);
        mBarTexture->DrawSprite(512.0f, 720.0f + out, 1.0f, 1.0f, 0.0f, 0);
    }
    mDialogStrip->Draw(spec, -1);
    mScreenFader->Draw(spec, -1);
}

void TFX_Layered_Scene::SetBackdropShown(bool shown) {
    mBackdrop->mVisible = shown;
}

// A caller passes null for the values it does not need.
void TFX_Layered_Scene::GetGapWH(float* margin, float* width, float* height) const {
    if (margin) *margin = 10.0f;
    if (width) *width = 1024.0f;
    if (height) *height = mGapHeight;
}

bool TFX_Layered_Scene::BlackBarsAlpha(float target, float rate, TBlackBarsTask* task) {
    // The test is for a waiting task. A movement started with a null task, or one whose task was
    // forgotten, gives way to the new one, which goes on from the present amount.
    if (mBarsTask) return false;
    mBarsTask = task;
    mBarsMoving = true;
    mBarsTarget = target;
    mBarsRising = target > mBarsAmount;
    // The caller's sign is ignored: the rate must point toward the target, or the bars would move
    // away from it. An equal target counts as falling.
    mBarsRate = mBarsRising ? std::fabs(rate) : -std::fabs(rate);
    return true;
}

// The bars still travel to their target, with nobody to tell on arrival. A task other than the
// waiting one changes nothing.
void TFX_Layered_Scene::ForgetBarsTask(TBlackBarsTask* task) {
    if (mBarsTask == task) mBarsTask = nullptr;
}

// The layer has no texture of its own; it groups the sprites put under it.
void TFX_Layered_Scene::CreateLayer(str name, float x, float y, float alpha, int slayer, bool usecenter) {
    boost::shared_ptr<TSprite> layer =
        MakeSprite(slayer, boost::shared_ptr<TTexture>(), x, y, alpha, usecenter);
    // A layer of a name already taken replaces it in the map; the old one stays drawn.
    mLayers[name] = layer;
    mRoot->AddChild(layer);
}

// The layer gets no name here, so GetLayer does not find it, and RemoveSprite does not search it.
void TFX_Layered_Scene::AddLayer(boost::shared_ptr<TSprite> layer) {
    if (layer) mRoot->AddChild(std::move(layer));
}

boost::shared_ptr<TSprite> TFX_Layered_Scene::GetLayer(str name) const {
    auto const found = mLayers.find(name);
    return found == mLayers.end() ? boost::shared_ptr<TSprite>() : found->second;
}

bool TFX_Layered_Scene::RemoveLayer(str name) {
    auto const found = mLayers.find(name);
    if (found == mLayers.end()) return false;
    // This copy keeps the sprite alive after the map entry is erased, until the other overload has
    // taken it out of the root.
    boost::shared_ptr<TSprite> const layer = found->second;
    mLayers.erase(found);
    RemoveLayer(layer);
    return true;
}

// Names are dropped before the children are detached, because a sprite's parent pointer is what
// tells that it belongs to this layer.
void TFX_Layered_Scene::RemoveLayer(boost::shared_ptr<TSprite> layer) {
    if (!layer) return;
    for (auto it = mSprites.begin(); it != mSprites.end();) {
        if (IsLayeredSceneChild(*layer, it->second)) {
            layer->RemoveChild(it->second);
            it = mSprites.erase(it);
        } else {
            ++it;
        }
    }
    layer->RemoveChildren();
    mRoot->RemoveChild(layer);
}

// Without a resource manager the sprite is still made and named, but has no picture.
void TFX_Layered_Scene::CreateSprite(str layer, str name, str texture, float x, float y, float alpha,
                                     int slayer, bool usecenter) {
    boost::shared_ptr<TTexture> image;
    if (TResourceManager* resources = TResourceManager::PeekInstance())
        image = resources->GetTexture(texture);
    PlaceNamed(layer, name, MakeSprite(slayer, image, x, y, alpha, usecenter));
}

// Repeats the placing done in MakeSprite, because that one creates a plain TSprite and this needs
// the animated type.
void TFX_Layered_Scene::CreateAnimSprite(str layer, str name, str texture, float x, float y, float alpha,
                                         int slayer, bool usecenter) {
    boost::shared_ptr<TAnimatedSprite> sprite = TAnimatedSprite::Create(slayer);
    PlaceLayeredSceneSprite(*sprite, x, y);
    sprite->mDrawSpec.mAlpha = alpha;
    if (usecenter) {
        sprite->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
        sprite->mDrawSpec.mFlags |= TDrawSpec::kUseCenter;
    }
    if (TResourceManager* resources = TResourceManager::PeekInstance())
        sprite->SetTexture(resources->GetAnimatedTexture(texture));
    sprite->SetClock(mClockWindow ? mClockWindow->GetClock() : nullptr);
    PlaceNamed(layer, name, sprite);
}

// The text is turned into a texture once, here. From then on it is an ordinary named sprite:
// RemoveSprite takes it away and GetTextureBytes counts it.
void TFX_Layered_Scene::CreateText(str layer, str name, str text, str /*font*/, int size, float x, float y,
                                   float alpha, int slayer, bool usecenter) {
    boost::shared_ptr<TTexture> image = GetTextTexture2(
        text, TRect(512, 384, 1536, 1152), size, TColor(1.0f, 1.0f, 1.0f, 1.0f), 0, "fonts/georgia.mvec");
    PlaceNamed(layer, name, MakeSprite(slayer, image, x, y, alpha, usecenter));
}

// The name is stored even when the layer is unknown; the sprite is then held by the map alone and
// is not drawn. A name already taken passes to the new sprite, while the old one stays in its
// layer.
void TFX_Layered_Scene::PlaceNamed(str layer, str name, boost::shared_ptr<TSprite> sprite) {
    mSprites[name] = sprite;
    AddSprite(layer, sprite);
}

void TFX_Layered_Scene::AddSprite(str layer, boost::shared_ptr<TSprite> sprite) {
    boost::shared_ptr<TSprite> const parent = GetLayer(layer);
    if (parent && sprite) parent->AddChild(std::move(sprite));
}

boost::shared_ptr<TSprite> TFX_Layered_Scene::GetSprite(str name) const {
    auto const found = mSprites.find(name);
    return found == mSprites.end() ? boost::shared_ptr<TSprite>() : found->second;
}

// Looks for the named layer that is the sprite's direct parent and detaches it there. The entry in
// mSprites stays; the overload by name erases it.
bool TFX_Layered_Scene::RemoveSprite(boost::shared_ptr<TSprite> sprite) {
    if (!sprite) return false;
    for (auto const& layer : mLayers)
        if (IsLayeredSceneChild(*layer.second, sprite)) return layer.second->RemoveChild(sprite);
    return false;
}

bool TFX_Layered_Scene::RemoveSprite(str name) {
    auto const found = mSprites.find(name);
    if (found == mSprites.end() || !RemoveSprite(found->second)) return false;
    mSprites.erase(found);
    return true;
}

// Particles have a map of their own, so a sprite and a particle may share a name. mParticleTask is
// null until SetClock has been given a window.
void TFX_Layered_Scene::CreateParticle(str layer, str name, str luafile, float x, float y, int slayer) {
    boost::shared_ptr<TFxSprite> particle = TFxSprite::Create(slayer, luafile, mParticleTask);
    PlaceLayeredSceneSprite(*particle, x, y);
    // The shared task keeps its clock and only gets its period again.
    TFxSprite::GetAnimTask()->SetDelay(kGameTickMs, true, true, false);
    AddSprite(layer, particle);
    mParticles[name] = particle;
}

boost::shared_ptr<TFxSprite> TFX_Layered_Scene::GetParticle(str name) const {
    auto const found = mParticles.find(name);
    return found == mParticles.end() ? boost::shared_ptr<TFxSprite>() : found->second;
}

bool TFX_Layered_Scene::RemoveParticle(str name) {
    auto const found = mParticles.find(name);
    // The conversion to the base pointer selects the overload that searches the layers for the
    // parent.
    if (found == mParticles.end() || !RemoveSprite(boost::shared_ptr<TSprite>(found->second))) return false;
    mParticles.erase(found);
    return true;
}

bool TFX_Layered_Scene::SetParticleVar(str name, str variable, str value) {
    boost::shared_ptr<TFxSprite> const particle = GetParticle(name);
    if (!particle) return false;
    // The value is Lua on purpose (scripts hand expressions over); the variable must stay one
    // name, so that it cannot carry statements of its own.
    if (!TFX_Screen::IsLuaName(variable)) {
        WriteDbg("SetParticleVar: \"%s\" is not a variable name; nothing is run", variable.c_str());
        return false;
    }
    TScript* script = particle->GetSystem().GetScript();
    if (!script) return false;
    // With variable "speed" and value "10 + 5" the script runs "speed = 10 + 5;". The result of
    // the run is not looked at, so true means that the text was handed over.
    script->DoLuaString(variable + " = " + value + ";", -1, 0);
    return true;
}

// Tree and maps both hold references, so both must be emptied for the sprites to be released. The
// root itself stays, and pointers from GetRoot remain good.
void TFX_Layered_Scene::ClearAll() {
    mRoot->RemoveChildren();
    mDialogStrip->RemoveChildren();
    mLayers.clear();
    mSprites.clear();
    mParticles.clear();
}

// A texture shared by several named sprites counts once, by its address. Particles and the scene's
// own black textures are not included.
size_t TFX_Layered_Scene::GetTextureBytes() const {
    std::set<TTexture const*> counted;
    size_t bytes = 0;
    for (auto const& named : mSprites) {
        TTexture const* texture = named.second->mTexture.get();
        if (!texture || !counted.insert(texture).second) continue;
        // The cast makes the product a size_t from the start; a 1024 by 768 texture gives 3145728
        // bytes.
        bytes += static_cast<size_t>(texture->GetWidth()) * texture->GetHeight() * 4;
    }
    return bytes;
}
