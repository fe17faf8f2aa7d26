// The XML comics window on the driver's clock, one 13 ms tick at a time: moves, fades and
// scales per tick, steps that start late or never end, waits on a parent sprite, a click that
// asks the dialog script to close it, and the game flow moved on only by a comic it started.
#include "comics/comics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/image/imagefixtures.h"
#include "core/io/file.h"
#include "core/sprite/sprite.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "game/gamemanager.h"
#include "ho/support/gamedriver.h"
#include "ho/support/startcountingelement.h"

namespace {

// Comic files served from memory; the texts outlive the test.
void AddComicFile(std::string const& name, std::string const& text) {
    // The registered file points straight into these strings, so they must never move. The vectors
    // are static and reserve 64 places up front; a 65th entry would reallocate and leave the
    // earlier pointers dangling. One pass through the tests here adds 22 files.
    static std::vector<std::string> texts;
    texts.reserve(64);
    texts.push_back(text);
    static std::vector<std::string> names;
    // Names need the same care as texts: a short string keeps its characters inside the string
    // object, so moving the object moves them too.
    names.reserve(64);
    names.push_back(name);
    // The size leaves out the terminating zero, so the reader sees exactly the XML text.
    TFile::AddMemoryFile(names.back().c_str(), const_cast<char*>(texts.back().data()),
                         static_cast<unsigned>(texts.back().size()));
}

// The engine with the "Comics" type; the comic opened from Lua as a dialog would open it.
void RunWithComic(std::string const& xml, std::function<void(TGameDriver&, TComics*)> const& body) {
    // The counter gives each comic a file name of its own, so a later case cannot be served the
    // text registered for an earlier one.
    static int serial = 0;
    std::string const file = "comics/test" + std::to_string(++serial) + ".xml";
    AddComicFile(file, xml);
    TGameDriver game;
    game.RunEngine([&](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        // The type has to be registered before the script below runs, because the script builds
        // the window by that name.
        TWindowManager::GetInstance()->AddWindowType("Comics", TComics::ClassId());
        // The modal pushed first becomes the top one and receives the dialog. Its name, 'comic
        // level', is what the click test later looks for to see whether the window is gone.
        g.RunLua("PushModal('comic level'); MakeDialog({ Comics({ name = 'comic', comics = '" + file +
                 "' }) })");
        TModalWindow* top = TWindowManager::GetInstance()->GetTopModalWindow();
        auto* comic = top ? TWindow::GetCast<TComics>(top->GetChildWindow("comic", -1)) : nullptr;
        // A failed ASSERT only returns from this lambda, so the body is skipped and never handed a
        // null comic.
        ASSERT_NE(nullptr, comic);
        body(g, comic);
    });
}

// One row of the table: the sprites to load, how long to run them, and the state expected of one
// sprite afterwards.
struct TComicsCase {
    char const* label;
    char const* sprites;  // the children of "Sprites"
    char const* sprite;   // the one looked at
    // Ticks run from the opening of the comic and the expected values depend on where 13 ms steps
    // fall. 153 ticks make 1.989 s, so a step starting at 2 s has not acted; tick 154 is at 2.002
    // s, so by tick 160 it has acted 7 times and alpha is 7 * 0.5 = 3.5. A step ending at 0.1 s
    // acts on ticks 1 to 7 (91 ms) but not on tick 8 (104 ms), giving 0.07.
    int ticks;
    // Alpha is the layer's raw value and is not clamped to 0..1: the rows expect 3.5, 100 and -1.
    // Only a step's own target stops it.
    float x, y, alpha, scale;
    bool offScreen;
};

}  // namespace

