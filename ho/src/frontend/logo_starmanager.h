// The thirty stars of the coded logo: a ring around a point that shrinks to 5 % of its radii
// while it turns by a quarter of a half turn, over three seconds.
#pragma once

#include <array>
#include <boost/shared_ptr.hpp>
#include <memory>

class TSprite;
class TTexture;

class TLogo_StarManager {
public:
    static constexpr int kStarCount = 30;

    class TLogo_Star {
    public:
        // Places the star on the ring; returns its sprite (layer 0, scale 2, centred on its
        // position).
        boost::shared_ptr<TSprite> Init(int index, float centreX, float centreY);
        void Radial2Decard(float radius, float angle);
        // A random number in [low, high) with steps of 1/1000; low when the range is empty.
        static float GetRandomRange(float low, float high);
        void SetAlpha(float alpha);

        float mRadius = 0.0f;
        float mAngle = 0.0f;
        boost::shared_ptr<TSprite> mSprite;
        float mRadiusDelta = 0.0f;
        float mCentreX = 0.0f;
        float mCentreY = 0.0f;
        boost::shared_ptr<TTexture> mTexture;
    };

    TLogo_StarManager();
    ~TLogo_StarManager();

    // Builds the ring as children of the parent.
    void Init(boost::shared_ptr<TSprite> parent);
    // Advances the spiral; false once it has ended.
    bool Process(float dt);
    void SetAlhpa(float alpha);

    bool IsRunning() const { return mRunning; }
    float GetProgress() const { return mProgress; }
    TLogo_Star const* GetStar(int i) const { return mStars[i].get(); }

private:
    boost::shared_ptr<TTexture> mStarTexture;
    bool mRunning = false;
    float mSpeed = 1.0f / 3.0f;
    float mProgress = 0.0f;
    float mTurn = 0.7853982f;
    float mCentreX = 536.0f;
    float mCentreY = 331.0f;
    boost::shared_ptr<TSprite> mParent;
    std::array<std::unique_ptr<TLogo_Star>, kStarCount> mStars;
};
