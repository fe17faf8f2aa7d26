// The manager's room picture functions: scripts move, fade, flash, scale, tint and swing the
// pictures of the chapter's rooms through sprite tasks, set a picture's place, centre, turn or
// blend mode at once, play animated pictures, swing whole rooms, change a room's background
// and light a room with a flashlight. Pictures are found by name over the rooms in the
// chapter's order; a missing picture or room gives a log line naming the function, and no
// task, so a script that yields for it is not resumed by it.
#include <boost/shared_ptr.hpp>
#include <memory>

#include "base/resourcemanager.h"
#include "core/anim/animatedsprite.h"
#include "core/base/debug.h"
#include "core/render/renderer.h"
#include "core/script/luaclamp.h"
#include "core/script/luatable.h"
#include "core/sprite/sprite.h"
#include "effects/fonariktask.h"
#include "gamewindow/taskmanager.h"
#include "hud/butterflycontroller.h"
#include "scene/chapter.h"
#include "scene/scene.h"
#include "spritetasks/spritealpha.h"
#include "spritetasks/spritecenterscalex.h"
#include "spritetasks/spriteflash.h"
#include "spritetasks/spriteholderoscillation.h"
#include "spritetasks/spritemove.h"
#include "spritetasks/spritemovebyspeed.h"
#include "spritetasks/spriteoscillation_forward.h"
#include "spritetasks/spritescalex.h"
#include "spritetasks/spritescalexy.h"
#include "spritetasks/spritetint.h"
#include "spritetasks/spritetwopointoscillation.h"
#include "tasks/keypressedtask.h"

// Each picture function asks ScenePicture for its sprite, and each room function asks SceneRoom
// for its room; both helpers log a miss and return null, which ends the call. After that the
// function either writes to the sprite's draw settings at once or pushes a sprite task, and only a
// task can resume a waiting script. Flashlights and butterfly controllers also carry a name,
// because several can run under one type name and later calls must pick out the right one. The
// butterfly function reads its settings from a Lua table through the small helpers above it.
std::vector<TTaskManager::TLuaFunction> const& TTaskManager::GetSceneLuaFunctions() {
    static std::vector<TLuaFunction> const functions = {
        {"Scene_SpriteMove", &BindLuaMethod<&TTaskManager::Scene_SpriteMove>},
        {"Scene_SpriteAlpha", &BindLuaMethod<&TTaskManager::Scene_SpriteAlpha>},
        {"Scene_SpritePlay", &BindLuaMethod<&TTaskManager::Scene_SpritePlay>},
        {"Scene_SpritePause", &BindLuaMethod<&TTaskManager::Scene_SpritePause>},
        {"Scene_SpriteFlash", &BindLuaMethod<&TTaskManager::Scene_SpriteFlash>},
        {"Scene_SpriteSetXY", &BindLuaMethod<&TTaskManager::Scene_SpriteSetXY>},
        {"Scene_SpriteSetBlendMode", &BindLuaMethod<&TTaskManager::Scene_SpriteSetBlendMode>},
        {"Scene_SpriteOscillation", &BindLuaMethod<&TTaskManager::Scene_SpriteOscillation>},
        {"Scene_SpriteOscillation_wp", &BindLuaMethod<&TTaskManager::Scene_SpriteOscillation_wp>},
        {"Scene_SpriteHolderOscillation", &BindLuaMethod<&TTaskManager::Scene_SpriteHolderOscillation>},
        {"Scene_SpriteRotate", &BindLuaMethod<&TTaskManager::Scene_SpriteRotate>},
        {"Scene_SpriteOscillation_forward", &BindLuaMethod<&TTaskManager::Scene_SpriteOscillation_forward>},
        {"Scene_SpriteSetRotation", &BindLuaMethod<&TTaskManager::Scene_SpriteSetRotation>},
        {"Scene_SpriteSetCenter", &BindLuaMethod<&TTaskManager::Scene_SpriteSetCenter>},
        {"Scene_SpriteScaleX", &BindLuaMethod<&TTaskManager::Scene_SpriteScaleX>},
        {"Scene_SpriteCenterScaleX", &BindLuaMethod<&TTaskManager::Scene_SpriteCenterScaleX>},
        {"Scene_SpriteTint", &BindLuaMethod<&TTaskManager::Scene_SpriteTint>},
        {"Scene_Fonarik", &BindLuaMethod<&TTaskManager::Scene_Fonarik>},
        {"Scene_Fonarik_SetActive", &BindLuaMethod<&TTaskManager::Scene_Fonarik_SetActive>},
        {"Scene_KeyPressed", &BindLuaMethod<&TTaskManager::Scene_KeyPressed>},
        {"Scene_SpriteTwoPointOscillation", &BindLuaMethod<&TTaskManager::Scene_SpriteTwoPointOscillation>},
        {"Scene_SpriteMoveBySpeed", &BindLuaMethod<&TTaskManager::Scene_SpriteMoveBySpeed>},
        {"Scene_SpriteScaleXY", &BindLuaMethod<&TTaskManager::Scene_SpriteScaleXY>},
        {"Scene_NewBG", &BindLuaMethod<&TTaskManager::Scene_NewBG>},
        {"Scene_ButterflyController_Create", &BindLuaMethod<&TTaskManager::Scene_ButterflyController_Create>},
        {"Scene_ButterflyController_Kill", &BindLuaMethod<&TTaskManager::Scene_ButterflyController_Kill>},
    };
    return functions;
}