TEST(ComicsTest, StepsChangeTheirSpritePerTickWithinTheirTimes) {
    // In a move, dx is the distance covered per tick and its sign is taken from the target's side.
    // The y follows the slope (y2 - y) / (x2 - x): from (100, 50) to (0, 150) that is -1, so 5 px
    // left gives y 55. From (10, 200) to (110, 100) it is -1 again, so 5 ticks of 4 px end at (30,
    // 180).
    TComicsCase const cases[] = {
        {"a move left 5 px per tick, y by its slope", R"(<Sprite name="p" x="100" y="50" a="1">
             <Move x2="0" y2="150" dx="5" start_time="0" end_time="0"/></Sprite>)",
         "p", 1, 95, 55, 1, 1, false},
        {"the move stops at its target (a sprite without picture at x 0 is off screen)",
         R"(<Sprite name="p" x="100" y="50" a="1">
             <Move x2="0" y2="150" dx="5" start_time="0" end_time="0"/></Sprite>)",
         "p", 30, 0, 150, 1, 1, true},
        {"a move right up a slope", R"(<Sprite name="p" x="10" y="200" a="1">
             <Move x2="110" y2="100" dx="4" start_time="0" end_time="0"/></Sprite>)",
         "p", 5, 30, 180, 1, 1, false},
        {"a target straight below changes nothing", R"(<Sprite name="p" x="50" y="50" a="1">
             <Move x2="50" y2="300" dx="5" start_time="0" end_time="0"/></Sprite>)",
         "p", 10, 50, 50, 1, 1, false},
        {"start 2 s, no end: not yet at 1.989 s", R"(<Sprite name="p" x="10" y="10" a="0">
             <Alpha a2="100" da="0.5" start_time="2" end_time="0"/></Sprite>)",
         "p", 153, 10, 10, 0, 1, false},
        {"start 2 s, no end: from 2.002 s on", R"(<Sprite name="p" x="10" y="10" a="0">
             <Alpha a2="100" da="0.5" start_time="2" end_time="0"/></Sprite>)",
         "p", 160, 10, 10, 3.5f, 1, false},
        {"start 2 s, no end: still going at 13 s", R"(<Sprite name="p" x="10" y="10" a="0">
             <Alpha a2="100" da="0.5" start_time="2" end_time="0"/></Sprite>)",
         "p", 1000, 10, 10, 100, 1, false},
        {"an ended step stops", R"(<Sprite name="p" x="10" y="10" a="0">
             <Alpha a2="1" da="0.01" start_time="0" end_time="0.1"/></Sprite>)",
         "p", 20, 10, 10, 0.07f, 1, false},
        {"overlapping fades both act", R"(<Sprite name="p" x="10" y="10" a="0">
             <Alpha a2="1" da="0.01" start_time="0" end_time="1"/>
             <Alpha a2="1" da="0.02" start_time="0" end_time="1"/></Sprite>)",
         "p", 10, 10, 10, 0.3f, 1, false},
        {"a scale down to its target", R"(<Sprite name="p" x="10" y="10" a="1">
             <Scale s2="0.5" ds="-0.1" start_time="0" end_time="0"/></Sprite>)",
         "p", 10, 10, 10, 1, 0.5f, false},
        {"alpha -1 is off screen inside the screen", R"(<Sprite name="p" x="10" y="10" a="1">
             <Alpha a2="-1" da="-0.5" start_time="0" end_time="0"/></Sprite>)",
         "p", 4, 10, 10, -1, 1, true},
        {"a parent on screen holds every step", R"(<Sprite name="a" x="10" y="10" a="1"/>
             <Sprite name="b" parent_dead="a" x="100" y="10" a="0">
             <Alpha a2="1" da="0.1" start_time="0" end_time="0"/>
             <Move x2="0" y2="10" dx="1" start_time="0" end_time="0"/></Sprite>)",
         "b", 50, 100, 10, 0, 1, false},
        {"an exempt move runs while the parent stays", R"(<Sprite name="a" x="10" y="10" a="1"/>
             <Sprite name="b" parent_dead="a" x="100" y="10" a="0">
             <Alpha a2="1" da="0.1" start_time="0" end_time="0"/>
             <Move x2="0" y2="10" dx="1" start_time="0" end_time="0" no_parent="1"/></Sprite>)",
         "b", 50, 50, 10, 0, 1, false},
        {"released once the parent fades to -1", R"(<Sprite name="a" x="10" y="10" a="1">
             <Alpha a2="-1" da="-0.5" start_time="0" end_time="0"/></Sprite>
             <Sprite name="b" parent_dead="a" x="100" y="10" a="0">
             <Alpha a2="1" da="0.1" start_time="0" end_time="0"/></Sprite>)",
         "b", 6, 100, 10, 0.3f, 1, false},
        {"released once the parent leaves the screen", R"(<Sprite name="a" x="1000" y="10" a="1">
             <Move x2="2000" y2="10" dx="10" start_time="0" end_time="0"/></Sprite>
             <Sprite name="b" parent_dead="a" x="100" y="10" a="0">
             <Alpha a2="1" da="0.1" start_time="0" end_time="0"/></Sprite>)",
         "b", 5, 100, 10, 0.3f, 1, false},
        {"a step due at 0.1 s waits as long as the parent stayed", R"(<Sprite name="a" x="10" y="10" a="1">
             <Alpha a2="-1" da="-1" start_time="0" end_time="0"/></Sprite>
             <Sprite name="b" parent_dead="a" x="100" y="10" a="0">
             <Alpha a2="1" da="0.1" start_time="0.1" end_time="0.2"/></Sprite>)",
         "b", 10, 100, 10, 0.2f, 1, false},
        {"an empty parent name waits for nobody", R"(<Sprite x="10" y="10" a="1"/>
             <Sprite x="100" y="10" a="0"><Alpha a2="1" da="0.1" start_time="0" end_time="0"/></Sprite>)",
         "", 3, 100, 10, 0.3f, 1, false},
    };
    for (TComicsCase const& c : cases) {
        SCOPED_TRACE(c.label);
        // A parent is stepped before the child that follows it, so the release counts in the same
        // tick. Fading 1, 0.5, 0, -0.5, -1 frees the child on tick 4, and ticks 4 to 6 give 0.3;
        // alpha 0 or -0.5 still holds it. The parent moving from x 1000 frees it on tick 3, at
        // 1030. In the 0.1 s row the child is held for one tick, so its window shifts by 13 ms to
        // 0.113..0.213 s and only ticks 9 and 10 act: 0.2, where an unshifted window would give
        // 0.3.
        RunWithComic(std::string("<Sprites>") + c.sprites + "</Sprites>",
                     [&](TGameDriver& g, TComics* comic) {
                         for (int i = 0; i < c.ticks; ++i) g.RunTopModalTasks(TComics::kTickMs);
                         // The comic's clock keeps running while sprites wait for a parent; the
                         // wait is accounted for per sprite.
                         EXPECT_FLOAT_EQ(static_cast<float>(c.ticks * TComics::kTickMs), comic->GetElapsed());
                         TComics::sLayer const* layer = nullptr;
                         // In the last row both sprites have the empty name, and the expected x of
                         // 100 belongs to the second, so the search must not stop at the first
                         // match.
                         for (TComics::sLayer const& each : comic->GetLayers()) {
                             if (each.name == str(c.sprite)) layer = &each;  // the last of that name
                         }
                         ASSERT_NE(nullptr, layer);
                         EXPECT_NEAR(c.x, layer->x, 1e-3);
                         EXPECT_NEAR(c.y, layer->y, 1e-3);
                         EXPECT_NEAR(c.alpha, layer->alpha, 1e-4);
                         EXPECT_NEAR(c.scale, layer->scale, 1e-4);
                         EXPECT_EQ(c.offScreen, layer->offScreen);
                         // With the target straight below, the horizontal distance is 0 and the
                         // slope would divide by zero, so y is checked for staying a number.
                         EXPECT_FALSE(std::isnan(layer->y));
                         // The layer's values must also have reached the sprite that is drawn:
                         // column 2 of its matrix holds the position and the first element the
                         // scale.
                         EXPECT_FLOAT_EQ(layer->x, layer->sprite->mDrawSpec.mMatrix[2].x);
                         EXPECT_FLOAT_EQ(layer->y, layer->sprite->mDrawSpec.mMatrix[2].y);
                         EXPECT_FLOAT_EQ(layer->scale, layer->sprite->mDrawSpec.mMatrix[0].x);
                     });
    }
}

