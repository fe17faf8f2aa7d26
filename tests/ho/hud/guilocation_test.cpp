// The location label on the headless engine: the title and the room text are drawn into
// textures of their own, transparent around the glyphs; a new text changes the pixels; the
// label joins the platform's texture-refresh list while it lives.
#include "hud/guilocation.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/math/color32.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "ho/support/gamedriver.h"

namespace {

// The texture's alpha values, row by row; empty when it cannot be read.
std::vector<int> LocationAlphas(boost::shared_ptr<TTexture> const& texture) {
    std::vector<int> alphas;
    TColor32* texels = nullptr;
    unsigned int pitch = 0;
    if (!texture || !texture->Lock(&texels, &pitch)) return alphas;
    for (unsigned y = 0; y < texture->GetHeight(); ++y)
        for (unsigned x = 0; x < texture->GetWidth(); ++x) alphas.push_back(texels[y * pitch + x].Alpha());
    texture->Unlock();
    return alphas;
}

int InkedCount(std::vector<int> const& alphas) {
    int inked = 0;
    for (int a : alphas) inked += a >= 128 ? 1 : 0;
    return inked;
}

}  // namespace

TEST(GuiLocationTest, DrawsTitleAndRoomTextAndFollowsTheRefreshList) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        TTaskList* refreshList = g.Platform()->GetRefreshListeners();
        size_t const before = refreshList->Size();
        {
            TGuiLocation label(TVec2(58.0f, 483.0f));
            EXPECT_EQ(before + 1, refreshList->Size());
            EXPECT_EQ(str("Somewhere"), label.GetText());

            boost::shared_ptr<TTexture> title = label.GetTitleSprite()->mTexture;
            ASSERT_TRUE(title);
            EXPECT_EQ(80u, title->GetWidth());
            EXPECT_EQ(14u, title->GetHeight());

            boost::shared_ptr<TTexture> somewhere = label.GetTextSprite()->mTexture;
            ASSERT_TRUE(somewhere);
            EXPECT_EQ(176u, somewhere->GetWidth());
            EXPECT_EQ(28u, somewhere->GetHeight());
            std::vector<int> const first = LocationAlphas(somewhere);
            ASSERT_EQ(176u * 28u, first.size());
            // Transparent around the glyphs: most of the box stays clear.
            int const inked = InkedCount(first);
            EXPECT_GT(inked, 30);
            EXPECT_LT(inked, static_cast<int>(first.size()) / 2);
            EXPECT_EQ(0, first[0]);

            label.SetText("Library");
            EXPECT_EQ(str("Library"), label.GetText());
            std::vector<int> const second = LocationAlphas(label.GetTextSprite()->mTexture);
            EXPECT_GT(InkedCount(second), 30);
            EXPECT_NE(first, second);

            // A refresh keeps the current text.
            refreshList->DoAll(TTask::kIdlePass);
            EXPECT_EQ(second, LocationAlphas(label.GetTextSprite()->mTexture));
        }
        EXPECT_EQ(before, refreshList->Size());
    });
}
