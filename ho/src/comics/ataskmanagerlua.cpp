// The comics functions: they build, change and remove the layered scene's named objects and
// start timed tasks on them. Each is a global closure on the manager in a Lua state of the
// player; the last boolean argument ("wait") asks for the task's end to resume the script.
#include <boost/shared_ptr.hpp>

#include "base/luaglobals.h"
#include "base/resourcemanager.h"
#include "comics/animationengine.h"
#include "comics/ataskmanager.h"
#include "comics/blackbarstask.h"
#include "comics/comics_dialog.h"
#include "comics/creditstask.h"
#include "comics/ct_carbraking.h"
#include "comics/ct_intro1.h"
#include "comics/fx_layered_scene.h"
#include "core/anim/animatedsprite.h"
#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/script/luaclamp.h"
#include "core/script/luatable.h"
#include "core/script/luatext.h"
#include "core/script/script.h"
#include "core/sprite/sprite.h"
#include "core/text/stringtable.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "effects/fxsprite.h"
#include "effects/lightning_simple.h"
#include "effects/stonefall.h"
#include "effects/talevision.h"
#include "spritetasks/spritealpha.h"
#include "spritetasks/spritealphaoscillation.h"
#include "spritetasks/spritemove.h"
#include "spritetasks/spriteoscillation_forward.h"
#include "spritetasks/spriterotate.h"
#include "spritetasks/spritescale.h"
#include "spritetasks/spritescale_relative.h"
#include "spritetasks/spritespeed.h"
#include "spritetasks/spritetremor.h"
#include "tasks/idtask.h"
#include "tasks/keypressedtask.h"
#include "tasks/waittask.h"

// Stands in for a task that has nothing to work on: it ends on its first step, so its
// "TaskIsDone" still arrives.
class TATaskManager::TEndsAtOnceTask : public TIDTask {
public:
    bool Animate() override { return false; }
};

