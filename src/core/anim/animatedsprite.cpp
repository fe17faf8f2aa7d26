/*
 * Runs an animation script as a Lua coroutine and shows the frame it selects. Play builds the
 * script state if needed, starts a thread in it and resumes it once; the script's frame wait sets
 * the task's delay and yields, and the task later calls StepAnimation to resume it. A running
 * script may replace the thread, script or task in the shared mAnimData, so they are compared
 * again after a resume. The sprite keeps its own frame number and sets it on the texture before
 * each draw, hit test or measurement, since sprites can share a texture.
 */
#include "core/anim/animatedsprite.h"

#include "core/anim/animatedspritedata.h"
#include "core/anim/animatedspritetask.h"
#include "core/anim/animatedtexture.h"
#include "core/anim/animationscript.h"
#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/script/luamainstate.h"
#include "core/script/script.h"

namespace {

// Brackets a resume or script run of a sprite: keeps the sprite alive until it ends, and
// holds back the deletion of what the run retires until then.
class TRunGuard {
public:
    TRunGuard(boost::shared_ptr<TSprite> keep, TAnimatedSpriteData* data) : mKeep(keep), mData(data) {
        mData->BeginRun();
    }
    // The sprite may end here, after the run has closed.
    ~TRunGuard() { mData->EndRun(); }
    TRunGuard(TRunGuard const&) = delete;
    TRunGuard& operator=(TRunGuard const&) = delete;

private:
    // Members are released after the destructor's body, so the sprite's data is still there when
    // EndRun is called.
    boost::shared_ptr<TSprite> mKeep;
    TAnimatedSpriteData* mData;
};

// The depth left for a child: 2 becomes 1, while a negative depth means all levels and stays as it
// is. Callers return at 0 before they ask.
int ChildDepth(int depth) {
    return depth < 0 ? depth : depth - 1;
}

}  // namespace

boost::shared_ptr<TAnimatedSprite> TAnimatedSprite::Create(int layer) {
    return boost::shared_ptr<TAnimatedSprite>(new TAnimatedSprite(layer));
}

TAnimatedSprite::TAnimatedSprite(int layer) : TSprite(layer), mAnimData(new TAnimatedSpriteData) {}

TAnimatedSprite::~TAnimatedSprite() {
    TAnimatedSpriteTask* task = mAnimData->mTask;
    mAnimData->mTask = nullptr;
    // A task resuming now (it held the sprite to the end) ends itself; any other is ours.
    if (task && task->Detach()) {
        // The platform was given the task in Task, so it has to let go of it before the delete.
        if (TPlatform* platform = TPlatform::GetInstance()) platform->OrphanTask(task);
        delete task;
    }
    delete mAnimData;
}

void TAnimatedSprite::SetTexture(boost::shared_ptr<TTexture> texture) {
    TSprite::SetTexture(texture);
    // For a plain texture the cast gives null, and then no frame number is valid.
    mAnimData->mAnimTexture = TAsset::GetCast<TAnimatedTexture>(texture);
}

boost::shared_ptr<TAnimatedTexture> TAnimatedSprite::GetAnimatedTexture() const {
    return mAnimData->mAnimTexture;
}

bool TAnimatedSprite::HasFrame(int frame) const {
    return mAnimData->mAnimTexture && frame >= 0 && frame < mAnimData->mAnimTexture->GetNumFrames();
}

void TAnimatedSprite::ShowFrame() {
    TAnimatedSpriteData& d = *mAnimData;
    // The number asked for is kept: with 4 frames a stored 7 is shown as -1, yet GetCurrentFrame
    // still returns 7.
    if (d.mAnimTexture) d.mAnimTexture->SetCurrentFrame(HasFrame(d.mFrame) ? d.mFrame : -1);
}

void TAnimatedSprite::SetCurrentFrame(int frame) {
    // Any frame the animation lacks shows nothing.
    mAnimData->mFrame = frame < -1 ? -1 : frame;
    ShowFrame();
}

int TAnimatedSprite::GetCurrentFrame() const {
    return mAnimData->mFrame;
}

void TAnimatedSprite::Draw(TDrawSpec const& parentSpec, int depth) {
    ShowFrame();
    TSprite::Draw(parentSpec, depth);
}

bool TAnimatedSprite::HitTest(TPoint const& point, TDrawSpec const& parentSpec, int threshold, int depth) {
    ShowFrame();
    return TSprite::HitTest(point, parentSpec, threshold, depth);
}

