/*
 * Keeps sprites, texts and particle effects under one root sprite and draws that tree as a window
 * layer, with a fader drawn in a later pass. Sprites and texts share one name map, while particles
 * have a map of their own. The particle task exists from construction, so particles can register
 * with it even before CInit hands it to the parent modal. A text is also recorded with the
 * refresher, so removing it by name has to undo three things: the child under the root, the map
 * entry and the record.
 */
#include "effects/fx_screen.h"

#include "base/gametime.h"
#include "base/texttexture.h"
#include "core/base/debug.h"
#include "core/render/begin2d.h"
#include "core/render/drawspec.h"
#include "core/script/script.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "effects/fx_screen_refresher.h"
#include "effects/fxlayersprites.h"
#include "effects/fxsprite.h"
#include "effects/fxspriteanimtask.h"

// The raw task pointer is declared before the owning one, so it is already set when mOwnedTask is
// initialised from it. Reordering those members would break this.
TFX_Screen::TFX_Screen()
    : mFader(TSprite::Create(0)),
      mRoot(TSprite::Create(0)),
      mRefresher(std::make_unique<TFX_Screen_Refresher>()),
      mParticleTask(new TFxSpriteAnimTask(true)),
      mOwnedTask(mParticleTask) {
    SetName("FX_Screen");
    SetWindowSize(1024, 768);
    mFader->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    mFader->mDrawSpec.mFlags |= TDrawSpec::kUseCenter;
    // At alpha 0 the fader covers nothing until its owner raises the alpha.
    mFader->mDrawSpec.mAlpha = 0.0f;
}

TFX_Screen::~TFX_Screen() {
    // The refresher goes first: it takes its task off the platform's list, and its records hold
    // shared references that would otherwise keep the text sprites alive.
    mRefresher.reset();
    mSprites.clear();
    mParticles.clear();
}

void TFX_Screen::CInit() {
    mFader->SetTexture(TFxLayerSprites::FindTexture("Screen_Fader"));
    StartWindowAnimation(kGameTickMs, true, true, false);
    TModalWindow* modal = FindParentModal();
    // Ownership passes to the modal once only: after release() mOwnedTask is empty, so a second
    // call skips this block. Without a modal the layer goes on owning the task. The raw
    // mParticleTask stays usable for CreateParticle in both cases.
    if (modal && mOwnedTask) {
        mParticleTask->SetClock(modal->GetClock());
        mParticleTask->SetDelay(kGameTickMs, true, true, false);
        modal->AdoptTask(mOwnedTask.release());
    }
}

void TFX_Screen::Draw() {
    TBegin2d scope;
    mRoot->Draw(TDrawSpec(), -1);
}

void TFX_Screen::PostDraw() {
    TBegin2d scope;
    mFader->Draw(TDrawSpec(), -1);
}

bool TFX_Screen::OnTaskAnimate() {
    TWindowManager::InvalidateCurrentScreen();
    return true;
}

void TFX_Screen::CreateSprite(str name, str texture, float x, float y, float alpha, bool topLeft) {
    boost::shared_ptr<TSprite> sprite =
        TFxLayerSprites::MakeSprite(TFxLayerSprites::FindTexture(texture), x, y, alpha, 0, topLeft);
    mRoot->AddChild(sprite);
    mSprites[name] = sprite;
}

void TFX_Screen::CreateParticle(str name, str file, float x, float y) {
    boost::shared_ptr<TFxSprite> particle = TFxSprite::Create(0, file, mParticleTask);
    particle->mDrawSpec.mMatrix[2] = TVec3(x, y, 1.0f);
    // The shared task keeps its clock and only gets its period again.
    TFxSprite::GetAnimTask()->SetDelay(kGameTickMs, true, true, false);
    mRoot->AddChild(particle);
    mParticles[name] = particle;
}

