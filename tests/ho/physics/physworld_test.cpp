// The physics world without any drawing: which contact points reach the buffer after a step
// (only those that began in it, solid shapes point by point, a sensor's overlap once, never
// more than the buffer holds), how a body joins the world, where its sprite is drawn, and
// what becomes of a body that leaves the bounds or of a shape Box2D cannot take.
#include "physics/physworld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/base/debug.h"
#include "core/math/mat3.h"
#include "core/sprite/sprite.h"
#include "physics/physbody.h"
#include "physics/physparts.h"

namespace {

constexpr float kStep = 1.0f / 30.0f;
constexpr int kIterations = 20;

// A body whose Create runs a test's function.
class ProbeBody : public TPhysBody {
public:
    explicit ProbeBody(std::function<void(ProbeBody&)> create) : mCreate(std::move(create)) {}
    void Create() override { mCreate(*this); }
    void Destroy() override {}
    void UpdateSprite() override {}
    void Update(float) override {}
    using TPhysBody::mSprite;
    using TPhysBody::mWorld;

private:
    std::function<void(ProbeBody&)> mCreate;
};

b2Fixture* AddGround(TPhysWorld& world, b2Body** body = nullptr) {
    b2Body* ground = world.CreateBody(TPhysBodyDef::Static(TVec2(0.0f, -1.0f)));
    if (body) *body = ground;
    return world.CreateShape(ground, TPhysShapeDef::Box(95.0f, 1.0f));
}

b2Body* AddBox(TPhysWorld& world, TVec2 position, float halfSize, b2Fixture** fixture = nullptr) {
    b2Body* body = world.CreateBody(TPhysBodyDef::Dynamic(position));
    b2Fixture* shape = world.CreateShape(body, TPhysShapeDef::Box(halfSize, halfSize).Density(1.0f));
    TPhysParts::SetMassFromShapes(body);
    if (fixture) *fixture = shape;
    return body;
}

bool Involves(ContactPoint const& point, b2Fixture const* a, b2Fixture const* b) {
    return (point.mShape1 == a && point.mShape2 == b) || (point.mShape1 == b && point.mShape2 == a);
}

}  // namespace

TEST(PhysWorld, ContactIsRecordedOnlyInTheStepItBegins) {
    TPhysWorld world;
    b2Fixture* ground = AddGround(world);
    b2Fixture* box = nullptr;
    AddBox(world, TVec2(0.0f, 1.5f), 0.5f, &box);

    int landingStep = -1;
    for (int step = 0; step < 200; ++step) {
        world.Update(kStep, kIterations);
        if (landingStep < 0 && world.GetContactCount() > 0) {
            landingStep = step;
            // A flat box lands on both corners at once: two points, each between box and ground,
            // the normal upright, the points on the ground's top face.
            ASSERT_EQ(2u, world.GetContactCount());
            for (uint32_t i = 0; i < world.GetContactCount(); ++i) {
                ContactPoint const& point = world.GetContact(i);
                EXPECT_TRUE(Involves(point, ground, box));
                EXPECT_NEAR(1.0f, std::fabs(point.mNormalY), 1e-4);
                EXPECT_NEAR(0.0f, point.mPositionY, 0.05);
                EXPECT_EQ(0u, point.mState);
            }
            EXPECT_NE(world.GetContact(0).mId, world.GetContact(1).mId);
        } else if (landingStep >= 0) {
            // Resting on the ground, awake or asleep, it begins nothing.
            EXPECT_EQ(0u, world.GetContactCount()) << "step " << step << ", landed at " << landingStep;
        }
    }
    EXPECT_GE(landingStep, 0);
}

TEST(PhysWorld, BodiesPlacedAtRestOnEachOtherRecordNothing) {
    TPhysWorld world;
    AddGround(world);
    b2Body* lower = AddBox(world, TVec2(0.0f, 0.5f), 0.5f);
    b2Body* upper = AddBox(world, TVec2(0.0f, 1.5f), 0.5f);
    TPhysParts::PutToSleep(lower);
    TPhysParts::PutToSleep(upper);
    for (int step = 0; step < 30; ++step) {
        world.Update(kStep, kIterations);
        EXPECT_EQ(0u, world.GetContactCount());
    }
    // Asleep until something touches them.
    EXPECT_TRUE(TPhysParts::IsSleeping(lower));
    EXPECT_NEAR(1.5f, TPhysParts::GetPosition(upper).y, 1e-6);
}