TRect TAnimatedSprite::GetRect(TDrawSpec const& parentSpec, int depth) {
    TAnimatedSpriteData& d = *mAnimData;
    ShowFrame();
    if ((mDrawSpec.mFlags & TDrawSpec::kUseCenter) || !HasFrame(d.mFrame))
        return TSprite::GetRect(parentSpec, depth);
    // The frame placed as the animation draws it: its registration point at the origin,
    // mirrored under the flips in force.
    TPoint const reg = d.mAnimTexture->GetRegistrationPoint(d.mFrame);
    TRect const frame = d.mAnimTexture->GetFrameRect(d.mFrame);
    // A flip set both here and in the parent cancels out, hence the exclusive or.
    uint32_t const flips =
        mDrawSpec.mFlags ^ (parentSpec.mFlags & (TDrawSpec::kFlipHorizontal | TDrawSpec::kFlipVertical));
    float x = static_cast<float>(reg.x), y = static_cast<float>(reg.y);
    // In a frame 100 wide, a registration point at 30 lies at 70 once mirrored.
    if (flips & TDrawSpec::kFlipHorizontal) x = static_cast<float>(frame.right - frame.left) - x;
    if (flips & TDrawSpec::kFlipVertical) y = static_cast<float>(frame.bottom - frame.top) - y;
    // Set only for the base class's measurement and cleared again below; the test above has made
    // sure the flag was not set before.
    mDrawSpec.mFlags |= TDrawSpec::kUseCenter;
    mDrawSpec.mCenter = TVec2(x, y);
    TRect const rect = TSprite::GetRect(parentSpec, depth);
    mDrawSpec.mFlags &= ~static_cast<uint32_t>(TDrawSpec::kUseCenter);
    return rect;
}

void TAnimatedSprite::SetClock(TClock* clock) {
    mAnimData->mClock = clock;
    if (mAnimData->mTask) mAnimData->mTask->SetClock(clock);
}

// Made on first use and then reused by later Play calls. Without a platform the task exists but is
// not adopted by anyone.
TAnimatedSpriteTask* TAnimatedSprite::Task() {
    TAnimatedSpriteData& d = *mAnimData;
    if (!d.mTask) {
        d.mTask = new TAnimatedSpriteTask(this, weak_from_this());
        d.mTask->SetClock(d.mClock);
        if (TPlatform* platform = TPlatform::GetInstance()) platform->AdoptTask(d.mTask);
    }
    return d.mTask;
}

void TAnimatedSprite::TaskGone(TAnimatedSpriteTask* task) {
    // The comparison keeps the end of an earlier task from clearing a newer one.
    if (mAnimData->mTask == task) mAnimData->mTask = nullptr;
}

void TAnimatedSprite::Play(str function) {
    TAnimatedSpriteData& d = *mAnimData;
    // The script may drop the last reference to this sprite or call Die while it runs; the guard
    // keeps what is in use until Play returns.
    TRunGuard guard(weak_from_this().lock(), mAnimData);
    if (!d.mScript) {
        if (!d.mAnimTexture) return;
        NewScript();
        if (!d.mScript) return;  // its script retired it at once
    }
    d.ResetThread();
    TScript* thread = d.mScript->NewThread();
    d.mThread = thread;
    TAnimatedSpriteTask* task = Task();
    task->SetClock(d.mClock);
    // Stays paused unless the script asks for a timed wait during the resume below; a coroutine
    // that yields otherwise waits for Pause(false, ...).
    task->Pause();
    if (function.empty() || !thread) return;

    lua_State* L = thread->GetState();
    // An unknown name pushes nil, which makes the resume fail and be logged below.
    lua_getglobal(L, function.c_str());
    int const result = TLuaBudget::Resume(L, 0);
    // If the script itself called Play or Stop, the thread is no longer this one, and the task's
    // schedule belongs to the newer state and must not be paused here. Deletion is held back
    // during the run, so an old address cannot come back as a new thread.
    bool const current = thread == d.mThread && task == d.mTask;
    if (result != 0 && result != LUA_YIELD) {
        char const* text = lua_tostring(L, -1);
        WriteDbg("TAnimatedSprite::Play: lua_resume error: %s",
                 text ? text : "(error object is not a string)");
        lua_pop(L, 1);
        if (current) task->Pause();
    } else if (current && !thread->CoroutineActive()) {
        task->Pause();
    }
}

void TAnimatedSprite::StepAnimation() {
    TAnimatedSpriteData& d = *mAnimData;
    TScript* thread = d.mThread;
    // Only a coroutine waiting in a yield is resumed: a finished, failed or never started
    // one stays where it is.
    if (!thread || !thread->CoroutineActive()) {
        if (d.mTask) d.mTask->Pause();
        return;
    }
    // Only the run is bracketed here, without a hold on the sprite, so the caller must keep it
    // alive until EndRun.
    d.BeginRun();
    int const result = thread->Resume(0);
    // Pauses only for its own thread: a coroutine started during the resume may already have
    // scheduled its next step.
    if (thread == d.mThread && d.mTask && (result != 0 || !thread->CoroutineActive())) d.mTask->Pause();
    d.EndRun();
}

void TAnimatedSprite::Stop() {
    // The script state stays for the next Play. A step still scheduled finds no thread and pauses
    // the task.
    mAnimData->ResetThread();
}