// Called once for each Lua state, since globals live in the state: the player calls it for the
// main script and again in PlayScene for each scene's new state. The 44 bindings must agree with
// kLuaFunctionCount, and the strings are the names that scripts call, so renaming a method leaves
// scripts alone while changing a string breaks them.
void TATaskManager::RegisterLuaScripts(TScript* script) {
    if (!script) return;
    TLuaGlobalBinder bind = mLuaGlobals.Binder(script->GetState());
    bind.Method("Comics_Wait", this, &TATaskManager::Comics_Wait);
    bind.Method("Comics_ScreenFader", this, &TATaskManager::Comics_ScreenFader);
    bind.Method("Comics_LayerCreate", this, &TATaskManager::Comics_LayerCreate);
    bind.Method("Comics_LayerAlpha", this, &TATaskManager::Comics_LayerAlpha);
    bind.Method("Comics_LayerSetParams", this, &TATaskManager::Comics_LayerSetParams);
    bind.Method("Comics_LayerSetXY", this, &TATaskManager::Comics_LayerSetXY);
    bind.Method("Comics_LayerScale", this, &TATaskManager::Comics_LayerScale);
    bind.Method("Comics_LayerMove", this, &TATaskManager::Comics_LayerMove);
    bind.Method("Comics_LayerRemove", this, &TATaskManager::Comics_LayerRemove);
    bind.Method("Comics_SpriteCreate", this, &TATaskManager::Comics_SpriteCreate);
    bind.Method("Comics_SpriteAlpha", this, &TATaskManager::Comics_SpriteAlpha);
    bind.Method("Comics_SpriteAlphaOscillation", this, &TATaskManager::Comics_SpriteAlphaOscillation);
    bind.Method("Comics_SpritePlay", this, &TATaskManager::Comics_SpritePlay);
    bind.Method("Comics_SpriteScale", this, &TATaskManager::Comics_SpriteScale);
    bind.Method("Comics_SpriteScale_relative", this, &TATaskManager::Comics_SpriteScale_relative);
    bind.Method("Comics_SpriteMove", this, &TATaskManager::Comics_SpriteMove);
    bind.Method("Comics_SpriteMove_interp", this, &TATaskManager::Comics_SpriteMove_interp);
    bind.Method("Comics_SpriteSetParams", this, &TATaskManager::Comics_SpriteSetParams);
    bind.Method("Comics_SpriteSetXY", this, &TATaskManager::Comics_SpriteSetXY);
    bind.Method("Comics_SpriteSetCenter", this, &TATaskManager::Comics_SpriteSetCenter);
    bind.Method("Comics_SpriteRemove", this, &TATaskManager::Comics_SpriteRemove);
    bind.Method("Comics_SpriteSetScaleXY", this, &TATaskManager::Comics_SpriteSetScaleXY);
    bind.Method("Comics_SpriteRotate", this, &TATaskManager::Comics_SpriteRotate);
    bind.Method("Comics_SpriteOscillation_forward", this, &TATaskManager::Comics_SpriteOscillation_forward);
    bind.Method("Comics_SpriteSpeed", this, &TATaskManager::Comics_SpriteSpeed);
    bind.Method("Comics_SpriteTremor", this, &TATaskManager::Comics_SpriteTremor);
    bind.Method("Comics_Lightning_simple", this, &TATaskManager::Comics_Lightning_simple);
    bind.Method("Comics_Intro1_car", this, &TATaskManager::Comics_Intro1_car);
    bind.Method("Comics_Intro1_CarBraking", this, &TATaskManager::Comics_Intro1_CarBraking);
    bind.Method("Comics_TaleVision", this, &TATaskManager::Comics_TaleVision);
    bind.Method("Comics_StoneFall", this, &TATaskManager::Comics_StoneFall);
    // The one binding whose method lives in ataskmanager.cpp; scripts pass it the type name given
    // to PushTask, such as "SpriteMove".
    bind.Method("Task_StopByRunController", this, &TATaskManager::Task_StopByRunController);
    bind.Method("Comics_ParticleCreate", this, &TATaskManager::Comics_ParticleCreate);
    bind.Method("Comics_ParticleRemove", this, &TATaskManager::Comics_ParticleRemove);
    bind.Method("Comics_ParticleSetVar", this, &TATaskManager::Comics_ParticleSetVar);
    bind.Method("Comics_ParticleMove", this, &TATaskManager::Comics_ParticleMove);
    bind.Method("Comics_DialogCreate", this, &TATaskManager::Comics_DialogCreate);
    bind.Method("Comics_TextCreate", this, &TATaskManager::Comics_TextCreate);
    bind.Method("Comics_DialogRemove", this, &TATaskManager::Comics_DialogRemove);
    bind.Method("Comics_TextRemove", this, &TATaskManager::Comics_TextRemove);
    bind.Method("BlackBarsAlpha", this, &TATaskManager::BlackBarsAlpha);
    bind.Method("FlashComics", this, &TATaskManager::FlashComics);
    bind.Method("KeyPressed", this, &TATaskManager::KeyPressed);
    bind.Method("ShowCredits", this, &TATaskManager::ShowCredits);
}

// The function argument is the Lua name used in the log line. A missing scene counts as a missing
// sprite, so callers need to test just the returned pointer.
boost::shared_ptr<TSprite> TATaskManager::SpriteOnly(char const* function, str const& name) const {
    boost::shared_ptr<TSprite> sprite = mScene ? mScene->GetSprite(name) : boost::shared_ptr<TSprite>();
    if (!sprite) WriteDbg("%s: no sprite named \"%s\"", function, name.c_str());
    return sprite;
}

boost::shared_ptr<TSprite> TATaskManager::LayerOnly(char const* function, str const& name) const {
    boost::shared_ptr<TSprite> layer = mScene ? mScene->GetLayer(name) : boost::shared_ptr<TSprite>();
    if (!layer) WriteDbg("%s: no layer named \"%s\"", function, name.c_str());
    return layer;
}