boost::shared_ptr<TSprite> TTaskManager::ScenePicture(char const* function, str const& name) const {
    boost::shared_ptr<TSprite> picture = mChapter ? mChapter->GetPic(name) : boost::shared_ptr<TSprite>();
    if (!picture) WriteDbg("%s: no picture named \"%s\"", function, name.c_str());
    return picture;
}

TScene* TTaskManager::SceneRoom(char const* function, str const& room) const {
    // An empty room name has no special meaning here; unlike FxRoomLayer, this never falls back to
    // the current room.
    TScene* scene = mChapter ? mChapter->GetScene(room) : nullptr;
    if (!scene) WriteDbg("%s: no room named \"%s\"", function, room.c_str());
    return scene;
}

void TTaskManager::Scene_SpriteMove(str name, float x, float y, float time, bool resumable) {
    if (boost::shared_ptr<TSprite> picture = ScenePicture("Scene_SpriteMove", name)) {
        // The task gets the sprite found now, so the name is not looked up again while the move
        // runs.
        PushTask("Scene_SpriteMove", new TSpriteMove(picture, TVec2(x, y), time, "cubic"), resumable);
    }
}

void TTaskManager::Scene_SpriteAlpha(str name, float target, float speed, bool resumable) {
    if (boost::shared_ptr<TSprite> picture = ScenePicture("Scene_SpriteAlpha", name)) {
        PushTask("Scene_SpriteAlpha", new TSpriteAlpha(picture, target, speed), resumable);
    }
}

void TTaskManager::Scene_SpritePlay(str name, str function) {
    // Two things have to hold: the picture exists, which ScenePicture logs if not, and it is an
    // animated sprite. A plain picture is passed over without a log line.
    if (auto animated = TSprite::GetCast<TAnimatedSprite>(ScenePicture("Scene_SpritePlay", name))) {
        animated->Play(function);
    }
}

void TTaskManager::Scene_SpritePause(str name, bool pause) {
    if (auto animated = TSprite::GetCast<TAnimatedSprite>(ScenePicture("Scene_SpritePause", name))) {
        animated->Pause(pause, -1);
    }
}

