#include "core/platform/platform.h"

#include <chrono>
#include <cstdlib>

#include "core/asset/assetmanager.h"
#include "core/base/debug.h"
#include "core/base/random.h"
#include "core/io/file.h"
#include "core/platform/config.h"
#include "core/platform/settingsfile.h"
#include "core/window/windowmanager.h"
#include "sdl/platformdata.h"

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

TPlatform::TPlatform(TPlatformData* data) {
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
    }
    TFile::mFirstPeek = IsEnabled(kFirstPeek);
    TFile::ScanForResources();

    if (mData) {
        str product = mData->GetProductName();
        mData->Init();
        WriteDbg("%s, version %s.", product.c_str(), mData->mVersion);
        SetConfig(kGameName, product);
        SetConfig(kGameVersion, mData->mVersion);
    }
}

TPlatform::~TPlatform() {
    // The window manager goes first: it pops every modal window and deletes what it holds.
    if (mData) {
        delete mData->mWindowManager;
        mData->mWindowManager = nullptr;
    }
    if (mData) mData->mTaskList.DestroyAll();
    // The asset registry goes before the rest of the platform data.
    if (mData) {
        delete mData->mAssetManager;
        mData->mAssetManager = nullptr;
    }
    mPlatform = nullptr;
    delete mData;
    mData = nullptr;
    TConfig::Clear();
    TFile::ShutDownFileSystem();
    mRefreshListeners.DestroyAll();
}

uint32_t TPlatform::Timer() {
    if (mTimerSource) return mTimerSource();
    int64_t origin = mPlatform && mPlatform->mData ? mPlatform->mData->mTimerOrigin : gProcessStart;
    int64_t ms = (NowMicroseconds() - origin) / 1000;
    if (ms < 0) return 0;
    return static_cast<uint32_t>(ms);  // wraps after 49.7 days; clocks count across the wrap
}

bool TPlatform::InitSound() { return true; }

void TPlatform::Exit(int code) {
    if (mData) mData->Exit(code);
}

void TPlatform::CreateApplicationWindow() {}

void TPlatform::RegisterFiles() {}

TTaskList* TPlatform::GetTaskList() { return mData ? &mData->mTaskList : nullptr; }

void TPlatform::AdoptTask(TTask* task) {
    if (mData) mData->mTaskList.AdoptTask(task);
}

bool TPlatform::OrphanTask(TTask* task) { return mData && mData->mTaskList.OrphanTask(task); }

TRandom* TPlatform::Rand() { return mData ? &mData->mRandom : nullptr; }

TAssetManager* TPlatform::GetAssetManager() { return mData ? mData->mAssetManager : nullptr; }

TWindowManager* TPlatform::GetWindowManager() { return mData ? mData->mWindowManager : nullptr; }