// A sprite wins over a layer of the same name. The sprite lookup goes straight to the scene,
// because SpriteOnly would log a miss even when a layer then matches; with neither, the log speaks
// of a layer.
boost::shared_ptr<TSprite> TATaskManager::SpriteOrLayer(char const* function, str const& name) const {
    if (!mScene) return boost::shared_ptr<TSprite>();
    if (boost::shared_ptr<TSprite> sprite = mScene->GetSprite(name)) return sprite;
    return LayerOnly(function, name);
}

// The replacement carries the type name and wait flag of the task it replaces, so the script is
// resumed just as it would be by the real one.
void TATaskManager::PushEndsAtOnce(str typeName, bool wait) {
    PushTask(typeName, new TEndsAtOnceTask, wait);
}

// TTask is named by the caller and TArgs are deduced; the sprite goes first to the constructor,
// then the arguments in the order given. typeName is the string Task_StopByRunController compares,
// and it need not match the class name: TSpriteAlpha is pushed both as "SpriteAlpha" and as
// "GameScreenFade".
template <class TTask, class... TArgs>
void TATaskManager::PushOn(boost::shared_ptr<TSprite> const& sprite, char const* typeName, bool wait,
                           TArgs... args) {
    if (sprite)
        PushTask(typeName, new TTask(sprite, args...), wait);
    else
        PushEndsAtOnce(typeName, wait);
}

// Comics_Wait(500, true) followed by a yield holds the script for about 500 ms: PushTask stores
// the flag in mResumable, the task's end posts "TaskIsDone", and the player resumes the coroutine.
// With wait false the script gets no resume from this task, so it must not yield for it.
void TATaskManager::Comics_Wait(unsigned int ms, bool wait) {
    PushTask("WaitTask", new TWaitTask(ms), wait);
}

// The fader is a sprite the scene keeps, so the usual alpha task serves; with its own type name,
// stopping "SpriteAlpha" by type leaves the screen fade alone.
void TATaskManager::Comics_ScreenFader(float target, float speed, bool wait) {
    PushOn<TSpriteAlpha>(mScene ? mScene->GetScreenFader() : boost::shared_ptr<TSprite>(), "GameScreenFade",
                         wait, target, speed);
}

// Missing fields fall back to defaults: a table holding just x = 100 makes a layer called "noname"
// at (100, 0) with alpha 1 and slayer 0. A null table or no scene makes nothing, without a log
// line.
void TATaskManager::Comics_LayerCreate(TLuaTable* fields) {
    if (!fields || !mScene) return;
    char const* const caller = "Comics_LayerCreate";
    mScene->CreateLayer(
        fields->GetString("name", "noname"), LuaTableNumber<float>(*fields, "x", 0.0f, caller),
        LuaTableNumber<float>(*fields, "y", 0.0f, caller),
        LuaTableNumber<float>(*fields, "alpha", 1.0f, caller),
        LuaTableNumber<int>(*fields, "slayer", 0, caller), fields->GetBoolean("kusecenter", false));
}

// Pushed under the same type name as Comics_SpriteAlpha, so
// Task_StopByRunController("SpriteAlpha") reaches layers and sprites alike.
void TATaskManager::Comics_LayerAlpha(str layer, float target, float speed, bool wait) {
    PushOn<TSpriteAlpha>(LayerOnly("Comics_LayerAlpha", layer), "SpriteAlpha", wait, target, speed);
}

// Takes effect at once and pushes no task, so there is no end to wait for; a task already running
// on the layer is not stopped and may write the alpha again.
void TATaskManager::Comics_LayerSetParams(str layer, float alpha, bool visible) {
    if (boost::shared_ptr<TSprite> sprite = LayerOnly("Comics_LayerSetParams", layer)) {
        sprite->mDrawSpec.mAlpha = alpha;
        sprite->SetVisible(visible);
    }
}

