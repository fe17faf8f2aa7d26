// The part-group chooser of a part-picture card: where its cells sit and which take clicks,
// the highlighted and checked cells as groups are shown and finished, a click that changes the
// group on the card, and miniatures made again from the whole group after textures are rebuilt.
#include "clues/redcardchoosesystem.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/texttexture.h"
#include "clues/card.h"
#include "clues/carddeck.h"
#include "clues/cardredelement.h"
#include "clues/cardview.h"
#include "clues/cluesystem.h"
#include "core/math/color32.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "ho/support/cluetestsupport.h"

namespace {

// A clue system showing the room "attic" with one open part-picture card.
struct TChooserCard {
    explicit TChooserCard(std::vector<TClueObject> const& objects) {
        std::vector<std::unique_ptr<cdb_Card>> cards;
        cards.push_back(ClueCard("card3", 2, true, objects));
        clues.AddClueList(ClueDeck("attic", std::move(cards)));
        clues.SetActiveRoom("attic");
    }
    TCardView& View() { return *clues.GetActiveDeck()->GetCards()[0]->GetCardView(); }
    TRedCardChooseSystem& Chooser() { return *View().GetChooser(); }
    TRedCardChooseSystem_component& Cell(std::string const& name) {
        for (auto const& cell : Chooser().GetCells())
            if (cell->mName == name.c_str()) return *cell;
        throw std::runtime_error("no cell " + name);
    }
    bool Highlighted(std::string const& name) {
        TRedCardChooseSystem_component& cell = Cell(name);
        return Chooser().GetSelectionSprite()->mParent == cell.mSprite.get() && !cell.mFrameSprite->mVisible;
    }
    std::string Shown() { return View().GetVisibleList().back()->mName.c_str(); }
    // A click at the row's point (x, y), made relative to the card as the card passes it on.
    void ClickRow(float x, float y) {
        TVec3 const& view = View().GetSprite()->mDrawSpec.mMatrix[2];
        TVec3 const& row = Chooser().GetSprite()->mDrawSpec.mMatrix[2];
        View().OnMouseDown(
            TPoint(static_cast<int>(view.x + row.x + x), static_cast<int>(view.y + row.y + y)));
    }
    void Tick(float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.013f) clues.Update(0.013f);
    }
    TClueSystem clues;
};

// Part objects "<group><n>", n parts to each group, their pictures the sample's silhouettes.
std::vector<TClueObject> PartGroups(std::vector<std::pair<std::string, int>> const& groups) {
    char const* const pictures[] = {"sil_book", "sil_globe", "sil_quill"};
    std::vector<TClueObject> objects;
    for (auto const& [group, count] : groups)
        for (int i = 1; i <= count; ++i)
            objects.push_back({group + std::to_string(i), "", "", "", "", group, pictures[(i - 1) % 3]});
    return objects;
}

int InkedTexels(boost::shared_ptr<TTexture> const& texture) {
    TColor32* texels = nullptr;
    unsigned int pitch = 0;
    if (!texture || !texture->Lock(&texels, &pitch)) return -1;
    int inked = 0;
    for (unsigned y = 0; y < texture->GetHeight(); ++y)
        for (unsigned x = 0; x < texture->GetWidth(); ++x) inked += texels[y * pitch + x].Alpha() >= 128;
    texture->Unlock();
    return inked;
}

}  // namespace

TEST(RedCardChooseSystemTest, CellsSitByTheirNumberAndTakeClicksInHalfOpenRectangles) {
    TGameDriver game;
    RunWithCardPictures(game, [&](TGameDriver&, TPostSink&) {
        struct Case {
            int groups;
            std::vector<float> columns;
        } const cases[] = {
            {1, {71}},
            {2, {52, 91}},
            {3, {30, 72, 114}},
            {4, {13, 52, 91, 130}},
            // More groups than places share the four-cell row's span.
            {5, {13, 42.25f, 71.5f, 100.75f, 130}},
            {6, {13, 36.4f, 59.8f, 83.2f, 106.6f, 130}},
        };
        for (Case const& c : cases) {
            std::vector<std::pair<std::string, int>> groups;
            for (int i = 0; i < c.groups; ++i)
                groups.emplace_back(std::string(1, static_cast<char>('A' + i)), 1);
            TChooserCard card(PartGroups(groups));
            ASSERT_EQ(c.columns.size(), card.Chooser().GetCells().size()) << c.groups;
            size_t index = 0;
            for (auto const& cell : card.Chooser().GetCells()) {
                TVec3 const& at = cell->mSprite->mDrawSpec.mMatrix[2];
                EXPECT_NEAR(c.columns[index], at.x, 0.01f) << c.groups << " groups, cell " << index;
                EXPECT_FLOAT_EQ(20.0f, at.y);
                EXPECT_TRUE(cell->mSprite->mTexture) << "miniature of " << cell->mName.c_str();
                // Every cell takes a click on its own centre.
                str hit;
                TPoint const centre(static_cast<int>(-69 + c.columns[index]), 186 + 20);
                EXPECT_TRUE(card.Chooser().OnMouseDown(centre, hit));
                EXPECT_EQ(cell->mName, hit) << c.groups << " groups, cell " << index;
                ++index;
            }
        }

        TChooserCard three(PartGroups({{"A", 2}, {"B", 3}, {"C", 2}}));
        TRedCardChooseSystem& chooser = three.Chooser();
        str hit = "untouched";
        EXPECT_TRUE(chooser.OnMouseDown(TPoint(-69 + 72 + 12, 186 + 20), hit));
        EXPECT_EQ(str("B"), hit);
        hit = "untouched";
        EXPECT_FALSE(chooser.OnMouseDown(TPoint(-69 + 72 + 13, 186 + 20), hit));
        EXPECT_FALSE(chooser.OnMouseDown(TPoint(-69 + 72, 186 + 40), hit));
        EXPECT_TRUE(chooser.OnMouseDown(TPoint(-69 + 72, 186 + 39), hit));
        hit = "untouched";
        EXPECT_FALSE(chooser.OnMouseDown(TPoint(-69 + 72, 186 - 1), hit));
        EXPECT_EQ(str("untouched"), hit);
    });
}

