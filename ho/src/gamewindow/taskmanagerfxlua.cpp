// The manager's effect-layer functions: named sprites, particle effects and texts on the HUD
// layer ("FXGUI_"), the game-screen layer ("FXGS_") and the rooms' layers ("SceneFX_"), the
// two screen fades and the game-screen flashlight. Every function looks its sprite, particle
// or room up first; a missing one gives a log line naming the function, and no task, so a
// script that yields for it is not resumed by it.
#include <boost/shared_ptr.hpp>

#include "base/gametime.h"
#include "core/base/debug.h"
#include "core/render/renderer.h"
#include "core/script/luaclamp.h"
#include "core/script/luatable.h"
#include "core/sprite/sprite.h"
#include "effects/fonariktask.h"
#include "effects/fx_scene.h"
#include "effects/fx_screen.h"
#include "effects/fxsprite.h"
#include "effects/fxspriteanimtask.h"
#include "gamewindow/taskmanager.h"
#include "scene/chapter.h"
#include "scene/scene.h"
#include "spritetasks/spritealpha.h"
#include "spritetasks/spritemove.h"
#include "spritetasks/spriteprojectilemove.h"
#include "spritetasks/spritescale.h"
#include "spritetasks/spritescalex.h"

// Gives the table that binds script names to the effect methods, and holds those methods. The
// screen functions differ mainly in the layer they use, mGuiLayer or mGameScreenLayer; FxScreen
// and its two sprite helpers check that layer before it is touched. The room functions reach a
// layer through FxRoomLayer, or let the chapter find the sprite by name. Creating, removing and
// setting happen at once, while moves, fades and scalings become tasks through PushTask. A sprite,
// particle or text is known only by the name given at its creation, so the creating call has to
// come first.
std::vector<TTaskManager::TLuaFunction> const& TTaskManager::GetFxLuaFunctions() {
    // The table is built on the first call and shared afterwards. The string is the name a script
    // calls, and a method without a row here cannot be reached from Lua through this table.
    // GetLuaFunctions copies these rows in after the room picture rows.
    static std::vector<TLuaFunction> const functions = {
        {"GameScreenFade", &BindLuaMethod<&TTaskManager::GameScreenFade>},
        {"GuiFade", &BindLuaMethod<&TTaskManager::GuiFade>},
        {"FXGUI_SpriteCreate", &BindLuaMethod<&TTaskManager::FXGUI_SpriteCreate>},
        {"FXGUI_SpriteAlpha", &BindLuaMethod<&TTaskManager::FXGUI_SpriteAlpha>},
        {"FXGUI_SpriteScale", &BindLuaMethod<&TTaskManager::FXGUI_SpriteScale>},
        {"FXGUI_SpriteScaleX", &BindLuaMethod<&TTaskManager::FXGUI_SpriteScaleX>},
        {"FXGUI_SpriteMove", &BindLuaMethod<&TTaskManager::FXGUI_SpriteMove>},
        {"FXGUI_SpriteRemove", &BindLuaMethod<&TTaskManager::FXGUI_SpriteRemove>},
        {"FXGUI_SpriteBlendMode", &BindLuaMethod<&TTaskManager::FXGUI_SpriteBlendMode>},
        {"FXGUI_SpriteProjectileMove", &BindLuaMethod<&TTaskManager::FXGUI_SpriteProjectileMove>},
        {"FXGUI_ParticleCreate", &BindLuaMethod<&TTaskManager::FXGUI_ParticleCreate>},
        {"FXGUI_ParticleRemove", &BindLuaMethod<&TTaskManager::FXGUI_ParticleRemove>},
        {"FXGUI_ParticleSetVar", &BindLuaMethod<&TTaskManager::FXGUI_ParticleSetVar>},
        {"FXGUI_LinkParticle", &BindLuaMethod<&TTaskManager::FXGUI_LinkParticle>},
        {"FXGUI_ParticleMove", &BindLuaMethod<&TTaskManager::FXGUI_ParticleMove>},
        {"FXGS_SpriteMove", &BindLuaMethod<&TTaskManager::FXGS_SpriteMove>},
        {"FXGS_SpriteCreate", &BindLuaMethod<&TTaskManager::FXGS_SpriteCreate>},
        {"FXGS_SpriteRemove", &BindLuaMethod<&TTaskManager::FXGS_SpriteRemove>},
        {"FXGS_SpriteAlpha", &BindLuaMethod<&TTaskManager::FXGS_SpriteAlpha>},
        {"FXGS_ParticleCreate", &BindLuaMethod<&TTaskManager::FXGS_ParticleCreate>},
        {"FXGS_ParticleRemove", &BindLuaMethod<&TTaskManager::FXGS_ParticleRemove>},
        {"FXGS_ParticleSetVar", &BindLuaMethod<&TTaskManager::FXGS_ParticleSetVar>},
        {"FXGS_LinkParticle", &BindLuaMethod<&TTaskManager::FXGS_LinkParticle>},
        {"FXGS_ParticleMove", &BindLuaMethod<&TTaskManager::FXGS_ParticleMove>},
        {"FXGS_CreateText", &BindLuaMethod<&TTaskManager::FXGS_CreateText>},
        {"FXGS_TextRemove", &BindLuaMethod<&TTaskManager::FXGS_TextRemove>},
        {"FXGS_Fonarik", &BindLuaMethod<&TTaskManager::FXGS_Fonarik>},
        {"FXGS_KillFonarik", &BindLuaMethod<&TTaskManager::FXGS_KillFonarik>},
        {"SceneFX_ParticleCreate", &BindLuaMethod<&TTaskManager::SceneFX_ParticleCreate>},
        {"SceneFX_ParticleCreate_Adv", &BindLuaMethod<&TTaskManager::SceneFX_ParticleCreate_Adv>},
        {"SceneFX_ParticleBatchCreateAdv", &BindLuaMethod<&TTaskManager::SceneFX_ParticleBatchCreateAdv>},
        {"SceneFX_SpriteCreate", &BindLuaMethod<&TTaskManager::SceneFX_SpriteCreate>},
        {"SceneFX_SpriteCreate_Adv", &BindLuaMethod<&TTaskManager::SceneFX_SpriteCreate_Adv>},
        {"SceneFX_SpriteSetAlpha", &BindLuaMethod<&TTaskManager::SceneFX_SpriteSetAlpha>},
        {"SceneFX_SpriteAlpha", &BindLuaMethod<&TTaskManager::SceneFX_SpriteAlpha>},
        {"SceneFX_SpriteRemove", &BindLuaMethod<&TTaskManager::SceneFX_SpriteRemove>},
        {"SceneFX_ParticleRemove", &BindLuaMethod<&TTaskManager::SceneFX_ParticleRemove>},
        {"SceneFX_CreateText", &BindLuaMethod<&TTaskManager::SceneFX_CreateText>},
        {"SceneFX_TextRemove", &BindLuaMethod<&TTaskManager::SceneFX_TextRemove>},
        {"SceneFX_SpriteSetLayer", &BindLuaMethod<&TTaskManager::SceneFX_SpriteSetLayer>},
        {"SceneFX_SpriteSetLayerAdv", &BindLuaMethod<&TTaskManager::SceneFX_SpriteSetLayerAdv>},
        {"SceneFX_ParticlesPause", &BindLuaMethod<&TTaskManager::SceneFX_ParticlesPause>},
    };
    return functions;
}

