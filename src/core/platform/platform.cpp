#include "core/platform/platform.h"

#include <chrono>
#include <cstdlib>

#include "core/asset/assetmanager.h"
#include "core/base/debug.h"
#include "core/base/random.h"
#include "core/gamestate/gamestate.h"
#include "core/io/file.h"
#include "core/movie/flashhost.h"
#include "core/movie/flashhostdata.h"
#include "core/platform/config.h"
#include "core/platform/machineid.h"
#include "core/platform/platformservices.h"
#include "core/platform/settingsfile.h"
#include "core/platform/systemcursorimage.h"
#include "core/render/renderer.h"
#include "core/sound/oggdatasource.h"
#include "core/sound/soundmanager.h"
#include "core/text/stringtable.h"
#include "core/widgets/slider.h"
#include "core/widgets/textedit.h"
#include "core/widgets/widgetscript.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"

TPlatform* TPlatform::mPlatform = nullptr;
bool TPlatform::mLegacyLineWrap = false;
TPlatform::TTimerSource TPlatform::mTimerSource = nullptr;

namespace {
int64_t NowMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
// The origin of the timer when no platform exists yet (tests, early start-up).
int64_t const gProcessStart = NowMicroseconds();
}  // namespace

TPlatform::TPlatform(TPlatformServices* data) {
    mPlatform = this;
    SetConfig("memorymax", "100000000");
    SetConfig("texturememorymax", "100000000");

    str commandLine = data ? data->mCommandLine : str();
    unsigned int url = commandLine.find(str("-url="));
    if (url != str::npos) {
        str rest = commandLine.substr(url + 5);
        unsigned int blank = rest.find(' ');
        SetConfig(kDownloadURL, blank == str::npos ? rest : rest.substr(0, static_cast<int>(blank)));
    }
    if (commandLine.find(str("--stringtest")) != str::npos) SetConfig("stringtest", "1");

    SetConfig("utf8modeinit", GetConfig(kUTF8Mode, str()));
    SetConfig(kComputerId, qzGetComputerId());
    mData = data;

    // Seed the platform generator from the C library's generator (unsigned 32-bit arithmetic).
    unsigned long seeds[4];
    for (auto& seed : seeds) {
        uint32_t a = static_cast<uint32_t>(std::rand());
        uint32_t b = static_cast<uint32_t>(std::rand());
        uint32_t c = static_cast<uint32_t>(std::rand());
        seed = static_cast<uint32_t>(a * (b * 8u) + (c >> 3));
    }
    if (mData) mData->mRandom.SeedArray(seeds, 4);

    // The window script: the Lua host of dialogs, run by the platform task list.
    if (TWindowManager* windows = GetWindowManager()) windows->AttachWindowScript(new TWindowScript());
    // The widget window types and the script functions that change widgets.
    if (TWindowManager* windows = GetWindowManager()) TWidgetScript::Register(windows->GetScript());
    if (TWindowManager* windows = GetWindowManager()) TSlider::Register(windows->GetScript());
    if (TWindowManager* windows = GetWindowManager()) TTextEdit::Register(windows->GetScript());
    if (mData) {
        mData->mHooks.closeRequested = [] {
            TWindowManager* windows = TWindowManager::GetInstance();
            if (TWindowScript* script = windows ? windows->GetScript() : nullptr) script->CloseRequested();
        };
        mData->mHooks.flashPlaying = [] { return gbFlashPlaying; };
    }

    TSettingsFile::Apply("::assets/settings.xml");

    if (mData) {
        auto folder = [](char const* path) {
            str p(path);
            unsigned int n = p.length();
            return n > 1 && p[n - 1] == '/' ? p.substr(0, static_cast<int>(n - 1)) : p;
        };
        TFile::mUserDir = folder(mData->mUserFolder);
        TFile::mCommonDir = folder(mData->mCommonFolder);
        TFile::mDesktopDir = folder(mData->mDesktopFolder);
        // What the movie hosts of a game that was killed left in the temporary folder; nothing
        // else would ever remove it.
        TFlashHostData::RemoveStaleTemporaryFiles();
    }
    TFile::mFirstPeek = IsEnabled(kFirstPeek);
    TFile::ScanForResources();

    if (mData && mData->mStringTable) {
        // A table that loads switches the window script's string-table lookups on.
        if (mData->mStringTable->LoadStringTable("strings.xml")) {
            if (TWindowManager* windows = GetWindowManager()) windows->EnableStringTable(true);
            if (mData->mStringTable->Count() == 0)
                WriteDbg("strings.xml holds no rows: labelled texts show as #####");
        } else {
            WriteDbg("strings.xml cannot be read: labelled texts show as #####");
        }
        for (char const* folder : {"user:", "common:"}) {
            str name;
            unsigned int prefix = str(folder).length();
            while (TFile::GetNextFile(folder, &name, false)) {
                str file = name.substr(prefix);
                if (file.find(str("string")) == 0 && file.find(str(".xml")) != str::npos) {
                    mData->mStringTable->MergeStringTable(name);
                }
            }
        }
    }

    if (mData) {
        str product = mData->GetProductName();
        mData->Init();
        WriteDbg("%s, version %s.", product.c_str(), mData->mVersion);
        SetConfig(kGameName, product);
        SetConfig(kGameVersion, mData->mVersion);
    }
    TOggDataSource::Register();
    // The game state store, made once the window script whose functions reach it exists.
    TGameState::GetInstance();
}