void TFX_Screen::CreateText(str name, str text, str font, int size, float x, float y, float alpha, int layer,
                            bool topLeft, TColor colour) {
    // The same bounds, size and flags value of 0 go to the first rendering and to the refresher's
    // record, so that a restored texture matches the first one. Change them together.
    TRect const bounds = TFxLayerSprites::MeasureText(text, font, size, colour, 1024, 768);
    boost::shared_ptr<TSprite> sprite = TFxLayerSprites::MakeSprite(
        GetTextTexture(text, bounds, size, colour, 0, font), x, y, alpha, layer, topLeft);
    mRoot->AddChild(sprite);
    mSprites[name] = sprite;
    mRefresher->AddTextSprite(name, text, font, 0, size, bounds, colour, sprite);
}

boost::shared_ptr<TSprite> TFX_Screen::GetSprite(str name) {
    auto const found = mSprites.find(name);
    return found == mSprites.end() ? boost::shared_ptr<TSprite>() : found->second;
}

boost::shared_ptr<TFxSprite> TFX_Screen::GetParticle(str name) {
    auto const found = mParticles.find(name);
    return found == mParticles.end() ? boost::shared_ptr<TFxSprite>() : found->second;
}

void TFX_Screen::AddSprite(boost::shared_ptr<TSprite> sprite) {
    if (sprite) mRoot->AddChild(sprite);
}

void TFX_Screen::RemoveSprite(boost::shared_ptr<TSprite> sprite) {
    if (sprite) mRoot->RemoveChild(sprite);
}

// The sprite leaves the root while the iterator is still valid, then the map entry goes. The
// refresher is asked for plain sprites too, where it finds no record and does nothing. For a text,
// its record's shared reference would otherwise keep the sprite alive and rendered again at each
// restore.
void TFX_Screen::RemoveSprite(str name) {
    auto const found = mSprites.find(name);
    if (found == mSprites.end()) return;
    mRoot->RemoveChild(found->second);
    mSprites.erase(found);
    mRefresher->RemoveTextSprite(name);
}

bool TFX_Screen::RemoveText(str name) {
    // Texts live in the same map as sprites, so this removes a plain sprite of that name as well;
    // the result is true even when nothing was held.
    RemoveSprite(name);
    return true;
}

void TFX_Screen::RemoveParticle(str name) {
    auto const found = mParticles.find(name);
    if (found == mParticles.end()) return;
    mRoot->RemoveChild(found->second);
    mParticles.erase(found);
}

void TFX_Screen::LinkParticle(str particle, str sprite) {
    auto const linked = mParticles.find(particle);
    auto const holder = mSprites.find(sprite);
    if (linked == mParticles.end() || holder == mSprites.end()) return;
    holder->second->AddChild(linked->second);  // takes it off the root
    // From here the holder sprite keeps the particle alive, and GetParticle, SetParticleVar and
    // RemoveParticle no longer find it by name.
    mParticles.erase(linked);
}

bool TFX_Screen::IsLuaName(str const& text) {
    if (text.empty()) return false;
    // True at the start and just after a dot, where a letter or underscore must follow. "a.b1"
    // passes, "a..b" fails at the second dot, "1a" fails at its first character, and "a." fails at
    // the final return.
    bool partStart = true;
    for (char const* at = text.c_str(); *at; ++at) {
        char const c = *at;
        bool const letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        bool const digit = c >= '0' && c <= '9';
        if (c == '.') {
            if (partStart) return false;
            partStart = true;
            continue;
        }
        if (!letter && !(digit && !partStart)) return false;
        partStart = false;
    }
    return !partStart;
}

void TFX_Screen::SetParticleVar(str particle, str variable, str value) {
    boost::shared_ptr<TFxSprite> sprite = GetParticle(particle);
    if (!sprite) return;
    // The value is Lua on purpose (scripts hand expressions over); the variable must stay one
    // name, so that it cannot carry statements of its own.
    if (!IsLuaName(variable)) {
        WriteDbg("SetParticleVar: \"%s\" is not a variable name; nothing is run", variable.c_str());
        return;
    }
    TScript* script = sprite->GetSystem().GetScript();
    if (!script) return;
    // For example, variable "p.size" and value "2 * 3" give the chunk "p.size = 2 * 3;".
    str const text = variable + " = " + value + ";";
    script->DoLuaString(text, -1, 0);
}
