// The widgets fixture dialog driven by synthetic mouse and key events: commands posted and
// run, toggles and radio groups, hot keys, Enter and Escape, links, click masks and drags.
#include "core/text/textgraphic.h"
#include "widgettest.h"

namespace {

using Names = std::vector<std::string>;

}  // namespace

TEST_F(WidgetTest, TheFixtureBuildsPicturesTextsAndButtons) {
    OpenFixture("widgets.lua");
    TImage* picture = Find<TImage>("picture");
    ASSERT_NE(nullptr, picture);
    ASSERT_TRUE(picture->GetTexture());
    EXPECT_EQ(96, picture->GetWindowWidth());
    // A picture with alpha never hides what lies below it.
    EXPECT_FALSE(picture->HasFlag(TWindow::kOpaque));

    TText* intro = Find<TText>("intro");
    ASSERT_NE(nullptr, intro);
    EXPECT_NE(str::npos, intro->GetText().find(str("rules")));

    TButton* rules = Find<TButton>("rules");
    ASSERT_NE(nullptr, rules);
    EXPECT_EQ(160, rules->GetWindowWidth());
    EXPECT_EQ(44, rules->GetWindowHeight());
    EXPECT_EQ(160, rules->GetMaskWidth());
    for (char const* name : {"image0", "image1", "image2"})
        EXPECT_NE(nullptr, rules->GetChildWindow(name, 1));
    EXPECT_EQ(nullptr, rules->GetChildWindow("image3", 1));
    EXPECT_EQ(str("<u>R</u>ules"), rules->GetLabel());
    EXPECT_NE(nullptr, Find<TButton>("sound")->GetChildWindow("image3", 1));
    // The first radio of each group is on; a button styled "on" leaves the other group alone.
    EXPECT_TRUE(Find<TButton>("a")->IsOn());
    EXPECT_FALSE(Find<TButton>("b")->IsOn());
    EXPECT_TRUE(Find<TButton>("c")->IsOn());
    EXPECT_FALSE(Find<TButton>("d")->IsOn());
    EXPECT_TRUE(Find<TButton>("a")->HasFlag(TWindow::kRadioGroupStart));
    EXPECT_FALSE(Find<TButton>("b")->HasFlag(TWindow::kRadioGroupStart));
}

TEST_F(WidgetTest, APushButtonRunsItsLuaCommandAndPostsItsPress) {
    OpenFixture("widgets.lua");
    TButton* rules = Find<TButton>("rules");
    TPoint c = Centre(rules);
    Move(c.x, c.y);
    EXPECT_EQ(TButton::kRollover, rules->GetState());
    EXPECT_TRUE(rules->GetChildWindow("image2", 1)->HasFlag(TWindow::kVisible));
    EXPECT_FALSE(rules->GetChildWindow("image0", 1)->HasFlag(TWindow::kVisible));
    // The caption belongs to every layer.
    EXPECT_TRUE(rules->GetChildWindow("label", 1)->HasFlag(TWindow::kVisible));
    Down(c.x, c.y);
    EXPECT_EQ(TButton::kPressed, rules->GetState());
    EXPECT_TRUE(rules->GetChildWindow("image1", 1)->HasFlag(TWindow::kVisible));
    Up(c.x, c.y);
    Turn();
    EXPECT_EQ(1, Number("rulesRun"));
    EXPECT_EQ("rules", Global("rulesName"));
    EXPECT_EQ("8 LuaAction:rules|3 rules", Seen());
    EXPECT_EQ(TButton::kRollover, rules->GetState());
    // Rollover on entering, the press, and rollover again as the button returns from pressed.
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"rules", 2}, {"rules", 1}, {"rules", 2}}), sounds);

    // A plain button only posts its press.
    TPoint p = Centre(Find("plain"));
    Click(p.x, p.y);
    Turn();
    EXPECT_EQ("3 plain", Seen());
}

TEST_F(WidgetTest, TogglesFlipAndRadioButtonsTurnOffTheirGroupOnly) {
    OpenFixture("widgets.lua");
    TButton* sound = Find<TButton>("sound");
    TPoint s = Centre(sound);
    Click(s.x, s.y);
    EXPECT_TRUE(sound->IsOn());
    // Rollover while on.
    EXPECT_TRUE(sound->GetChildWindow("image3", 1)->HasFlag(TWindow::kVisible));
    Move(900, 700);
    EXPECT_TRUE(sound->GetChildWindow("image1", 1)->HasFlag(TWindow::kVisible));
    Click(s.x, s.y);
    EXPECT_FALSE(sound->IsOn());

    auto states = [&] {
        std::string out;
        for (char const* n : {"a", "b", "c", "d"}) out += Find<TButton>(n)->IsOn() ? "1" : "0";
        return out;
    };
    TPoint b = Centre(Find("b"));
    Click(b.x, b.y);
    EXPECT_EQ("0110", states());
    TPoint d = Centre(Find("d"));
    Click(d.x, d.y);
    EXPECT_EQ("0101", states());
    // The button that starts a group turns off the rest of its own group only.
    TPoint c = Centre(Find("c"));
    Click(c.x, c.y);
    EXPECT_EQ("0110", states());
    Turn();
    EXPECT_EQ("3 sound|3 sound|3 b|3 d|3 c", Seen());
}