// ----- Look-ups.

TFX_Screen* TTaskManager::FxScreen(TFX_Screen* layer, char const* function) const {
    // The layer comes back unchanged, so callers can use the call as their condition: null means
    // the line has been logged and there is nothing more to do.
    if (!layer) WriteDbg("%s: the chapter has no such effect layer", function);
    return layer;
}

boost::shared_ptr<TSprite> TTaskManager::FxScreenSprite(TFX_Screen* layer, char const* function,
                                                        str const& name) const {
    // The layer has to be tested before the look-up below dereferences it. Returning here also
    // keeps it to one log line per call, about the layer or about the sprite, not both.
    if (!FxScreen(layer, function)) return {};
    boost::shared_ptr<TSprite> sprite = layer->GetSprite(name);
    if (!sprite) WriteDbg("%s: no sprite named \"%s\"", function, name.c_str());
    return sprite;
}

boost::shared_ptr<TSprite> TTaskManager::FxScreenParticle(TFX_Screen* layer, char const* function,
                                                          str const& name) const {
    if (!FxScreen(layer, function)) return {};
    // A particle effect comes back as a TSprite as well, which is why the particle moves can hand
    // it to the same TSpriteMove task as an ordinary sprite.
    boost::shared_ptr<TSprite> particle = layer->GetParticle(name);
    if (!particle) WriteDbg("%s: no particle named \"%s\"", function, name.c_str());
    return particle;
}

