#include "ho/support/gamedriver.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "ambience/ambientsystem.h"
#include "base/resourcemanager.h"
#include "base/telement.h"
#include "base/wiseguy.h"
#include "comics/animationengine.h"
#include "commander/supercommander.h"
#include "core/base/debug.h"
#include "core/image/imagefixtures.h"
#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/script/luaapi.h"
#include "core/script/script.h"
#include "core/task/task.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "frontend/loadingscreen.h"
#include "game/gameloop.h"
#include "game/gamemain.h"
#include "game/gamemanager.h"
#include "game/velmorainit.h"
#include "gl/glheaders.h"
#include "ho/support/commanderwait.h"
#include "mainmenu/mainmenu.h"
#include "sdl/eventpump.h"
#include "sdl/letterbox.h"
#include "sdl/movieinput.h"
#include "sdl/moviewindowprocess.h"
#include "sdl/platformdata.h"
#include "sdl/quazelexec.h"
#include "sdl/sdldisplay.h"
#include "sdl/x11window.h"
#include "soundsystem/soundsystem.h"
#include "support/displayfailure.h"
#include "support/presentedframe.h"

namespace {

TGameDriver* gRunningDriver = nullptr;
uint32_t gDriverClock = 1000;
uint32_t gDriverFramesDrawn = 0;

uint32_t DriverClock() {
    return gDriverClock;
}

void CountDriverFrame() {
    ++gDriverFramesDrawn;
}

TEvent MakeDriverEvent(int32_t type, int32_t code, int32_t x, int32_t y, int32_t modifiers) {
    TEvent event;
    event.type = type;
    event.code = code;
    event.x = x;
    event.y = y;
    event.modifiers = modifiers;
    return event;
}

// Runs the test's look-around on every idle turn of the game's own Main.
class TDriverIdleTask : public TTask {
public:
    TDriverIdleTask(TGameDriver* driver, TGameDriver::TBody const* onIdle, int* turns)
        : mDriver(driver), mOnIdle(onIdle), mTurns(turns) {}
    // The window manager's frames run the platform's tasks too: the look-around runs once a
    // turn, in the pump's idle pass, however often the screen is drawn.
    bool Ready(ETaskContext context) override { return context == kIdlePass; }
    bool DoTask() override {
        TGameDriver::Advance(TGameDriver::kTurnMs);
        ++*mTurns;
        (*mOnIdle)(*mDriver);
        return true;
    }

private:
    TGameDriver* mDriver;
    TGameDriver::TBody const* mOnIdle;
    int* mTurns;
};

// The game in a real X display shares it with whatever else runs there (other tests' windows,
// the movie window of another game): their windows take the input focus from the game's as they
// map, and the game, which takes a focus loss for its player switching away, would pause and
// idle at its background pace; the display's pointer, wherever it rests, enters the game's window
// as it maps and moves the game's pointer away from where the test put it. The driver's game gets
// its input from the test, not from the window system: the window system's focus changes are not
// passed on (a test that wants the game in the background posts the activation events itself),
// nor its pointer unless the test asks for it. Headless nothing sends them.
bool InRealDisplay() {
    char const* const video = SDL_GetCurrentVideoDriver();
    return video && std::strcmp(video, "offscreen") != 0;
}

bool IsDisplayFocusChange(SDL_Event const& event) {
    return event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                                             event.window.event == SDL_WINDOWEVENT_FOCUS_LOST);
}

bool IsDisplayPointer(SDL_Event const& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            return true;
        case SDL_WINDOWEVENT:
            return event.window.event == SDL_WINDOWEVENT_ENTER || event.window.event == SDL_WINDOWEVENT_LEAVE;
        default:
            return false;
    }
}

// userData: whether the display's pointer reaches the game.
int KeepDisplayInputOut(void* userData, SDL_Event* event) {
    bool const pointerIn = *static_cast<bool const*>(userData);
    bool const drop = IsDisplayFocusChange(*event) || (!pointerIn && IsDisplayPointer(*event));
    return drop && InRealDisplay() ? 0 : 1;
}

// The movie window passes on its own focus as the game's while it stands over the game: that
// focus, too, is the shared display's.
void KeepActivationThroughMovies(TPlatformData* data) {
    data->GetEventPump()->SetMovieInputFunction([data](std::vector<TRawEvent>* out) {
        if (!data->mMovieWindow) return;
        size_t const before = out->size();
        data->mMovieWindow->TakeInput(out);
        if (InRealDisplay()) TMovieInput::DropFocusRecords(out, before);
    });
}

}  // namespace