void TTaskManager::Scene_SpriteFlash(str name, unsigned int count, float halfPeriod, bool resumable) {
    if (boost::shared_ptr<TSprite> picture = ScenePicture("Scene_SpriteFlash", name)) {
        // The task is filed under "GUI_SpriteFlash", not under the script function's name, so a
        // search by type name has to use that spelling.
        PushTask("GUI_SpriteFlash", new TSpriteFlash(picture, count, halfPeriod), resumable);
    }
}

void TTaskManager::Scene_SpriteSetXY(str name, float x, float y) {
    if (boost::shared_ptr<TSprite> picture = ScenePicture("Scene_SpriteSetXY", name)) {
        // Element 2 of the matrix holds the translation, as Scene_SpriteSetRotation also relies
        // on. Replacing only that element keeps the picture's turn and scale; the third component
        // stays 1 for a position.
        picture->mDrawSpec.mMatrix[2] = TVec3(x, y, 1.0f);
    }
}

void TTaskManager::Scene_SpriteSetBlendMode(str name, str mode) {
    boost::shared_ptr<TSprite> picture = ScenePicture("Scene_SpriteSetBlendMode", name);
    if (!picture) return;
    // Normal blending is the starting value, so a mode string that matches none of the names below
    // resets the picture to normal and is not logged.
    int blend = TRenderer::kBlendNormal;
    if (mode == "kBlendAdditiveAlpha") {
        blend = TRenderer::kBlendAdditiveAlpha;
    } else if (mode == "kBlendOpaque") {
        blend = TRenderer::kBlendOpaque;
    } else if (mode == "kBlendSubtractive") {
        blend = TRenderer::kBlendSubtractive;
    } else if (mode == "kBlendMultiplicative") {
        blend = TRenderer::kBlendMultiplicative;
    }
    picture->mDrawSpec.mBlendMode = blend;
}

void TTaskManager::Scene_SpriteOscillation(str name, float period, float amplitude, bool resumable) {
    if (boost::shared_ptr<TSprite> picture = ScenePicture("Scene_SpriteOscillation", name)) {
        // The picture itself is given to the task as the thing to swing.
        // Scene_SpriteHolderOscillation uses the same task class for a whole room.
        PushTask("Scene_SpriteOscillation", new TSpriteHolderOscillation(picture, period, amplitude),
                 resumable);
    }
}

void TTaskManager::Scene_SpriteOscillation_wp(str name, float period, float amplitude, float fraction,
                                              bool resumable) {
    if (boost::shared_ptr<TSprite> picture = ScenePicture("Scene_SpriteOscillation_wp", name)) {
        auto* swing = new TSpriteHolderOscillation(picture, period, amplitude);
        // The starting point is set before the push, so the swing does not begin from its default
        // place first.
        swing->SetProg(fraction);
        PushTask("Scene_SpriteOscillation_wp", swing, resumable);
    }
}

void TTaskManager::Scene_SpriteHolderOscillation(str room, float period, float amplitude, bool resumable) {
    if (TScene* scene = SceneRoom("Scene_SpriteHolderOscillation", room)) {
        // What swings is the sprite that ActivatePapa returns for the room, not a named picture.
        // ActivatePapa is called again with the same fixed point on every call.
        PushTask("Scene_SpriteHolderOscillation",
                 new TSpriteHolderOscillation(scene->ActivatePapa(562.0f, 384.0f), period, amplitude),
                 resumable);
    }
}

void TTaskManager::Scene_SpriteRotate(str name, float angle) {
    if (boost::shared_ptr<TSprite> picture = ScenePicture("Scene_SpriteRotate", name)) {
        // This turns the picture on from where it stands, so calls add up: 0.5 twice gives a turn
        // of 1.0. Scene_SpriteSetRotation with 0.5 twice leaves it at 0.5.
        picture->mDrawSpec.mMatrix.Rotate(angle);
    }
}

