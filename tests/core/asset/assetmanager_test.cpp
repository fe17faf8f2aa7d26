/*
 * Checks how assets tell their kind at run time and how the registry finds them by key. Three
 * small classes stand for a kind, a kind derived from it and an unrelated one, so that casts are
 * tried up, down and across. In the registry tests the local shared pointers are the owners, which
 * shows the moment an entry expires. Registries are locals too: the first one alive is the
 * instance, so one that outlived its test would upset the next.
 */
#include "core/asset/assetmanager.h"

#include <gtest/gtest.h>

#include <set>

namespace {
class TPicture : public TAsset {
    VELMORA_CLASS_IDENTITY(TPicture, TAsset)
};

class TMovingPicture : public TPicture {
    VELMORA_CLASS_IDENTITY(TMovingPicture, TPicture)
};

class TNoise : public TAsset {
    VELMORA_CLASS_IDENTITY(TNoise, TAsset)
};
}  // namespace

TEST(AssetIdentity, ClassIdsAreDistinctAndKindsFollowTheBases) {
    std::set<int> ids{TAsset::ClassId(), TPicture::ClassId(), TMovingPicture::ClassId(), TNoise::ClassId()};
    EXPECT_EQ(4u, ids.size());
    EXPECT_EQ(TPicture::ClassId(), TPicture::ClassId());

    // Held through the base pointer, so the name and the kind have to come from the object and not
    // from the static type.
    boost::shared_ptr<TAsset> moving(new TMovingPicture);
    EXPECT_STREQ("TMovingPicture", moving->GetTypeName());
    EXPECT_TRUE(moving->IsKindOf(TMovingPicture::ClassId()));
    EXPECT_TRUE(moving->IsKindOf(TPicture::ClassId()));
    EXPECT_TRUE(moving->IsKindOf(TAsset::ClassId()));
    EXPECT_FALSE(moving->IsKindOf(TNoise::ClassId()));
}

TEST(AssetIdentity, GetCastTestsTheKind) {
    boost::shared_ptr<TAsset> picture(new TPicture);
    boost::shared_ptr<TAsset> moving(new TMovingPicture);

    EXPECT_FALSE(picture->GetCast<TNoise>());
    EXPECT_FALSE(picture->GetCast<TMovingPicture>());
    EXPECT_EQ(picture.get(), picture->GetCast<TPicture>().get());
    // A moving picture is a picture.
    boost::shared_ptr<TPicture> asPicture = moving->GetCast<TPicture>();
    ASSERT_TRUE(asPicture);
    EXPECT_EQ(moving.get(), asPicture.get());
    // The cast shares the count of the original, giving two owners. A separate count would delete
    // the object twice.
    EXPECT_EQ(2, moving.use_count());

    EXPECT_FALSE(TAsset::GetCast<TPicture>(boost::shared_ptr<TAsset>()));
    EXPECT_EQ(moving.get(), TAsset::GetCast<TMovingPicture>(moving).get());
}

TEST(AssetIdentity, GetCastOfAnAssetNoSharedPointerOwnsIsEmpty) {
    // The kind matches, but a stack object has no owner to share, so the cast comes back empty.
    TPicture loose;
    EXPECT_FALSE(loose.GetCast<TPicture>());
}

TEST(AssetManager, HoldsWeakReferencesOnly) {
    TAssetManager registry;
    ASSERT_EQ(&registry, TAssetManager::GetInstance());

    boost::shared_ptr<TAsset> picture(new TPicture);
    registry.AddAsset("room/hall.png:tex", picture);
    EXPECT_EQ(1, picture.use_count());
    EXPECT_EQ(picture.get(), registry.GetAsset("room/hall.png:tex").get());
    // Keys are compared exactly.
    EXPECT_FALSE(registry.GetAsset("Room/hall.png:tex"));
    EXPECT_FALSE(registry.GetAsset("room/hall.png"));

    picture.reset();
    EXPECT_FALSE(registry.GetAsset("room/hall.png:tex"));
    EXPECT_EQ(1u, registry.GetEntryCount());  // expired, still listed until replaced or removed
    registry.RemoveAsset("room/hall.png:tex");
    // Removing a key that was never added changes nothing.
    registry.RemoveAsset("never/added");
    EXPECT_EQ(0u, registry.GetEntryCount());
}

TEST(AssetManager, AddingUnderALiveNameReplacesTheEntry) {
    TAssetManager registry;
    boost::shared_ptr<TAsset> first(new TPicture);
    boost::shared_ptr<TAsset> second(new TNoise);
    registry.AddAsset("shared", first);
    registry.AddAsset("shared", second);
    EXPECT_EQ(second.get(), registry.GetAsset("shared").get());
    EXPECT_EQ(1, first.use_count());  // the earlier asset stays valid for its holders

    // An asset may be listed under several keys; an empty pointer may be recorded.
    registry.AddAsset("alias", second);
    EXPECT_EQ(second.get(), registry.GetAsset("alias").get());
    registry.AddAsset("alias", boost::shared_ptr<TAsset>());
    EXPECT_FALSE(registry.GetAsset("alias"));
}

TEST(AssetManager, TheFirstRegistryIsTheInstanceUntilItGoes) {
    EXPECT_EQ(nullptr, TAssetManager::GetInstance());
    {
        // Locals go in reverse order, so the instance itself is the last to be destroyed.
        TAssetManager first;
        TAssetManager second;
        EXPECT_EQ(&first, TAssetManager::GetInstance());
    }
    EXPECT_EQ(nullptr, TAssetManager::GetInstance());
}
