// Shared pieces of the script tests: log capture, a private asset registry, fixtures.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/asset/assetmanager.h"
#include "core/base/debug.h"
#include "core/script/script.h"
#include "testpaths.h"

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDbgSink([this](char const* line) { mLog.push_back(line); });
        mSavedPath = TScript::mLuaPath;
    }
    void TearDown() override {
        SetDbgSink(nullptr);
        TScript::mLuaPath = mSavedPath;
    }

    // A logical name for a file of the test data folder.
    static str Fixture(char const* name) { return str("::") + VELMORA_TEST_DATA + "/script/" + name; }

    double Number(TScript& script, char const* global) {
        lua_getglobal(script.GetState(), global);
        double n = lua_tonumber(script.GetState(), -1);
        lua_pop(script.GetState(), 1);
        return n;
    }
    std::string Text(TScript& script, char const* global) {
        lua_getglobal(script.GetState(), global);
        char const* text = lua_tostring(script.GetState(), -1);
        std::string result = text ? text : "(nil)";
        lua_pop(script.GetState(), 1);
        return result;
    }

    TAssetManager mRegistry;
    std::vector<std::string> mLog;
    str mSavedPath;
};
