/*
 * Builds a full widget environment around each test and gives the tests short ways to drive it and
 * read it back. Input goes to the window manager as events, while Lua chunks run on the same
 * script state as the dialog under test, so results come back through Lua globals. A dialog runs
 * as a coroutine that waits for messages, so tests call Turn() after input to let its effects
 * arrive.
 */
#include "widgettest.h"

#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>

#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/platform/platform.h"
#include "core/script/luaapi.h"
#include "core/text/textgraphic.h"
#include "core/texture/texture.h"
#include "core/widgets/widgetscript.h"
#include "testpaths.h"

void WidgetTest::SetUp() {
    // The clock and the log are globals that outlive a test, so each test starts them afresh.
    wintest::gNow = 1000;
    wintest::gLog.clear();
    gIgnoreNextChar = false;
    ASSERT_TRUE(gl.Open(kWidth, kHeight)) << "no OpenGL context: " << SDL_GetError();
    TTexture::InstallTextureLink();
    TTextGraphic::StartTextSystem();
    registry.reset(new TAssetManager());
    char here[PATH_MAX];
    ASSERT_NE(nullptr, getcwd(here, sizeof here));
    // Kept so that TearDown can go back; the relative "assets" scan below depends on the directory
    // change.
    mOldDir = here;
    // The sample content is the files: "scripts/..." and "ui/...".
    ASSERT_EQ(0, chdir(VELMORA_ASSETS "/.."));
    TFile::ShutDownFileSystem();
    TFile::ScanFolderForResources("assets", str());
    SetDbgSink([this](char const* line) { dbg.push_back(line); });
    TPlatform::SetTimerSource(&wintest::Now);
    manager = std::make_unique<TWindowManager>();
    manager->SetHost(&host);
    screen = new TScreen();
    manager->SetScreen(screen);
    script = new TWindowScript();
    manager->AttachWindowScript(script);
    TWidgetScript::Register(script);
    // As in the game, whose string table switches label lookup on.
    manager->EnableStringTable(true);
    // The hook captures this fixture, as the debug sink does, so TearDown has to clear both.
    TButton::SetSoundHook(
        [this](TButton* b, int state) { sounds.emplace_back(b->GetName().c_str(), state); });
}

// The sound hook goes first, so destroying the buttons cannot call it. The manager is then
// destroyed while the asset registry and text system still exist.
void WidgetTest::TearDown() {
    TButton::SetSoundHook(nullptr);
    manager.reset();
    host.platformTasks.DestroyAll();
    registry.reset();
    TTextGraphic::ShutDownTextSystem();
    SetDbgSink(nullptr);
    TPlatform::SetTimerSource(nullptr);
    TFile::ShutDownFileSystem();
    ASSERT_EQ(0, chdir(mOldDir.c_str()));
}

// The clock moves before the tasks and the event, so both see the new time.
void WidgetTest::Turn(uint32_t ms) {
    wintest::gNow += ms;
    host.platformTasks.DoAll(TTask::kIdlePass);
    TEvent idle;
    manager->HandleEvent(&idle);
}

// Numbers come back as text, but nil and booleans both give "<nil>", so a boolean needs Lua's
// tostring() first.
std::string WidgetTest::Global(char const* name) {
    lua_State* L = script->GetState();
    lua_getglobal(L, name);
    char const* text = lua_tostring(L, -1);
    std::string value = text ? text : "<nil>";
    lua_pop(L, 1);
    return value;
}

double WidgetTest::Number(char const* name) {
    lua_State* L = script->GetState();
    lua_getglobal(L, name);
    double value = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return value;
}

// Follows Lua truth: nil and false give false, while 0 and "" give true.
bool WidgetTest::Bool(char const* name) {
    lua_State* L = script->GetState();
    lua_getglobal(L, name);
    bool value = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return value;
}

bool WidgetTest::IsNil(char const* name) {
    lua_State* L = script->GetState();
    lua_getglobal(L, name);
    bool nil = lua_isnil(L, -1);
    lua_pop(L, 1);
    return nil;
}

// The file's text is pasted after PushModal, so its widgets go into that modal. The loop ends only
// on the kModalClosed message carrying this modal's id; other messages are just recorded.
void WidgetTest::OpenFixture(char const* file) {
    std::ifstream in(std::string(VELMORA_TEST_DATA "/dialogs/") + file);
    ASSERT_TRUE(in.good()) << file;
    std::stringstream text;
    text << in.rdbuf();
    // Every message the dialog receives is noted in gSeen as "type name".
    Run("return function() local id = PushModal('" + std::string(file) + "')\n" + text.str() +
        "\nDoFitToChildren(); gSeen = {}\n"
        "while true do local m = WaitForMessage()\n"
        "  if m ~= nil then table.insert(gSeen, m.type .. ' ' .. m.name)\n"
        "    if m.type == kModalClosed and m.name == id then break end end end\n"
        "dialogResult = gReturnValue; gReturnValue = nil end");
    ASSERT_TRUE(script->CoroutineActive());
    Turn();
}

// Emptying gSeen makes each call report only newer messages; with none, the result is "".
std::string WidgetTest::Seen() {
    Run("gSeenText = table.concat(gSeen or {}, '|'); gSeen = {}");
    return Global("gSeenText");
}

void WidgetTest::Click(int x, int y) {
    Move(x, y);
    Down(x, y);
    Up(x, y);
}

void WidgetTest::Key(char c, int modifiers) {
    Send(wintest::Ev(11, 0, 0, c, modifiers));
    Send(wintest::Ev(13, 0, 0, c, modifiers));
}

// For example, a window at (272, 224, 752, 544) gives (512, 384).
TPoint WidgetTest::Centre(TWindow* w) {
    TRect r;
    w->GetWindowRect(&r);
    return TPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Probes every second pixel, row by row, and returns the first hit, which lies on the link's upper
// edge rather than its middle.
TPoint WidgetTest::LinkPoint(TText* text, char const* link) {
    for (int y = 0; y < text->GetWindowHeight(); y += 2) {
        for (int x = 0; x < text->GetWindowWidth(); x += 2) {
            if (text->GetTextGraphic()->Pick(TPoint(x, y), text->GetPadding()) == str(link))
                return TPoint(x, y);
        }
    }
    return TPoint(-1, -1);
}

TPoint WidgetTest::OnScreen(TWindow* w, TPoint p) {
    TRect r;
    w->GetWindowRect(&r);
    return TPoint(r.left + p.x, r.top + p.y);
}

std::vector<std::string> WidgetTest::Queued() const {
    std::vector<std::string> out;
    for (TMessage* m : manager->GetQueuedMessages())
        out.push_back(std::to_string(m->GetType()) + " " + m->GetName().c_str());
    return out;
}

// Searches everything logged since SetUp, so a line from an earlier step also matches.
bool WidgetTest::LogHas(std::string const& part) const {
    for (auto const& line : dbg) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}
