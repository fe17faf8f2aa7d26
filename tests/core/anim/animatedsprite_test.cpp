// Animated sprites played by their Lua coroutines on an injected timer: frame timing,
// fades, pause and resume, clocks, trees, script errors, and scripts that stop, kill or
// remove their own sprite while they run.
#include "core/anim/animatedsprite.h"

#include <boost/weak_ptr.hpp>

#include "animfixture.h"
#include "core/time/clock.h"

namespace {

using AnimatedSpriteTest = AnimSpriteTest;

boost::shared_ptr<TAnimatedSprite> SpriteOf(boost::shared_ptr<TAnimatedTexture> const& texture,
                                            int layer = 0) {
    auto sprite = TAnimatedSprite::Create(layer);
    sprite->SetTexture(texture);
    return sprite;
}

// The default script waits 60 ms after each frame, the last one too, so three frames end at 180 ms
// with the last still shown. Scripts number frames from 1, GetCurrentFrame from 0.
TEST_F(AnimatedSpriteTest, DefaultScriptShowsEachFrameFor60MsThenStops) {
    auto texture = Animation(3);
    auto sprite = SpriteOf(texture);
    EXPECT_EQ(sprite->GetAnimatedTexture(), texture);
    sprite->Play("DoAnim");
    EXPECT_EQ(sprite->GetCurrentFrame(), 0);
    EXPECT_TRUE(sprite->IsPlaying(0));
    struct Step {
        uint32_t at;
        int frame;
        bool playing;
    } const steps[] = {{30, 0, true},  {59, 0, true},  {60, 1, true},   {119, 1, true},
                       {120, 2, true}, {179, 2, true}, {180, 2, false}, {1000, 2, false}};
    for (Step const& s : steps) {
        RunAt(s.at);
        EXPECT_EQ(sprite->GetCurrentFrame(), s.frame) << "at " << s.at;
        EXPECT_EQ(texture->GetCurrentFrame(), s.frame) << "at " << s.at;
        EXPECT_EQ(sprite->IsPlaying(0), s.playing) << "at " << s.at;
    }
    EXPECT_TRUE(mLog.empty() || !Logged("ERROR"));
}

// fadeout(2) spreads the fade over two frames: alpha is 1 - 1/2 = 0.5 with the first, 0 with the
// second, and stays 0 for the third.
TEST_F(AnimatedSpriteTest, FramesWithoutDelayWait16MsAndAFadeSpreadsOverTheFrames) {
    auto sprite = SpriteOf(Animation(3, "function Go() fadeout(2); frames{1,2,3} end"));
    sprite->Play("Go");
    EXPECT_FLOAT_EQ(sprite->mDrawSpec.mAlpha, 0.5f);
    EXPECT_EQ(sprite->GetCurrentFrame(), 0);
    RunAt(15);
    EXPECT_EQ(sprite->GetCurrentFrame(), 0);
    RunAt(16);
    EXPECT_EQ(sprite->GetCurrentFrame(), 1);
    EXPECT_FLOAT_EQ(sprite->mDrawSpec.mAlpha, 0.0f);
    RunAt(32);
    EXPECT_EQ(sprite->GetCurrentFrame(), 2);
    EXPECT_FLOAT_EQ(sprite->mDrawSpec.mAlpha, 0.0f);
}

// A list number is one more than the frame's index: 2 shows index 1, 0 gives -1 (no frame) and 7
// lies past the end of a two-frame animation. Neither stops the script.
TEST_F(AnimatedSpriteTest, FrameNumbersOutOfRangeShowNothing) {
    auto texture = Animation(2, "function Go() frames{2, 0, 2, 7, 2} end");
    auto sprite = SpriteOf(texture);
    sprite->Play("Go");
    EXPECT_EQ(texture->GetCurrentFrame(), 1);
    RunAt(16);  // frame 0 of the list: -1
    EXPECT_EQ(sprite->GetCurrentFrame(), -1);
    EXPECT_EQ(texture->GetCurrentFrame(), -1);
    RunAt(32);
    EXPECT_EQ(texture->GetCurrentFrame(), 1);
    RunAt(48);  // past the last frame: nothing, not the frame shown before
    EXPECT_EQ(texture->GetCurrentFrame(), -1);
    sprite->SetCurrentFrame(-5);
    EXPECT_EQ(sprite->GetCurrentFrame(), -1);
}

// SetCurrentFrame counts from 0 in a script too, unlike frames{}. The waits are -50 ms, one
// without a time, and 1e12 ms, more than 32 bits of milliseconds can hold.
TEST_F(AnimatedSpriteTest, NegativeAndHugeWaitsAndAWaitWithoutTime) {
    auto sprite = SpriteOf(Animation(
        3,
        "function Go() SetCurrentFrame(1); WaitLuaNextFrame(-50); SetCurrentFrame(2); WaitLuaNextFrame(); "
        "SetCurrentFrame(0); WaitLuaNextFrame(1e12); SetCurrentFrame(1) end"));
    sprite->Play("Go");
    EXPECT_EQ(sprite->GetCurrentFrame(), 1);
    RunAt(0);  // a negative wait is due at once
    EXPECT_EQ(sprite->GetCurrentFrame(), 2);
    RunAt(5000);  // waits for Pause(false, ...)
    EXPECT_EQ(sprite->GetCurrentFrame(), 2);
    EXPECT_TRUE(sprite->IsPlaying(0));
    sprite->Pause(false, 0);
    // The resumed wait is due 1 ms later, so frame 2 is still up at 5000.
    RunAt(5000);
    EXPECT_EQ(sprite->GetCurrentFrame(), 2);
    RunAt(5001);
    EXPECT_EQ(sprite->GetCurrentFrame(), 0);
    RunAt(100000000);  // a huge wait is still a wait
    EXPECT_EQ(sprite->GetCurrentFrame(), 0);
}

// The depth counts levels below the sprite: 0 is the sprite alone, 1 adds its children, -1 takes
// the whole tree. Pause stops at a sprite without a coroutine, while IsPlaying looks past it to
// the levels below.
TEST_F(AnimatedSpriteTest, PauseAndResumeReachAnimatedChildrenOnlyThroughACoroutine) {
    auto texture = Animation(4, "function Go() delay(10); loop(100, {1,2,3,4}) end");
    auto parent = SpriteOf(texture);
    auto child = SpriteOf(texture);
    auto grandchild = SpriteOf(texture);
    parent->AddChild(child);
    child->AddChild(grandchild);
    child->Play("Go");
    grandchild->Play("Go");

    // The parent has no coroutine: nothing happens, not even below it.
    parent->Pause(true, -1);
    EXPECT_FALSE(parent->IsPlaying(0));
    EXPECT_TRUE(parent->IsPlaying(-1));
    EXPECT_TRUE(parent->IsPlaying(1));
    RunAt(10);
    EXPECT_EQ(child->GetCurrentFrame(), 1);

    parent->Play("Go");
    parent->Pause(true, 1);  // the parent and its child, not the grandchild
    // The grandchild's last step was at 10, forty-nine delays ago, yet it moves one frame: a late
    // sprite does not catch up.
    RunAt(500);
    EXPECT_EQ(parent->GetCurrentFrame(), 0);
    EXPECT_EQ(child->GetCurrentFrame(), 1);
    EXPECT_EQ(grandchild->GetCurrentFrame(), 2);
    EXPECT_TRUE(parent->IsPlaying(0));  // paused between frames still counts as waiting

    parent->Pause(false, -1);  // due 1 ms from now
    RunAt(500);
    EXPECT_EQ(child->GetCurrentFrame(), 1);
    RunAt(501);
    EXPECT_EQ(parent->GetCurrentFrame(), 1);
    EXPECT_EQ(child->GetCurrentFrame(), 2);
    EXPECT_EQ(grandchild->GetCurrentFrame(), 3);

    // From the script: halt() pauses every level until resumed from outside.
    auto halting = SpriteOf(
        Animation(2, "function Go() SetCurrentFrame(1); halt(); WaitLuaNextFrame() end", "halt.xml"));
    halting->Play("Go");
    RunAt(2000);
    EXPECT_EQ(halting->GetCurrentFrame(), 1);
    EXPECT_TRUE(halting->IsPlaying(0));
}

// Time while the clock is paused does not count: 30 ms run before the pause and 30 more from 1000
// on, so the first 60 ms end at 1030. The clock is declared first and so outlives the sprite given
// its address.
TEST_F(AnimatedSpriteTest, TheClockTimesTheAnimation) {
    TClock clock;
    clock.Start();
    auto sprite = SpriteOf(Animation(3));
    sprite->SetClock(&clock);
    sprite->Play("DoAnim");
    RunAt(30);
    clock.Pause();
    RunAt(1000);
    EXPECT_EQ(sprite->GetCurrentFrame(), 0);
    clock.Start();
    RunAt(1029);
    EXPECT_EQ(sprite->GetCurrentFrame(), 0);
    RunAt(1030);  // 60 ms of clock time
    EXPECT_EQ(sprite->GetCurrentFrame(), 1);
    // Moving to the platform timer keeps the time left.
    sprite->SetClock(nullptr);
    // Frame 1 came at 1030 with 60 ms to run, which makes frame 2 due at 1090.
    RunAt(1089);
    EXPECT_EQ(sprite->GetCurrentFrame(), 1);
    RunAt(1090);
    EXPECT_EQ(sprite->GetCurrentFrame(), 2);
}

TEST_F(AnimatedSpriteTest, PlayWithoutANameOrAnAnimationStartsNothing) {
    auto none = TAnimatedSprite::Create(0);
    none->Play("DoAnim");
    EXPECT_FALSE(none->IsPlaying(0));

    auto sprite = SpriteOf(Animation(3));
    sprite->Play("DoAnim");
    RunAt(60);
    // An empty name starts nothing and also ends the animation that is running, so frame 1 is
    // still there at 500.
    sprite->Play("");
    EXPECT_FALSE(sprite->IsPlaying(0));
    RunAt(500);
    EXPECT_EQ(sprite->GetCurrentFrame(), 1);
    // Stop leaves the frame where it is.
    sprite->Play("DoAnim");
    sprite->Stop();
    RunAt(1000);
    EXPECT_EQ(sprite->GetCurrentFrame(), 0);
}

// Each sprite keeps its own index, but the texture has one current frame for all, set by whoever
// wrote last. GetRect first puts its sprite's frame back into the texture.
TEST_F(AnimatedSpriteTest, SeveralSpritesShowTheirOwnFrameOfOneAnimation) {
    auto texture = Animation(3);
    auto a = SpriteOf(texture), b = SpriteOf(texture);
    a->SetCurrentFrame(2);
    b->SetCurrentFrame(1);
    EXPECT_EQ(texture->GetCurrentFrame(), 1);
    a->GetRect(TDrawSpec(), 0);
    EXPECT_EQ(texture->GetCurrentFrame(), 2);
    b->GetRect(TDrawSpec(), 0);
    EXPECT_EQ(texture->GetCurrentFrame(), 1);
}

// The point (10, 5) of the 40 by 20 frame goes to (100, 50): left is 100 - 10 = 90, top 50 - 5 =
// 45. Flipped sideways, right is 100 + 10 = 110 and left 110 - 40 = 70.
TEST_F(AnimatedSpriteTest, RectanglePlacesTheRegistrationPointAtTheOrigin) {
    auto texture = Parse(WriteFile("reg.xml",
                                   "<sequence><img name=\"s.png\"/><framelist>"
                                   "<frame x=\"0\" y=\"0\" w=\"40\" h=\"20\" regx=\"10\" regy=\"5\"/>"
                                   "</framelist></sequence>"));
    auto sprite = SpriteOf(texture);
    sprite->SetCurrentFrame(0);
    sprite->mDrawSpec = TDrawSpec(TVec2(100, 50));
    EXPECT_EQ(sprite->GetRect(TDrawSpec(), 0), TRect(90, 45, 130, 65));
    // Mirrored about the registration point, under the flips in force.
    TDrawSpec flipped;
    flipped.mFlags = TDrawSpec::kFlipHorizontal;
    EXPECT_EQ(sprite->GetRect(flipped, 0), TRect(70, 45, 110, 65));
    sprite->mDrawSpec.mFlags = TDrawSpec::kFlipHorizontal | TDrawSpec::kFlipVertical;
    EXPECT_EQ(sprite->GetRect(TDrawSpec(), 0), TRect(70, 35, 110, 55));
    // The horizontal flips of caller and sprite cancel out, giving x from 90 to 130 again; the
    // vertical one remains, with bottom 50 + 5 = 55 and top 55 - 20 = 35.
    EXPECT_EQ(sprite->GetRect(flipped, 0), TRect(90, 35, 130, 55));
    EXPECT_FALSE(sprite->mDrawSpec.mFlags & TDrawSpec::kUseCenter);
}

// The upper bound is left out: Random(3, 5) gives 3 or 4. If it is not above the lower bound, the
// lower one is returned, as with Random(7, 3).
TEST_F(AnimatedSpriteTest, RandomStaysWithinItsBounds) {
    for (int i = 0; i < 50; ++i) {
        unsigned int const r = TAnimatedSprite::Random(3, 5);
        EXPECT_TRUE(r == 3 || r == 4) << r;
    }
    EXPECT_EQ(TAnimatedSprite::Random(5, 5), 5u);
    EXPECT_EQ(TAnimatedSprite::Random(7, 3), 7u);
    auto sprite = SpriteOf(Animation(
        2,
        "function Go() local ok = true; for i = 1, 50 do local r = random(-2, 2); if r ~= math.floor(r) or "
        "-2 > r or r > 1 then ok = false end end; if ok and random(4, 4) == 4 and random(9, 2) == 9 then "
        "SetCurrentFrame(1) end end"));
    sprite->SetCurrentFrame(0);
    // The script never waits, so it has finished when Play returns.
    sprite->Play("Go");
    // The script shows frame 2 when every answer was in bounds.
    EXPECT_EQ(sprite->GetCurrentFrame(), 1);
}

// frames{2} waits 16 ms first, so the error comes in a resume from the timer, not inside Play. The
// failed sprite keeps its frame.
TEST_F(AnimatedSpriteTest, AScriptErrorIsLoggedAndStopsOnlyThatSprite) {
    auto texture = Animation(3, "function Bad() frames{2}; error('boom') end");
    auto bad = SpriteOf(texture);
    auto good = SpriteOf(Animation(3, "", "good.xml"));
    bad->Play("Bad");
    good->Play("DoAnim");
    RunAt(16);
    EXPECT_TRUE(Logged("lua_resume ERROR")) << "log: " << (mLog.empty() ? "" : mLog.back());
    EXPECT_TRUE(Logged("boom"));
    EXPECT_FALSE(bad->IsPlaying(0));
    EXPECT_EQ(bad->GetCurrentFrame(), 1);
    RunAt(60);
    EXPECT_EQ(good->GetCurrentFrame(), 1);
    // Resuming a failed animation does nothing.
    mLog.clear();
    bad->Pause(false, 0);
    RunAt(100);
    EXPECT_FALSE(Logged("lua_resume"));

    // An error before the first wait is reported by Play.
    mLog.clear();
    // No such function exists, so the first resume, made by Play itself, fails and logs with
    // another prefix.
    bad->Play("Missing");
    EXPECT_TRUE(Logged("TAnimatedSprite::Play: lua_resume error: "));
    EXPECT_FALSE(bad->IsPlaying(0));
    // A broken animation script is reported and leaves nothing to play.
    auto broken = SpriteOf(Animation(2, "function Go( frames{1} end", "broken.xml"));
    mLog.clear();
    broken->Play("Go");
    EXPECT_TRUE(Logged("DoLuaString"));
    EXPECT_FALSE(broken->IsPlaying(0));
}

// Once the local pointer is reset the tree holds the last strong reference, and the weak one shows
// when the sprite ends. The waiting task must not keep it alive.
TEST_F(AnimatedSpriteTest, RemovingAPlayingSpriteFromItsTreeIsSafe) {
    auto texture = Animation(3, "function Go() delay(10); loop(100, {1,2,3}) end");
    auto root = TAnimatedSprite::Create(0);
    auto sprite = SpriteOf(texture);
    root->AddChild(sprite);
    sprite->Play("Go");
    boost::weak_ptr<TAnimatedSprite> watch = sprite;
    sprite.reset();
    RunAt(10);
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(watch.lock()->GetCurrentFrame(), 1);
    // Taken out while it waits between frames: it ends, and its task with it.
    size_t const tasks = mPlatform->GetTaskList()->Size();
    root->RemoveChildren();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(mPlatform->GetTaskList()->Size(), tasks - 1);
    // A task left behind would be due by these times.
    RunAt(20);
    RunAt(30);
}

// The script drops its own sprite's last reference while it runs, so the sprite has to be held
// until the next wait; SetCurrentFrame and frames still need it.
TEST_F(AnimatedSpriteTest, AScriptThatRemovesItsOwnSpriteRunsToItsNextWait) {
    auto texture = Animation(3,
                             "function Go() frames{2}; RemoveSprite(); SetCurrentFrame(2); after = 1; "
                             "frames{1} end");
    auto root = TAnimatedSprite::Create(0);
    auto sprite = SpriteOf(texture);
    root->AddChild(sprite);
    sprite->Play("Go");
    boost::weak_ptr<TAnimatedSprite> watch = sprite;
    sprite.reset();
    size_t const tasks = mPlatform->GetTaskList()->Size();
    RunAt(16);  // the script takes the sprite out of the tree; it ends after the resume
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(root->mChildren.empty());
    EXPECT_EQ(texture->GetCurrentFrame(), 0);  // frames{1} ran before the sprite ended
    EXPECT_EQ(mPlatform->GetTaskList()->Size(), tasks - 1);
    RunAt(100);
}

// The removal happens in the first resume, so Play itself must keep the sprite alive. A shared
// pointer held here would hide that, hence the raw one, which dangles once Play returns.
TEST_F(AnimatedSpriteTest, PlayOutlivesAScriptThatRemovesItsSpriteAtOnce) {
    auto root = TAnimatedSprite::Create(0);
    auto sprite = SpriteOf(Animation(2, "function Now() RemoveSprite(); SetCurrentFrame(1); Die() end"));
    root->AddChild(sprite);
    boost::weak_ptr<TAnimatedSprite> watch = sprite;
    TAnimatedSprite* raw = sprite.get();
    sprite.reset();
    raw->Play("Now");  // the tree held the last reference; the sprite ends as Play returns
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(root->mChildren.empty());
    RunAt(100);
}

// Die() does not cut the script short: the lines after it run up to frames{1}, which shows index
// 0, and that wait is not resumed. A second Die() changes nothing.
TEST_F(AnimatedSpriteTest, AScriptThatKillsItsOwnStateRunsToItsNextWaitAndStops) {
    auto texture = Animation(3,
                             "count = (count or 0) + 1; "
                             "function Go() frames{2}; Die(); Die(); SetCurrentFrame(2); frames{1} end");
    auto sprite = SpriteOf(texture);
    sprite->Play("Go");
    RunAt(16);
    EXPECT_EQ(sprite->GetCurrentFrame(), 0);
    EXPECT_FALSE(sprite->IsPlaying(0));
    RunAt(100);
    EXPECT_EQ(sprite->GetCurrentFrame(), 0);
    // The next Play builds a new state, running the animation's script again.
    sprite->Play("Go");
    EXPECT_EQ(sprite->GetCurrentFrame(), 1);
    EXPECT_TRUE(sprite->IsPlaying(0));

    // Killed from the animation's own script text while the state is built.
    auto early = SpriteOf(Animation(2, "Die()", "early.xml"));
    early->Play("DoAnim");
    EXPECT_FALSE(early->IsPlaying(0));
}

// Lua search paths are tried from left to right, so scripts/ comes before the animation's own
// folder.
TEST_F(AnimatedSpriteTest, StartingAScriptSetsTheSearchPathToTheAnimationsFolder) {
    auto sprite = SpriteOf(Animation(1));
    sprite->Play("DoAnim");
    std::string const folder = std::string("::") + mDir.Path("");
    EXPECT_EQ(std::string(TScript::mLuaPath.c_str()),
              "?;?.lua;scripts/?;scripts/?.lua;" + folder + "?;" + folder + "?.lua");
}

// plays becomes 1, then 2, so the second call shows index 1; a state built anew for each Play
// would show index 0 twice.
TEST_F(AnimatedSpriteTest, TheStateKeepsItsGlobalsBetweenPlays) {
    auto sprite = SpriteOf(Animation(
        2, "function Count() plays = (plays or 0) + 1; SetCurrentFrame(plays - 1); WaitLuaNextFrame(5) end"));
    sprite->Play("Count");
    EXPECT_EQ(sprite->GetCurrentFrame(), 0);
    sprite->Play("Count");
    EXPECT_EQ(sprite->GetCurrentFrame(), 1);
    RunAt(5);
    EXPECT_FALSE(sprite->IsPlaying(0));
}

}  // namespace