// Sprites that wait for each other through "parent_dead" would hold each other forever: the one
// that closes the circle is logged with the file and waits for nobody, so the comic plays on.
TEST(ComicsTest, ACircleOfParentsIsBrokenAndLogged) {
    // "a" and "b" form the circle, "self" is a circle of one, and "c" waits on the circle from
    // outside without being part of it. Only "a" and "self" may lose their wait.
    RunWithComic(R"(<Sprites>
          <Sprite name="a" parent_dead="b" x="10" y="10" a="0"><Alpha a2="1" da="0.1" start_time="0" end_time="0"/>
          </Sprite>
          <Sprite name="b" parent_dead="a" x="10" y="10" a="0"><Alpha a2="1" da="0.1" start_time="0" end_time="0"/>
          </Sprite>
          <Sprite name="self" parent_dead="self" x="10" y="10" a="0"/>
          <Sprite name="free" x="10" y="10" a="0"/>
          <Sprite name="c" parent_dead="a" x="10" y="10" a="0"><Alpha a2="1" da="0.1" start_time="0" end_time="0"/>
          </Sprite></Sprites>)",
                 [](TGameDriver& g, TComics* comic) {
                     std::string const& log = g.Log();
                     EXPECT_NE(
                         std::string::npos,
                         log.find("the sprite \"a\" waits for \"b\" (\"parent_dead\"), which waits for it"))
                         << log;
                     EXPECT_NE(std::string::npos, log.find("the sprite \"self\" waits for \"self\"")) << log;
                     EXPECT_EQ(std::string::npos, log.find("the sprite \"b\" waits")) << log;
                     EXPECT_EQ(std::string::npos, log.find("the sprite \"c\" waits")) << log;
                     EXPECT_EQ(std::string::npos, log.find("the sprite \"free\" waits")) << log;
                     // Only the start of the file name is matched, because the number after it
                     // depends on how many comics were opened before.
                     EXPECT_NE(std::string::npos, log.find("Comics comics/test")) << log;
                     // "a" plays at once; "b" waits for it as written, "c" as well.
                     for (int i = 0; i < 3; ++i) g.RunTopModalTasks(TComics::kTickMs);
                     std::vector<float> alphas;
                     for (TComics::sLayer const& layer : comic->GetLayers()) alphas.push_back(layer.alpha);
                     // The layers keep the order of the file, so indices 0, 1 and 4 are "a", "b"
                     // and "c". The size is asserted first because they are read without a check.
                     ASSERT_EQ(5u, alphas.size());
                     // Three ticks of 0.1 give 0.3. "a" is then still on screen, so "b" and "c"
                     // have not started.
                     EXPECT_NEAR(0.3f, alphas[0], 1e-4);
                     EXPECT_NEAR(0.0f, alphas[1], 1e-4);
                     EXPECT_NEAR(0.0f, alphas[4], 1e-4);
                 });
}

