// Test entry: every suite runs with the process's own log on standard error, on the back ends
// the program itself uses (OpenGL textures and renderer, OpenAL sound), in a home of its own, and
// every test leaves the process-wide settings as it found them, so that the tests of one program
// pass in any order within one process.
#include <gtest/gtest.h>

#include <cstdio>

#include "al/aldevice.h"
#include "core/platform/config.h"
#include "core/render/renderer.h"
#include "core/script/script.h"
#include "core/text/textgraphic.h"
#include "gl/glbackend.h"
#include "support/privatehome.h"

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