TEST_F(WidgetTest, HotkeysEnterAndEscapePressTheirButtons) {
    OpenFixture("widgets.lua");
    Key('R');
    Turn();
    EXPECT_EQ(1, Number("rulesRun"));
    // Escape runs the cancel button; without an action that closes the dialog, the focus
    // window also gets the default action (type 2), which reaches the script.
    Send(wintest::Ev(13, 0, 0, 27));
    Turn();
    EXPECT_EQ("8 LuaAction:rules|3 rules|2 |3 plain", Seen());
    // Ctrl-O presses "ok", which closes the dialog with its name.
    Key('O', 2);
    for (int i = 0; i < 4; ++i) Turn();
    EXPECT_EQ("ok", Global("dialogResult"));
    EXPECT_EQ(static_cast<TModalWindow*>(screen), manager->GetTopModalWindow());
}

TEST_F(WidgetTest, EnterRunsTheDefaultButtonWhichPostsTheCloseBeforeThePress) {
    OpenFixture("widgets.lua");
    TModalWindow* dialog = manager->GetTopModalWindow();
    TButton* ok = Find<TButton>("ok");
    // Run directly, the messages are still queued: the close comes first.
    EXPECT_FALSE(ok->DoCommand());
    EXPECT_EQ((Names{"1 " + std::string(dialog->GetIdText().c_str()), "3 ok"}), Queued());
    EXPECT_EQ("ok", Global("gReturnValue"));
    for (int i = 0; i < 4; ++i) Turn();
    EXPECT_EQ("ok", Global("dialogResult"));

    OpenFixture("widgets.lua");
    Send(wintest::Ev(13, 0, 0, 13));
    for (int i = 0; i < 4; ++i) Turn();
    EXPECT_EQ(static_cast<TModalWindow*>(screen), manager->GetTopModalWindow());
    EXPECT_EQ("ok", Global("dialogResult"));
}

TEST_F(WidgetTest, ALinkRunsTheCommandOfTheButtonItNames) {
    OpenFixture("widgets.lua");
    TText* intro = Find<TText>("intro");
    TPoint rules = LinkPoint(intro, "rules");
    TPoint nowhere = LinkPoint(intro, "nowhere");
    ASSERT_GE(rules.x, 0);
    ASSERT_GE(nowhere.x, 0);
    TPoint r = OnScreen(intro, rules);
    TPoint n = OnScreen(intro, nowhere);
    Click(r.x, r.y);
    Turn();
    EXPECT_EQ(1, Number("rulesRun"));
    EXPECT_EQ("8 LuaAction:rules|3 rules", Seen());
    EXPECT_TRUE(intro->GetPressedLink().empty());

    // Pressed on one link and released on another: nothing runs.
    Down(r.x, r.y);
    Up(n.x, n.y);
    Turn();
    EXPECT_EQ(1, Number("rulesRun"));
    EXPECT_EQ("", Seen());

    // A link naming no window is reported.
    Click(n.x, n.y);
    EXPECT_TRUE(LogHas("ERROR: Command window nowhere not found"));
    // A link naming a window that is no button is reported too.
    Run("SetLabel('intro', '#See <a id=\"picture\">this</a>.')");
    TPoint p = OnScreen(intro, LinkPoint(intro, "picture"));
    Click(p.x, p.y);
    EXPECT_TRUE(LogHas("ERROR: Command window picture not a derived class of TButton"));
}

TEST_F(WidgetTest, ClickMasksAndDragsDecideWhetherAPressCounts) {
    OpenFixture("widgets.lua");
    TButton* rules = Find<TButton>("rules");
    TRect r;
    rules->GetWindowRect(&r);
    // The mask's corner pixel is black: no press there; one pixel in, there is.
    Click(r.left, r.top);
    Turn();
    EXPECT_EQ(0, Number("rulesRun"));
    EXPECT_EQ(TButton::kNormal, rules->GetState());
    Click(r.left + 1, r.top + 1);
    Turn();
    EXPECT_EQ(1, Number("rulesRun"));

    // Dragged out of a pressed button and released outside: nothing runs.
    Move(900, 700);
    TPoint c = Centre(rules);
    Down(c.x, c.y);
    Move(900, 700);
    EXPECT_EQ(TButton::kNormal, rules->GetState());
    Up(900, 700);
    // Out and back in before the release: rollover, and the release runs nothing either.
    Down(c.x, c.y);
    Move(900, 700);
    Move(c.x, c.y);
    EXPECT_EQ(TButton::kRollover, rules->GetState());
    Up(c.x, c.y);
    Turn();
    EXPECT_EQ(1, Number("rulesRun"));
}
