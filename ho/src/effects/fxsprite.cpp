/*
 * Runs a particle script inside a sprite, with a task advancing it and the sprite's draw feeding
 * it a position and direction. Create binds the script globals, and Init loads the effect and
 * registers the sprite with a task. Updates take effect only after the first draw has set the
 * emitter's place. A registry of live sprites lets CreateFx check the parent pointer it reads from
 * Lua.
 */
#include "effects/fxsprite.h"

#include <unordered_set>

#include "base/gametime.h"
#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/script/script.h"
#include "core/texture/texture.h"
#include "effects/fxspriteanimtask.h"

// Cleared by the task's own destructor, so GetAnimTask makes a new one after the shared task has
// ended.
TFxSpriteAnimTask* TFxSprite::mAnimTask = nullptr;

namespace {

// The particle sprites alive now: CreateFx takes "gParent" only when it names one of them.
std::unordered_set<void const*>& LiveFxSprites() {
    // Built on the first call, so it is ready for whichever sprite is constructed first.
    static std::unordered_set<void const*> sprites;
    return sprites;
}

// A negative depth has no limit and is passed down unchanged; a positive one shrinks by a level,
// so 2 becomes 1, then 0, where Draw leaves out the children.
int FxSpriteChildDepth(int depth) {
    return depth < 0 ? depth : depth - 1;
}

}  // namespace

boost::shared_ptr<TFxSprite> TFxSprite::Create(int layer, str file, TFxSpriteAnimTask* task) {
    boost::shared_ptr<TFxSprite> sprite(new TFxSprite(layer));
    // A sprite without a file never reaches Init, so this is where its script gets the globals.
    sprite->SetScriptGlobals();
    // Init calls GetRef, which needs a shared pointer to own the sprite already; it therefore
    // cannot run from the constructor.
    if (!file.empty()) sprite->Init(file, task, true);
    return sprite;
}

TFxSprite::TFxSprite(int layer) : TSprite(layer), mDrawOffset(0.0f, 0.0f, 0.0f) {
    // Registered by its TSprite address, because that is the pointer BindCreateFx stores in
    // "gParent" and CreateFx looks up.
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
    if (lua_State* L = script ? script->GetState() : nullptr) BindCreateFx(L, this);
}

bool TFxSprite::Init(str file, TFxSpriteAnimTask* task, bool reset) {
    if (reset) {
        mDrawn = false;
        mSystem.NewScript();
        // The restarted script keeps reaching CreateFx and its sprite.
        SetScriptGlobals();
    }
    if (file.empty()) return true;
    // The sources are registered before loading, so the script can find them by name as it loads.
    mSystem.RegisterDataSource("dLocus", &mLocus);
    mSystem.RegisterDataSource("dUp", &mUp);
    if (!mSystem.Init(file)) {
        WriteDbg("TFxSprite: the particle effect \"%s\" did not load; the sprite draws nothing",
                 file.c_str());
        return false;
    }
    mFile = file;
    if (!task) task = GetAnimTask();
    // Add ignores a sprite the task already holds, so loading again with the same task does not
    // double its speed.
    task->Add(GetRef());
    return true;
}

void TFxSprite::Update(int ms) {
    // Until a draw has filled mLocus and mUp, particles would start from the wrong place.
    if (mDrawn) mSystem.Update(ms);
}

boost::shared_ptr<TFxSprite> TFxSprite::GetRef() {
    return boost::static_pointer_cast<TFxSprite>(shared_from_this());
}

void TFxSprite::Draw(TDrawSpec const& parentSpec, int depth) {
    if (!mVisible) return;
    TDrawSpec const local = mDrawSpec.GetRelative(parentSpec);
    // With an unrotated, unscaled parent at (100, 50) and the sprite at (10, 5), screen space
    // emits at (110, 55). Otherwise particles are emitted at (10, 5) and the parent's (100, 50) is
    // added as the draw offset below.
    TVec3 const& own = mScreenSpace ? local.mMatrix[2] : mDrawSpec.mMatrix[2];
    mLocus.mValue = TVec2(own.x, own.y);
    // The y part is negated: an unrotated, unscaled sprite has the axis (0, 1) and gives an up of
    // (0, -1).
    mUp.mValue = TVec2(local.mMatrix[1].x, -local.mMatrix[1].y);
    mDrawn = true;
    if (mSystem.IsDone()) {
        // Finished: the sprite leaves its parent and draws nothing more.
        if (mParent) mParent->RemoveChild(GetRef());
        // The parent may have held the last reference, so no member is touched after the removal.
        return;
    }
    uint32_t walk = 0;
    if (depth != 0) {
        // Both child passes share this walk number: the first runs before the sprite's own texture
        // and particles, the second after them.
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

// Holding the parent by value keeps it alive for the whole run. It must be a particle sprite for
// the batch to make anything, since CreateFx refuses a "gParent" that is not in the live registry.
bool TFxSprite::CreateBatch(boost::shared_ptr<TSprite> parent, str file) {
    TScript script(nullptr);
    BindCreateFx(script.GetState(), parent.get());
    bool const ran = script.RunScript(file);
    if (!ran) WriteDbg("TFxSprite: the batch \"%s\" did not run", file.c_str());
    return ran;
}