TFX_Scene* TTaskManager::FxRoomLayer(char const* function, str const& room, bool emptyIsCurrent) const {
    TScene* scene = nullptr;
    // An empty room name means the current room only when emptyIsCurrent is set. With "" and true
    // this asks GetCurrentScene; with "" and false it asks GetScene for the empty name; with
    // "hall" it asks GetScene for "hall" whatever the flag says.
    if (mChapter)
        scene = emptyIsCurrent && room.empty() ? mChapter->GetCurrentScene() : mChapter->GetScene(room);
    TFX_Scene* layer = scene ? scene->GetEffects() : nullptr;
    // The one message covers three cases: no chapter, no such room, and a room that has no effect
    // layer.
    if (!layer) WriteDbg("%s: no room named \"%s\"", function, room.empty() ? "(current)" : room.c_str());
    return layer;
}

// ----- Fades.

void TTaskManager::GameScreenFade(float alpha, bool resumable) {
    if (!FxScreen(mGameScreenLayer, "GameScreenFade")) return;
    // The last number fills the place that FXGUI_SpriteAlpha fills with its speed. It is fixed at
    // 3 here and at 1 in GuiFade, so scripts choose only the target alpha, and the two fades do
    // not run at the same rate.
    PushTask("GameScreenFade", new TSpriteAlpha(mGameScreenLayer->GetFader(), alpha, 3.0f), resumable);
}

void TTaskManager::GuiFade(float alpha, bool resumable) {
    if (!FxScreen(mGuiLayer, "GuiFade")) return;
    // The HUD layer has a fader of its own, so this fade and GameScreenFade can run side by side,
    // each under its own type name.
    PushTask("GuiFade", new TSpriteAlpha(mGuiLayer->GetFader(), alpha, 1.0f), resumable);
}

// ----- The HUD layer.

void TTaskManager::FXGUI_SpriteCreate(str name, str texture, float x, float y, float alpha, bool topLeft) {
    // No task is made, so there is nothing for a script to wait on; the sprite can be addressed by
    // its name in the next call.
    if (FxScreen(mGuiLayer, "FXGUI_SpriteCreate"))
        mGuiLayer->CreateSprite(name, texture, x, y, alpha, topLeft);
}

void TTaskManager::FXGUI_SpriteAlpha(str name, float target, float speed, bool resumable) {
    if (boost::shared_ptr<TSprite> sprite = FxScreenSprite(mGuiLayer, "FXGUI_SpriteAlpha", name)) {
        PushTask("FXGUI_SpriteAlpha", new TSpriteAlpha(sprite, target, speed), resumable);
    }
}

void TTaskManager::FXGUI_SpriteScale(str name, float target, float speed, bool resumable) {
    if (boost::shared_ptr<TSprite> sprite = FxScreenSprite(mGuiLayer, "FXGUI_SpriteScale", name)) {
        PushTask("FXGUI_SpriteScale", new TSpriteScale(sprite, target, speed), resumable);
    }
}

void TTaskManager::FXGUI_SpriteScaleX(str name, float target, float speed, unsigned int count,
                                      bool resumable) {
    if (boost::shared_ptr<TSprite> sprite = FxScreenSprite(mGuiLayer, "FXGUI_SpriteScaleX", name)) {
        // The type name differs from the function's name by a "T". Code that looks for this task
        // with FindTasks or EndTasks must use the spelling given here.
        PushTask("FXGUI_TSpriteScaleX", new TSpriteScaleX(sprite, target, speed, count), resumable);
    }
}