void TAnimatedSprite::Pause(bool pause, int depth) {
    TAnimatedSpriteData& d = *mAnimData;
    if (!d.mThread) return;
    if (d.mScript && d.mTask) {
        if (pause) {
            d.mTask->Pause();
        } else if (d.mThread->CoroutineActive()) {
            // The rest of an interrupted wait is not kept: a wait of 100 ms paused after 40 goes
            // on 1 ms after resuming, not 60.
            d.mTask->SetDelay(1, true, true, false);
        }
    }
    if (depth == 0) return;
    for (size_t i = 0; i < mChildren.size(); ++i) {
        // A child that is not animated gives null and is skipped together with everything below
        // it.
        boost::shared_ptr<TAnimatedSprite> child = TSprite::GetCast<TAnimatedSprite>(mChildren[i]);
        if (child) child->Pause(pause, ChildDepth(depth));
    }
}

bool TAnimatedSprite::IsPlaying(int depth) {
    TAnimatedSpriteData& d = *mAnimData;
    // A paused coroutine counts as playing too, since it is still waiting in its yield.
    if (d.mThread && d.mThread->CoroutineActive()) return true;
    if (depth == 0) return false;
    for (size_t i = 0; i < mChildren.size(); ++i) {
        boost::shared_ptr<TAnimatedSprite> child = TSprite::GetCast<TAnimatedSprite>(mChildren[i]);
        if (child && child->IsPlaying(ChildDepth(depth))) return true;
    }
    return false;
}

bool TAnimatedSprite::Init(str file, str image, str mask) {
    TAnimatedSpriteData& d = *mAnimData;
    // Replaced before the check, so a failed load leaves no animation, while the texture drawn so
    // far stays.
    d.mAnimTexture = TAnimatedTexture::Get(file, image, mask);
    if (!d.mAnimTexture) return false;
    // The loaded animation is drawn too, so its frames show its own sheet.
    TSprite::SetTexture(d.mAnimTexture);
    return true;
}

void TAnimatedSprite::RemoveSprite() {
    if (!mParent) return;
    // The parent may hold the last reference, so this one keeps the sprite alive until the removal
    // is done.
    boost::shared_ptr<TSprite> self = weak_from_this().lock();
    if (self) mParent->RemoveChild(self);
}

void TAnimatedSprite::Die() {
    // The thread lives in the script's Lua state, so it is dropped before that state is retired.
    mAnimData->ResetThread();
    mAnimData->RetireScript();
}

int TAnimatedSprite::WaitLuaNextFrame(lua_State* L) {
    TAnimatedSpriteData& d = *mAnimData;
    if (d.mThread && d.mTask) {
        // Only a call with exactly one argument is a timed wait: 40.7 gives 40 ms, -5 gives 0 and
        // 3000000000 gives 2147483647.
        if (lua_gettop(L) == 1) {
            double const ms = lua_tonumber(L, 1);
            // A negative (or unreadable) wait is 0; a huge one stays within the timer's reach.
            unsigned int const delay =
                ms > 0 ? (ms < 2147483647.0 ? static_cast<unsigned int>(ms) : 2147483647u) : 0;
            d.mTask->SetDelay(delay, true, true, false);
        } else {
            d.mTask->Pause();
        }
    }
    // Where Lua cannot yield, the script simply runs on without waiting.
    if (LuaCanYield(L)) return lua_yield(L, 0);
    return 0;
}

unsigned int TAnimatedSprite::Random(unsigned int min, unsigned int max) {
    // Also keeps the range below from being zero or wrapping. With min 3, max 7 and a random value
    // of 10 the result is 3 + 10 % 4 = 5; without a platform it is min.
    if (max <= min) return min;
    TPlatform* platform = TPlatform::GetInstance();
    uint32_t const r = platform ? platform->Rand() : 0;
    return min + r % (max - min);
}

lua_State* TAnimatedSprite::GetLuaState() const {
    return mAnimData->mScript ? mAnimData->mScript->GetState() : nullptr;
}

void TAnimatedSprite::NewScript() {
    TAnimatedSpriteData& d = *mAnimData;
    TRunGuard guard(weak_from_this().lock(), mAnimData);
    d.ResetThread();
    d.RetireScript();
    TScript* script = new TScript(TLuaBudget::kEffectScript);
    // Stored before any script runs, so GetLuaState already answers during loading and Die can
    // retire this state.
    d.mScript = script;
    lua_State* L = script->GetState();
    // The framework and the native functions come first, because the animation's script may use
    // both while it loads.
    TAnimationScript::Run(L);
    RegisterFunctions(L);
    if (d.mAnimTexture) {
        // Lua's require looks beside the animation too; the path is handed over as a value.
        str const folder = d.mAnimTexture->GetPath();
        // The path is shared by all scripts, so it is set again before each load. Nothing is put
        // between the folder and the question mark, so the folder has to end with its own
        // separator.
        TScript::mLuaPath =
            str::getFormatted("?;?.lua;scripts/?;scripts/?.lua;%s?;%s?.lua", folder.c_str(), folder.c_str());
        script->DoLuaString(d.mAnimTexture->GetScript(), -1, 0);
    }
}
