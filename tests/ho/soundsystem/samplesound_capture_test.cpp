// The sample chapter's sound end to end, mixed by OpenAL Soft's loopback device on the game's
// clock: with the chapter's resource group loaded, the rooms' entry function of the command
// script plays the chapter's music and the forest ambience at 200 ms of the game's time, and at
// 1,700 ms "found_item" plays. In the capture (split into bands by sox), where a sample's place is
// the game's time, the music and the wind start with the room and not before, the wind is
// audible in its first cycle, the chime sounds when it was played, and the music is quieter
// while it sounds.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ambience/ambientsystem.h"
#include "base/resgroup.h"
#include "base/resourcemanager.h"
#include "commander/supercommander.h"
#include "core/platform/platform.h"
#include "core/script/script.h"
#include "core/sound/loopbackdevice.h"
#include "core/sound/soundmanager.h"
#include "core/sound/wavetestsupport.h"
#include "core/task/tasklist.h"
#include "core/window/modalwindow.h"
#include "ho/support/gamedriver.h"
#include "soundsystem/soundsystem.h"

extern char** environ;

namespace {

// The game's time (ms since the capture began) of what the test does.
constexpr long kRoomStartMs = 200;
constexpr long kChimeMs = 1700;
constexpr long kEndMs = 3500;

// Plays the room's sounds and the chime on the game's clock and returns the mix.
wavetest::TCapture CaptureRoom() {
    wavetest::TCapture capture;
    TGameDriver game;
    game.RunEngine([&](TGameDriver& g) {
        TPlatform* platform = g.Platform();
        TLoopbackDevice::TUse use(platform);
        ASSERT_NE(nullptr, use.Device());
        TSoundManager* manager = use.Manager();
        // Quiet enough that the sum never reaches full scale while the chime sounds.
        manager->SetVolume(0.35f);
        // The chapter's group as the loading screen leaves it (its files load on first use).
        TResourceManager* resources = TResourceManager::GetInstance();
        ResGroup* chapter = resources->GetResGroup("ch1");
        ASSERT_NE(nullptr, chapter);
        chapter->mAssets.mAutoLoad = true;
        chapter->mLoaded = true;
        ASSERT_EQ(1u, TAmbientSystem::GetInstance()->GetStreams().size());

        // The game window's part: its task list drives the ambience, and the sound and ambience
        // functions are bound in the script commander's state.
        auto window = std::make_unique<TModalWindow>();
        window->GetClock()->Start();
        TAmbientSystem::GetInstance()->SetGameWindow(window.get());
        lua_State* L = SuperCommander::GetInstance()->GetScript()->GetState();
        TSoundSystem::GetInstance()->RegisterLuaFunctions(L);
        TAmbientSystem::GetInstance()->RegisterLuaFunctions(L);

        // The loop on the game's clock: each 10 ms step runs the tasks, then the sound thread
        // takes the news and the device mixes the step's 10 ms.
        long now = 0;
        auto runUntil = [&](long ms) {
            while (now < ms) {
                TGameDriver::Advance(10);
                now += 10;
                platform->GetTaskList()->DoAll(TTask::kIdlePass);
                if (window) window->DoModalProcess(TTask::kIdlePass);
                manager->HandleNotifications();
                if (!use.Device()->Advance(manager, 10)) return;
            }
        };
        runUntil(kRoomStartMs);  // silence first
        // What the rooms' entry trigger runs (the rooms themselves are not there yet).
        g.RunCommander("RoomSounds('chapter1', 'forest')");
        runUntil(kChimeMs);
        g.RunCommander("PlaySound('found_item')");
        runUntil(kEndMs);

        capture.channels = 2;
        capture.rate = TLoopbackDevice::kRate;
        capture.samples = use.Device()->mSamples;
        // The functions bound above go inert with their systems.
        TSoundSystem::Shutdown();
        window.reset();
        TAmbientSystem::Shutdown();
        TResourceManager::Shutdown();
    });
    return capture;
}

bool WriteWave(std::string const& path, wavetest::TCapture const& capture) {
    std::ofstream out(path, std::ios::binary);
    auto le32 = [&](uint32_t v) { out.write(reinterpret_cast<char const*>(&v), 4); };
    auto le16 = [&](uint16_t v) { out.write(reinterpret_cast<char const*>(&v), 2); };
    uint32_t const bytes = static_cast<uint32_t>(capture.samples.size() * 2);
    out.write("RIFF", 4);
    le32(36 + bytes);
    out.write("WAVEfmt ", 8);
    le32(16);
    le16(1);
    le16(static_cast<uint16_t>(capture.channels));
    le32(static_cast<uint32_t>(capture.rate));
    le32(static_cast<uint32_t>(capture.rate * capture.channels * 2));
    le16(static_cast<uint16_t>(capture.channels * 2));
    le16(16);
    out.write("data", 4);
    le32(bytes);
    for (float s : capture.samples) {
        long v = std::lround(std::max(-1.0f, std::min(1.0f, s)) * 32767.0f);
        le16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return static_cast<bool>(out);
}

// sox mixes the capture to one channel and keeps one band of it (25 Hz transitions: the bands
// lie close together at the low end).
bool SoxBand(std::string const& in, std::string const& out, std::string const& band) {
    std::vector<std::string> args = {"sox",   "-D", in,     "-b", "16", out,
                                     "remix", "-",  "sinc", "-t", "25", band};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "sox", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The RMS of a mono capture in 10 ms windows.
std::vector<double> WindowRms(wavetest::TCapture const& band) {
    int const window = band.rate / 100;
    std::vector<double> rms;
    for (size_t at = 0; at + window <= band.samples.size(); at += window) {
        double sum = 0;
        for (int k = 0; k < window; ++k) sum += double(band.samples[at + k]) * band.samples[at + k];
        rms.push_back(std::sqrt(sum / window));
    }
    return rms;
}

// The RMS over the windows from..to (in 10 ms windows, to excluded).
double SpanRms(std::vector<double> const& rms, long from, long to) {
    double sum = 0;
    long n = 0;
    for (long w = std::max(0L, from); w < to && w < static_cast<long>(rms.size()); ++w, ++n)
        sum += rms[w] * rms[w];
    return n ? std::sqrt(sum / n) : 0.0;
}

std::string CheckMusicWindAndDuck(wavetest::TCapture const& capture) {
    char folderPattern[] = "/tmp/velmora-bands-XXXXXX";
    if (!mkdtemp(folderPattern)) return "no scratch folder";
    std::string const folder = folderPattern;
    std::string const whole = folder + "/whole.wav";
    struct TBand {
        char const* range;
        wavetest::TCapture capture;
        std::vector<double> rms;
    };
    // The music between 160 and 400 Hz, the wind below 120 Hz, the chime from 850 to 1400 Hz.
    TBand bands[3] = {{"150-420", {}, {}}, {"50-120", {}, {}}, {"850-1400", {}, {}}};
    std::string problems;
    if (!WriteWave(whole, capture)) problems = "the capture cannot be written";
    for (int b = 0; b < 3 && problems.empty(); ++b) {
        std::string const file = folder + "/band" + std::to_string(b) + ".wav";
        if (!SoxBand(whole, file, bands[b].range) || !wavetest::ReadWave(file, &bands[b].capture))
            problems = std::string("sox cannot filter the band ") + bands[b].range;
        std::remove(file.c_str());
        bands[b].rms = WindowRms(bands[b].capture);
    }
    std::remove(whole.c_str());
    std::remove(folder.c_str());
    if (!problems.empty()) return problems;

    std::vector<double> const& music = bands[0].rms;
    std::vector<double> const& wind = bands[1].rms;
    std::vector<double> const& chime = bands[2].rms;
    // Windows are 10 ms of the game's time: window w starts at w * 10 ms.
    auto onset = [](std::vector<double> const& rms, double loud) {
        for (size_t w = 0; w < rms.size(); ++w)
            if (rms[w] > loud) return static_cast<long>(w) * 10;
        return -1L;
    };
    long const room = kRoomStartMs / 10, chimed = kChimeMs / 10;
    std::ostringstream out;
    // Before the room the capture is exact silence; the band filters ring a little ahead of an
    // onset, and the music and the wind swell in over their first few hundred milliseconds.
    long const musicAt = onset(music, 0.001), windAt = onset(wind, 0.001), chimeAt = onset(chime, 0.01);
    auto withRoom = [](long at) { return at >= kRoomStartMs - 50 && at <= kRoomStartMs + 250; };
    if (!withRoom(musicAt))
        out << "the music starts at " << musicAt << " ms, not with the room at " << kRoomStartMs << " ms; ";
    if (!withRoom(windAt))
        out << "the wind starts at " << windAt << " ms, not with the room at " << kRoomStartMs << " ms; ";
    if (chimeAt < kChimeMs - 50 || chimeAt > kChimeMs + 60)
        out << "\"found_item\" sounds at " << chimeAt << " ms, not at " << kChimeMs << " ms; ";
    // The chime came 1.5 s into the music: its second chord before it, its third under the duck.
    double const before = SpanRms(music, chimed - 45, chimed - 5);
    double const ducked = SpanRms(music, chimed + 55, chimed + 95);
    double const windFirstCycle = SpanRms(wind, room + 50, chimed - 10);
    double const windBeforeRoom = SpanRms(wind, 0, room - 5);
    if (before < 0.02) out << "the music is missing (RMS " << before << "); ";
    if (windFirstCycle < 0.01)
        out << "the wind is silent in its first cycle (RMS " << windFirstCycle << "); ";
    if (windBeforeRoom > 0.005)
        out << "the wind sounds before the room starts (RMS " << windBeforeRoom << "); ";
    if (!(ducked < before * 0.6))
        out << "the music is not quieter under \"found_item\" (" << before << " then " << ducked << "); ";
    return out.str();
}

TEST(SampleSoundCapture, MusicWindAndDucking) {
    wavetest::TCapture const capture = CaptureRoom();
    ASSERT_EQ(capture.samples.size(), static_cast<size_t>(kEndMs) * TLoopbackDevice::kRate / 1000 * 2);
    EXPECT_EQ("", CheckMusicWindAndDuck(capture));
}

}  // namespace