TEST(ComicsTest, DrawsBlackWithThePicturesAtTheirCornersAndAnUnreadableFileStaysBlack) {
    imagefixtures::TScratchFolder folder;
    ASSERT_TRUE(
        imagefixtures::WritePng(folder.Path("red.png"), 40, 30, std::vector<uint32_t>(40 * 30, 0xFFFF0000u)));
    // The 40 x 30 picture placed at (200, 100) covers x 200 to 239 and y 100 to 129. The pixels at
    // (205, 105) and (238, 128) therefore lie inside it, while x 199 and x 241 lie just outside,
    // which proves that x and y name the corner and not the centre.
    std::string const sprites =
        "<Sprites><Sprite file=\"" + folder.Name("red.png") +
        "\" name=\"r\" x=\"200\" y=\"100\" a=\"1\"/>"
        "<Sprite file=\"pictures/missing.png\" name=\"m\" x=\"0\" y=\"0\" a=\"1\"/></Sprites>";
    RunWithComic(sprites, [](TGameDriver& g, TComics* comic) {
        g.RunTopModalTasks(TComics::kTickMs);
        g.DrawFrame();
        EXPECT_EQ(0xFF0000u, g.Pixel(205, 105));
        EXPECT_EQ(0xFF0000u, g.Pixel(238, 128));
        EXPECT_EQ(0x000000u, g.Pixel(199, 105));
        EXPECT_EQ(0x000000u, g.Pixel(241, 105));
        EXPECT_EQ(0x000000u, g.Pixel(10, 10));
        // The picture that is missing has no size: at (0, 0) it counts as off screen.
        EXPECT_TRUE(comic->GetLayer("m")->offScreen);
        EXPECT_FALSE(comic->GetLayer("r")->offScreen);
    });
    // The text breaks off inside a tag. The comic must still open, with no layers, and survive a
    // tick and a draw.
    RunWithComic("<Sprites><Sprite name=\"broken\" x=", [](TGameDriver& g, TComics* comic) {
        EXPECT_TRUE(comic->GetLayers().empty());
        g.RunTopModalTasks(TComics::kTickMs);
        g.DrawFrame();
        EXPECT_EQ(0x000000u, g.Pixel(512, 384));
    });
}

