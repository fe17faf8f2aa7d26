// Sprite trees: layer order, composition of draw specs, depth limits, adoption, changes
// made while a tree draws, lifetime and the kind-tested cast.
#include <cmath>
#include <functional>

#include "core/platform/platform.h"
#include "spritefixture.h"

namespace {

// A sprite that runs an action after it has drawn, as animated and effect sprites change
// trees from inside their Draw.
class TActionSprite : public TSprite {
    // This identity is what the last test relies on: GetTypeName answers "TActionSprite", IsKindOf
    // accepts TSprite's id as well, and GetCast can tell this kind from a plain TSprite.
    VELMORA_CLASS_IDENTITY(TActionSprite, TSprite)
public:
    TActionSprite(int layer, std::function<void(TActionSprite*)> action) : TSprite(layer), mAction(action) {}
    // The base call draws this sprite and its children first, so the action runs while the parent
    // is still in the middle of walking its own child list. Nothing is read from this object after
    // the action returns, because the action may have detached the sprite from its parent.
    void Draw(TDrawSpec const& parentSpec, int depth) override {
        TSprite::Draw(parentSpec, depth);
        if (mAction) mAction(this);
    }
    std::function<void(TActionSprite*)> mAction;
};

// Joins the texture names in the order of mChildren, which is the sorted layer order. Every child
// must carry a texture made by MakeMemTexture: the pointer is dereferenced unchecked and Mem
// reinterprets what it points to.
std::string ChildNames(TSprite const& parent) {
    std::string out;
    for (auto const& child : parent.mChildren) out += (out.empty() ? "" : " ") + Mem(*child->mTexture).name;
    return out;
}

TEST_F(SpriteTest, ChildrenOfOneLayerKeepTheOrderOfAdding) {
    auto root = Sprite("root", 0);
    auto a = Sprite("a", 0), b = Sprite("b", 0), c = Sprite("c", -1), d = Sprite("d", 2), e = Sprite("e", 0);
    // e comes last but has layer 0, so it lands before d (layer 2) and behind a and b, which share
    // its layer.
    for (auto const& s : {a, b, c, d, e}) root->AddChild(s);
    EXPECT_EQ(ChildNames(*root), "c a b e d");

    root->Draw(TDrawSpec(), -1);
    EXPECT_EQ(DrawOrder(), "c root a b e d");

    // An unchanged layer leaves the order; a real change re-sorts, after the equal ones.
    a->SetLayer(0);
    EXPECT_EQ(ChildNames(*root), "c a b e d");
    a->SetLayer(2);
    EXPECT_EQ(ChildNames(*root), "c b e a d");  // stable: a was before d
    d->SetLayer(-5);
    EXPECT_EQ(ChildNames(*root), "d c b e a");

    // Adding a sprite that is already a child changes nothing.
    root->AddChild(b);
    EXPECT_EQ(ChildNames(*root), "d c b e a");
}

TEST_F(SpriteTest, OnlyNegativeLayersDrawBeneathTheParentsTexture) {
    auto root = Sprite("root", 0);
    root->AddChild(Sprite("zero", 0));
    root->AddChild(Sprite("minus1", -1));
    root->AddChild(Sprite("minus3", -3));
    root->AddChild(Sprite("plus1", 1));
    auto mid = Sprite("mid", -2);
    mid->AddChild(Sprite("midunder", -1));
    mid->AddChild(Sprite("midover", 0));
    root->AddChild(mid);
    // The children sort to minus3, mid, minus1, zero, plus1. A layer counts only among siblings:
    // midover has layer 0, yet it is drawn before root, since the whole of mid's subtree is
    // finished before minus1 has its turn.
    root->Draw(TDrawSpec(), -1);
    EXPECT_EQ(DrawOrder(), "minus3 midunder mid midover minus1 root zero plus1");
}

// Depth is the number of levels drawn below the sprite itself: 0 draws the root alone and -1 sets
// no limit. As child has layer -1, it and its grandchild come before root.
TEST_F(SpriteTest, DepthLimitsTheLevelsDrawn) {
    auto root = Sprite("root", 0);
    auto child = Sprite("child", -1);
    child->AddChild(Sprite("grandchild", 0));
    root->AddChild(child);
    struct Case {
        int depth;
        char const* drawn;
    } const cases[] = {
        {0, "root"}, {1, "child root"}, {2, "child grandchild root"}, {-1, "child grandchild root"}};
    for (Case const& c : cases) {
        // The draw log is one static list for the whole program, so without this the names of the
        // former case would be counted again.
        SpriteDraws().clear();
        root->Draw(TDrawSpec(), c.depth);
        EXPECT_EQ(DrawOrder(), c.drawn) << "depth " << c.depth;
    }
}

TEST_F(SpriteTest, HiddenSpritesDrawNothingBeneathThem) {
    auto root = Sprite("root", 0);
    auto hidden = Sprite("hidden", 0);
    hidden->AddChild(Sprite("under-hidden", 0));
    root->AddChild(hidden);
    root->AddChild(Sprite("shown", 1));
    hidden->SetVisible(false);
    root->Draw(TDrawSpec(), -1);
    EXPECT_EQ(DrawOrder(), "root shown");
    root->SetVisible(false);
    SpriteDraws().clear();
    root->Draw(TDrawSpec(), -1);
    EXPECT_EQ(DrawOrder(), "");
}

// Compares the x and y of the two axis columns and of the translation; the third components are
// left out. The tolerance is needed because a quarter turn by a float M_PI / 2 gives a cosine that
// is not exactly zero.
void ExpectMatrix(TMat3 const& m, float const (&expected)[6], std::string const& what) {
    float const actual[6] = {m[0].x, m[0].y, m[1].x, m[1].y, m[2].x, m[2].y};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " element " << i;
}

TEST_F(SpriteTest, DrawSpecsComposeDownAThreeLevelTree) {
    auto a = Sprite("a", 0), b = Sprite("b", 0), c = Sprite("c", 0);
    a->mDrawSpec.mMatrix.Rotate(static_cast<float>(M_PI / 2));
    // The translation is assigned after Rotate, so it is exactly (10, 0) whatever the rotation did
    // to that column.
    a->mDrawSpec.mMatrix[2] = TVec3(10, 0, 1);
    a->mDrawSpec.mAlpha = 0.5f;
    a->mDrawSpec.mBlendMode = 2;
    a->mDrawSpec.mFlags = TDrawSpec::kFlipHorizontal | TDrawSpec::kUseCenter;
    a->mDrawSpec.mCenter = TVec2(1, 2);
    b->mDrawSpec.mMatrix[2] = TVec3(0, 4, 1);
    b->mDrawSpec.mAlpha = 0.5f;
    b->mDrawSpec.mColor = TColor(1, 0, 0, 1);
    c->mDrawSpec.mMatrix[2] = TVec3(3, 0, 1);
    c->mDrawSpec.mFlags = TDrawSpec::kFlipVertical;
    c->mDrawSpec.mBlendMode = 4;
    a->AddChild(b);
    b->AddChild(c);

    // The place of the tree: at (100, 50), scaled by 2, flipped left-right, alpha 0.8.
    a->Draw(TDrawSpec(TVec2(100, 50), 0.8f, 2.0f, TDrawSpec::kFlipHorizontal), -1);
    ASSERT_EQ(DrawOrder(), "a b c");
    // These references point into the draw log's vector, so nothing may be drawn until the checks
    // below are done: another entry could move the storage.
    TDrawSpec const& sa = SpriteDraws()[0].spec;
    TDrawSpec const& sb = SpriteDraws()[1].spec;
    TDrawSpec const& sc = SpriteDraws()[2].spec;

    // Each sprite's own transform first, then its parent's.
    ExpectMatrix(sa.mMatrix, {0, 2, -2, 0, 120, 50}, "a");
    // b stands at (0, 4) in a's space. With a's y axis at (-2, 0) on the screen that is (-8, 0),
    // and added to a's place (120, 50) it gives (112, 50).
    ExpectMatrix(sb.mMatrix, {0, 2, -2, 0, 112, 50}, "b");
    // c is 3 along b's x axis, which is (0, 2) on the screen: (112, 50) + (0, 6) = (112, 56).
    ExpectMatrix(sc.mMatrix, {0, 2, -2, 0, 112, 56}, "c");
    // Alphas multiply down the tree: 0.8 * 0.5 = 0.4 for a, 0.4 * 0.5 = 0.2 for b, and c with its
    // own 1 stays at 0.2.
    EXPECT_FLOAT_EQ(sa.mAlpha, 0.4f);
    EXPECT_FLOAT_EQ(sb.mAlpha, 0.2f);
    EXPECT_FLOAT_EQ(sc.mAlpha, 0.2f);
    // The parent's flips toggle the child's: a's own flip is undone by the place's.
    EXPECT_EQ(sa.mFlags, uint32_t(TDrawSpec::kUseCenter));
    // b has no flags of its own. The two horizontal flips above it have cancelled out, and
    // kUseCenter is not handed down.
    EXPECT_EQ(sb.mFlags, 0u);
    EXPECT_EQ(sc.mFlags, uint32_t(TDrawSpec::kFlipVertical));
    // An unset blend mode takes the parent's; colour and centre stay each sprite's own.
    EXPECT_EQ(sa.mBlendMode, 2);
    EXPECT_EQ(sb.mBlendMode, 2);
    EXPECT_EQ(sc.mBlendMode, 4);
    EXPECT_FLOAT_EQ(sb.mColor.g, 0.0f);
    EXPECT_FLOAT_EQ(sc.mColor.g, 1.0f);
    EXPECT_FLOAT_EQ(sa.mCenter.y, 2.0f);
    EXPECT_FLOAT_EQ(sb.mCenter.y, 0.0f);
}

// In each case b's action changes the tree halfway through root's pass over its children. A
// sibling taken away before its turn is not drawn, one already drawn stays in the log, and a b
// that moves to layer 5 is not drawn a second time in that pass.
TEST_F(SpriteTest, ChildrenRemovedWhileTheTreeDrawsAreHandled) {
    struct Case {
        char const* name;
        std::function<void(TActionSprite*, TSprite* root, std::vector<boost::shared_ptr<TSprite>>&)> action;
        char const* drawn;
        char const* left;
    } const cases[] = {
        {"itself",
         [](TActionSprite* self, TSprite* root, auto&) { root->RemoveChild(self->GetCast<TSprite>()); },
         "a b c d", "a c d"},
        {"the next sibling", [](TActionSprite*, TSprite* root, auto& s) { root->RemoveChild(s[2]); }, "a b d",
         "a b d"},
        {"an earlier sibling", [](TActionSprite*, TSprite* root, auto& s) { root->RemoveChild(s[0]); },
         "a b c d", "b c d"},
        {"itself and the next",
         [](TActionSprite* self, TSprite* root, auto& s) {
             root->RemoveChild(s[2]);
             // The pointer made by GetCast shares ownership, so b stays alive at least until
             // RemoveChild returns, even though root held it alone.
             root->RemoveChild(self->GetCast<TSprite>());
         },
         "a b d", "a d"},
        {"every child", [](TActionSprite*, TSprite* root, auto&) { root->RemoveChildren(); }, "a b", ""},
        {"by a new layer", [](TActionSprite* self, TSprite*, auto&) { self->SetLayer(5); }, "a b c d",
         "a c d b"},
        {"a sibling moved away", [](TActionSprite*, TSprite*, auto& s) { s[4]->AddChild(s[3]); }, "a b c",
         "a b c"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteDraws().clear();
        auto root = TSprite::Create(0, boost::shared_ptr<TTexture>());
        auto other = TSprite::Create(0, boost::shared_ptr<TTexture>());
        std::vector<boost::shared_ptr<TSprite>> sprites;
        TSprite* rootPtr = root.get();
        boost::shared_ptr<TActionSprite> b(new TActionSprite(0, nullptr));
        // The constructor leaves the sprite without a texture, and both the draw log and
        // ChildNames take their names from it.
        b->SetTexture(MakeMemTexture("b", 4, 4));
        // The actions use these positions: 0 is a, 2 is c, 3 is d, and 4 is a spare parent that is
        // never put under root. Position 1 is emptied before the draw, so actions reach b through
        // self.
        sprites = {Sprite("a", 0), b, Sprite("c", 0), Sprite("d", 0), other};
        // The captures by reference hold because the action runs within the same turn of the loop.
        // No shared pointer to b itself is captured, which would keep b alive through its own
        // closure.
        b->mAction = [&c, &sprites, rootPtr](TActionSprite* self) {
            // Copied out first: clearing the action (it runs once) destroys this closure.
            auto action = c.action;
            TSprite* root = rootPtr;
            auto* list = &sprites;
            self->mAction = nullptr;
            // The closure is gone by now, so this call may use only the locals and the parameter.
            action(self, root, *list);
        };
        for (int i = 0; i < 4; ++i) root->AddChild(sprites[i]);
        // b is held only by its parent while it removes itself.
        b.reset();
        sprites[1].reset();
        root->Draw(TDrawSpec(), -1);
        EXPECT_EQ(DrawOrder(), c.drawn);
        EXPECT_EQ(ChildNames(*root), c.left);
        for (auto const& child : root->mChildren) EXPECT_EQ(child->mParent, root.get());
        SpriteDraws().clear();
        // The second pass has no action left to run. Root has no texture and no child has a
        // negative layer, so the names drawn must equal the child list.
        root->Draw(TDrawSpec(), -1);
        EXPECT_EQ(DrawOrder(), c.left);
    }
}

TEST_F(SpriteTest, AddingMovesAChildFromItsFormerParent) {
    auto first = Sprite("first", 0), second = Sprite("second", 0), child = Sprite("child", 0);
    first->AddChild(child);
    second->AddChild(child);
    EXPECT_TRUE(first->mChildren.empty());
    EXPECT_EQ(child->mParent, second.get());
    // RemoveChild answers false for a sprite that is not its child, and the link to second stays,
    // as the next line shows.
    EXPECT_FALSE(first->RemoveChild(child));
    EXPECT_TRUE(second->RemoveChild(child));
    EXPECT_EQ(child->mParent, nullptr);
    EXPECT_TRUE(second->mChildren.empty());
}

TEST_F(SpriteTest, ASpriteCannotBeAddedUnderItself) {
    auto root = Sprite("root", 0), child = Sprite("child", 0), grandchild = Sprite("grandchild", 0);
    root->AddChild(child);
    child->AddChild(grandchild);
    grandchild->AddChild(root);
    root->AddChild(root);
    EXPECT_EQ(root->mParent, nullptr);
    EXPECT_TRUE(grandchild->mChildren.empty());
    // Each of the two refused calls, the cycle through grandchild and the sprite under itself,
    // writes one line to the debug sink.
    EXPECT_EQ(mLog.size(), 2u);
    // With no depth limit, a cycle in the tree would keep this draw from ever ending.
    root->Draw(TDrawSpec(), -1);
    EXPECT_EQ(DrawOrder(), "root child grandchild");
}

TEST_F(SpriteTest, LifetimeCountsSpritesAndFreesOrphans) {
    // The count is global, so a sprite still alive from elsewhere would upset every number below;
    // hence the test stops here at once.
    ASSERT_EQ(gSpriteCount, 0);
    boost::shared_ptr<TSprite> survivor = Sprite("survivor", 0);
    boost::weak_ptr<TSprite> dropped;
    {
        auto parent = Sprite("parent", 0);
        auto child = Sprite("child", 0);
        // A weak pointer watches the child without owning it, which leaves parent as its only
        // owner once the block ends.
        dropped = child;
        parent->AddChild(child);
        parent->AddChild(survivor);
        EXPECT_EQ(gSpriteCount, 3);
        EXPECT_EQ(TPlatform::GetConfig("current_sprite_count", ""), "3");
    }
    // The child nobody else held died with its parent; the other lost its parent.
    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(survivor->mParent, nullptr);
    EXPECT_EQ(gSpriteCount, 1);
    EXPECT_EQ(TPlatform::GetConfig("current_sprite_count", ""), "1");

    // The pick target lives while any sprite does.
    gPickTarget = MakeMemTexture("pick", 4, 4);
    // Dropping the last sprite takes the count from 1 to 0, and that also releases the global pick
    // target set above.
    survivor.reset();
    EXPECT_EQ(gSpriteCount, 0);
    EXPECT_EQ(TPlatform::GetConfig("current_sprite_count", ""), "0");
    EXPECT_FALSE(gPickTarget);
}

TEST_F(SpriteTest, GetCastSharesOwnershipOnlyWithTheRightKind) {
    boost::shared_ptr<TSprite> plain = TSprite::Create(3, MakeMemTexture("t", 2, 2));
    boost::shared_ptr<TSprite> action(new TActionSprite(0, nullptr));
    EXPECT_STREQ(plain->GetTypeName(), "TSprite");
    EXPECT_STREQ(action->GetTypeName(), "TActionSprite");
    EXPECT_EQ(plain->mLayer, 3);
    ASSERT_TRUE(plain->mTexture);

    EXPECT_FALSE(plain->GetCast<TActionSprite>());
    boost::shared_ptr<TActionSprite> cast = action->GetCast<TActionSprite>();
    ASSERT_TRUE(cast);
    EXPECT_EQ(cast.get(), action.get());
    // A count of 2 shows that the cast joined the existing ownership. A second, separate owner of
    // the same pointer would leave it at 1 and delete the sprite twice.
    EXPECT_EQ(action.use_count(), 2);
    EXPECT_EQ(action->GetCast<TSprite>(), action);
    // The static form takes the pointer as an argument, so an empty one can be passed and comes
    // back empty.
    EXPECT_FALSE(TSprite::GetCast<TActionSprite>(boost::shared_ptr<TSprite>()));
    EXPECT_NE(TSprite::ClassId(), TActionSprite::ClassId());
    EXPECT_TRUE(action->IsKindOf(TSprite::ClassId()));
    EXPECT_FALSE(plain->IsKindOf(TActionSprite::ClassId()));

    // A sprite that no shared pointer owns has no shared self to hand out.
    TSprite onStack(0);
    EXPECT_FALSE(onStack.GetCast<TSprite>());
}

}  // namespace
