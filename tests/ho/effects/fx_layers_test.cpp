// The room and screen effect layers on the headless engine: where named sprites land, what a
// name reaches after it was re-used, links and layers of particles, texts rendered again when
// textures are restored, a text's line kept whole in the box it was measured for, and clicks that
// pass through a screen layer.
#include <gtest/gtest.h>

#include "base/resgroup.h"
#include "base/resourcemanager.h"
#include "core/asset/assetmap.h"
#include "core/math/color32.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/task/tasklist.h"
#include "core/text/textgraphic.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "effects/fx_scene.h"
#include "effects/fx_screen.h"
#include "effects/fx_screen_refresher.h"
#include "effects/fxlayersprites.h"
#include "effects/fxsprite.h"
#include "ho/support/gamedriver.h"

namespace {

class FxLayersTest : public ::testing::Test {
protected:
    // The engine with a display and two pictures: "square" (64 x 32) and "Screen_Fader".
    void Run(std::function<void(TGameDriver&)> const& body) {
        game.RunEngine([&](TGameDriver& g) {
            ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
            ResGroup* group = TResourceManager::GetInstance()->GetResGroup("ch1");
            ASSERT_NE(nullptr, group);
            group->mResources["square"] = "fxtest_square";
            group->mAssets.AddAsset("fxtest_square", TTexture::Create(64, 32, true), false);
            group->mResources["Screen_Fader"] = "fxtest_fader";
            group->mAssets.AddAsset("fxtest_fader", TTexture::Create(1024, 768, false), false);
            group->mLoaded = true;
            body(g);
            TResourceManager::Shutdown();
        });
    }
    TGameDriver game;
};

TRect RectOf(boost::shared_ptr<TSprite> const& sprite) {
    return sprite ? sprite->GetRect(TDrawSpec(), -1) : TRect();
}

void Paint(boost::shared_ptr<TTexture> const& texture, TColor32 colour) {
    TColor32* texels = nullptr;
    unsigned int pitch = 0;
    ASSERT_TRUE(texture && texture->Lock(&texels, &pitch));
    for (unsigned y = 0; y < texture->GetHeight(); ++y)
        for (unsigned x = 0; x < texture->GetWidth(); ++x) texels[y * pitch + x] = colour;
    texture->Unlock();
}

bool HasChild(boost::shared_ptr<TSprite> const& parent, boost::shared_ptr<TSprite> const& child) {
    for (auto const& each : parent->mChildren)
        if (each == child) return true;
    return false;
}

TEST_F(FxLayersTest, RoomLayerPlacesSpritesByCentreOrTopLeftUnderTheRoom) {
    Run([](TGameDriver& g) {
        auto room = TSprite::Create(0);
        TFX_Scene layer(nullptr, room);
        // The fader: under everything of the room, transparent, with its picture.
        ASSERT_TRUE(layer.GetFader());
        EXPECT_TRUE(HasChild(room, layer.GetFader()));
        EXPECT_EQ(-1, layer.GetFader()->mLayer);
        EXPECT_EQ(0.0f, layer.GetFader()->mDrawSpec.mAlpha);
        EXPECT_TRUE(layer.GetFader()->mTexture);

        layer.CreateSprite("middle", "square", 100, 50, 0.5f, 2, false);
        layer.CreateSprite("corner", "square", 100, 50, 1.0f, 3, true);
        EXPECT_EQ(TRect(68, 34, 132, 66), RectOf(layer.GetSprite("middle")));
        EXPECT_EQ(TRect(100, 50, 164, 82), RectOf(layer.GetSprite("corner")));
        EXPECT_EQ(0.5f, layer.GetSprite("middle")->mDrawSpec.mAlpha);
        EXPECT_EQ(3, layer.GetSprite("corner")->mLayer);
        EXPECT_TRUE(HasChild(room, layer.GetSprite("corner")));

        // A picture that is not there: a sprite all the same, drawing nothing, and a log line.
        g.ClearLog();
        layer.CreateSprite("ghost", "no_such_picture", 10, 10, 1.0f, 0, false);
        ASSERT_TRUE(layer.GetSprite("ghost"));
        EXPECT_FALSE(layer.GetSprite("ghost")->mTexture);
        EXPECT_NE(std::string::npos, g.Log().find("no_such_picture"));
        EXPECT_FALSE(layer.GetSprite("nobody"));
    });
}

TEST_F(FxLayersTest, AReusedNameReachesOnlyTheNewestSprite) {
    Run([](TGameDriver&) {
        auto room = TSprite::Create(0);
        TFX_Scene layer(nullptr, room);
        layer.CreateSprite("door", "square", 10, 10, 1.0f, 0, false);
        auto first = layer.GetSprite("door");
        layer.CreateSprite("door", "square", 300, 10, 1.0f, 0, false);
        auto second = layer.GetSprite("door");
        ASSERT_NE(first, second);
        EXPECT_TRUE(HasChild(room, first));  // still drawn, no longer reachable
        EXPECT_TRUE(layer.RemoveSprite("door"));
        EXPECT_FALSE(HasChild(room, second));
        EXPECT_TRUE(HasChild(room, first));
        EXPECT_FALSE(layer.RemoveSprite("door"));
        EXPECT_FALSE(layer.RemoveText("door"));
        EXPECT_FALSE(layer.RemoveParticle("door"));

        // The screen layer behaves alike under its root.
        TFX_Screen screen;
        screen.CreateSprite("door", "square", 10, 10, 1.0f, false);
        auto kept = screen.GetSprite("door");
        screen.CreateSprite("door", "square", 20, 10, 1.0f, true);
        screen.RemoveSprite("door");
        EXPECT_FALSE(screen.GetSprite("door"));
        ASSERT_EQ(1u, screen.GetRoot()->mChildren.size());
        EXPECT_EQ(kept, screen.GetRoot()->mChildren[0]);
    });
}

TEST_F(FxLayersTest, SpriteLayersAndParticleLinks) {
    Run([](TGameDriver&) {
        auto room = TSprite::Create(0);
        TFX_Scene layer(nullptr, room);
        layer.CreateSprite("lamp", "square", 10, 10, 1.0f, 0, false);
        layer.CreateParticle("lamp", "fx/sparkle.lua", 10, 10);
        // A name that is both a sprite and a particle: the sprite moves.
        layer.SetSpriteLayer("lamp", 5);
        EXPECT_EQ(5, layer.GetSprite("lamp")->mLayer);
        EXPECT_EQ(0, layer.GetParticle("lamp")->mLayer);
        layer.CreateParticle("smoke", "fx/smoke.lua", 10, 10);
        layer.SetSpriteLayer("smoke", -2);
        EXPECT_EQ(-2, layer.GetParticle("smoke")->mLayer);
        EXPECT_EQ(layer.GetParticle("smoke"), room->mChildren[0]);  // re-sorted below the fader
        layer.SetSpriteLayer("nobody", 3);
        EXPECT_TRUE(layer.RemoveParticle("smoke"));
        EXPECT_FALSE(layer.GetParticle("smoke"));

        TFX_Screen screen;
        screen.CreateSprite("cat", "square", 500, 300, 1.0f, false);
        screen.CreateParticle("sparks", "fx/sparkle.lua", 0, 0);
        auto sparks = screen.GetParticle("sparks");
        ASSERT_TRUE(sparks);
        // An unknown sprite: the particle stays on the layer under its name.
        screen.LinkParticle("sparks", "dog");
        EXPECT_EQ(sparks, screen.GetParticle("sparks"));
        EXPECT_EQ(screen.GetRoot().get(), sparks->mParent);
        // Both known: it lives under the sprite, and the layer forgets its name.
        screen.LinkParticle("sparks", "cat");
        EXPECT_FALSE(screen.GetParticle("sparks"));
        EXPECT_EQ(screen.GetSprite("cat").get(), sparks->mParent);
        screen.LinkParticle("nothing", "cat");
        screen.RemoveParticle("sparks");
        EXPECT_EQ(screen.GetSprite("cat").get(), sparks->mParent);
    });
}

TEST_F(FxLayersTest, ScreenTextsAreRenderedAgainFromTheirRecords) {
    Run([](TGameDriver& g) {
        TFX_Screen screen;
        TTaskList* refresh = g.Platform()->GetRefreshListeners();
        size_t const listeners = refresh->Size();
        ASSERT_GE(listeners, 1u);
        screen.CreateText("title", "Chapter One", "fonts/georgia.mvec", 24, 512, 100, 0.75f, 1, true,
                          TColor(1, 1, 1, 1));
        auto sprite = screen.GetSprite("title");
        ASSERT_TRUE(sprite);
        ASSERT_TRUE(sprite->mTexture);
        unsigned const width = sprite->mTexture->GetWidth();
        unsigned const height = sprite->mTexture->GetHeight();
        EXPECT_GT(width, 60u);
        EXPECT_GT(height, 10u);
        EXPECT_EQ(1, sprite->mLayer);
        EXPECT_EQ(0.75f, sprite->mDrawSpec.mAlpha);
        EXPECT_EQ(TRect(512, 100, 512 + static_cast<int>(width), 100 + static_cast<int>(height)),
                  RectOf(sprite));

        // The display lost its textures: the text comes back at its first size.
        boost::shared_ptr<TTexture> before = sprite->mTexture;
        refresh->DoAll(TTask::kIdlePass);
        ASSERT_TRUE(sprite->mTexture);
        EXPECT_NE(before, sprite->mTexture);
        EXPECT_EQ(width, sprite->mTexture->GetWidth());
        EXPECT_EQ(height, sprite->mTexture->GetHeight());

        // Removing the text drops its record; any name answers true.
        EXPECT_EQ(1u, screen.GetRefresher()->GetTextCount());
        EXPECT_TRUE(screen.RemoveText("title"));
        EXPECT_EQ(0u, screen.GetRefresher()->GetTextCount());
        EXPECT_FALSE(screen.GetSprite("title"));
        EXPECT_TRUE(screen.RemoveText("never made"));
    });
    // The refresher's task left the platform's list with the layer (checked by the sanitizer
    // tree for the task itself).
}

TEST_F(FxLayersTest, AMeasuredTextKeepsItsLineInABoxOfItsMeasuredSize) {
    // Exact: the line's ink ends closer to the box's edge than the layout lets a line end, so the
    // measured box is the narrowest that keeps it whole.
    struct Case {
        char const* font;
        int size;
        char const* text;
        bool exact;
    };
    Case const cases[] = {
        {"fonts/georgia.mvec", 24, "Chapter One", true},
        {"fonts/times.mvec", 18, "The lighthouse keeper's note", true},
        {"fonts/georgia.mvec", 12, "il", true},
        {"fonts/default.mvec", 13, "Journal", false},
    };
    Run([&](TGameDriver&) {
        TColor const white(1, 1, 1, 1);
        auto const lines = [&](Case const& c, int width, int height) {
            TTextGraphic* graphic =
                TTextGraphic::Create(c.text, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                     c.font, static_cast<unsigned>(c.size), white);
            int const count = graphic->GetLineCount();
            TTextGraphic::Destroy(graphic);
            return count;
        };
        for (Case const& c : cases) {
            SCOPED_TRACE(testing::Message() << c.font << " " << c.size << " \"" << c.text << "\"");
            TRect const bounds = TFxLayerSprites::MeasureText(c.text, c.font, c.size, white, 1024, 768);
            ASSERT_EQ(1, lines(c, 1024, 768));
            // The text's texture is laid out in a box of the measured size: the line fits it exactly.
            EXPECT_EQ(1, lines(c, bounds.right, bounds.bottom)) << bounds.right;
            if (c.exact) {
                EXPECT_EQ(2, lines(c, bounds.right - 1, bounds.bottom)) << bounds.right;
            }
        }
    });
}

// A full-screen modal that counts the clicks that reach it.
class TClickCounter : public TModalWindow {
public:
    bool OnMouseDown(TPoint const&) override {
        ++mClicks;
        return true;
    }
    int mClicks = 0;
};

TEST_F(FxLayersTest, ClicksFallThroughAScreenLayerAndItsFaderCoversIt) {
    Run([](TGameDriver& g) {
        auto* below = new TClickCounter;
        below->SetWindowPos(0, 0);
        below->SetWindowSize(1024, 768);
        auto* layer = new TFX_Screen;
        below->AdoptChild(layer, false);
        layer->CInit();
        TWindowManager::GetInstance()->PushModal(below);
        g.Turns(2);
        // The layer takes neither clicks nor moves, so the window manager passes them on.
        EXPECT_FALSE(layer->OnMouseDown(TPoint(300, 300)));
        EXPECT_FALSE(layer->OnMouseMove(TPoint(300, 300)));

        // The fader (an opaque black picture) covers the layer's sprites once it shows.
        EXPECT_TRUE(layer->GetFader()->mTexture);
        layer->CreateSprite("white", "square", 300, 300, 1.0f, true);
        Paint(layer->GetSprite("white")->mTexture, TColor32(255, 255, 255, 255));
        Paint(layer->GetFader()->mTexture, TColor32(0, 0, 0, 255));
        g.DrawFrame();
        EXPECT_EQ(0xFFu, g.Pixel(310, 310) & 0xFFu);
        layer->GetFader()->mDrawSpec.mAlpha = 1.0f;
        g.DrawFrame();
        EXPECT_EQ(0u, g.Pixel(310, 310) & 0xFFFFFFu);
        below->SetName("Click Counter");
        TWindowManager::GetInstance()->PopModal(below->GetIdText());
        g.Turns(2);
    });
}

}  // namespace
