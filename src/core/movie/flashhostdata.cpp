#include "core/movie/flashhostdata.h"

#include <cstring>

#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/window/windowmanager.h"

TFlashHostData::TFlashHostData(char const* file) {
    str name(file ? file : "");
    if (name.empty() || !TFile::Exists(name)) {
        WriteDbg("Flash movie %s not found", name.c_str());
        return;
    }
    if (!header.ReadFile(name)) return;
    valid = true;
    frameRate = FrameRateFor(name.c_str());
    duration = ShownDuration(name.c_str(), header.GetFrameCount(), frameRate);
    window.Show();
}

TFlashHostData::~TFlashHostData() {
    if (!valid) return;
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->SetDrawingSuspended(false);
    window.Hide();
}

int TFlashHostData::FrameRateFor(char const* file) {
    if (file && (std::strstr(file, "intro.swf") || std::strstr(file, "outro.swf")))
        return kIntroOutroFrameRate;
    return kLoaderFrameRate;
}

uint32_t TFlashHostData::ShownDuration(char const* file, int frameCount, int frameRate) {
    uint32_t const full = Duration(frameCount, frameRate);
    if (full <= kMaxDuration) return full;
    WriteDbg("Flash movie %s: its header claims %d frames (%u s at %d per second); it is shown for %u s",
             file ? file : "", frameCount, full / 1000u, frameRate, kMaxDuration / 1000u);
    return kMaxDuration;
}

uint32_t TFlashHostData::Duration(int frameCount, int frameRate) {
    if (frameCount <= 0 || frameRate <= 0) return 0;
    uint64_t ms = (static_cast<uint64_t>(frameCount) * 1000u + static_cast<uint64_t>(frameRate) - 1) /
                  static_cast<uint64_t>(frameRate);
    return static_cast<uint32_t>(ms);
}
