#include "puzzles/frame/binocular.h"

#include <cmath>

#include "core/sprite/sprite.h"

void TBinocular::AddSight(TRect rect, boost::shared_ptr<TSprite> picture) {
    mSights.push_back(std::make_unique<TRectContainer>(rect, std::move(picture)));
}

void TBinocular::AddWrong(TRect rect, boost::shared_ptr<TSprite> picture) {
    mWrongs.push_back(std::make_unique<TRectContainer>(rect, std::move(picture)));
}

boost::shared_ptr<TSprite> TBinocular::GetPicture(TVec2 coordinate) const {
    // A coordinate that is not a number, or too far out to be a whole number, sees nothing.
    if (!(std::fabs(coordinate.x) < 1e9f) || !(std::fabs(coordinate.y) < 1e9f)) return {};
    int const x = static_cast<int>(coordinate.x);
    int const y = static_cast<int>(coordinate.y);
    for (auto const* list : {&mSights, &mWrongs})
        for (auto const& entry : *list)
            if (entry->Contains(x, y)) return entry->mPicture;
    return {};
}
