/*
 * Puts a real window script into a test window manager and gives tests the means to drive it and
 * look inside it. Set-up enters the dialog data folder, indexes it as assets, attaches the script
 * and registers the panel type; tear-down undoes this in an order that ownership dictates. Panels
 * note their life in a shared log, while debug lines gather in the fixture's own list.
 */
#include "windowscripttest.h"

#include <climits>

#include "core/io/file.h"
#include "core/script/luaapi.h"
#include "testpaths.h"

VELMORA_WINDOW_FACTORY(TPanel)

int TPanel::refuseNext = 0;

TPanel::~TPanel() {
    wintest::Log(std::string(GetName().c_str()) + ":deleted");
}

void TPanel::Init(TWindowStyle& style) {
    TWindow::Init(style);
    beginGroup = style.GetInt("beginGroup", -1);
    wintest::Log(std::string(GetName().c_str()) + ":init");
}

void TPanel::PostChildrenInit(TWindowStyle& style) {
    TWindow::PostChildrenInit(style);
    wintest::Log(std::string(GetName().c_str()) + ":postinit");
}

void WindowScriptTest::SetUp() {
    WindowTest::SetUp();
    char here[PATH_MAX];
    ASSERT_NE(nullptr, getcwd(here, sizeof here));
    mOldDir = here;
    ASSERT_EQ(0, chdir(VELMORA_TEST_DATA "/dialogs"));
    // The dialog files are the assets of this folder.
    TFile::ShutDownFileSystem();
    TFile::ScanFolderForResources("assets", str());
    // The sink captures the fixture, so TearDown has to take it out before the fixture goes.
    SetDbgSink([this](char const* line) { dbg.push_back(line); });
    TPanel::refuseNext = 0;
    script = new TWindowScript();
    manager->AttachWindowScript(script);
    script->AddWindowType("Panel", TPanel::ClassId());
    // Cleared last, so a test's log starts without entries from set-up.
    wintest::gLog.clear();
}

void WindowScriptTest::TearDown() {
    manager.reset();
    // The host's task list owns the script; it goes with the fixture's host.
    host.platformTasks.DestroyAll();
    SetDbgSink(nullptr);
    TFile::ShutDownFileSystem();
    ASSERT_EQ(0, chdir(mOldDir.c_str()));
    WindowTest::TearDown();
}

void WindowScriptTest::Turn(uint32_t ms) {
    // The clock moves first, so the tasks and the idle event both see the new time.
    wintest::gNow += ms;
    host.platformTasks.DoAll(TTask::kIdlePass);
    TEvent idle;
    manager->HandleEvent(&idle);
}

std::string WindowScriptTest::Global(char const* name) {
    lua_State* L = script->GetState();
    lua_getglobal(L, name);
    char const* text = lua_tostring(L, -1);
    // Copied before the pop, because Lua owns the text. Booleans and tables also come out as
    // "<nil>"; scripts pass them through tostring first.
    std::string value = text ? text : "<nil>";
    lua_pop(L, 1);
    return value;
}

double WindowScriptTest::Number(char const* name) {
    lua_State* L = script->GetState();
    lua_getglobal(L, name);
    // A value that is no number reads as 0, the same as an unset global.
    double value = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return value;
}

bool WindowScriptTest::IsNil(char const* name) {
    lua_State* L = script->GetState();
    lua_getglobal(L, name);
    bool nil = lua_isnil(L, -1);
    lua_pop(L, 1);
    return nil;
}

bool WindowScriptTest::LogHas(std::string const& part) const {
    for (auto const& line : dbg) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}