void TTaskManager::FXGUI_SpriteMove(str name, float x, float y, float time, bool resumable) {
    if (boost::shared_ptr<TSprite> sprite = FxScreenSprite(mGuiLayer, "FXGUI_SpriteMove", name)) {
        // Moves take a time, whereas the alpha and scale functions take a speed. Each TSpriteMove
        // in these effect functions is given the "cubic" curve, so a script cannot choose another.
        PushTask("FXGUI_SpriteMove", new TSpriteMove(sprite, TVec2(x, y), time, "cubic"), resumable);
    }
}

void TTaskManager::FXGUI_SpriteRemove(str name) {
    if (FxScreen(mGuiLayer, "FXGUI_SpriteRemove")) mGuiLayer->RemoveSprite(name);
}

void TTaskManager::FXGUI_SpriteBlendMode(str name, int mode) {
    if (boost::shared_ptr<TSprite> sprite = FxScreenSprite(mGuiLayer, "FXGUI_SpriteBlendMode", name)) {
        // Only 1 selects additive blending; any other number, such as 0 or 2, puts the sprite back
        // to normal blending.
        sprite->mDrawSpec.mBlendMode = mode == 1 ? TRenderer::kBlendAdditiveAlpha : TRenderer::kBlendNormal;
    }
}

void TTaskManager::FXGUI_SpriteProjectileMove(str name, float x, float y, float time, bool spin,
                                              bool resumable) {
    if (!FxScreen(mGuiLayer, "FXGUI_SpriteProjectileMove")) return;
    // A sprite wins over a particle of the same name. FxScreenSprite is not used here because it
    // would log a missing sprite before the particles had been tried.
    boost::shared_ptr<TSprite> sprite = mGuiLayer->GetSprite(name);
    if (!sprite) sprite = mGuiLayer->GetParticle(name);
    if (!sprite) {
        WriteDbg("FXGUI_SpriteProjectileMove: no sprite or particle named \"%s\"", name.c_str());
        return;
    }
    PushTask("FXGUI_SpriteProjectileMove", new TSpriteProjectileMove(sprite, TVec2(x, y), time, spin),
             resumable);
}

void TTaskManager::FXGUI_ParticleCreate(str name, str file, float x, float y) {
    if (FxScreen(mGuiLayer, "FXGUI_ParticleCreate")) mGuiLayer->CreateParticle(name, file, x, y);
}

void TTaskManager::FXGUI_ParticleRemove(str name) {
    if (FxScreen(mGuiLayer, "FXGUI_ParticleRemove")) mGuiLayer->RemoveParticle(name);
}

void TTaskManager::FXGUI_ParticleSetVar(str particle, str variable, str value) {
    // Only the layer is checked here. The particle and variable names go to the layer as they are,
    // so this function logs nothing itself when one of them is unknown; removing and linking work
    // the same way.
    if (FxScreen(mGuiLayer, "FXGUI_ParticleSetVar")) mGuiLayer->SetParticleVar(particle, variable, value);
}

void TTaskManager::FXGUI_LinkParticle(str particle, str sprite) {
    if (FxScreen(mGuiLayer, "FXGUI_LinkParticle")) mGuiLayer->LinkParticle(particle, sprite);
}

void TTaskManager::FXGUI_ParticleMove(str name, float x, float y, float time, bool resumable) {
    if (boost::shared_ptr<TSprite> particle = FxScreenParticle(mGuiLayer, "FXGUI_ParticleMove", name)) {
        // The task has its own type name, so particle moves can be found apart from the sprite
        // moves, although both use the same task class.
        PushTask("FXGUI_ParticleMove", new TSpriteMove(particle, TVec2(x, y), time, "cubic"), resumable);
    }
}

// ----- The game-screen layer.