TPlatform::~TPlatform() {
    // The window manager goes first: it pops every modal window and deletes what it holds.
    if (mData) {
        delete mData->mWindowManager;
        mData->mWindowManager = nullptr;
    }
    if (mData) mData->mTaskList.DestroyAll();
    // Stops the sound thread; sounds destroyed from here on find no manager and do nothing.
    delete mSoundManager;
    mSoundManager = nullptr;
    // The renderer goes while the OpenGL context is still there.
    TRenderer::ShutDown();
    mPlatform = nullptr;
    // With the platform gone GetInstance makes no new store: this deletes the one there is.
    delete TGameState::GetInstance();
    // The string table, then the asset registry, go before the rest of the platform data.
    if (mData) {
        delete mData->mStringTable;
        mData->mStringTable = nullptr;
        delete mData->mAssetManager;
        mData->mAssetManager = nullptr;
    }
    delete mData;
    mData = nullptr;
    TConfig::Clear();
    TFile::ShutDownFileSystem();
    mRefreshListeners.DestroyAll();
}

uint32_t TPlatform::Timer() {
    if (mTimerSource) return mTimerSource();
    // Saturates at 4294967295 after about 49.7 days rather than wrapping.
    if (mPlatform && mPlatform->mData) return mPlatform->mData->Timer();
    return TPlatformServices::MillisecondsBetween(gProcessStart, NowMicroseconds());
}

namespace {
TSoundManager* RunningSoundManager() {
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->GetSoundManager() : nullptr;
}
// The event pump's calls into the sound manager: notifications after each wait, activation.
void DeliverSoundNotifications() {
    if (TSoundManager* manager = RunningSoundManager()) manager->HandleNotifications();
}
void ActivateSound(bool active) {
    if (TSoundManager* manager = RunningSoundManager()) manager->AppActivate(active);
}
}  // namespace

bool TPlatform::InitSound() {
    if (!mSoundManager) mSoundManager = new TSoundManager();
    if (mData) {
        mData->mHooks.soundNotifications = &DeliverSoundNotifications;
        mData->mHooks.soundActivate = &ActivateSound;
    }
    // The game state's "mute" switch silences and restores the master volume.
    TGameState::SetMasterVolumeHook(
        [] {
            TSoundManager* manager = RunningSoundManager();
            return manager ? manager->GetVolume(-1) : 0.0f;
        },
        [](float volume) {
            if (TSoundManager* manager = RunningSoundManager()) manager->SetVolume(volume);
        });
    return mSoundManager->Init();
}

void TPlatform::SetSoundManager(TSoundManager* manager) {
    if (manager == mSoundManager) return;
    delete mSoundManager;
    mSoundManager = manager;
}

void TPlatform::Exit(int code) {
    if (mData) mData->Exit(code);
}

