/*
 * Checks the TGameState store without a platform: increments, muting, handlers and the Lua
 * functions. The fixture replaces the master volume with two hooks onto its own member and counts
 * the writes, so a test can tell a repeated mute from a new one. Handlers see a write before the
 * store acts on it and can stop it, and they can also replace what is read. The Lua test runs a
 * script against the same store and reads the results from both sides.
 */
#include "core/gamestate/gamestate.h"

#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>
#include <vector>

#include "core/gamestate/gamestatehandler.h"

namespace {

class GameStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        TGameState::SetMasterVolumeHook([this] { return mVolume; },
                                        [this](float v) {
                                            mVolume = v;
                                            ++mVolumeSets;
                                        });
        mState = new TGameState;
    }
    void TearDown() override {
        // A test that deletes the store itself leaves null or a new store here; deleting null does
        // nothing.
        delete mState;
        // The hooks hold this fixture's address and must not outlive it.
        TGameState::SetMasterVolumeHook(nullptr, nullptr);
    }
    TGameState* mState = nullptr;
    float mVolume = 0.8f;
    int mVolumeSets = 0;
};

// One flag serves two answers: stop ends the write in OnSetState and is also the reply of
// QueryMuteGame. The log and the deleted flag belong to the test, while the store deletes the
// handler.
class RecordingHandler : public TGameStateHandler {
public:
    RecordingHandler(std::vector<std::string>* log, bool stop, bool* deleted)
        : mLog(log), mStop(stop), mDeleted(deleted) {}
    ~RecordingHandler() override { *mDeleted = true; }
    bool OnSetState(char const* key, char const* value) override {
        mLog->push_back(std::string(key) + "=" + value);
        return mStop;
    }
    char const* FilterState(char const* key, char const*) override {
        return std::string(key) == "secret" ? "hidden" : nullptr;
    }
    bool QueryRestartMode() override { return true; }
    bool QueryJumpToMenu() override { return false; }
    bool QueryMuteGame() override { return mStop; }

private:
    std::vector<std::string>* mLog;
    bool mStop;
    bool* mDeleted;
};

}  // namespace

TEST_F(GameStateTest, ReadingWritingAndIncrements) {
    EXPECT_EQ(mState, TGameState::GetInstance());
    EXPECT_STREQ("", mState->GetState("never").c_str());
    EXPECT_FALSE(mState->QueryMuteGame());
    EXPECT_FALSE(mState->QueryRestartMode());
    EXPECT_FALSE(mState->QueryJumpToMenu());
    // "++" is not part of the key: the value given is ignored and "visits" goes from unset to 1.
    mState->SetState("++visits", "ignored");
    EXPECT_STREQ("1", mState->GetState("visits").c_str());
    mState->SetState("++visits", "ignored");
    EXPECT_STREQ("2", mState->GetState("visits").c_str());
    mState->SetState("word", "abc");
    // Text that is no number counts as 0, so the increment gives 1.
    mState->SetState("++word", "");
    EXPECT_STREQ("1", mState->GetState("word").c_str());
    mState->SetState("score", 1500);
    EXPECT_STREQ("1500", mState->GetState("score").c_str());
}

TEST_F(GameStateTest, MuteSwitchesTheMasterVolume) {
    mState->SetState("mute", "1");
    EXPECT_FLOAT_EQ(0.0f, mVolume);
    EXPECT_TRUE(mState->QueryMuteGame());
    // Muting twice must not set the volume again, or the saved 0.8 could be overwritten with 0.
    mState->SetState("mute", "1");
    EXPECT_EQ(1, mVolumeSets);
    mState->SetState("mute", "0");
    EXPECT_FLOAT_EQ(0.8f, mVolume);
    mState->SetState("mute", "0");
    EXPECT_EQ(2, mVolumeSets);
    mState->SetState("Mute", "1");
    EXPECT_EQ(2, mVolumeSets);
    EXPECT_FALSE(mState->QueryMuteGame());
    // "++mute" on an unset state: "1", and muted.
    delete mState;
    mState = new TGameState;
    mVolume = 0.5f;
    mState->SetState("++mute", "");
    EXPECT_STREQ("1", mState->GetState("mute").c_str());
    EXPECT_FLOAT_EQ(0.0f, mVolume);
}

TEST_F(GameStateTest, HandlersWatchFilterAndAnswer) {
    std::vector<std::string> log;
    bool deleted = false;
    TGameState::AddHandler(new RecordingHandler(&log, true, &deleted));
    mState->SetState("secret", "plain");
    // The handler stopped this write as well, so "hidden" comes from FilterState alone.
    EXPECT_STREQ("hidden", mState->GetState("secret").c_str());
    mState->SetState("mute", "1");  // the handler stops the write before the mute step
    EXPECT_EQ(0, mVolumeSets);
    EXPECT_EQ((std::vector<std::string>{"secret=plain", "mute=1"}), log);
    EXPECT_TRUE(mState->QueryMuteGame());
    EXPECT_TRUE(mState->QueryRestartMode());
    EXPECT_FALSE(mState->QueryJumpToMenu());
    delete mState;
    // TearDown would otherwise delete the store a second time.
    mState = nullptr;
    EXPECT_TRUE(deleted);
    EXPECT_EQ(nullptr, TGameState::GetInstance());  // no platform: nothing is created
}

TEST_F(GameStateTest, LuaFunctions) {
    lua_State* L = luaL_newstate();
    TGameState::RegisterLuaFunctions(L);
    char const* script =
        "_SetState('++visits', 'x'); _SetState('++visits', 'x'); _SetState('name', 42)\n"
        "visits = GetState('visits'); name = GetState('name'); muted = QueryMuteGame()\n"
        "restart = QueryRestartMode(); jump = QueryJumpToMenu()";
    ASSERT_EQ(0, luaL_loadstring(L, script));
    ASSERT_EQ(0, lua_pcall(L, 0, 0, 0)) << lua_tostring(L, -1);
    lua_getglobal(L, "visits");
    EXPECT_STREQ("2", lua_tostring(L, -1));
    lua_getglobal(L, "name");
    EXPECT_STREQ("42", lua_tostring(L, -1));
    lua_getglobal(L, "muted");
    // A missing result would be nil, which lua_toboolean also reads as false, so the type is
    // checked first.
    EXPECT_TRUE(lua_isboolean(L, -1));
    EXPECT_FALSE(lua_toboolean(L, -1));
    lua_getglobal(L, "restart");
    EXPECT_FALSE(lua_toboolean(L, -1));
    lua_close(L);
    EXPECT_STREQ("2", mState->GetState("visits").c_str());
}