void TTaskManager::FXGS_SpriteMove(str name, float x, float y, float time, bool resumable) {
    if (boost::shared_ptr<TSprite> sprite = FxScreenSprite(mGameScreenLayer, "FXGS_SpriteMove", name)) {
        // This mirrors the HUD move, but under a type name of its own: ending the moves of one
        // layer by name leaves those of the other running.
        PushTask("FXGS_SpriteMove", new TSpriteMove(sprite, TVec2(x, y), time, "cubic"), resumable);
    }
}

void TTaskManager::FXGS_SpriteCreate(str name, str texture, float x, float y, float alpha, bool topLeft) {
    if (FxScreen(mGameScreenLayer, "FXGS_SpriteCreate")) {
        mGameScreenLayer->CreateSprite(name, texture, x, y, alpha, topLeft);
    }
}

void TTaskManager::FXGS_SpriteRemove(str name) {
    if (FxScreen(mGameScreenLayer, "FXGS_SpriteRemove")) mGameScreenLayer->RemoveSprite(name);
}

void TTaskManager::FXGS_SpriteAlpha(str name, float target, float speed, bool resumable) {
    if (boost::shared_ptr<TSprite> sprite = FxScreenSprite(mGameScreenLayer, "FXGS_SpriteAlpha", name)) {
        // The sprite is looked up once, at the call. The task is then given the sprite itself and
        // not its name.
        PushTask("FXGS_SpriteAlpha", new TSpriteAlpha(sprite, target, speed), resumable);
    }
}

void TTaskManager::FXGS_ParticleCreate(str name, str file, float x, float y) {
    if (FxScreen(mGameScreenLayer, "FXGS_ParticleCreate")) mGameScreenLayer->CreateParticle(name, file, x, y);
}

void TTaskManager::FXGS_ParticleRemove(str name) {
    if (FxScreen(mGameScreenLayer, "FXGS_ParticleRemove")) mGameScreenLayer->RemoveParticle(name);
}

void TTaskManager::FXGS_ParticleSetVar(str particle, str variable, str value) {
    if (FxScreen(mGameScreenLayer, "FXGS_ParticleSetVar")) {
        // The value stays a string all the way to the layer, so nothing here checks that it suits
        // the variable.
        mGameScreenLayer->SetParticleVar(particle, variable, value);
    }
}

void TTaskManager::FXGS_LinkParticle(str particle, str sprite) {
    if (FxScreen(mGameScreenLayer, "FXGS_LinkParticle")) mGameScreenLayer->LinkParticle(particle, sprite);
}

void TTaskManager::FXGS_ParticleMove(str name, float x, float y, float time, bool resumable) {
    if (boost::shared_ptr<TSprite> particle = FxScreenParticle(mGameScreenLayer, "FXGS_ParticleMove", name)) {
        PushTask("FXGS_ParticleMove", new TSpriteMove(particle, TVec2(x, y), time, "cubic"), resumable);
    }
}

void TTaskManager::FXGS_CreateText(TLuaTable* fields) {
    // FxCreateText serves both kinds of layer; passing null for the room selects the screen one.
    if (FxScreen(mGameScreenLayer, "FXGS_CreateText")) FxCreateText(mGameScreenLayer, nullptr, fields);
}

void TTaskManager::FXGS_TextRemove(str name) {
    if (FxScreen(mGameScreenLayer, "FXGS_TextRemove")) mGameScreenLayer->RemoveText(name);
}

void TTaskManager::FXGS_Fonarik(bool resumable) {
    if (!FxScreen(mGameScreenLayer, "FXGS_Fonarik")) return;
    // FXGS_KillFonarik finds this task by exactly this type name, so the two strings have to
    // change together.
    PushTask("FXGS_Fonarik", new TFonarikTask(mGameScreenLayer->GetRoot()), resumable);
}

void TTaskManager::FXGS_KillFonarik() {
    // There is no filter, so each flashlight of the game-screen layer ends. The rooms' flashlights
    // are filed under "Scene_Fonarik" and stay lit.
    EndTasks("FXGS_Fonarik");
}

// ----- The rooms' layers.

