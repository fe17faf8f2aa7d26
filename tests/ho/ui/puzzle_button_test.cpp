// The push button of the puzzle frame, the zoom windows and the help window on the headless
// engine, with the sample's frame pictures loaded from the chapter's resource group: the text
// drawn over a picture and the button's three pictures.
#include "ui/puzzle_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/resourcemanager.h"
#include "base/texturerefreshtask.h"
#include "core/anim/animatedsprite.h"
#include "core/math/color32.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "ho/support/chapterpictures.h"
#include "ho/support/gamedriver.h"

namespace {

struct Pixels {
    unsigned int width = 0, height = 0;
    std::vector<TColor32> data;
    TColor32 At(unsigned x, unsigned y) const { return data[y * width + x]; }
    bool operator==(Pixels const& o) const {
        return width == o.width && height == o.height && data.size() == o.data.size() &&
               std::equal(data.begin(), data.end(), o.data.begin());
    }
};

Pixels Read(boost::shared_ptr<TTexture> const& texture) {
    Pixels p;
    TColor32* texels = nullptr;
    unsigned int pitch = 0;
    if (!texture || !texture->Lock(&texels, &pitch)) return p;
    p.width = texture->GetWidth();
    p.height = texture->GetHeight();
    for (unsigned y = 0; y < p.height; ++y)
        for (unsigned x = 0; x < p.width; ++x) p.data.push_back(texels[y * pitch + x]);
    texture->Unlock();
    return p;
}

// The leftmost column holding an opaque dark pixel; -1 for none.
int FirstDarkColumn(Pixels const& p) {
    for (unsigned x = 0; x < p.width; ++x)
        for (unsigned y = 0; y < p.height; ++y) {
            TColor32 const c = p.At(x, y);
            if (c.Alpha() == 255 && c.Red() + c.Green() + c.Blue() < 150) return static_cast<int>(x);
        }
    return -1;
}

// A 200 x 40 light picture, transparent from x = 180 on.
boost::shared_ptr<TTexture> LightPicture() {
    auto texture = TTexture::Create(200, 40, true);
    TColor32* texels = nullptr;
    unsigned int pitch = 0;
    if (!texture || !texture->Lock(&texels, &pitch)) return boost::shared_ptr<TTexture>();
    for (unsigned y = 0; y < 40; ++y)
        for (unsigned x = 0; x < 200; ++x) texels[y * pitch + x] = TColor32(230, 225, 210, x < 180 ? 255 : 0);
    texture->Unlock();
    return texture;
}

class PuzzleButtonTest : public ::testing::Test {
protected:
    // The engine with a display, the chapter group's pictures loaded and "light_up" added.
    void Run(std::function<void(TGameDriver&)> const& body) {
        game.RunEngine([&](TGameDriver& g) {
            ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
            ResGroup* group = LoadChapterPictures();
            ASSERT_NE(nullptr, group);
            group->mResources["light_up"] = "light_up";
            group->mAssets.AddAsset("light_up", LightPicture(), false);
            body(g);
            TResourceManager::Shutdown();
        });
    }
    TGameDriver game;
};

TEST_F(PuzzleButtonTest, DrawTextAKeepsThePictureSizeAndAlphaAndWritesFromTheOffset) {
    Run([](TGameDriver&) {
        boost::shared_ptr<TTexture> picture = LightPicture();
        TColor const ink(3 / 255.0f, 2 / 255.0f, 3 / 255.0f, 1);
        Pixels const with = Read(TPuzzle_Button::DrawTextA("Hello", TVec2(25, 0), picture, ink));
        ASSERT_EQ(200u, with.width);
        ASSERT_EQ(40u, with.height);
        EXPECT_EQ(255, with.At(3, 3).Alpha());
        EXPECT_EQ(255, with.At(170, 38).Alpha());
        EXPECT_EQ(0, with.At(190, 20).Alpha());
        EXPECT_EQ(0xE6u, with.At(3, 3).Red());
        int const first = FirstDarkColumn(with);
        EXPECT_GE(first, 25);
        EXPECT_LE(first, 32);

        Pixels const without = Read(TPuzzle_Button::DrawTextA("", TVec2(25, 0), picture, ink));
        EXPECT_EQ(-1, FirstDarkColumn(without));
        EXPECT_EQ(255, without.At(100, 20).Alpha());
        // A picture that is not there gives none.
        EXPECT_FALSE(TPuzzle_Button::DrawTextA("Hello", TVec2(25, 0), boost::shared_ptr<TTexture>(), ink));
    });
}

TEST_F(PuzzleButtonTest, APuzzleButtonDrawsItsKeysTextOverItsPicturesAndRefreshesThem) {
    Run([](TGameDriver& g) {
        TTaskList* refresh = g.Platform()->GetRefreshListeners();
        size_t const before = refresh->Size();
        auto help = std::make_unique<TPuzzle_Button>(TPoint(100, 50), "b_help_0", "b_help_1", "empty_text");
        EXPECT_EQ(before + 1, refresh->Size());
        EXPECT_EQ(str("push"), help->mType);
        EXPECT_EQ((std::vector<int>{0, 0, 48, 48}), std::vector<int>(help->mRect, help->mRect + 4));
        // No text: the pictures are the resource's own.
        auto const up = TResourceManager::GetInstance()->GetTexture("b_help_0");
        auto const down = TResourceManager::GetInstance()->GetTexture("b_help_1");
        Pixels const shownUp = Read(help->mSprites[0]->mTexture);
        EXPECT_EQ(Read(up), shownUp);
        EXPECT_EQ(Read(down), Read(help->mSprites[1]->mTexture));
        EXPECT_EQ(shownUp, Read(help->mSprites[2]->mTexture));
        EXPECT_FALSE(help->mSprites[3]->mTexture);
        EXPECT_EQ(1, help->OnMouseDown(TPoint(124, 74)));
        EXPECT_EQ(1, help->OnMouseUp(TPoint(124, 74)));

        // A refresh makes new pictures with the same look.
        boost::shared_ptr<TTexture> old = help->mSprites[0]->mTexture;
        refresh->DoAll(TTask::kIdlePass);
        EXPECT_NE(old, help->mSprites[0]->mTexture);
        EXPECT_EQ(shownUp, Read(help->mSprites[0]->mTexture));
        help.reset();
        EXPECT_EQ(before, refresh->Size());

        // A key the string table lacks shows its missing-label text.
        TPuzzle_Button unknown(TPoint(0, 0), "light_up", "light_up", "no_such_label_here");
        TColor const ink(3 / 255.0f, 2 / 255.0f, 3 / 255.0f, 1);
        auto const light = TResourceManager::GetInstance()->GetTexture("light_up");
        EXPECT_EQ(Read(TPuzzle_Button::DrawTextA("#####", TVec2(25, 0), light, ink)),
                  Read(unknown.mSprites[0]->mTexture));
        EXPECT_GE(FirstDarkColumn(Read(unknown.mSprites[1]->mTexture)), 25);

        // A picture no loaded group has is logged; the button keeps its rectangle.
        g.ClearLog();
        TPuzzle_Button missing(TPoint(10, 10), "no_such_picture", "light_up", "empty_text");
        EXPECT_NE(std::string::npos, g.Log().find("no picture \"no_such_picture\"")) << g.Log();
        EXPECT_FALSE(missing.mSprites[0]->mTexture);
        EXPECT_EQ((std::vector<int>{0, 0, 200, 40}), std::vector<int>(missing.mRect, missing.mRect + 4));
        EXPECT_EQ(1, missing.OnMouseDown(TPoint(20, 20)));
    });
}

}  // namespace
