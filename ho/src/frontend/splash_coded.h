// The animated logo of the start-up sequence: a 2048-pixel tall scene panned from its bottom
// to its top, the star ring spiralling in, a light flashing up as the stars fade, the logo
// showing as the light fades, and the title fading in. The splash window calls Init when the
// entry starts, Process on every tick while it holds, and Draw on every frame.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "frontend/logo_starmanager.h"

class TSprite;

class TSplash_coded {
public:
    enum EPhase { kStart = 1, kPan, kStars, kFlash, kLogo, kTitle, kEnd };

    TSplash_coded();
    ~TSplash_coded();
    TSplash_coded(TSplash_coded const&) = delete;
    TSplash_coded& operator=(TSplash_coded const&) = delete;

    // Builds the scene afresh and starts at the first phase.
    void Init();
    // Advances the current phase; false once the sequence has ended. A phase that ends on
    // this call hands over to the next, which starts on the next call.
    bool Process(float dt);
    void Draw();

    int GetPhase() const { return mPhase; }
    bool IsRunning() const { return mRunning; }
    boost::shared_ptr<TSprite> const& GetScene() const { return mScene; }
    TLogo_StarManager const& GetStars() const { return mStars; }
    boost::shared_ptr<TSprite> const& GetLight() const { return mLight; }
    boost::shared_ptr<TSprite> const& GetLogo() const { return mLogo; }
    boost::shared_ptr<TSprite> const& GetTitle() const { return mTitle; }

private:
    void NextPhase();
    // Moves the phase's progress on; true when it has reached the end.
    bool AdvanceProgress(float dt);
    boost::shared_ptr<TSprite> AddPicture(char const* name, float x, float y, float alpha);

    bool mRunning = false;
    int mPhase = kStart;
    float mDurations[kEnd + 1] = {};
    float mSceneHeight = 2048.0f;
    float mDuration = 0.0f;
    float mProgress = 0.0f;
    str mPath = "logo/logo2/";
    boost::shared_ptr<TSprite> mScene;
    TLogo_StarManager mStars;
    boost::shared_ptr<TSprite> mLight;
    boost::shared_ptr<TSprite> mLogo;
    boost::shared_ptr<TSprite> mTitle;
};