void TTaskManager::SceneFX_ParticleCreate(str name, str file, float x, float y) {
    // The empty room name together with true means the room that is current at the moment of the
    // call. A later change of room does not redirect the particle.
    if (TFX_Scene* layer = FxRoomLayer("SceneFX_ParticleCreate", str(), true)) {
        layer->CreateParticle(name, file, x, y);
    }
}

void TTaskManager::SceneFX_ParticleCreate_Adv(str room, str name, str file, float x, float y) {
    // An empty room name is allowed here and falls back to the current room, which makes the call
    // equal to SceneFX_ParticleCreate.
    if (TFX_Scene* layer = FxRoomLayer("SceneFX_ParticleCreate_Adv", room, true)) {
        layer->CreateParticle(name, file, x, y);
    }
}

void TTaskManager::SceneFX_ParticleBatchCreateAdv(str room, str name, str file, float x, float y) {
    if (TFX_Scene* layer = FxRoomLayer("SceneFX_ParticleBatchCreateAdv", room, true)) {
        layer->CreateParticleBatch(name, file, x, y);
    }
}

void TTaskManager::SceneFX_SpriteCreate(TLuaTable* fields) {
    FxCreateRoomSprite("SceneFX_SpriteCreate", str(), fields);
}

void TTaskManager::SceneFX_SpriteCreate_Adv(TLuaTable* fields) {
    // The table has to be tested here already, because "scene" is read from it before
    // FxCreateRoomSprite makes its own test. A table without "scene" gives an empty room name and
    // so the current room.
    if (fields) FxCreateRoomSprite("SceneFX_SpriteCreate_Adv", fields->GetString("scene", str()), fields);
}

void TTaskManager::FxCreateRoomSprite(char const* caller, str const& room, TLuaTable* fields) {
    if (!fields) return;
    if (TFX_Scene* layer = FxRoomLayer(caller, room, true)) {
        // Missing fields take defaults: a table with just a name and a texture gives an opaque
        // sprite at 0, 0 on layer 0. The caller's name goes along with each number so that both
        // script functions can share this code and still be told apart.
        layer->CreateSprite(fields->GetString("name", "noname"), fields->GetString("texture", "notexture"),
                            LuaTableNumber<float>(*fields, "x", 0.0f, caller),
                            LuaTableNumber<float>(*fields, "y", 0.0f, caller),
                            LuaTableNumber<float>(*fields, "alpha", 1.0f, caller),
                            LuaTableNumber<int>(*fields, "layer", 0, caller),
                            fields->GetBoolean("kusecenter", false));
    }
}

void TTaskManager::SceneFX_SpriteSetAlpha(str name, float alpha) {
    // The chapter is asked instead of one room's layer, so the script need not name the room. The
    // explicit empty pointer gives both arms of the conditional the same type.
    boost::shared_ptr<TSprite> sprite = mChapter ? mChapter->GetSprite(name) : boost::shared_ptr<TSprite>();
    if (!sprite) {
        WriteDbg("SceneFX_SpriteSetAlpha: no room sprite named \"%s\"", name.c_str());
        return;
    }
    // The value goes straight into the draw settings without a task or a range check. An alpha
    // task still running on the same sprite may overwrite it.
    sprite->mDrawSpec.mAlpha = alpha;
}

void TTaskManager::SceneFX_SpriteAlpha(str name, float target, float speed, bool resumable) {
    boost::shared_ptr<TSprite> sprite = mChapter ? mChapter->GetSprite(name) : boost::shared_ptr<TSprite>();
    if (!sprite) {
        WriteDbg("SceneFX_SpriteAlpha: no room sprite named \"%s\"", name.c_str());
        return;
    }
    PushTask("SceneFX_SpriteAlpha", new TSpriteAlpha(sprite, target, speed), resumable);
}

void TTaskManager::SceneFX_SpriteRemove(str name) {
    // The removal is left to the chapter and needs no room name. Without a chapter nothing happens
    // and nothing is logged.
    if (mChapter) mChapter->RemoveSprite(name);
}

