// The shooting gallery's parts on the headless engine without the game: every gallery picture
// is an opaque block of its own size in the chapter's group (a few left out on request), and
// the gallery's sounds are loaded, so what plays can be counted in the sound system's list.
#pragma once

#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>
#include <functional>
#include <set>
#include <string>

#include "base/resgroup.h"
#include "base/resourcemanager.h"
#include "core/base/str.h"
#include "core/platform/platform.h"
#include "core/texture/texture.h"
#include "ho/support/gamedriver.h"
#include "soundsystem/soundsystem.h"

namespace gallerytest {

struct TPictureSize {
    char const* name;
    unsigned w;
    unsigned h;
};

inline TPictureSize const kPictures[] = {
    {"puzzle_tir.blue_duck", 72, 56},  {"puzzle_tir.green_duck", 72, 56}, {"puzzle_tir.red_duck", 72, 56},
    {"puzzle_tir.plane1.png", 96, 48}, {"puzzle_tir.plane2.png", 96, 48}, {"puzzle_tir.plane3.png", 96, 48},
    {"puzzle_tir.cloud", 150, 80},     {"puzzle_tir.shest", 8, 500},      {"puzzle_tir.prize.png", 140, 220},
    {"bg1.handle_i.png", 56, 76},      {"puzzle_tir.go", 220, 60},        {"puzzle_tir.tryagain", 220, 60},
    {"tir_puzzle_back", 640, 480},
};

inline char const* const kSounds[] = {"tir_cloud",    "tir_wrong_duck", "tir_right_duck",
                                      "bullet_start", "tir_victory",    "tir_begin"};

inline boost::shared_ptr<TTexture> OpaqueBlock(unsigned w, unsigned h) {
    boost::shared_ptr<TTexture> texture = TTexture::Create(w, h, true);
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (texture->Lock(&pixels, &pitch)) {
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x) pixels[y * pitch + x].argb = 0xFF808080u;
        texture->Unlock();
    }
    return texture;
}

// How often the sound was started and is still listed (nothing is taken off the list while no
// turn runs).
inline int Played(char const* id) {
    int count = 0;
    for (auto const& entry : TSoundSystem::GetInstance()->GetPlayingSounds())
        if (entry.second.mSoundId == str(id)) ++count;
    return count;
}

inline void RunWithGalleryPictures(TGameDriver& game, std::function<void(TGameDriver&)> const& body,
                                   std::set<std::string> const& leftOut = {}) {
    game.RunEngine([&](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        ResGroup* group = TResourceManager::GetInstance()->GetResGroup("ch1");
        ASSERT_NE(nullptr, group);
        for (TPictureSize const& picture : kPictures) {
            if (leftOut.count(picture.name)) continue;
            str const asset = str("gallerytest_") + picture.name;
            group->mResources[picture.name] = asset;
            group->mAssets.AddAsset(asset, OpaqueBlock(picture.w, picture.h), false);
        }
        for (char const* id : kSounds) group->mResources[id] = str("sounds/") + id + ".ogg?group=1002";
        group->mAssets.mAutoLoad = true;
        group->mLoaded = true;
        body(g);
        TSoundSystem::Shutdown();
        TResourceManager::Shutdown();
    });
}

}  // namespace gallerytest
