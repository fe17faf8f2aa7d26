// A flight of decorative butterflies over a room: a task of the game's task manager that
// advances every butterfly by the time elapsed on its clock. It keeps the boundary the
// butterflies stay in and the regions of interest where they settle (each allowing sideways
// or upright sitting, or fluttering around the spot instead). It runs until its alive flag is
// cleared; its end takes the butterflies' sprites out of the holder.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "core/base/str.h"
#include "core/math/rect.h"
#include "core/math/vec2.h"
#include "tasks/idtask.h"

class TButterfly;
class TSprite;

class TButterflyController : public TIDTask {
public:
    static char const* const kYellowAnimation;  // "bg1.yellowbutterfly.ani"
    static char const* const kBlueAnimation;    // "bg1.bluebutterfly.ani"

    explicit TButterflyController(boost::shared_ptr<TSprite> holder);
    ~TButterflyController() override;
    // The first run records the time and puts the sprites on the task's clock; later runs
    // advance every butterfly. False once the alive flag is cleared.
    bool Animate() override;

    void SetBoundary(TRect boundary) { mBoundary = boundary; }
    TRect const& GetBoundary() const { return mBoundary; }
    void AddROI(TRect area, bool hor, bool ver, bool fly);
    // A random point of a random region and its flags; false without regions. A region of no
    // width or height gives its left or top coordinate.
    bool GetPOI(TVec2& point, bool& hor, bool& ver, bool& fly);
    // count butterflies at random points of the boundary, each with a scale between the
    // smallest and the largest, added to the holder on the controller's layer.
    void Spawn(int count);

    std::list<std::unique_ptr<TButterfly>> const& GetButterflies() const { return mButterflies; }
    size_t GetRegionCount() const { return mRegions.size(); }

    int mLayer = 0;
    bool mAlive = true;
    str mName;
    float mSmallest = 1.0f;
    float mLargest = 1.0f;

private:
    uint32_t mNow = 0;
    uint32_t mPrevious = 0;
    bool mStarted = false;
    boost::shared_ptr<TSprite> mHolder;
    std::list<std::unique_ptr<TButterfly>> mButterflies;
    std::vector<TRect> mRegions;
    std::vector<bool> mRegionsHor;
    std::vector<bool> mRegionsVer;
    std::vector<bool> mRegionsFly;
    TRect mBoundary{0, 0, 1024, 768};
};
