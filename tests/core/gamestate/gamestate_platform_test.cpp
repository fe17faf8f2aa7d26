/*
 * Checks that the TGameState store lives and dies with TPlatform and that its mute state reaches
 * the platform's sound manager. Creating a platform makes the store and deleting the platform
 * removes it, with a probe handler inside the store noting which of the two went first. The
 * instances are shared by the whole process, so each test deletes its platform before it ends; the
 * first one begins by checking that no store is left.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/gamestate/gamestate.h"
#include "core/gamestate/gamestatehandler.h"
#include "core/platform/platform.h"
#include "core/sound/soundmanager.h"

namespace {

// Records whether the platform was already gone when the store deleted it.
class TTeardownProbe : public TGameStateHandler {
public:
    explicit TTeardownProbe(int* platformGoneAtDelete) : mPlatformGone(platformGoneAtDelete) {}
    // Runs when the store deletes its handlers, so the int must outlive the platform.
    ~TTeardownProbe() override { *mPlatformGone = TPlatform::GetInstance() == nullptr ? 1 : 0; }
    bool OnSetState(char const*, char const*) override { return false; }
    char const* FilterState(char const*, char const*) override { return nullptr; }
    bool QueryRestartMode() override { return false; }
    bool QueryJumpToMenu() override { return false; }
    bool QueryMuteGame() override { return false; }

private:
    int* mPlatformGone;
};

TEST(GameStatePlatform, ThePlatformMakesTheStoreAndDeletesItAfterItself) {
    EXPECT_EQ(nullptr, TGameStateData::mGameState);
    auto* platform = new TPlatform(nullptr);
    TGameState* store = TGameStateData::mGameState;
    ASSERT_NE(nullptr, store);
    EXPECT_EQ(store, TGameState::GetInstance());
    store->SetState("visits", 3);

    // -1 would mean that the probe was never deleted, 0 that the platform still existed then.
    int platformGone = -1;
    TGameState::AddHandler(new TTeardownProbe(&platformGone));
    delete platform;
    EXPECT_EQ(1, platformGone);
    EXPECT_EQ(nullptr, TGameStateData::mGameState);
    EXPECT_EQ(nullptr, TGameState::GetInstance());  // no platform: nothing is made

    // A new platform starts with a new, empty store.
    platform = new TPlatform(nullptr);
    ASSERT_NE(nullptr, TGameState::GetInstance());
    EXPECT_EQ(str(""), TGameState::GetInstance()->GetState("visits"));
    delete platform;
    EXPECT_EQ(nullptr, TGameStateData::mGameState);
}

TEST(GameStatePlatform, MuteSilencesAndRestoresTheSoundManagersMasterVolume) {
    auto platform = std::make_unique<TPlatform>(nullptr);
    platform->SetSoundManager(new TSoundManager(false));
    ASSERT_TRUE(platform->InitSound());
    TSoundManager* sound = platform->GetSoundManager();
    // 0.8 is neither silence nor full volume, so unmuting can only pass by restoring the saved
    // value.
    sound->SetVolume(0.8f);
    TGameState* state = TGameState::GetInstance();
    ASSERT_NE(nullptr, state);

    state->SetState("mute", "1");
    EXPECT_FLOAT_EQ(0.0f, sound->GetVolume(-1));
    EXPECT_TRUE(state->QueryMuteGame());
    state->SetState("mute", "0");
    EXPECT_FLOAT_EQ(0.8f, sound->GetVolume(-1));

    // The scripts' write reaches the same store and volume.
    SetState("mute", "1");
    EXPECT_FLOAT_EQ(0.0f, sound->GetVolume(-1));
    SetState("mute", "0");
    EXPECT_FLOAT_EQ(0.8f, sound->GetVolume(-1));
    platform.reset();
}

}  // namespace
