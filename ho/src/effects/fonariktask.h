// The flashlight: a grid of dark tiles with the light picture at its centre, under a glow,
// that follows the pointer. The dark area reaches 1500 units from the pointer every way, so
// it always covers the screen. Switched off, a dark cover takes the light's place and the
// whole screen is dark. It runs until its task manager or task list ends it.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>

#include "core/base/str.h"
#include "tasks/idtask.h"

class TSprite;

class TFonarikTask : public TIDTask {
public:
    static constexpr int kHolderLayer = 666;
    static constexpr int kGlowLayer = 667;
    static constexpr int kGridSize = 5;
    static constexpr float kTileSpacing = 600.0f;

    explicit TFonarikTask(boost::shared_ptr<TSprite> parent);
    // Takes the holder out of the parent before the manager hears of the end.
    ~TFonarikTask() override;
    // Moves the holder to the pointer; never ends the task.
    bool Animate() override;

    // On: the light and the glow show, the cover hides; off: the reverse.
    void SetActive(bool on);

    boost::shared_ptr<TSprite> const& GetHolder() const { return mHolder; }
    boost::shared_ptr<TSprite> const& GetLight() const { return mLight; }
    boost::shared_ptr<TSprite> const& GetGlow() const { return mGlow; }
    boost::shared_ptr<TSprite> const& GetCover() const { return mCover; }

    // The name its Lua function gave it, to find it again.
    str mName;

private:
    // The holder goes where the cursor overlay last saw the pointer (stays put without one).
    void FollowPointer();

    uint32_t mNow = 0;
    uint32_t mPrevious = 0;
    bool mStarted = false;
    boost::shared_ptr<TSprite> mParent;
    boost::shared_ptr<TSprite> mHolder;
    boost::shared_ptr<TSprite> mGlow;
    boost::shared_ptr<TSprite> mLight;
    boost::shared_ptr<TSprite> mCover;
};
