// The light of one wire piece: a steady glow and a spark that pulses once a second (swells for
// a quarter second, shrinks for a quarter second, stays away for half a second). Its root
// sprite hangs under the piece's sprite, so the light turns with the piece. Both pictures are
// drawn additively.
#pragma once

#include <boost/shared_ptr.hpp>

class TSprite;
class TTexture;

class TCellLight {
public:
    TCellLight(boost::shared_ptr<TTexture> spark, boost::shared_ptr<TTexture> glow);
    ~TCellLight();
    TCellLight(TCellLight const&) = delete;
    TCellLight& operator=(TCellLight const&) = delete;

    // Shows or hides the spark and the glow.
    void SetVisible(bool visible);
    bool IsVisible() const;
    // The phase (whole turns dropped) and the spark's size for it.
    void SetPhase(float phase);
    // Moves the pulse on while it pulses.
    void Update(float seconds);
    void ApplyChanges();

    float GetPhase() const { return mPhase; }
    // The spark's size (and alpha) for the current phase: 0 to 1.
    float GetPulse() const;
    boost::shared_ptr<TSprite> const& GetRootSprite() const { return mRoot; }
    boost::shared_ptr<TSprite> const& GetSparkSprite() const { return mSpark; }
    boost::shared_ptr<TSprite> const& GetGlowSprite() const { return mGlow; }

private:
    boost::shared_ptr<TSprite> mSpark;
    boost::shared_ptr<TSprite> mRoot;
    boost::shared_ptr<TSprite> mGlow;
    bool mPulsing = true;
    float mPhase = 0.0f;
    float mPhaseSpeed = 1.0f;
};