TGameDriver::TGameDriver() {
    char pattern[] = "/tmp/velmora-game-XXXXXX";
    char* made = mkdtemp(pattern);
    mDataHome = made ? made : "";
    if (char const* old = std::getenv("XDG_DATA_HOME")) {
        mHadDataHome = true;
        mOldDataHome = old;
    }
    setenv("XDG_DATA_HOME", mDataHome.c_str(), 1);
    TPlatform::SetTimerSource(&DriverClock);
    // The game starts at its main menu, as for a returning player: a test of the first start
    // turns the profile question back on with Configure("askprofile", "1"), a test of the
    // start-up splash with Configure("splash", "1"). The command script's calls are traced in
    // the log, where tests read them; a test of a normal run turns that off with
    // Configure("scripttrace", "0").
    mConfig.emplace_back("askprofile", "0");
    mConfig.emplace_back("splash", "0");
    mConfig.emplace_back("scripttrace", "1");
    SetDbgSink([this](char const* line) {
        mLog += line;
        if (mLog.empty() || mLog.back() != '\n') mLog += '\n';
    });
}

TGameDriver::~TGameDriver() {
    SetDbgSink(nullptr);
    TPlatform::SetTimerSource(nullptr);
    if (mHadDataHome) {
        setenv("XDG_DATA_HOME", mOldDataHome.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    std::error_code ignored;
    if (!mDataHome.empty()) std::filesystem::remove_all(mDataHome, ignored);
}

std::string TGameDriver::UserFolder() const {
    // As the platform names it: the product name under the data home.
    return mDataHome + "/" + TPlatformData::GameFolderName().c_str() + "/";
}

uint32_t TGameDriver::FramesDrawn() {
    return gDriverFramesDrawn;
}

uint32_t TGameDriver::Now() {
    return gDriverClock;
}

void TGameDriver::Advance(uint32_t ms) {
    gDriverClock += ms;
}

void TGameDriver::Configure(std::string const& key, std::string const& value) {
    mConfig.emplace_back(key, value);
}

void TGameDriver::RunEngine(TBody const& body) {
    Run(EMode::kEngine, body);
}

void TGameDriver::RunGame(TBody const& body) {
    Run(EMode::kGame, body);
}

void TGameDriver::RunMain(TBody const& onIdle) {
    Run(EMode::kMain, onIdle);
}

void TGameDriver::Run(EMode mode, TBody const& body) {
    mMode = mode;
    mBody = &body;
    mEnded = false;
    mEntered = false;
    mRunFailed = false;
    mIdleTurns = 0;
    gRunningDriver = this;
    void (*previousPostDraw)() = gPostDrawFunc;
    gPostDrawFunc = &CountDriverFrame;
    // As the program's own main does, before every start.
    VelmoraInit();
    SDL_EventFilter previousFilter = nullptr;
    void* previousFilterData = nullptr;
    if (!SDL_GetEventFilter(&previousFilter, &previousFilterData)) previousFilter = nullptr;
    SDL_SetEventFilter(&KeepDisplayInputOut, &mDisplayPointer);
    char name[] = "velmora";
    char* argv[] = {name, nullptr};
    mExitStatus = QuazelExec(1, argv, &TGameDriver::Entry, false);
    SDL_SetEventFilter(previousFilter, previousFilterData);
    gPostDrawFunc = previousPostDraw;
    gRunningDriver = nullptr;
    mBody = nullptr;
    if (!mEntered) {
        FailRun("the engine did not start (exit status " + std::to_string(mExitStatus) +
                "; its log above says why)");
    }
}

void TGameDriver::Entry(TPlatform* platform, char const* commandLine) {
    if (gRunningDriver) gRunningDriver->Enter(platform, commandLine);
}

void TGameDriver::Enter(TPlatform* platform, char const* commandLine) {
    mEntered = true;
    mPlatform = platform;
    TPlatformData* const data = TPlatformData::Of(platform);
    if (data) KeepActivationThroughMovies(data);
    for (auto const& [key, value] : mConfig) TPlatform::SetConfig(key.c_str(), value.c_str());
    switch (mMode) {
        case EMode::kEngine:
            (*mBody)(*this);
            // A body that opened the display itself and went on without it.
            if (std::string const why = DisplayFailure(data); !why.empty()) FailRun(why);
            // The game's singletons a body made hold parts of this engine: they go with it, as
            // the game's own shutdown takes them, so the next run reads its content afresh.
            TWiseGuy::Shutdown();
            TResourceManager::Shutdown();
            TSoundSystem::Shutdown();
            TAmbientSystem::Shutdown();
            SuperCommander::Shutdown();
            TGameManager::Shutdown();
            break;
        case EMode::kGame:
            mLoop = std::make_unique<TGameLoop>(platform);
            // A game that cannot start runs no loop; what its start-up made still goes.
            if (mLoop->Startup()) {
                (*mBody)(*this);
            } else {
                mEnded = true;
                std::string const why = DisplayFailure(data);
                FailRun(why.empty() ? "the game's start-up failed (its log above says why)" : why);
            }
            mLoop->Shutdown();
            mLoop.reset();
            break;
        case EMode::kMain:
            platform->AdoptTask(new TDriverIdleTask(this, mBody, &mIdleTurns));
            Main(platform, commandLine);
            if (mIdleTurns == 0) {
                std::string const why = DisplayFailure(data);
                FailRun(why.empty()
                            ? "the game's Main returned before its first idle turn (its log above says why)"
                            : why);
            }
            break;
    }
    mPlatform = nullptr;
}

TPlatform* TGameDriver::Platform() const {
    return mPlatform;
}

void TGameDriver::OpenDisplay(unsigned width, unsigned height) {
    ASSERT_NE(nullptr, mPlatform) << "OpenDisplay() outside a run";
    mPlatform->SetDisplay(width, height, false);
    if (std::string const why = DisplayFailure(TPlatformData::Of(mPlatform)); !why.empty()) FailRun(why);
}

void TGameDriver::FailRun(std::string const& why) {
    if (mRunFailed) return;
    mRunFailed = true;
    FAIL() << "The driver's run never reached the game: " << why;
}

bool TGameDriver::Turn() {
    return TurnDrawing(false);
}

bool TGameDriver::TurnDrawing(bool draw) {
    if (mEnded || !mPlatform) return false;
    TWindowManager* windows = mPlatform->GetWindowManager();
    if (!windows || draw || !mHoldFrames || windows->IsDrawingSuspended()) return TurnAlone();
    windows->SetDrawingSuspended(true);
    bool const on = TurnAlone();
    // The turn may have ended the game, and its windows with it.
    if (TWindowManager* still = TWindowManager::GetInstance()) still->SetDrawingSuspended(false);
    return on;
}

bool TGameDriver::TurnAlone() {
    // A demonstration runs at a pace a person can follow: each turn also waits in real time.
    static int const paceMs =
        std::getenv("VELMORA_DRIVER_PACE_MS") ? std::atoi(std::getenv("VELMORA_DRIVER_PACE_MS")) : 0;
    if (paceMs > 0) usleep(static_cast<useconds_t>(paceMs) * 1000);
    Advance(kTurnMs);
    if (mLoop) {
        mEnded = !mLoop->Turn();
        return !mEnded;
    }
    // The engine alone: the window manager takes every event, a quit ends the turns.
    TEvent event;
    mPlatform->GetEvent(&event);
    if (event.type == TEvent::kQuit) {
        mEnded = true;
        return false;
    }
    if (TWindowManager* windows = mPlatform->GetWindowManager()) windows->HandleEvent(&event);
    return true;
}

bool TGameDriver::Turns(int n) {
    for (int i = 0; i < n; ++i) {
        if (!Turn()) return false;
    }
    return !mEnded;
}

bool TGameDriver::WaitTurn() {
    if (mEnded || !mPlatform) return false;
    TWindowManager* windows = mPlatform->GetWindowManager();
    TModalWindow* top = windows ? windows->GetTopModalWindow() : nullptr;
    bool const loading =
        top && !top->GetChildren().empty() && TWindow::GetCast<TLoadingScreen>(top->GetChildren().front());
    if (!loading) return Turn();
    // The loading screen takes no input; its steps are what the game's own turns would run.
    RunTopModalTasks(TLoadingScreen::kStepMs);
    return true;
}

bool TGameDriver::TurnUntilTop(std::string const& name, int turns) {
    return TurnUntil([&name] { return TopName() == name; }, turns);
}

bool TGameDriver::TurnUntil(std::function<bool()> const& done, int turns) {
    for (int i = 0; i < turns; ++i) {
        if (done()) return true;
        if (!WaitTurn()) return false;
    }
    return done();
}

std::string TGameDriver::TopName() {
    TWindowManager* windows = TWindowManager::GetInstance();
    TModalWindow* top = windows ? windows->GetTopModalWindow() : nullptr;
    return top ? top->GetName().c_str() : "";
}

void TGameDriver::RunTopModalTasks(uint32_t ms) {
    Advance(ms);
    TWindowManager* windows = mPlatform ? mPlatform->GetWindowManager() : nullptr;
    if (TModalWindow* top = windows ? windows->GetTopModalWindow() : nullptr)
        top->DoModalProcess(TTask::kIdlePass);
}

char const* const TGameDriver::kMainMenuLevel = "scripts/mainmenu.lua";

namespace {

TMainMenu* DriverTopMainMenu() {
    TWindowManager* windows = TWindowManager::GetInstance();
    TModalWindow* top = windows ? windows->GetTopModalWindow() : nullptr;
    if (!top || top->GetName() != str(TGameDriver::kMainMenuLevel)) return nullptr;
    return TWindow::GetCast<TMainMenu>(top->GetChildWindow("mainmenu", -1));
}

}  // namespace

bool TGameDriver::TurnUntilMainMenu(int turns) {
    int taken = 0;
    while (!DriverTopMainMenu()) {
        if (taken++ >= turns || !Turn()) return false;
    }
    // The opening move: the menu's own 13 ms steps, without events or frames.
    while (!DriverTopMainMenu()->IsInputEnabled()) {
        if (taken++ >= turns) return false;
        RunTopModalTasks(13);
        if (!DriverTopMainMenu()) return false;
    }
    return true;
}

bool TGameDriver::StartFromMainMenu() {
    if (!TurnUntilMainMenu()) return false;
    TMainMenu* menu = DriverTopMainMenu();
    // The play entry's stone.
    Click(850, 600);
    if (!Turn()) return false;
    for (int i = 0; i < 2000; ++i) {
        if (DriverTopMainMenu() != menu) return true;
        // While the play sound runs, whole turns (its end comes through the sound layer); the
        // rest of a new game's curtain and red on the menu's own steps, without frames.
        if (menu->IsNewGameRunning() && menu->IsPlaySoundFinished()) {
            RunTopModalTasks(13);
        } else if (!Turn()) {
            return false;
        }
    }
    return false;
}

bool TGameDriver::PassOpening(int turns) {
    for (int i = 0; i < turns; ++i) {
        TGameManager* manager = TGameManager::PeekInstance();
        tElement const* element = manager ? manager->mCurrentElement : nullptr;
        if (!element) return false;
        if (element->mType == str("chapter")) return true;
        bool const onTop = TopName() == element->mName.c_str();
        if (!onTop) {
            if (!WaitTurn()) return false;
        } else if (element->mType == str("flash")) {
            Click(512, 384);
            if (!Turn()) return false;
        } else {
            // The cut-scene's Skip button, scene by scene, then its fade-out runs.
            auto* player = dynamic_cast<TAnimationEngine*>(manager->mCurrentElementWindow);
            if (!player || !player->IsFinishing()) Click(kCutSceneSkipX, kCutSceneSkipY);
            if (!Turns(5)) return false;
        }
    }
    return false;
}

bool TGameDriver::PlayFromMainMenu() {
    return StartFromMainMenu() && PassOpening();
}

void TGameDriver::DrawFrame() {
    TPlatformData* data = TPlatformData::Of(mPlatform);
    if (!data) return;
    std::vector<TEvent>& queue = data->mEventQueue;
    for (int i = 0; i < 100 && !queue.empty(); ++i) {
        if (!Turn()) return;
    }
    uint32_t const before = gDriverFramesDrawn;
    for (int i = 0; i < 20 && gDriverFramesDrawn == before; ++i) {
        if (TWindowManager* windows = mPlatform->GetWindowManager()) windows->InvalidateScreen();
        Advance(20);
        if (!TurnDrawing(true)) return;
    }
}

void TGameDriver::DrawWithoutTurn() {
    TWindowManager* windows = mPlatform ? mPlatform->GetWindowManager() : nullptr;
    if (!windows) return;
    // The frame pace: 12 ms in front, 200 ms behind.
    Advance(mPlatform->IsForeground() ? 12 : 200);
    windows->InvalidateScreen();
    windows->DrawStack();
}

void TGameDriver::Post(TEvent const& event) {
    TPlatformData* data = TPlatformData::Of(mPlatform);
    if (!data) return;
    std::vector<TEvent>& queue = data->mEventQueue;
    // The pump takes the queue from its end.
    queue.insert(queue.begin(), event);
}

void TGameDriver::MoveMouse(int x, int y) {
    Post(MakeDriverEvent(TEvent::kMouseMove, 0, x, y, 0));
}

void TGameDriver::Click(int x, int y) {
    MoveMouse(x, y);
    Post(MakeDriverEvent(TEvent::kMouseDown, 0, x, y, 0));
    Post(MakeDriverEvent(TEvent::kMouseUp, 0, x, y, 0));
}

void TGameDriver::PressKey(int code, int modifiers) {
    Post(MakeDriverEvent(TEvent::kKeyDown, code, 0, 0, modifiers));
    Post(MakeDriverEvent(TEvent::kKeyUp, code, 0, 0, modifiers));
}

void TGameDriver::PressControlKey(int code) {
    Post(MakeDriverEvent(TEvent::kKeyDown, code, 0, 0, 0));
    Post(MakeDriverEvent(TEvent::kChar, code, 0, 0, 0));
    Post(MakeDriverEvent(TEvent::kKeyUp, code, 0, 0, 0));
}

void TGameDriver::RequestClose() {
    if (TPlatformData* data = TPlatformData::Of(mPlatform)) data->mCloseRequested = true;
}

void TGameDriver::RunLua(std::string const& text) {
    TWindowManager* windows = mPlatform ? mPlatform->GetWindowManager() : nullptr;
    if (TWindowScript* script = windows ? windows->GetScript() : nullptr) script->DoLuaString(text.c_str());
}

std::string TGameDriver::EvalLua(std::string const& expression) {
    TWindowManager* windows = mPlatform ? mPlatform->GetWindowManager() : nullptr;
    TWindowScript* script = windows ? windows->GetScript() : nullptr;
    if (!script) return std::string();
    // Two results: a call asking for one is handed to a waiting dialog coroutine instead,
    // which gives nothing back.
    lua_State* L = script->GetState();
    int const before = lua_gettop(L);
    script->DoLuaString(("return tostring(" + expression + "), 0").c_str(), -1, 2);
    if (lua_gettop(L) < before + 2) {
        lua_settop(L, before);
        return std::string();
    }
    lua_pop(L, 1);
    return script->PopString().c_str();
}

void TGameDriver::RunCommander(std::string const& text, std::string const& owner) {
    if (SuperCommander* commander = SuperCommander::GetExisting())
        commander->RunScript(owner.c_str(), text.c_str());
}

std::string TGameDriver::EvalCommander(std::string const& expression) {
    SuperCommander* commander = SuperCommander::GetExisting();
    TScript* script = commander ? commander->GetScript() : nullptr;
    if (!script) return std::string();
    lua_State* L = script->GetState();
    int const before = lua_gettop(L);
    script->DoLuaString(("return tostring(" + expression + ")").c_str(), -1, 1);
    if (lua_gettop(L) <= before) return std::string();
    return script->PopString().c_str();
}

void TGameDriver::BindCommanderWaits() {
    TPlatform* platform = mPlatform;
    ::BindCommanderWaits([platform](TCommanderWaitTask* wait) {
        if (platform) platform->AdoptTask(wait);
    });
}

uint32_t TGameDriver::Pixel(int x, int y) const {
    TPlatformData const* data = TPlatformData::Of(mPlatform);
    TLetterbox const* box = data ? data->GetLetterbox() : nullptr;
    if (!box) return 0;
    // The centre of the content pixel, in the drawable's pixels from the bottom-left corner.
    int const px = box->ViewportX() + (2 * x + 1) * box->ViewportWidth() / (2 * box->ContentWidth());
    int const rowFromTop = (2 * y + 1) * box->ViewportHeight() / (2 * box->ContentHeight());
    int const py = box->ViewportY() + box->ViewportHeight() - 1 - rowFromTop;
    // The window's own framebuffer holds what was presented; the renderer's binding is put back.
    GLint framebuffer = 0;
    GLint readBuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(PresentedFrameBuffer());
    unsigned char p[4] = {0, 0, 0, 0};
    glReadPixels(px, py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glReadBuffer(static_cast<GLenum>(readBuffer));
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

std::vector<uint32_t> TGameDriver::ReadFrame(int* width, int* height) const {
    *width = 0;
    *height = 0;
    TPlatformData const* data = TPlatformData::Of(mPlatform);
    TLetterbox const* box = data ? data->GetLetterbox() : nullptr;
    if (!box || box->ViewportWidth() <= 0 || box->ViewportHeight() <= 0) return {};
    int const viewWidth = box->ViewportWidth();
    int const viewHeight = box->ViewportHeight();
    std::vector<unsigned char> view(static_cast<size_t>(viewWidth) * viewHeight * 4);
    GLint framebuffer = 0;
    GLint readBuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(PresentedFrameBuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(box->ViewportX(), box->ViewportY(), viewWidth, viewHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                 view.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glReadBuffer(static_cast<GLenum>(readBuffer));
    // Each screen pixel from the drawable pixel at its centre, as Pixel() reads it.
    int const w = box->ContentWidth();
    int const h = box->ContentHeight();
    std::vector<uint32_t> frame(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        int const row = viewHeight - 1 - (2 * y + 1) * viewHeight / (2 * h);
        for (int x = 0; x < w; ++x) {
            int const column = (2 * x + 1) * viewWidth / (2 * w);
            unsigned char const* p = &view[(static_cast<size_t>(row) * viewWidth + column) * 4];
            frame[static_cast<size_t>(y) * w + x] = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        }
    }
    *width = w;
    *height = h;
    return frame;
}

TGameDriver::TFrame TGameDriver::DrawAndReadFrame() {
    DrawFrame();
    TFrame frame;
    frame.pixels = ReadFrame(&frame.width, &frame.height);
    return frame;
}

bool TGameDriver::WriteFramePng(std::string const& path) const {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> const frame = ReadFrame(&width, &height);
    if (frame.empty()) return false;
    imagefixtures::TPngOptions rgb;
    rgb.colorType = PNG_COLOR_TYPE_RGB;
    return imagefixtures::WritePng(path, width, height, frame, rgb);
}

std::string TGameDriver::FramingFault() const {
    TPlatformData const* data = TPlatformData::Of(mPlatform);
    TLetterbox const* box = data ? data->GetLetterbox() : nullptr;
    SDL_Window* window = data && data->mDisplay ? data->mDisplay->Window() : nullptr;
    int width = 0;
    int height = 0;
    if (!box || !TX11Window::Size(window, &width, &height)) return std::string();
    std::string fault;
    if (box->PixelWidth() != width || box->PixelHeight() != height) {
        fault = "the game draws for " + std::to_string(box->PixelWidth()) + "x" +
                std::to_string(box->PixelHeight()) + " pixels in a window of " + std::to_string(width) + "x" +
                std::to_string(height) + "; ";
    }
    SDL_Rect bounds;
    int const display = SDL_GetWindowDisplayIndex(window);
    if (data->mFullscreen && display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0 &&
        (bounds.w != width || bounds.h != height)) {
        fault += "the full-screen window is " + std::to_string(width) + "x" + std::to_string(height) +
                 " on a display of " + std::to_string(bounds.w) + "x" + std::to_string(bounds.h);
    }
    return fault;
}

void TGameDriver::UseDisplayPointer(bool use) {
    mDisplayPointer = use;
}

void TGameDriver::ToggleDisplay() {
    TPlatformData* data = TPlatformData::Of(mPlatform);
    if (!data) return;
    // As the platform does for Option-Return: the switch first, then the event that reports it.
    data->SetFullscreen(!data->mFullscreen);
    Post(MakeDriverEvent(TEvent::kFullScreenToggled, 0, 0, 0, TEvent::kOption));
}

void TGameDriver::FailNextDisplaySwitch() {
    TPlatformData* data = TPlatformData::Of(mPlatform);
    if (data && data->mDisplay) data->mDisplay->FailNextSwitch();
}
