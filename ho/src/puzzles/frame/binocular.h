// Which picture a telescope shows for a view coordinate (degrees): small sight rectangles (the
// target seen) are searched before the wide wrong areas (something else seen), each list in the
// order its entries were added.
#pragma once

#include <boost/shared_ptr.hpp>
#include <memory>
#include <vector>

#include "core/math/rect.h"
#include "core/math/vec2.h"
#include "puzzles/frame/rectcontainer.h"

class TSprite;

class TBinocular {
public:
    TBinocular() = default;
    TBinocular(TBinocular const&) = delete;
    TBinocular& operator=(TBinocular const&) = delete;

    void AddSight(TRect rect, boost::shared_ptr<TSprite> picture);
    void AddWrong(TRect rect, boost::shared_ptr<TSprite> picture);
    // The coordinate is truncated to whole degrees; null when no rectangle holds it.
    boost::shared_ptr<TSprite> GetPicture(TVec2 coordinate) const;

private:
    std::vector<std::unique_ptr<TRectContainer>> mSights;
    std::vector<std::unique_ptr<TRectContainer>> mWrongs;
};
