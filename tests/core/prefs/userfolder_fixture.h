// A private working folder with "assets/" and a user folder for the tests of the stores that
// live in the user's folder, a captured log, and a clean configuration.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/platform/config.h"
#include "core/platform/platform.h"
#include "core/prefs/safesave.h"

// Each test gets a fresh folder, and SetUp redirects process-wide state to it: the working
// directory, TFile::mUserDir, the configuration and the debug sink. TearDown has to undo whatever
// SetUp changes, because the next test in the same process would inherit it.
class UserFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/velmora-user-XXXXXX";
        mRoot = mkdtemp(pattern);
        char here[4096];
        // If the working directory can't be read, the root serves as the place TearDown returns
        // to.
        mOldDir = getcwd(here, sizeof(here)) ? here : "/";
        ASSERT_EQ(0, chdir(mRoot.c_str()));
        mkdir((mRoot + "/assets").c_str(), 0755);
        mkdir((mRoot + "/user").c_str(), 0755);
        mOldUserDir = TFile::mUserDir;
        TFile::mUserDir = (mRoot + "/user").c_str();
        TConfig::Clear();
        TPlatform::SetConfig(TPlatform::kEncryptionKey, "Vm8xTestKey9");
        // The sink captures this, so it must be detached before the fixture dies. Every line gets
        // its own newline, which lets a test count messages by counting newlines.
        SetDbgSink([this](char const* line) {
            mLog += line;
            mLog += "\n";
        });
    }
    void TearDown() override {
        SetDbgSink(nullptr);
        // A test may end early with a failing rename or write function still installed; null puts
        // the normal ones back for the next test.
        TSafeSave::SetRenameFunc(nullptr);
        TSafeSave::SetWriteFunc(nullptr);
        TConfig::Clear();
        TFile::mUserDir = mOldUserDir;
        // The process leaves the folder before it is removed. If this fails, the assertion returns
        // and the folder stays on disk.
        ASSERT_EQ(0, chdir(mOldDir.c_str()));
        std::system(("rm -rf '" + mRoot + "'").c_str());
    }

    std::string UserPath(std::string const& name) const { return mRoot + "/user/" + name; }
    std::vector<unsigned char> ReadBytes(std::string const& path) const {
        std::ifstream in(path, std::ios::binary);
        // A file that can't be opened reads as an empty vector, the same as an empty file.
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>());
    }
    void WriteBytes(std::string const& path, std::vector<unsigned char> const& bytes) const {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void WriteText(std::string const& path, std::string const& text) const {
        WriteBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
    }
    bool Exists(std::string const& path) const {
        struct stat info;
        // stat follows links, so a link whose target is gone counts as absent.
        return stat(path.c_str(), &info) == 0;
    }

    std::string mRoot;
    std::string mOldDir;
    str mOldUserDir;
    std::string mLog;
};
