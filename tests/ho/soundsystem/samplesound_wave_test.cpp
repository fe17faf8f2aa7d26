// The sample chapter's sound end to end, through OpenAL Soft's "wave" back end in a child
// process: with the chapter's resource group loaded, the rooms' entry function of the command
// script plays the chapter's music and the forest ambience, and 1.5 s into the music
// "found_item" plays. In the
// capture (split into bands by sox) the music is present, the wind is audible in its first
// cycle, and the music is quieter while "found_item" plays.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ambience/ambientsystem.h"
#include "base/resgroup.h"
#include "base/resourcemanager.h"
#include "commander/supercommander.h"
#include "core/platform/platform.h"
#include "core/script/script.h"
#include "core/sound/soundmanager.h"
#include "core/sound/wavetestsupport.h"
#include "core/task/tasklist.h"
#include "core/window/modalwindow.h"
#include "ho/support/gamedriver.h"
#include "soundsystem/soundsystem.h"

namespace {

char const* const kChildFlag = "VELMORA_SAMPLE_SOUND_CAPTURE_CHILD";

TEST(SampleSoundCapture, PlayInChild) {
    if (!std::getenv(kChildFlag)) GTEST_SKIP() << "runs inside SampleSoundCapture.MusicWindAndDucking";
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        TPlatform* platform = g.Platform();
        TSoundManager* manager = platform->GetSoundManager();
        ASSERT_TRUE(manager->HasAudioDevice());
        // Quiet enough that the sum never reaches OpenAL Soft's output limiter, which would
        // lower everything while the chime sounds.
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

        // The loop in real time, the driver's clock following it.
        auto const start = std::chrono::steady_clock::now();
        uint32_t followed = 0;
        auto runUntil = [&](int ms) {
            for (;;) {
                auto const real = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                            std::chrono::steady_clock::now() - start)
                                                            .count());
                TGameDriver::Advance(real - followed);
                followed = real;
                platform->GetTaskList()->DoAll(TTask::kIdlePass);
                if (window) window->DoModalProcess(TTask::kIdlePass);
                manager->HandleNotifications();
                if (static_cast<int>(real) >= ms) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(4));
            }
        };
        runUntil(200);  // some silence first
        // What the rooms' entry trigger runs (the rooms themselves are not there yet).
        g.RunCommander("RoomSounds('chapter1', 'forest')");
        runUntil(1700);
        g.RunCommander("PlaySound('found_item')");
        runUntil(3500);

        // The functions bound above go inert with their systems.
        TSoundSystem::Shutdown();
        window.reset();
        TAmbientSystem::Shutdown();
        TResourceManager::Shutdown();
        runUntil(3600);
    });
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
    long onset = -1;
    for (size_t w = 0; w < chime.size(); ++w) {
        if (chime[w] > 0.01) {
            onset = static_cast<long>(w);
            break;
        }
    }
    if (onset < 0) return "\"found_item\" is not in the capture";
    std::ostringstream out;
    // The chime came 1.5 s into the music: its second chord before it, its third under the duck.
    double const before = SpanRms(music, onset - 45, onset - 5);
    double const ducked = SpanRms(music, onset + 55, onset + 95);
    double const windFirstCycle = SpanRms(wind, onset - 100, onset - 10);
    double const windBeforeMusic = SpanRms(wind, onset - 170, onset - 155);
    if (before < 0.02) out << "the music is missing (RMS " << before << "); ";
    if (windFirstCycle < 0.01)
        out << "the wind is silent in its first cycle (RMS " << windFirstCycle << "); ";
    if (windBeforeMusic > 0.005)
        out << "the wind sounds before the room starts (RMS " << windBeforeMusic << "); ";
    if (!(ducked < before * 0.6))
        out << "the music is not quieter under \"found_item\" (" << before << " then " << ducked << "); ";
    return out.str();
}

TEST(SampleSoundCapture, MusicWindAndDucking) {
    std::string problems =
        wavetest::CheckCaptures("SampleSoundCapture.PlayInChild", kChildFlag, CheckMusicWindAndDuck);
    EXPECT_EQ("", problems);
}

}  // namespace