void TATaskManager::Comics_LayerSetXY(str layer, float x, float y) {
    // Row 2 of the matrix holds the position; replacing just that row keeps the scale and rotation
    // in the other two.
    if (boost::shared_ptr<TSprite> sprite = LayerOnly("Comics_LayerSetXY", layer))
        sprite->mDrawSpec.mMatrix[2] = TVec3(x, y, 1.0f);
}

void TATaskManager::Comics_LayerScale(str layer, float target, float speed, bool wait) {
    PushOn<TSpriteScale>(LayerOnly("Comics_LayerScale", layer), "SpriteScale", wait, target, speed);
}

void TATaskManager::Comics_LayerMove(str layer, float x, float y, float duration, bool wait) {
    PushOn<TSpriteMove>(LayerOnly("Comics_LayerMove", layer), "SpriteMove", wait, TVec2(x, y), duration,
                        str("cubic"));
}

void TATaskManager::Comics_LayerRemove(str layer) {
    if (mScene && !mScene->RemoveLayer(layer))
        WriteDbg("Comics_LayerRemove: no layer named \"%s\"", layer.c_str());
}

void TATaskManager::Comics_SpriteCreate(TLuaTable* fields) {
    if (!fields || !mScene) return;
    str const layer = fields->GetString("layer", "");
    // A layer name is required: an absent or empty one makes nothing and logs nothing, whereas an
    // absent name or texture gets a placeholder string and goes on to the scene.
    if (layer.empty()) return;
    str const name = fields->GetString("name", "noname");
    str const texture = fields->GetString("texture", "notexture");
    char const* const caller = "Comics_SpriteCreate";
    float const x = LuaTableNumber<float>(*fields, "x", 0.0f, caller);
    float const y = LuaTableNumber<float>(*fields, "y", 0.0f, caller);
    float const alpha = LuaTableNumber<float>(*fields, "alpha", 1.0f, caller);
    int const slayer = LuaTableNumber<int>(*fields, "slayer", 0, caller);
    // An animated sprite is never anchored by its corner.
    if (fields->GetBoolean("anim", false))
        mScene->CreateAnimSprite(layer, name, texture, x, y, alpha, slayer, false);
    else
        mScene->CreateSprite(layer, name, texture, x, y, alpha, slayer,
                             fields->GetBoolean("kusecenter", false));
}

void TATaskManager::Comics_SpriteAlpha(str name, float target, float speed, bool wait) {
    PushOn<TSpriteAlpha>(SpriteOrLayer("Comics_SpriteAlpha", name), "SpriteAlpha", wait, target, speed);
}

void TATaskManager::Comics_SpriteAlphaOscillation(str name, float period, float low, float high, bool wait) {
    PushOn<TSpriteAlphaOscillation>(SpriteOrLayer("Comics_SpriteAlphaOscillation", name),
                                    "SpriteAlphaOscillation", wait, period, low, high);
}

// Looks the sprite up without SpriteOnly, so a missing name is not logged. The cast gives an empty
// pointer for a sprite that is not animated, and the call then does nothing. No task is pushed, so
// a script cannot wait for the animation through this call.
void TATaskManager::Comics_SpritePlay(str name, str animation) {
    boost::shared_ptr<TSprite> sprite = mScene ? mScene->GetSprite(name) : boost::shared_ptr<TSprite>();
    if (boost::shared_ptr<TAnimatedSprite> animated = TSprite::GetCast<TAnimatedSprite>(sprite))
        animated->Play(animation);
}

void TATaskManager::Comics_SpriteScale(str name, float target, float speed, bool wait) {
    PushOn<TSpriteScale>(SpriteOrLayer("Comics_SpriteScale", name), "SpriteScale", wait, target, speed);
}

// Takes a duration where Comics_SpriteScale takes a speed, so the third argument cannot be carried
// over from one to the other. Its own type name also keeps the two apart when tasks are stopped by
// type.
void TATaskManager::Comics_SpriteScale_relative(str name, float target, float duration, bool wait) {
    PushOn<TSpriteScale_relative>(SpriteOrLayer("Comics_SpriteScale_relative", name), "SpriteScale_relative",
                                  wait, target, duration);
}