void TPlatform::CreateApplicationWindow() {}

void TPlatform::RegisterFiles() {
    if (TFile::Exists("__systemcursor__.png")) return;
    // The memory file layer only reads the block, which lives as long as the program.
    TFile::AddMemoryFile("__systemcursor__.png", const_cast<unsigned char*>(kSystemCursorPng),
                         kSystemCursorPngSize);
}

TStringTable* TPlatform::GetStringTable() {
    return mData ? mData->mStringTable : nullptr;
}

TMovieWindow* TPlatform::GetMovieWindow() {
    return mData ? mData->GetMovieWindow() : nullptr;
}

TTaskList* TPlatform::GetTaskList() {
    return mData ? &mData->mTaskList : nullptr;
}

void TPlatform::AdoptTask(TTask* task) {
    if (mData) mData->mTaskList.AdoptTask(task);
}

bool TPlatform::OrphanTask(TTask* task) {
    return mData && mData->mTaskList.OrphanTask(task);
}

uint32_t TPlatform::Rand() {
    return mData ? mData->mRandom.Rand32() : 0;
}

TAssetManager* TPlatform::GetAssetManager() {
    return mData ? mData->mAssetManager : nullptr;
}

TWindowManager* TPlatform::GetWindowManager() {
    return mData ? mData->mWindowManager : nullptr;
}

// Events, display, cursor and desktop services: forwarded to the platform data.

void TPlatform::GetEvent(TEvent* out) {
    if (mData) {
        mData->GetEvent(out);
    } else {
        *out = TEvent();
    }
}

bool TPlatform::IsForeground() const {
    return !mData || mData->IsForeground();
}

void TPlatform::SetDisplay(unsigned width, unsigned height, bool fullscreen) {
    if (mData) mData->SetDisplay(width, height, fullscreen);
    // The screen root is made the first time a display opens.
    TWindowManager* windows = GetWindowManager();
    if (windows && !windows->GetScreen() && mData->HasWindow()) {
        TScreen* screen = new TScreen();
        windows->SetScreen(screen);
        if (screen->GetWindowWidth() == 0) screen->SetWindowSize(width, height);
    }
}

bool TPlatform::SetFullscreen(bool on) {
    return !mData || mData->SetFullscreen(on);
}

bool TPlatform::IsFullscreen() const {
    return mData && mData->IsFullscreen();
}

void TPlatform::GetDisplay(unsigned* width, unsigned* height, bool* fullscreen) const {
    if (mData) mData->GetDisplay(width, height, fullscreen);
}

void TPlatform::SetCursor(boost::shared_ptr<TTexture> image, TPoint hotSpot, bool hardware) {
    if (mData) mData->SetCursor(image, hotSpot, hardware);
}

void TPlatform::ShowCursor(bool show) {
    if (mData) mData->ShowCursor(show);
}

void TPlatform::SetCursorPos(int x, int y) {
    if (mData) mData->SetCursorPos(x, y);
}

void TPlatform::GenerateGUID(long* words) {
    qzGenerateGUID(words);
}

int TPlatform::GetCursorMode() const {
    return mData ? mData->mCursorMode : 0;
}

void TPlatform::SetWindowTitle(str title) {
    if (mData) mData->SetWindowTitle(title.c_str());
}

void TPlatform::SetForeground() {
    if (mData) mData->SetForeground();
}

void TPlatform::OpenBrowser(char const* url) {
    if (mData) mData->OpenBrowser(url);
}

bool TPlatform::StringToClipboard(str text) {
    return mData && mData->StringToClipboard(text);
}

str TPlatform::StringFromClipboard() {
    return mData ? mData->StringFromClipboard() : str();
}

str TPlatform::GetProductName() const {
    return mData ? mData->GetProductName() : str();
}

str TPlatform::GetVersion() const {
    return mData ? mData->GetVersion() : str();
}

void TPlatform::AdoptTextureRefreshListener(TTask* task) {
    mRefreshListeners.AdoptTask(task);
}

bool TPlatform::OrphanTextureRefreshListener(TTask* task) {
    return mRefreshListeners.OrphanTask(task);
}