TEST(RedCardChooseSystemTest, TheShownGroupIsHighlightedAndAFinishedOneChecked) {
    TGameDriver game;
    RunWithCardPictures(game, [&](TGameDriver&, TPostSink&) {
        // Records naming B first: B is shown, the cells go A, B, C.
        TChooserCard card(PartGroups({{"B", 2}, {"A", 1}, {"C", 2}}));
        std::vector<std::string> order;
        for (auto const& cell : card.Chooser().GetCells()) order.push_back(cell->mName.c_str());
        EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), order);
        EXPECT_EQ("B", card.Shown());
        EXPECT_TRUE(card.Highlighted("B"));
        EXPECT_TRUE(card.Cell("A").mFrameSprite->mVisible);
        EXPECT_TRUE(card.Cell("C").mFrameSprite->mVisible);

        // A click on the shown group's cell changes nothing; one on A fades B out, then shows A.
        card.ClickRow(72, 20);
        card.Tick(0.6f);
        EXPECT_EQ("B", card.Shown());
        card.ClickRow(30, 20);
        // Further clicks wait for the change.
        card.ClickRow(114, 20);
        card.Tick(0.6f);
        EXPECT_EQ("A", card.Shown());
        EXPECT_TRUE(card.Highlighted("A"));
        EXPECT_TRUE(card.Cell("B").mFrameSprite->mVisible);

        // A finished: the queued group named last takes the slot and its cell the highlight.
        card.clues.HideClueImage("card3", "A1");
        card.Tick(0.1f);
        std::string const next = card.Shown();
        EXPECT_NE("A", next);
        EXPECT_TRUE(card.Highlighted(next));
        TRedCardChooseSystem_component& done = card.Cell("A");
        EXPECT_TRUE(done.mCheckSprite->mVisible);
        EXPECT_TRUE(done.mFrameSprite->mVisible);
        EXPECT_FALSE(done.mClickable);
        EXPECT_FALSE(card.Cell(next).mCheckSprite->mVisible);
        // A finished cell takes no clicks.
        str hit = "untouched";
        EXPECT_FALSE(card.Chooser().OnMouseDown(TPoint(-69 + 30, 186 + 20), hit));
        card.ClickRow(30, 20);
        card.Tick(0.6f);
        EXPECT_EQ(next, card.Shown());

        // Names no cell has change nothing.
        card.Chooser().Select("Z");
        card.Chooser().SetDone("Z");
        EXPECT_TRUE(card.Highlighted(next));
    });
}

TEST(RedCardChooseSystemTest, RebuiltMiniaturesShowTheWholeGroupWhileTheCardKeepsFoundPartsFaded) {
    TGameDriver game;
    RunWithCardPictures(game, [&](TGameDriver&, TPostSink&) {
        TChooserCard card(PartGroups({{"A", 3}, {"B", 2}}));
        TRedCardChooseSystem_component& cell = card.Cell("A");
        int const whole = InkedTexels(cell.mSprite->mTexture);
        ASSERT_GT(whole, 0);
        card.clues.HideClueImage("card3", "A1");
        card.clues.HideClueImage("card3", "A2");
        card.Tick(0.6f);
        auto& entry = dynamic_cast<TCardRedElement&>(*card.View().GetFromList("A"));
        // What the card shows now has less ink than the whole group.
        int const faded =
            InkedTexels(GetSpriteSnapshot(entry.GetSprite(), TRedCardChooseSystem::kMiniatureScale));
        EXPECT_LT(faded, whole);

        boost::shared_ptr<TTexture> const before = cell.mSprite->mTexture;
        card.Chooser().RefreshTextures();
        EXPECT_NE(before, cell.mSprite->mTexture);
        EXPECT_EQ(whole, InkedTexels(cell.mSprite->mTexture));
        EXPECT_FLOAT_EQ(0.0f, entry.GetPartSprites().front()->mDrawSpec.mAlpha);
        EXPECT_FLOAT_EQ(1.0f, entry.GetPartSprites().back()->mDrawSpec.mAlpha);
        // The queued group's entry stays hidden on the card, its miniature whole.
        auto& queued = dynamic_cast<TCardRedElement&>(*card.View().GetFromList("B"));
        EXPECT_FLOAT_EQ(0.0f, queued.GetSprite()->mDrawSpec.mAlpha);
        EXPECT_GT(InkedTexels(card.Cell("B").mSprite->mTexture), 0);
    });
}