void TATaskManager::Comics_SpriteMove(str name, float x, float y, float duration, bool wait) {
    // Sprites only: a layer moves through Comics_LayerMove.
    PushOn<TSpriteMove>(SpriteOnly("Comics_SpriteMove", name), "SpriteMove", wait, TVec2(x, y), duration,
                        str("cubic"));
}

// Shares the type name "SpriteMove" with Comics_SpriteMove and Comics_LayerMove, so stopping that
// type reaches all three; the interpolation name goes to the task as the script wrote it.
void TATaskManager::Comics_SpriteMove_interp(str name, float x, float y, float duration, str interpolation,
                                             bool wait) {
    PushOn<TSpriteMove>(SpriteOnly("Comics_SpriteMove_interp", name), "SpriteMove", wait, TVec2(x, y),
                        duration, interpolation);
}

void TATaskManager::Comics_SpriteSetParams(str name, float alpha, bool visible) {
    if (boost::shared_ptr<TSprite> sprite = SpriteOnly("Comics_SpriteSetParams", name)) {
        sprite->mDrawSpec.mAlpha = alpha;
        sprite->SetVisible(visible);
    }
}

// Unlike Comics_SpriteMove this accepts a layer's name too. The third component stays 1, as a
// position row needs in a 3x3 transform.
void TATaskManager::Comics_SpriteSetXY(str name, float x, float y) {
    if (boost::shared_ptr<TSprite> sprite = SpriteOrLayer("Comics_SpriteSetXY", name))
        sprite->mDrawSpec.mMatrix[2] = TVec3(x, y, 1.0f);
}

void TATaskManager::Comics_SpriteSetCenter(str name, float x, float y) {
    if (boost::shared_ptr<TSprite> sprite = SpriteOrLayer("Comics_SpriteSetCenter", name))
        sprite->mDrawSpec.mCenter = TVec2(x, y);
}

void TATaskManager::Comics_SpriteRemove(str name) {
    if (mScene && !mScene->RemoveSprite(name))
        WriteDbg("Comics_SpriteRemove: no sprite named \"%s\"", name.c_str());
}

// Scales the matrix in place instead of assigning to it, so the outcome depends on what the matrix
// already holds.
void TATaskManager::Comics_SpriteSetScaleXY(str name, float xFactor, float yFactor) {
    if (boost::shared_ptr<TSprite> sprite = SpriteOrLayer("Comics_SpriteSetScaleXY", name))
        sprite->mDrawSpec.mMatrix.Scale(xFactor, yFactor);
}

void TATaskManager::Comics_SpriteRotate(str name, float angle, float duration, bool wait) {
    PushOn<TSpriteRotate>(SpriteOrLayer("Comics_SpriteRotate", name), "SpriteRotate", wait, angle, duration);
}

void TATaskManager::Comics_SpriteOscillation_forward(str name, float period, bool moveX, bool moveY,
                                                     float xAmplitude, float yAmplitude, bool wait) {
    PushOn<TSpriteOscillation_forward>(SpriteOrLayer("Comics_SpriteOscillation_forward", name),
                                       "SpriteOscillation_forward", wait, period, moveX, moveY, xAmplitude,
                                       yAmplitude);
}

void TATaskManager::Comics_SpriteSpeed(str name, float duration, float xSpeed, float ySpeed, bool wait) {
    PushOn<TSpriteSpeed>(SpriteOrLayer("Comics_SpriteSpeed", name), "SpriteSpeed", wait, duration, xSpeed,
                         ySpeed);
}

void TATaskManager::Comics_SpriteTremor(str name, float period, float xAmplitude, float yAmplitude,
                                        bool wait) {
    PushOn<TSpriteTremor>(SpriteOrLayer("Comics_SpriteTremor", name), "SpriteTremor", wait, period,
                          xAmplitude, yAmplitude);
}

