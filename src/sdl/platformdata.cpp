#include "sdl/platformdata.h"

#include <dirent.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "al/aldevice.h"
#include "buildconfig.h"
#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/text/textgraphic.h"
#include "gl/glbackend.h"
#include "sdl/eventpump.h"
#include "sdl/frameratelog.h"
#include "sdl/moviewindowprocess.h"
#include "sdl/sdldisplay.h"
#include "sdl/sdldisplayhost.h"

namespace {

// The OpenGL driver allocates and frees large blocks every frame. By default the C library
// hands them back to the kernel (unmapping them, or trimming the top of the heap) and then
// takes fresh, zero-filled pages again: tens of page faults a frame. Kept in the process, the
// blocks are reused. Set once, before the driver is loaded.
void KeepFreedMemoryForReuse() {
    static bool done = false;
    if (done) return;
    done = true;
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

void CopyPath(char* dest, std::string const& src) {
    std::strncpy(dest, src.c_str(), TPlatformData::kPathSize - 1);
    dest[TPlatformData::kPathSize - 1] = '\0';
}

bool IsFolder(std::string const& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Folder names come from the game's own values; a name that could climb out of the data
// root or hide inside it is replaced by the product name.
std::string SafeFolderName(str const& name) {
    std::string n = name.c_str();
    if (n.empty() || n == "." || n == ".." || n.find('/') != std::string::npos) return VELMORA_BUNDLE_NAME;
    return n;
}

// Creates a data folder (an existing one is the normal case), never world-writable.
void MakeFolder(std::string const& path) {
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
        WriteDbg("Cannot create folder %s", path.c_str());
    }
}

void MakeFolders(std::string const& path) {
    for (size_t pos = 1; pos < path.size(); ++pos) {
        if (path[pos] == '/') MakeFolder(path.substr(0, pos));
    }
    MakeFolder(path);
}

// The folder holding "assets/": the one named by VELMORA_ROOT, else the working folder, a
// folder above the program, or the source tree the program was built from. Empty, with a log
// line naming what is missing, when there is none.
std::string FindResourcesFolder(char** argv) {
    if (char const* root = std::getenv("VELMORA_ROOT"); root && *root) {
        // A folder named on purpose is the only one tried.
        if (!IsFolder(root)) {
            WriteDbg("VELMORA_ROOT names a folder that does not exist: %s", root);
            return std::string();
        }
        if (!IsFolder(std::string(root) + "/assets")) {
            WriteDbg("The folder VELMORA_ROOT names holds no assets/ folder: %s", root);
            return std::string();
        }
        return root;
    }
    std::vector<std::string> candidates;
    candidates.push_back(".");
    char exe[TPlatformData::kPathSize];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string dir = n > 0 ? std::string(exe, static_cast<size_t>(n)) : (argv && argv[0] ? argv[0] : "");
    for (int up = 0; up < 4; ++up) {
        size_t slash = dir.rfind('/');
        if (slash == std::string::npos) break;
        dir = dir.substr(0, slash);
        candidates.push_back(dir.empty() ? "/" : dir);
    }
    candidates.push_back(VELMORA_SOURCE_DIR);
    for (auto const& c : candidates) {
        if (IsFolder(c + "/assets")) return c;
    }
    WriteDbg(
        "No assets/ folder found in the working folder, the folders above the program or %s; "
        "set VELMORA_ROOT to the folder that holds it",
        VELMORA_SOURCE_DIR);
    return std::string();
}

// Whether the folder holds any entry besides hidden ones.
bool HoldsFiles(std::string const& path) {
    DIR* dir = opendir(path.c_str());
    if (!dir) return false;
    bool found = false;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.') {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

}  // namespace

std::string TPlatformData::HomeFolder() {
    // Only an absolute HOME: a relative one (or none) would put the data inside the content
    // folder, the working folder once the game runs.
    char const* home = std::getenv("HOME");
    return home && home[0] == '/' ? std::string(home) : std::string();
}

std::string TPlatformData::DataHome() {
    char const* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/.local/share";
}

std::string TPlatformData::DesktopFolder() {
    char const* xdg = std::getenv("XDG_DESKTOP_DIR");
    if (xdg && xdg[0] == '/') return xdg;
    std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/Desktop";
}

str TPlatformData::GameFolderName() {
    str configured = TPlatform::GetConfig(TPlatform::kGameName, str());
    if (!configured.empty() && !TPlatform::GetConfig("mac_fix_common_and_user_dirs", str()).empty()) {
        return str(SafeFolderName(configured).c_str());
    }
    return str(VELMORA_BUNDLE_NAME);
}

str TPlatformData::PublisherFolderName() {
    str configured = TPlatform::GetConfig(TPlatform::kPublisherName, str());
    if (!configured.empty() && !TPlatform::GetConfig("mac_fix_common_and_user_dirs", str()).empty()) {
        return str(SafeFolderName(configured).c_str());
    }
    return str("Quazel");
}

TPlatformData::TPlatformData(int, char** argv, bool) {
    KeepFreedMemoryForReuse();
    // The platform draws with OpenGL and plays sound through OpenAL.
    TGLBackEnd::Install();
    TALDevice::Install();
    std::srand(static_cast<unsigned int>(std::time(nullptr)));

    // The data folders are found before the working folder changes: a fallback relative to
    // it would make them inside the content.
    std::string const dataHome = DataHome();
    std::string const desktop = DesktopFolder();

    std::string resources = FindResourcesFolder(argv);
    if (resources.empty()) {
        mContentMissing = true;
    } else if (!HoldsFiles(resources + "/assets")) {
        WriteDbg("The assets/ folder is empty: %s/assets", resources.c_str());
        mContentMissing = true;
    }
    if (!resources.empty() && chdir(resources.c_str()) != 0) {
        WriteDbg("Cannot change to the resources folder %s", resources.c_str());
    }

    // The first scan sees only the assets; the platform scans again once the folders are set.
    TFile::ScanForResources();

    mTimerOrigin = std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                       .count();

    char cwd[kPathSize];
    CopyPath(mBundlePath, getcwd(cwd, sizeof cwd) ? cwd : "");

    std::string game = GameFolderName().c_str();
    std::string publisher = PublisherFolderName().c_str();

    if (dataHome.empty()) {
        // No place for saved data: "user:" and "common:" stay empty, and nothing is written.
        WriteDbg("Neither XDG_DATA_HOME nor HOME names a home folder: the game keeps no saved data");
    } else {
        std::string common = dataHome + "/" + publisher + "/" + game;
        MakeFolders(common);
        CopyPath(mCommonFolder, common + "/");

        std::string user = dataHome + "/" + game;
        MakeFolders(user);
        CopyPath(mUserFolder, user + "/");
    }
    if (!desktop.empty()) CopyPath(mDesktopFolder, desktop + "/");

    CopyPath(mVersion, VELMORA_VERSION);
    mWindowTitle = game;
    InstallScriptStopCheck();
}

TPlatformData::~TPlatformData() {
    RemoveScriptStopCheck();
    ReleaseWindowsAndTasks();
    // After the windows: a movie host among them hands the game's window back through it.
    mMovieWindow.reset();
    TTextGraphic::ShutDownTextSystem();
    mPump.reset();
    // A renderer that outlives the platform data must not keep a host that is gone.
    if (TRenderer* renderer = TRenderer::PeekInstance()) {
        if (renderer->GetDisplayHost() == mDisplayHost.get()) {
            renderer->SetDisplayHost(nullptr);
        }
    }
    mDisplayHost.reset();
    mDisplay.reset();
    mWindow = nullptr;
    mContext = nullptr;
    StopEvents();
    // The string table and the asset registry go last, with the platform services.
}

TPlatformData* TPlatformData::Of(TPlatform* platform) {
    return platform ? dynamic_cast<TPlatformData*>(platform->GetData()) : nullptr;
}

void TPlatformData::Exit(int code) {
    mQuitRequested = true;
    // The first failure's status stays: a later ordinary exit does not clear it.
    if (mExitCode == 0) mExitCode = code;
}

float TPlatformData::GetViewPortScale(float* scale) const {
    if (scale) *scale = mViewPortScale;
    return 0;
}

TMovieWindow* TPlatformData::GetMovieWindow() {
    if (!mMovieWindow) mMovieWindow = std::make_unique<TMovieWindowProcess>(this);
    return mMovieWindow.get();
}

void TPlatformData::WarmUpMovieWindow() {
    if (TPlatform::GetConfig("moviewarmup", "1") == "0") return;
    GetMovieWindow()->WarmUp();
}

str TPlatformData::GetProductName() const {
    str name(VELMORA_BUNDLE_NAME);
    name.downcase();
    return name;
}
