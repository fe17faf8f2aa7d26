// The base of every body of the claw machine: it lives in a physics world (given by
// TPhysWorld::AddBody before Create runs) and owns a sprite under which its visible sprites
// hang; the world hangs that sprite under its root.
#pragma once

#include <boost/shared_ptr.hpp>

class b2Body;
class TPhysWorld;
class TSprite;

class TPhysBody {
public:
    TPhysBody();
    virtual ~TPhysBody();
    TPhysBody(TPhysBody const&) = delete;
    TPhysBody& operator=(TPhysBody const&) = delete;

    // Builds the body's parts in its world and its sprites; called once by AddBody.
    virtual void Create() = 0;
    // The body's own clean-up when its puzzle closes, before the world goes.
    virtual void Destroy() = 0;
    // Moves the sprites onto their parts; once per drawn frame.
    virtual void UpdateSprite() = 0;
    // The body's game logic after each step of the world.
    virtual void Update(float seconds) = 0;

    // Hangs a visible sprite under the body's own sprite.
    void AddSprite(boost::shared_ptr<TSprite> sprite);

    void SetWorld(TPhysWorld* world) { mWorld = world; }
    TPhysWorld* GetWorld() const { return mWorld; }
    boost::shared_ptr<TSprite> const& GetSprite() const { return mSprite; }

    // Places a sprite on a body: a world point (x, y) is drawn at (10 x, -10 y) pixels from
    // the root's origin, a turn by a (counter-clockwise) is drawn turned by -a; the sprite's
    // centre and flags stay.
    static void PlaceSprite(TSprite& sprite, b2Body const* body);

protected:
    TPhysWorld* mWorld = nullptr;
    boost::shared_ptr<TSprite> mSprite;
};