namespace {

// Three rounds of four frames make twelve waits of 10 ms. A sprite started at 0 ends at 120; one
// started at 9 is due at 19, is first resumed at 20 and ends at 130, the last run.
TEST_F(AnimSpriteTest, HundredsOfSpritesPlayTogether) {
    auto texture = Animation(4, "function Go(start) delay(10); loop(3, {1,2,3,4}) end");
    std::vector<boost::shared_ptr<TAnimatedSprite>> sprites;
    for (int i = 0; i < 300; ++i) {
        sprites.push_back(TAnimatedSprite::Create(0));
        sprites.back()->SetTexture(texture);
        RunAt(static_cast<uint32_t>(i % 10));
        sprites.back()->Play("Go");
    }
    for (uint32_t at = 10; at <= 130; at += 10) RunAt(at);
    for (auto const& sprite : sprites) {
        EXPECT_EQ(sprite->GetCurrentFrame(), 3);
        EXPECT_FALSE(sprite->IsPlaying(0));
    }
}

}  // namespace

namespace {

// Counts the allocations a Lua state makes, passing them on to its own allocator.
struct TAllocCounter {
    lua_Alloc inner = nullptr;
    void* innerData = nullptr;
    long count = 0;

    static void* Alloc(void* ud, void* ptr, size_t osize, size_t nsize) {
        auto* self = static_cast<TAllocCounter*>(ud);
        // New and grown blocks count; frees (nsize 0) and shrinking do not.
        if (nsize > osize) ++self->count;
        return self->inner(self->innerData, ptr, osize, nsize);
    }
};

// The list is a global made once; written inside the loop it would be a new table each round and
// spoil the count.
TEST_F(AnimSpriteTest, AFrameStepAllocatesNothingInLua) {
    auto texture =
        Animation(4, "list = {1,2,3,4}; function Go() delay(10); while true do frames(list) end end");
    auto sprite = TAnimatedSprite::Create(0);
    sprite->SetTexture(texture);
    sprite->Play("Go");
    lua_State* L = sprite->GetLuaState();
    ASSERT_NE(L, nullptr);
    for (uint32_t at = 10; at <= 100; at += 10) RunAt(at);  // warm up
    TAllocCounter counter;
    // Fetched before Alloc is set, or Alloc would end up calling itself.
    counter.inner = lua_getallocf(L, &counter.innerData);
    lua_setallocf(L, &TAllocCounter::Alloc, &counter);
    for (uint32_t at = 110; at <= 1100; at += 10) RunAt(at);
    // counter is destroyed before sprite, so the state needs its own allocator back by then, or
    // later frees would use a dead object.
    lua_setallocf(L, counter.inner, counter.innerData);
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(sprite->GetCurrentFrame(), 2);  // 110 steps after frame 1 (index 0)
}

}  // namespace