void TTaskManager::Scene_SpriteOscillation_forward(str name, float period, bool moveX, bool moveY,
                                                   float xAmplitude, float yAmplitude, bool resumable) {
    if (boost::shared_ptr<TSprite> picture = ScenePicture("Scene_SpriteOscillation_forward", name)) {
        // The type name lacks the "Scene_" prefix of the script function; a search for this task
        // has to leave it out too.
        PushTask("SpriteOscillation_forward",
                 new TSpriteOscillation_forward(picture, period, moveX, moveY, xAmplitude, yAmplitude),
                 resumable);
    }
}

void TTaskManager::Scene_SpriteSetRotation(str name, float angle) {
    if (boost::shared_ptr<TSprite> picture = ScenePicture("Scene_SpriteSetRotation", name)) {
        // The place is saved first because the whole matrix is replaced below. Without this the
        // picture would lose its position in the room.
        TVec3 const translation = picture->mDrawSpec.mMatrix[2];
        TMat3 turned;
        turned.Rotate(angle);
        turned[2] = translation;
        // The new matrix holds only the turn and the saved place, so a scale that was part of the
        // old matrix is gone afterwards.
        picture->mDrawSpec.mMatrix = turned;
    }
}

void TTaskManager::Scene_SpriteSetCenter(str name, float x, float y) {
    if (boost::shared_ptr<TSprite> picture = ScenePicture("Scene_SpriteSetCenter", name)) {
        // The centre is a separate draw setting and the matrix stays as it was.
        picture->mDrawSpec.mCenter = TVec2(x, y);
    }
}

void TTaskManager::Scene_SpriteScaleX(str name, float target, float speed, unsigned int count,
                                      bool resumable) {
    if (boost::shared_ptr<TSprite> picture = ScenePicture("Scene_SpriteScaleX", name)) {
        PushTask("Scene_SpriteScaleX", new TSpriteScaleX(picture, target, speed, count), resumable);
    }
}

void TTaskManager::Scene_SpriteCenterScaleX(str name, float target, float speed, unsigned int count,
                                            bool resumable) {
    if (boost::shared_ptr<TSprite> picture = ScenePicture("Scene_SpriteCenterScaleX", name)) {
        PushTask("Scene_SpriteCenterScaleX", new TSpriteCenterScaleX(picture, target, speed, count),
                 resumable);
    }
}

void TTaskManager::Scene_SpriteTint(str name, float red, float green, float blue, float time,
                                    bool resumable) {
    boost::shared_ptr<TSprite> picture = ScenePicture("Scene_SpriteTint", name);
    if (!picture) return;
    // Only a positive time makes a task. With 0 or less the colour is set at once, and as nothing
    // is pushed, resumable has no effect.
    if (time > 0.0f) {
        PushTask("Scene_SpriteTint", new TSpriteTint(picture, red, green, blue, time), resumable);
    } else {
        // The alpha part of the colour is set to 1; the picture's transparency in mAlpha is not
        // touched.
        picture->mDrawSpec.mColor = TColor(red, green, blue, 1.0f);
    }
}

void TTaskManager::Scene_Fonarik(str room, bool on) {
    if (!on) {
        // All room flashlights share one type name, so the filter compares the room stored in
        // mName. Lamps in other rooms go on, and switching off a room that has no lamp does
        // nothing.
        EndTasks("Scene_Fonarik", [&room](TIDTask* task) {
            auto* lamp = dynamic_cast<TFonarikTask*>(task);
            return lamp && lamp->mName == room;
        });
        return;
    }
    TScene* scene = SceneRoom("Scene_Fonarik", room);
    if (!scene) return;
    auto* lamp = new TFonarikTask(scene->GetRoot());
    // The name has to be set before the push: both the switching off above and
    // Scene_Fonarik_SetActive recognise the lamp by it.
    lamp->mName = room;
    // Resumable is fixed at false, so a script must not yield for the flashlight.
    PushTask("Scene_Fonarik", lamp, false);
}

