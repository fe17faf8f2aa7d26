// Shared pieces of the animation tests: a scratch folder for animation files, a log
// capture, and (for sprites) a platform whose timer the test sets and whose task list the
// test runs.
#pragma once

#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/anim/animatedtexture.h"
#include "core/anim/anmwriter.h"
#include "core/base/debug.h"
#include "core/image/imagefixtures.h"
#include "core/platform/platform.h"
#include "core/script/script.h"
#include "sdl/platformdata.h"

class AnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDbgSink([this](char const* line) { mLog.push_back(line); });
        mSavedPath = TScript::mLuaPath;
    }
    void TearDown() override {
        SetDbgSink(nullptr);
        TScript::mLuaPath = mSavedPath;
    }

    // Writes a file into the scratch folder; returns its logical name.
    str WriteFile(std::string const& file, std::string const& bytes) {
        std::ofstream out(mDir.Path(file), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return str(mDir.Name(file).c_str());
    }
    str Name(std::string const& file) const { return str(mDir.Name(file).c_str()); }

    // An animation read from its file, without loading its sheet.
    static boost::shared_ptr<TAnimatedTexture> Parse(str name, bool* ok = nullptr) {
        boost::shared_ptr<TAnimatedTexture> texture(new TAnimatedTexture(name));
        bool const parsed = texture->ParseAnimation(str(), str());
        if (ok) *ok = parsed;
        return texture;
    }

    bool Logged(std::string const& part) const {
        for (std::string const& line : mLog)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    imagefixtures::TScratchFolder mDir;
    std::vector<std::string> mLog;
    str mSavedPath;
};

// The test's clock behind TPlatform::Timer.
inline uint32_t& FakeNow() {
    static uint32_t now = 0;
    return now;
}

class AnimSpriteTest : public AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        FakeNow() = 1000;
        TPlatform::SetTimerSource([] { return FakeNow(); });
        mPlatform.reset(new TPlatform(new TPlatformData(0, nullptr, false)));
    }
    void TearDown() override {
        mPlatform.reset();
        TPlatform::SetTimerSource(nullptr);
        AnimTest::TearDown();
    }

    // Moves the timer to `at` ms after the start and runs the due tasks.
    void RunAt(uint32_t at) {
        FakeNow() = 1000 + at;
        mPlatform->GetTaskList()->DoAll(TTask::kIdlePass);
    }

    // An animation of `frames` frames of 10 x 10 with the given script (none: the default).
    boost::shared_ptr<TAnimatedTexture> Animation(int frames, std::string const& script = std::string(),
                                                  std::string const& file = "anim.xml") {
        std::string xml = "<sequence name=\"t\"><img name=\"sheet.png\"/><framelist>";
        for (int i = 0; i < frames; ++i)
            xml += "<frame x=\"" + std::to_string(i * 10) +
                   "\" y=\"0\" w=\"10\" h=\"10\" regx=\"5\" regy=\"5\"/>";
        xml += "</framelist>";
        if (!script.empty()) xml += "<script luascript=\"" + script + "\"/>";
        xml += "</sequence>";
        bool ok = false;
        auto texture = Parse(WriteFile(file, xml), &ok);
        EXPECT_TRUE(ok);
        return texture;
    }

    std::unique_ptr<TPlatform> mPlatform;
};