TEST(PhysWorld, BufferHoldsTheFirst1024PointsOfAStep) {
    TPhysWorld world;
    AddGround(world);
    // 600 small boxes land side by side in the same step: 1200 points begin.
    for (int i = 0; i < 600; ++i) AddBox(world, TVec2(-89.85f + 0.3f * i, 0.3f), 0.1f);
    uint32_t most = 0;
    for (int step = 0; step < 20; ++step) {
        world.Update(kStep, kIterations);
        most = std::max(most, world.GetContactCount());
    }
    EXPECT_EQ(TPhysWorld::kMaxContacts, most);

    // With the buffer full, a further point changes neither the buffer nor the count.
    TPhysWorld full;
    ContactPoint point{};
    for (uint32_t i = 0; i < TPhysWorld::kMaxContacts; ++i) {
        point.mId = i;
        full.RecordContact(point);
    }
    point.mId = 5000;
    full.RecordContact(point);
    EXPECT_EQ(TPhysWorld::kMaxContacts, full.GetContactCount());
    EXPECT_EQ(TPhysWorld::kMaxContacts - 1, full.GetContact(TPhysWorld::kMaxContacts - 1).mId);
    // The next step starts the buffer again.
    full.Update(kStep, kIterations);
    EXPECT_EQ(0u, full.GetContactCount());
}

TEST(PhysWorld, SensorOverlapGivesOneRecord) {
    TPhysWorld world;
    b2Body* sensorBody = world.CreateBody(TPhysBodyDef::Static(TVec2(0.0f, -5.0f)));
    b2Fixture* sensor = world.CreateShape(sensorBody, TPhysShapeDef::Box(3.0f, 1.0f).Sensor().Group(999));
    b2Body* ball = world.CreateBody(TPhysBodyDef::Dynamic(TVec2(0.5f, 0.0f)));
    b2Fixture* round = world.CreateShape(ball, TPhysShapeDef::Circle(0.5f, TVec2()).Density(1.0f));
    TPhysParts::SetMassFromShapes(ball);

    int records = 0;
    for (int step = 0; step < 60; ++step) {
        world.Update(kStep, kIterations);
        for (uint32_t i = 0; i < world.GetContactCount(); ++i) {
            ContactPoint const& point = world.GetContact(i);
            ++records;
            EXPECT_TRUE(Involves(point, sensor, round));
            EXPECT_EQ(0.0f, point.mNormalX);
            EXPECT_EQ(0.0f, point.mNormalY);
            EXPECT_EQ(0u, point.mId);
            EXPECT_NEAR(0.5f, point.mPositionX, 1e-4);  // the overlap's centre
            EXPECT_GT(point.mPositionY, -6.0f);
            EXPECT_LT(point.mPositionY, -4.0f);
            b2Fixture* other = point.mShape1 == sensor ? point.mShape2 : point.mShape1;
            EXPECT_EQ(ball, TPhysParts::GetBody(other));
            EXPECT_TRUE(TPhysParts::IsSensor(sensor));
        }
    }
    // The ball falls through: one overlap, one record.
    EXPECT_EQ(1, records);
    EXPECT_LT(TPhysParts::GetPosition(ball).y, -7.0f);
}

TEST(PhysWorld, AddBodySetsTheWorldBeforeCreateAndHangsTheSpriteAfter) {
    TPhysWorld world;
    bool created = false;
    ProbeBody body([&](ProbeBody& self) {
        created = true;
        EXPECT_EQ(&world, self.GetWorld());
        EXPECT_EQ(nullptr, self.GetSprite()->mParent);
        self.AddSprite(TSprite::Create(3));
    });
    EXPECT_EQ(nullptr, body.GetWorld());
    world.AddBody(&body);
    EXPECT_TRUE(created);
    EXPECT_EQ(world.GetRootSprite().get(), body.GetSprite()->mParent);
    ASSERT_EQ(1u, body.GetSprite()->mChildren.size());
    EXPECT_EQ(3, body.GetSprite()->mChildren[0]->mLayer);
}

