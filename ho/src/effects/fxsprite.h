// A particle effect wrapped in a sprite, so that it can be placed in any sprite tree, moved by
// sprite tasks, re-parented and removed like a sprite. The sprite feeds its position and "up"
// direction to the effect script as "dLocus" and "dUp". An animation task advances it in fixed
// steps; sprites made without a task of their own share one, made with the first of them;
// Main takes it off the platform's list and deletes it at the end.
//
// A particle sprite made without a file holds no effect and never finishes: it serves as the
// parent of a batch. A file that fails to load leaves a sprite that draws nothing and is never
// advanced.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/math/vec3.h"
#include "core/particles/luaparticlesystem.h"
#include "core/sprite/sprite.h"
#include "effects/emitterlocus.h"
#include "effects/emitterup.h"

struct lua_State;
class TFxSpriteAnimTask;
class TTask;

class TFxSprite : public TSprite {
public:
    static int ClassId() {
        static int const id = NewClassId();
        return id;
    }
    char const* GetTypeName() const override { return "TFxSprite"; }
    bool IsKindOf(int id) const override { return id == ClassId() || TSprite::IsKindOf(id); }

    // A particle sprite on the layer running the file (none: an empty container), advanced by
    // the task (null: the shared task). Returned also when the file failed to load.
    static boost::shared_ptr<TFxSprite> Create(int layer, str file = str(),
                                               TFxSpriteAnimTask* task = nullptr);
    // Runs a batch script whose CreateFx calls hang particle sprites under the parent; the
    // run's result.
    static bool CreateBatch(boost::shared_ptr<TSprite> parent, str file);
    // The Lua function CreateFx{x =, y =, layer =, spec =}: a particle sprite under "gParent".
    static int CreateFx(lua_State* L);
    // The shared animation task, made (on the platform's list, every 13 ms) when there is none.
    static TFxSpriteAnimTask* GetAnimTask();
    // The shared task when there is one; never makes it.
    static TFxSpriteAnimTask* PeekAnimTask() { return mAnimTask; }
    // Whether the sprite pointer names a particle sprite that is still alive.
    static bool IsLive(void const* sprite);

    explicit TFxSprite(int layer);
    ~TFxSprite() override;

    // Loads the file (reset: restarts the effect and waits for the next draw); false, and the
    // sprite is then never advanced, when it does not load. An empty name does nothing.
    bool Init(str file, TFxSpriteAnimTask* task, bool reset);
    // Advances the effect by ms once it has been drawn.
    void Update(int ms);
    void Draw(TDrawSpec const& parentSpec, int depth) override;

    boost::shared_ptr<TFxSprite> GetRef();
    bool IsDone() const { return mSystem.IsDone(); }
    bool WasDrawn() const { return mDrawn; }
    str const& GetFile() const { return mFile; }
    TLuaParticleSystem& GetSystem() { return mSystem; }
    TVec2 GetLocus() const { return mLocus.mValue; }
    // Where the next particles start, before the next draw takes it from the sprite's place.
    void SetLocus(TVec2 locus) { mLocus.mValue = locus; }
    TVec2 GetUp() const { return mUp.mValue; }

    // The offset the particles are drawn with. In screen coordinates it is the owner's to move
    // (it starts at none); otherwise each draw takes it from the parent's place.
    TVec3 GetDrawOffset() const { return mDrawOffset; }
    void SetDrawOffset(TVec3 offset) { mDrawOffset = offset; }

    // The effect works in screen coordinates: emitted at the sprite's screen position, drawn
    // without offset.
    bool mScreenSpace = false;

private:
    friend class TFxSpriteAnimTask;
    // Gives the particle script "CreateFx" and "gParent" (this sprite).
    void SetScriptGlobals();
    // Sets the state's "CreateFx" and its "gParent" to the parent (fxspritelua.cpp).
    static void BindCreateFx(lua_State* L, TSprite* parent);

    static TFxSpriteAnimTask* mAnimTask;

    TEmitterLocus mLocus;
    TVec3 mDrawOffset;
    TEmitterUp mUp;
    TLuaParticleSystem mSystem;
    str mFile;
    bool mDrawn = false;
};