void TTaskManager::SceneFX_ParticleRemove(str name) {
    if (mChapter) mChapter->RemoveFXSprite(name);
}

void TTaskManager::SceneFX_CreateText(TLuaTable* fields) {
    if (TFX_Scene* layer = FxRoomLayer("SceneFX_CreateText", str(), true))
        FxCreateText(nullptr, layer, fields);
}

void TTaskManager::SceneFX_TextRemove(str name) {
    // Only the room that is current now is searched. A text made by SceneFX_CreateText while
    // another room was current is not reached from here.
    if (TFX_Scene* layer = FxRoomLayer("SceneFX_TextRemove", str(), true)) layer->RemoveText(name);
}

void TTaskManager::SceneFX_SpriteSetLayer(str name, int layer) {
    // Here "layer" is the sprite's drawing layer, a number, so the room's effect layer goes by the
    // name "effects". As with the texts, only the current room is addressed.
    if (TFX_Scene* effects = FxRoomLayer("SceneFX_SpriteSetLayer", str(), true))
        effects->SetSpriteLayer(name, layer);
}

void TTaskManager::SceneFX_SpriteSetLayerAdv(str room, str name, int layer) {
    // With false an empty room name is not taken as the current room, unlike in the creating
    // functions; the script has to name the room.
    if (TFX_Scene* effects = FxRoomLayer("SceneFX_SpriteSetLayerAdv", room, false)) {
        effects->SetSpriteLayer(name, layer);
    }
}

void TTaskManager::SceneFX_ParticlesPause(str room, bool pause) {
    TFX_Scene* layer = FxRoomLayer("SceneFX_ParticlesPause", room, false);
    // The pause acts on the room's particle task as a whole, not on one named particle. A room
    // without such a task is left alone silently; only a missing layer is logged.
    TFxSpriteAnimTask* task = layer ? layer->GetParticleTask() : nullptr;
    if (!task) return;
    if (pause) {
        task->Pause();
    } else {
        // Going on again is done by setting the task's delay to one game tick, not by a call that
        // is the counterpart of Pause.
        task->SetDelay(kGameTickMs, true, true, false);
    }
}

void TTaskManager::FxCreateText(TFX_Screen* screen, TFX_Scene* room, TLuaTable* fields) {
    if (!fields) return;
    // Callers pass exactly one of the two layers and null for the other, so the screen pointer is
    // enough to tell which script function to name in messages about bad numbers.
    char const* const caller = screen ? "FXGS_CreateText" : "SceneFX_CreateText";
    str const name = fields->GetString("name", "noname");
    str const text = fields->GetString("text", "notext");
    str const font = fields->GetString("font", "fonts/georgia.mvec");
    // Size is the one number here read with explicit limits, 0 to kLuaMaxFontSize; without the
    // field it is 8.
    int const size = LuaTableNumber<int>(*fields, "size", 8, caller, 0, kLuaMaxFontSize);
    float const x = LuaTableNumber<float>(*fields, "x", 0.0f, caller);
    float const y = LuaTableNumber<float>(*fields, "y", 0.0f, caller);
    float const alpha = LuaTableNumber<float>(*fields, "alpha", 1.0f, caller);
    int const layer = LuaTableNumber<int>(*fields, "slayer", 0, caller);
    bool const topLeft = fields->GetBoolean("kusecenter", false);
    // Each missing channel counts as 1, so a table without colours gives white, and one with only
    // r = 0 gives (0, 1, 1), cyan. The colour's own alpha stays at 1 because transparency travels
    // separately in "alpha".
    TColor const colour(LuaTableNumber<float>(*fields, "r", 1.0f, caller),
                        LuaTableNumber<float>(*fields, "g", 1.0f, caller),
                        LuaTableNumber<float>(*fields, "b", 1.0f, caller), 1.0f);
    // Only one of these two calls runs. Both take the same arguments in the same order, so a new
    // text field has to be added to both.
    if (screen) screen->CreateText(name, text, font, size, x, y, alpha, layer, topLeft, colour);
    if (room) room->CreateText(name, text, font, size, x, y, alpha, layer, topLeft, colour);
}