TEST(PhysWorld, TurnedBodyIsDrawnTurnedTheOtherWayAtTenPixelsAUnit) {
    TPhysWorld world;
    b2Body* body = world.CreateBody(TPhysBodyDef::Dynamic(TVec2(2.0f, 3.0f), static_cast<float>(M_PI / 2)));
    boost::shared_ptr<TSprite> sprite = TSprite::Create(0);
    sprite->mDrawSpec.mCenter = TVec2(7.0f, 9.0f);
    sprite->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    sprite->mDrawSpec.mAlpha = 0.25f;
    TPhysBody::PlaceSprite(*sprite, body);

    TDrawSpec const& spec = sprite->mDrawSpec;
    EXPECT_EQ(TVec2(7.0f, 9.0f).x, spec.mCenter.x);
    EXPECT_EQ(9.0f, spec.mCenter.y);
    EXPECT_EQ(static_cast<uint32_t>(TDrawSpec::kUseCenter), spec.mFlags);
    EXPECT_EQ(1.0f, spec.mAlpha);
    // The body's origin at (20, -30) pixels; its x axis, turned a quarter counter-clockwise
    // in the world (up), points up on the screen too: (0, -1) in pixels.
    TVec2 const origin = TVec2(0.0f, 0.0f) * spec.mMatrix;
    TVec2 const xAxis = TVec2(10.0f, 0.0f) * spec.mMatrix;
    EXPECT_NEAR(20.0f, origin.x, 1e-4);
    EXPECT_NEAR(-30.0f, origin.y, 1e-4);
    EXPECT_NEAR(20.0f, xAxis.x, 1e-4);
    EXPECT_NEAR(-40.0f, xAxis.y, 1e-4);
}

TEST(PhysWorld, BodyLeavingTheBoundsFreezes) {
    TPhysWorld world;
    b2Body* body = AddBox(world, TVec2(0.0f, -95.0f), 0.5f);
    b2Body* kept = AddBox(world, TVec2(10.0f, 50.0f), 0.5f);
    for (int step = 0; step < 60; ++step) world.Update(kStep, kIterations);
    EXPECT_TRUE(TPhysParts::IsFrozen(body));
    EXPECT_FALSE(TPhysParts::IsFrozen(kept));
    float const frozenAt = TPhysParts::GetPosition(body).y;
    EXPECT_LT(frozenAt, -99.0f);
    EXPECT_GT(frozenAt, -102.0f);
    for (int step = 0; step < 10; ++step) world.Update(kStep, kIterations);
    EXPECT_EQ(frozenAt, TPhysParts::GetPosition(body).y);
}

TEST(PhysWorld, PolygonsTakeAnyWindingAndRefuseWhatHasNoArea) {
    std::string log;
    SetDbgSink([&](char const* line) { log += std::string(line) + "\n"; });
    TPhysWorld world;
    b2Body* body = world.CreateBody(TPhysBodyDef::Dynamic(TVec2()));
    // Clockwise and counter-clockwise squares both make shapes.
    EXPECT_NE(nullptr, world.CreateShape(body, TPhysShapeDef::Polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}})));
    EXPECT_NE(nullptr, world.CreateShape(body, TPhysShapeDef::Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}})));
    struct Case {
        char const* what;
        std::vector<TVec2> points;
    } const cases[] = {
        {"two points", {{0, 0}, {1, 0}}},
        {"points on one line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"one point thrice", {{1, 1}, {1, 1}, {1, 1}}},
        {"nine points", {{0, 0}, {1, 0}, {2, 1}, {2, 2}, {1, 3}, {0, 3}, {-1, 2}, {-1, 1}, {-0.5f, 0.2f}}},
    };
    for (Case const& c : cases) {
        log.clear();
        EXPECT_EQ(nullptr,
                  world.CreateShape(body, TPhysShapeDef::Polygon(c.points.data(), int(c.points.size()))))
            << c.what;
        EXPECT_NE(std::string::npos, log.find("polygon")) << c.what;
    }
    SetDbgSink(nullptr);
    TPhysParts::SetMassFromShapes(body);
    world.Update(kStep, kIterations);
}
