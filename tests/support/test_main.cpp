// Test entry: every suite runs with the process's own log on standard error, on the back ends
// the program itself uses (OpenGL textures and renderer, OpenAL sound), in a home of its own, and
// every test leaves the process-wide settings as it found them, so that the tests of one program
// pass in any order within one process.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "al/aldevice.h"
#include "core/platform/config.h"
#include "core/render/renderer.h"
#include "core/script/script.h"
#include "core/text/textgraphic.h"
#include "gl/glbackend.h"

namespace {

// Puts back, after every test, what a test may change for the whole process: the configuration
// store, the text layout's line-wrap switch and the script search path; and it lets go of a
// renderer the test left behind, whose display and OpenGL context went with the test.
class TProcessSettingsKeeper : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(::testing::TestInfo const&) override {
        mConfig = TConfig::Save();
        mLegacyLineWrap = TTextGraphic::mLegacyLineWrap;
        mLuaPath = TScript::mLuaPath;
    }
    void OnTestEnd(::testing::TestInfo const&) override {
        TConfig::Restore(mConfig);
        TTextGraphic::mLegacyLineWrap = mLegacyLineWrap;
        TScript::mLuaPath = mLuaPath;
        if (TRenderer::PeekInstance()) TRenderer::ShutDown();
    }

private:
    TConfig::TSnapshot mConfig;
    bool mLegacyLineWrap = false;
    str mLuaPath;
};

// The program's files go to a temporary home, removed at its end, whoever runs it (the test
// command, CTest, a developer): the game's data and desktop folders and what the system libraries
// keep in the home (caches, settings) never touch the user's own, nor another run's.
class TPrivateHome {
public:
    TPrivateHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-home-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        mRoot = pattern;
        Point("HOME", "home");
        Point("XDG_DATA_HOME", "data");
        Point("XDG_CONFIG_HOME", "config");
        Point("XDG_CACHE_HOME", "cache");
        Point("XDG_DESKTOP_DIR", "desktop");
    }
    ~TPrivateHome() {
        std::error_code ignored;
        if (!mRoot.empty()) std::filesystem::remove_all(mRoot, ignored);
    }
    TPrivateHome(TPrivateHome const&) = delete;
    TPrivateHome& operator=(TPrivateHome const&) = delete;
    std::string const& Root() const { return mRoot; }

private:
    void Point(char const* variable, char const* folder) {
        std::filesystem::path const path = std::filesystem::path(mRoot) / folder;
        std::error_code ignored;
        std::filesystem::create_directories(path, ignored);
        setenv(variable, path.c_str(), 1);
    }

    std::string mRoot;
};

}  // namespace

int main(int argc, char** argv) {
    TPrivateHome const home;
    if (home.Root().empty()) {
        std::perror("Cannot make the tests' temporary home");
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TProcessSettingsKeeper);
    TGLBackEnd::Install();
    TALDevice::Install();
    return RUN_ALL_TESTS();
}
