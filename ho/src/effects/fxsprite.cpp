#include "effects/fxsprite.h"

#include <unordered_set>

#include "base/gametime.h"
#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/script/luaapi.h"
#include "core/script/luaclamp.h"
#include "core/script/script.h"
#include "core/texture/texture.h"
#include "effects/fxspriteanimtask.h"

TFxSpriteAnimTask* TFxSprite::mAnimTask = nullptr;

namespace {

// The particle sprites alive now: CreateFx takes "gParent" only when it names one of them.
std::unordered_set<void const*>& LiveFxSprites() {
    static std::unordered_set<void const*> sprites;
    return sprites;
}

int FxSpriteChildDepth(int depth) {
    return depth < 0 ? depth : depth - 1;
}

}  // namespace

boost::shared_ptr<TFxSprite> TFxSprite::Create(int layer, str file, TFxSpriteAnimTask* task) {
    boost::shared_ptr<TFxSprite> sprite(new TFxSprite(layer));
    sprite->SetScriptGlobals();
    if (!file.empty()) sprite->Init(file, task, true);
    return sprite;
}

TFxSprite::TFxSprite(int layer) : TSprite(layer), mDrawOffset(0.0f, 0.0f, 0.0f) {
    LiveFxSprites().insert(static_cast<TSprite const*>(this));
}

TFxSprite::~TFxSprite() {
    LiveFxSprites().erase(static_cast<TSprite const*>(this));
}

bool TFxSprite::IsLive(void const* sprite) {
    return sprite && LiveFxSprites().count(sprite) != 0;
}

void TFxSprite::SetScriptGlobals() {
    TScript* script = mSystem.GetScript();
    lua_State* L = script ? script->GetState() : nullptr;
    if (!L) return;
    lua_pushcfunction(L, &TFxSprite::CreateFx);
    lua_setglobal(L, "CreateFx");
    lua_pushlightuserdata(L, static_cast<TSprite*>(this));
    lua_setglobal(L, "gParent");
}

bool TFxSprite::Init(str file, TFxSpriteAnimTask* task, bool reset) {
    if (reset) {
        mDrawn = false;
        mSystem.NewScript();
        // The restarted script keeps reaching CreateFx and its sprite.
        SetScriptGlobals();
    }
    if (file.empty()) return true;
    mSystem.RegisterDataSource("dLocus", &mLocus);
    mSystem.RegisterDataSource("dUp", &mUp);
    if (!mSystem.Init(file)) {
        WriteDbg("TFxSprite: the particle effect \"%s\" did not load; the sprite draws nothing",
                 file.c_str());
        return false;
    }
    mFile = file;
    if (!task) task = GetAnimTask();
    task->Add(GetRef());
    return true;
}

void TFxSprite::Update(int ms) {
    if (mDrawn) mSystem.Update(ms);
}

boost::shared_ptr<TFxSprite> TFxSprite::GetRef() {
    return boost::static_pointer_cast<TFxSprite>(shared_from_this());
}

void TFxSprite::Draw(TDrawSpec const& parentSpec, int depth) {
    if (!mVisible) return;
    TDrawSpec const local = mDrawSpec.GetRelative(parentSpec);
    TVec3 const& own = mScreenSpace ? local.mMatrix[2] : mDrawSpec.mMatrix[2];
    mLocus.mValue = TVec2(own.x, own.y);
    mUp.mValue = TVec2(local.mMatrix[1].x, -local.mMatrix[1].y);
    mDrawn = true;
    if (mSystem.IsDone()) {
        // Finished: the sprite leaves its parent and draws nothing more.
        if (mParent) mParent->RemoveChild(GetRef());
        return;
    }
    uint32_t walk = 0;
    if (depth != 0) {
        walk = NewDrawWalk();
        DrawChildren(walk, true, local, FxSpriteChildDepth(depth));
    }
    if (mTexture) mTexture->DrawSprite(local);
    if (!mScreenSpace) mDrawOffset = parentSpec.mMatrix[2];
    mSystem.Draw(mDrawOffset);
    if (depth != 0) DrawChildren(walk, false, local, FxSpriteChildDepth(depth));
}

TFxSpriteAnimTask* TFxSprite::GetAnimTask() {
    if (!mAnimTask) {
        mAnimTask = new TFxSpriteAnimTask(false);
        if (TPlatform* platform = TPlatform::GetInstance()) platform->AdoptTask(mAnimTask);
        mAnimTask->SetDelay(kGameTickMs, true, true, false);
    }
    return mAnimTask;
}

bool TFxSprite::CreateBatch(boost::shared_ptr<TSprite> parent, str file) {
    TScript script(nullptr);
    lua_State* L = script.GetState();
    lua_pushcfunction(L, &TFxSprite::CreateFx);
    lua_setglobal(L, "CreateFx");
    TSprite* const container = parent.get();
    lua_pushlightuserdata(L, container);
    lua_setglobal(L, "gParent");
    bool const ran = script.RunScript(file);
    if (!ran) WriteDbg("TFxSprite: the batch \"%s\" did not run", file.c_str());
    return ran;
}

int TFxSprite::CreateFx(lua_State* L) {
    int const top = lua_gettop(L);
    float x = 0.0f;
    float y = 0.0f;
    int layer = 0;
    str spec;
    if (lua_istable(L, 1)) {
        lua_getfield(L, 1, "x");
        x = LuaClampedNumber<float>(lua_tonumber(L, -1), 0.0f, "CreateFx", "x");
        lua_getfield(L, 1, "y");
        y = LuaClampedNumber<float>(lua_tonumber(L, -1), 0.0f, "CreateFx", "y");
        lua_getfield(L, 1, "layer");
        layer = LuaClampedNumber<int>(lua_tonumber(L, -1), 0, "CreateFx", "layer");
        lua_getfield(L, 1, "spec");
        if (lua_isstring(L, -1)) spec = lua_tostring(L, -1);
    }
    lua_getglobal(L, "gParent");
    void* named = lua_islightuserdata(L, -1) ? lua_touserdata(L, -1) : nullptr;
    lua_settop(L, top);
    // Scripts can set "gParent" to anything: only a particle sprite still alive is used.
    TSprite* parent = static_cast<TSprite*>(named);
    if (!IsLive(parent)) {
        WriteDbg("CreateFx: \"gParent\" names no live sprite; nothing is made");
        return 0;
    }
    boost::shared_ptr<TFxSprite> sprite = Create(layer, spec, nullptr);
    sprite->mDrawSpec.mMatrix[2] = TVec3(x, y, 1.0f);
    parent->AddChild(sprite);
    return 0;
}