void TTaskManager::Scene_Fonarik_SetActive(str room, bool active) {
    for (TIDTask* task : FindTasks("Scene_Fonarik")) {
        auto* lamp = dynamic_cast<TFonarikTask*>(task);
        // The lamp's task stays in place here and only its active state changes, whereas
        // Scene_Fonarik with false ends the task. A room without a lamp is passed over silently.
        if (lamp && lamp->mName == room) lamp->SetActive(active);
    }
}

void TTaskManager::Scene_KeyPressed() {
    // Resumable is fixed at true, since the script passes no arguments: the call exists to be
    // waited on.
    PushTask("Scene_KeyPressed", new TKeypressedTask(), true);
}

void TTaskManager::Scene_SpriteTwoPointOscillation(str name, float x, float y, float period, bool resumable) {
    if (boost::shared_ptr<TSprite> picture = ScenePicture("Scene_SpriteTwoPointOscillation", name)) {
        PushTask("Scene_SpriteTwoPointOscillation",
                 new TSpriteTwoPointOscillation(picture, TVec2(x, y), period), resumable);
    }
}

void TTaskManager::Scene_SpriteMoveBySpeed(str name, float x, float y, float speed, bool resumable) {
    if (boost::shared_ptr<TSprite> picture = ScenePicture("Scene_SpriteMoveBySpeed", name)) {
        // A speed is given here where Scene_SpriteMove takes a time, so the duration depends on
        // how far the picture has to go.
        PushTask("Scene_SpriteMoveBySpeed", new TSpriteMoveBySpeed(picture, TVec2(x, y), speed), resumable);
    }
}

void TTaskManager::Scene_SpriteScaleXY(str name, float xTarget, float yTarget, float xSpeed, float ySpeed,
                                       bool resumable) {
    if (boost::shared_ptr<TSprite> picture = ScenePicture("Scene_SpriteScaleXY", name)) {
        // Each axis has its own target and its own speed, so the two need not arrive together.
        PushTask("Scene_SpriteScaleXY", new TSpriteScaleXY(picture, xTarget, yTarget, xSpeed, ySpeed),
                 resumable);
    }
}

void TTaskManager::Scene_NewBG(str room, str texture) {
    TScene* scene = SceneRoom("Scene_NewBG", room);
    if (!scene) return;
    boost::shared_ptr<TTexture> picture = TResourceManager::GetInstance()->GetTexture(texture);
    if (!picture)
        WriteDbg("Scene_NewBG: no texture named \"%s\"; the room's background draws nothing",
                 texture.c_str());
    // A missing texture does not stop the change: the backdrop sprite is then created around a
    // null texture, so the old background does not stay visible. The room is given the sprite and
    // the texture's name in the same call so that both change together.
    scene->SetBackdrop(TSprite::Create(0, picture));
    scene->SetBackground(texture);
}

namespace {

// Shared by the number reads of the helper below and of the create function, so messages about a
// bad value name the script function and not the helper.
char const* const kButterflyCreate = "Scene_ButterflyController_Create";

// More butterflies than this in one flock is a mistake in the script, not a wish.
int const kMaxButterflies = 200;

// Each coordinate is read with the same limits on both sides of zero, and a missing key gives the
// caller's default.
int ButterflyCoordinate(TLuaTable const& table, char const* key, int defaultValue) {
    return LuaTableNumber<int>(table, key, defaultValue, kButterflyCreate, -kCoordinateLimit,
                               kCoordinateLimit);
}

// The rectangle of a table's "x1", "y1", "x2", "y2" (defaults 0, 0, 1024, 768); false when it
// is turned over.
bool ButterflyTableRect(TLuaTable const& table, TRect* rect) {
    *rect = TRect(ButterflyCoordinate(table, "x1", 0), ButterflyCoordinate(table, "y1", 0),
                  ButterflyCoordinate(table, "x2", 1024), ButterflyCoordinate(table, "y2", 768));
    // Equal edges pass, so a rectangle of no width is accepted. Defaults take part in the test: x1
    // = 300 alone gives 300 to 1024 and passes, while x1 = 1100 alone gives 1100 to 1024 and is
    // refused. The rectangle has been written in either case, so callers must go by the result.
    return rect->left <= rect->right && rect->top <= rect->bottom;
}

}  // namespace