void TATaskManager::Comics_Lightning_simple(str name, float period, bool wait) {
    PushOn<TLightning_simple>(SpriteOrLayer("Comics_Lightning_simple", name), "Lightning_simple", wait,
                              period);
}

// The three SpriteOnly calls are evaluated before PushOn decides, so missing sprites are logged
// even when the layer is missing too and the task is replaced.
void TATaskManager::Comics_Intro1_car(str layer, str swingA, str swingB, str slide, bool wait) {
    // The cart task skips the sprites it lacks; without its layer there is nothing to drive.
    PushOn<TCT_Intro1>(LayerOnly("Comics_Intro1_car", layer), "TCT_Intro1", wait,
                       SpriteOnly("Comics_Intro1_car", swingA), SpriteOnly("Comics_Intro1_car", swingB),
                       SpriteOnly("Comics_Intro1_car", slide));
}

void TATaskManager::Comics_Intro1_CarBraking(str layer, str sprite, float distance, float slideTime,
                                             float tipTime, float returnTime, bool wait) {
    PushOn<TCT_CarBraking>(LayerOnly("Comics_Intro1_CarBraking", layer), "TCT_CarBraking", wait,
                           SpriteOnly("Comics_Intro1_CarBraking", sprite), distance, slideTime, tipTime,
                           returnTime);
}

void TATaskManager::Comics_TaleVision(str name, float duration, float height, bool wait) {
    PushOn<TTaleVision>(SpriteOrLayer("Comics_TaleVision", name), "TTaleVision", wait, duration, height);
}

void TATaskManager::Comics_StoneFall(str name, float period, bool wait) {
    PushOn<TStoneFall>(SpriteOrLayer("Comics_StoneFall", name), "TStoneFall", wait, period);
}

void TATaskManager::Comics_ParticleCreate(TLuaTable* fields) {
    if (!fields || !mScene) return;
    // Also without a layer: the effect is stored by name, not shown.
    char const* const caller = "Comics_ParticleCreate";
    mScene->CreateParticle(
        fields->GetString("layer", ""), fields->GetString("name", "noname"),
        fields->GetString("luafile", "noluafile"), LuaTableNumber<float>(*fields, "x", 0.0f, caller),
        LuaTableNumber<float>(*fields, "y", 0.0f, caller), LuaTableNumber<int>(*fields, "slayer", 0, caller));
}

void TATaskManager::Comics_ParticleRemove(str name) {
    if (mScene && !mScene->RemoveParticle(name))
        WriteDbg("Comics_ParticleRemove: no particle named \"%s\"", name.c_str());
}

// The value travels as text whatever the variable's kind. The scene reports one false for an
// unknown particle and for an unknown variable, hence the log line that names both.
void TATaskManager::Comics_ParticleSetVar(str name, str variable, str value) {
    if (mScene && !mScene->SetParticleVar(name, variable, value))
        WriteDbg("Comics_ParticleSetVar: no particle \"%s\" or no variable \"%s\"", name.c_str(),
                 variable.c_str());
}

// Particles are looked up apart from sprites and layers, and their moves are pushed as
// "ParticleMove", so stopping "SpriteMove" leaves them alone. A missing particle is logged here
// and PushOn then substitutes the task that ends at once.
void TATaskManager::Comics_ParticleMove(str name, float x, float y, float duration, bool wait) {
    boost::shared_ptr<TSprite> particle;
    if (mScene) particle = mScene->GetParticle(name);
    if (!particle) WriteDbg("Comics_ParticleMove: no particle named \"%s\"", name.c_str());
    PushOn<TSpriteMove>(particle, "ParticleMove", wait, TVec2(x, y), duration, str("cubic"));
}

