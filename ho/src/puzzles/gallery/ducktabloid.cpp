/*
 * Builds the scoreboard as a sprite tree, root over board over lamps, and shows the score through
 * the lamps' visibility. The constructor makes every lamp at once and hides it. AddRemovePoint
 * then changes the score and sets each lamp from it anew, so no lamp depends on what it showed
 * before.
 */
#include "puzzles/gallery/ducktabloid.h"

#include <algorithm>

#include "core/base/str.h"
#include "core/math/vec3.h"
#include "core/sprite/sprite.h"
#include "puzzles/gallery/gallerypictures.h"
#include "soundsystem/soundsystem.h"

namespace {

// Top-left corners on the board, lamp 1 (the bottom one) first.
TVec2 const kTabloidLampPlaces[TDuckTabloid::kLamps] = {{6, 281}, {6, 251}, {6, 221}, {7, 191}, {7, 161},
                                                        {8, 131}, {8, 101}, {8, 72},  {8, 42},  {8, 12}};

void PlaceTabloidSprite(TSprite& sprite, TVec2 const& corner) {
    sprite.mDrawSpec.mMatrix[2] = TVec3(corner.x, corner.y, 1.0f);
    // With the centre at (0, 0) the matrix position is the picture's top-left corner.
    sprite.mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    sprite.mDrawSpec.mFlags = TDrawSpec::kUseCenter;
}

}  // namespace

TDuckTabloid::TDuckTabloid(TVec2 position) : mRoot(TSprite::Create(0)), mPosition(position) {
    mBoard = TSprite::Create(0, TGalleryPictures::Get("puzzle_tir.tabloid.png"));
    PlaceTabloidSprite(*mBoard, position);
    mRoot->AddChild(mBoard);
    for (int n = 1; n <= kLamps; ++n) {
        mLamps[n - 1] =
            TSprite::Create(0, TGalleryPictures::Get(str::getFormatted("puzzle_tir.lamp%d.png", n)));
        PlaceTabloidSprite(*mLamps[n - 1], kTabloidLampPlaces[n - 1]);
        mLamps[n - 1]->SetVisible(false);
        mBoard->AddChild(mLamps[n - 1]);
    }
}

TDuckTabloid::~TDuckTabloid() = default;

void TDuckTabloid::AddRemovePoint(int points) {
    if (points == 0) return;
    TSoundSystem::GetInstance()->PlaySoundA(points < 0 ? "tir_wrong_duck" : "tir_right_duck", false);
    // Clamped at both ends: 9 plus 2 gives 10, and 1 minus 2 gives 0. The sound has played by now,
    // even when the score cannot move.
    mScore = std::min(kLamps, std::max(0, mScore + points));
    for (int n = 1; n <= kLamps; ++n) mLamps[n - 1]->SetVisible(n <= mScore);
}