void TTaskManager::Scene_ButterflyController_Create(TLuaTable* fields) {
    if (!fields) return;
    str const room = fields->GetString("scene", str());
    TScene* scene = SceneRoom("Scene_ButterflyController_Create", room);
    // "spriteholder" chooses between the room and its effect layer; both hang under the
    // room's root sprite.
    boost::shared_ptr<TSprite> holder = scene ? scene->GetRoot() : boost::shared_ptr<TSprite>();
    // This covers a missing room, already logged by SceneRoom, and a room without a root sprite.
    // It comes before the controller is created, so nothing has to be freed.
    if (!holder) return;
    auto* controller = new TButterflyController(holder);
    controller->mLayer = LuaTableNumber<int>(*fields, "layer", 999, kButterflyCreate);
    // Scene_ButterflyController_Kill compares against this name. Controllers created without one
    // all share "noname" and are ended together.
    controller->mName = fields->GetString("name", "noname");
    controller->mSmallest = LuaTableNumber<float>(*fields, "smallest", 0.0f, kButterflyCreate);
    controller->mLargest = LuaTableNumber<float>(*fields, "largest", 1.0f, kButterflyCreate);
    // The table wrapper that GetTable returns is owned here and freed when the function ends; it
    // is null when there is no "boundary" field.
    std::unique_ptr<TLuaTable> boundary(fields->GetTable("boundary"));
    TRect area;
    // Without a boundary table, or with one whose rectangle is turned over, SetBoundary is not
    // called and the controller keeps the area it started with.
    if (boundary && ButterflyTableRect(*boundary, &area)) controller->SetBoundary(area);
    // Layer, sizes and boundary are set before this call, so they are in place when the
    // butterflies are made. A table without "howmany" asks for none, and 200 is the upper limit.
    controller->Spawn(LuaTableNumber<int>(*fields, "howmany", 0, kButterflyCreate, 0, kMaxButterflies));
    if (std::unique_ptr<TLuaTable> regions{fields->GetTable("roilist")}) {
        TLuaObjectWrapper* key = nullptr;
        // GetNext moves the key on by itself and ends the walk with a null value. The key must
        // therefore not be changed or freed inside the loop.
        while (TLuaObjectWrapper* value = regions->GetNext(&key)) {
            // Each value wrapper belongs to this loop; holding it here frees it on the early
            // continue as well.
            std::unique_ptr<TLuaObjectWrapper> held(value);
            if (!value->IsTable()) continue;
            TLuaTable const region(*value);
            // A turned-over region is left out while the others are still added. Since missing
            // edges take the full defaults, an empty table counts as a region of 0, 0 to 1024,
            // 768.
            if (ButterflyTableRect(region, &area)) {
                controller->AddROI(area, region.GetBoolean("hor", true), region.GetBoolean("ver", true),
                                   region.GetBoolean("fly", false));
            }
        }
        // The key wrapper left from the walk belongs to this function as well; deleting it is
        // harmless when it is still null.
        delete key;
    }
    PushTask("Scene_ButterflyController", controller, false);
}

void TTaskManager::Scene_ButterflyController_Kill(str name) {
    for (TIDTask* task : FindTasks("Scene_ButterflyController")) {
        auto* controller = dynamic_cast<TButterflyController*>(task);
        // Clearing mAlive marks the controller as finished instead of taking it out of the manager
        // during the loop. Every controller with this name is marked, and an unknown name does
        // nothing.
        if (controller && controller->mName == name) controller->mAlive = false;
    }
}