// Without a scene there is no strip to show, but a waiting script still gets its end. Otherwise
// the portrait is fetched by resource name, staying empty without a resource manager, and label is
// a string table key, with "#####" as the text when there is no table.
void TATaskManager::Comics_DialogCreate(str, str label, str portrait, bool wait) {
    if (!mScene) return PushEndsAtOnce("Comics_dialog", wait);
    boost::shared_ptr<TTexture> picture;
    if (TResourceManager* resources = TResourceManager::PeekInstance())
        picture = resources->GetTexture(portrait);
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    str const text = strings ? strings->GetString(label, str(), str(), str(), str(), str()) : str("#####");
    // The dialog is itself the task. It is fully set up before PushTask, because a refused task is
    // deleted there and an accepted one belongs to the modal window; the pointer must not be used
    // after the push.
    auto* dialog = new TComics_dialog(mScene->GetDialogStrip(), text);
    dialog->SetPapa(mPlayer);
    float margin = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    mScene->GetGapWH(&margin, &width, &height);
    dialog->SetPortraitTexture(picture);
    dialog->SetPrimaryValues(margin, width, height);
    PushTask("Comics_dialog", dialog, wait);
}

void TATaskManager::Comics_TextCreate(TLuaTable* fields) {
    if (!fields || !mScene) return;
    str const layer = fields->GetString("layer", "");
    if (layer.empty()) return;
    char const* const caller = "Comics_TextCreate";
    // size is the one field read with bounds, from 0 to kLuaMaxFontSize, and is 19 when left out.
    // An absent text is passed on as the literal "notexture".
    mScene->CreateText(
        layer, fields->GetString("name", "noname"), fields->GetString("text", "notexture"),
        fields->GetString("font", "fonts/georgia.mvec"),
        LuaTableNumber<int>(*fields, "size", 19, caller, 0, kLuaMaxFontSize),
        LuaTableNumber<float>(*fields, "x", 0.0f, caller), LuaTableNumber<float>(*fields, "y", 0.0f, caller),
        LuaTableNumber<float>(*fields, "alpha", 1.0f, caller),
        LuaTableNumber<int>(*fields, "slayer", 0, caller), fields->GetBoolean("kusecenter", false));
}

// Whatever name the script passes, the flags of all registered dialogs are cleared.
void TATaskManager::Comics_DialogRemove(str) {
    // The strip closes by its own clicks; this only clears the dialogs' repeat flags.
    Task_StopByRunController("Comics_dialog");
}

void TATaskManager::Comics_TextRemove(str name) {
    if (mScene && !mScene->RemoveText(name))
        WriteDbg("Comics_TextRemove: no text named \"%s\"", name.c_str());
}

// The bars task is built on the scene, not on a sprite, so PushOn does not fit and the missing
// scene is handled here in the same way, by a task of the same type name that ends at once.
void TATaskManager::BlackBarsAlpha(float target, float rate, bool wait) {
    if (!mScene) return PushEndsAtOnce("TBlackBarsTask", wait);
    PushTask("TBlackBarsTask", new TBlackBarsTask(target, rate, mScene), wait);
}

// Runs in the window manager's script, not in the player's Lua state, and pushes no task, so no
// "TaskIsDone" follows.
void TATaskManager::FlashComics(str movie) {
    TWindowManager* windows = TWindowManager::GetInstance();
    TWindowScript* script = windows ? windows->GetScript() : nullptr;
    if (!script) {
        WriteDbg("FlashComics: no window script to show \"%s\"", movie.c_str());
        return;
    }
    // LuaQuoted keeps a quote or backslash in the name from ending the Lua string early. The movie
    // intro gives DisplaySplash("intro", "flash/nocomics",4000);
    script->DoLuaString(str("DisplaySplash(") + LuaQuoted(movie, '"') + str(", \"flash/nocomics\",4000);"));
}

// Takes no wait argument and pushes with the flag set, so its end resumes the script; a script
// calls it and then yields.
void TATaskManager::KeyPressed() {
    PushTask("KeyPressed", new TKeypressedTask, true);
}

// Needs no scene, so nothing is checked first; PushTask still refuses it without a modal window.
void TATaskManager::ShowCredits(bool wait) {
    PushTask("TCreditsTask", new TCreditsTask, wait);
}
