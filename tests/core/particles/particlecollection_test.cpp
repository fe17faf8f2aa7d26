#include "core/particles/particlecollection.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ParticleCollection, BorrowedRowsStartFreeWithTheLastRowFirst) {
    float storage[30] = {};
    TParticleCollection collection;
    ASSERT_TRUE(collection.InitNumParticles(3, 10, storage));
    EXPECT_EQ(collection.GetCount(), 0);
    EXPECT_EQ(collection.GetCapacity(), 3);
    EXPECT_EQ(collection.GetStride(), 40u);
    EXPECT_EQ(collection.GetFree(), (std::list<float*>{storage + 20, storage + 10, storage}));

    // Births take free rows from the front and put them at the front of the live list.
    EXPECT_EQ(collection.Birth(), storage + 20);
    EXPECT_EQ(collection.Birth(), storage + 10);
    EXPECT_EQ(collection.GetLive(), (std::list<float*>{storage + 10, storage + 20}));
    EXPECT_EQ(collection.GetCount(), 2);
    // A death puts the row at the front of the free list and gives the next live row.
    auto next = collection.Death(collection.GetLive().begin());
    EXPECT_EQ(*next, storage + 20);
    EXPECT_EQ(collection.GetFree(), (std::list<float*>{storage + 10, storage}));
    EXPECT_EQ(collection.GetCount(), 1);
    EXPECT_EQ(collection.Birth(), storage + 10);
    EXPECT_EQ(collection.Birth(), storage);
    EXPECT_EQ(collection.Birth(), nullptr);
    EXPECT_EQ(collection.GetCount(), 3);

    collection.Reset();
    EXPECT_EQ(collection.GetStorage(), nullptr);
    EXPECT_EQ(collection.GetCapacity(), 0);
    EXPECT_EQ(collection.GetStride(), 0u);
    EXPECT_TRUE(collection.GetLive().empty());
    EXPECT_TRUE(collection.GetFree().empty());
}

TEST(ParticleCollection, OwnedStorageAndRefusals) {
    TParticleCollection collection;
    ASSERT_TRUE(collection.InitNumParticles(4, 3, nullptr));
    ASSERT_NE(collection.GetStorage(), nullptr);
    EXPECT_EQ(collection.GetFree().front(), collection.GetStorage() + 9);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(collection.GetStorage()[i], 0.0f);
    // Sizing again drops the old rows.
    ASSERT_TRUE(collection.InitNumParticles(2, 3, nullptr));
    EXPECT_EQ(collection.GetFree().size(), 2u);
    EXPECT_FALSE(collection.InitNumParticles(-1, 3, nullptr));
    EXPECT_EQ(collection.GetCapacity(), 0);
    EXPECT_TRUE(collection.GetFree().empty());
}