TEST(ComicsTest, AClickAnywhereAsksTheDialogToCloseAndTheGameFlowStaysWhereItWas) {
    RunWithComic(
        R"(<Sprites><Sprite name="p" x="0" y="0" a="1"/></Sprites>)", [](TGameDriver& g, TComics* comic) {
            // Another element stands in as the one being played, so a comic that wrongly moved the
            // flow on would change this pointer.
            TStartCountingElement playing;
            TGameManager* manager = TGameManager::GetInstance();
            manager->mCurrentElementWindow = &playing;
            // The wrapper records the argument of each CloseWindow call and then passes it to the
            // real function, kept in a local, so the window still closes.
            g.RunLua(
                "closes = {}; local close = CloseWindow; CloseWindow = function(p) closes[#closes + 1] = "
                "tostring(p); "
                "return close(p) end");
            // The point is far from the only sprite, at (0, 0), so the click does not depend on
            // hitting a picture.
            EXPECT_TRUE(comic->OnMouseDown(TPoint(1000, 700)));
            // Exactly one call, made without a window name: tostring turns the missing argument
            // into "nil".
            EXPECT_EQ("1 nil", g.EvalLua("#closes .. ' ' .. closes[1]"));
            g.Turns(3);
            EXPECT_NE("comic level",
                      std::string(TWindowManager::GetInstance()->GetTopModalWindow()->GetName().c_str()));
            EXPECT_EQ(&playing, manager->mCurrentElementWindow);
            // The element lives on this lambda's stack, so the manager must drop its pointer
            // before the element is destroyed.
            manager->mCurrentElementWindow = nullptr;
            TGameManager::Shutdown();
        });
}

TEST(ComicsTest, AsAGameElementItPlaysItsFileAndItsEndMovesTheGameFlowOn) {
    AddComicFile("comics/element.xml", R"(<Sprites><Sprite name="p" x="100" y="0" a="1">
        <Move x2="0" y2="0" dx="5" start_time="0" end_time="0"/></Sprite></Sprites>)");
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        TGameManager* manager = TGameManager::GetInstance();
        // Neither window is deleted here: the comic is handed to the modal and the modal to the
        // window manager.
        auto* comic = new TComics;
        auto* modal = new TModalWindow;
        modal->AdoptChild(comic, false);
        TWindowManager::GetInstance()->PushModal(modal);
        // Here the comic itself is the current element, unlike in the click test, and that is why
        // its end may move the flow on.
        manager->mCurrentElementWindow = comic;
        // The file name comes first, then CInit and Start, and only then the first tick, which
        // already moves the sprite from 100 to 95.
        comic->SendString("comics/element.xml");
        comic->CInit();
        comic->Start();
        EXPECT_TRUE(comic->IsGameElement());
        g.RunTopModalTasks(TComics::kTickMs);
        ASSERT_NE(nullptr, comic->GetLayer("p"));
        EXPECT_FLOAT_EQ(95.0f, comic->GetLayer("p")->x);
        // Popping the modal ends the comic without a click; the flow is looked at only after two
        // more turns.
        TWindowManager::GetInstance()->PopModal(modal->GetIdText());
        g.Turns(2);
        // Finished: the element is let go and the (empty) queue ends the game.
        EXPECT_EQ(nullptr, manager->mCurrentElementWindow);
        TGameManager::Shutdown();
    });
}
