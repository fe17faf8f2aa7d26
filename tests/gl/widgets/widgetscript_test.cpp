// The script functions that find widgets by name and change them, called from Lua while the
// fixture dialog waits.
#include "core/texture/texture.h"
#include "core/widgets/layeredwindow.h"
#include "widgettest.h"

namespace {

struct Case {
    char const* call;
    char const* result;
};

}  // namespace

TEST_F(WidgetTest, GetLabelAndSetLabel) {
    OpenFixture("widgets.lua");
    Case const cases[] = {
        {"GetLabel('rules')", "<u>R</u>ules"},
        {"GetLabel('label')", "OK"},  // the first "label" found: the caption of the newer "ok"
        {"GetLabel('picture')", "picture_is_not_a_TText_window_or_TButton"},
        {"GetLabel('missing')", "missing_is_not_found"},
        {"(function() SetLabel('intro', 'Hello') return GetLabel('intro') end)()", "Hello"},
        {"(function() SetLabel('ok', 'Fine') return GetLabel('ok') end)()", "Fine"},
        {"(function() SetLabel('plain', 'x') return GetLabel('plain') end)()", ""},  // no caption
        {"(function() SetLabel('picture', 'x') return GetLabel('picture') end)()",
         "picture_is_not_a_TText_window_or_TButton"},
    };
    for (Case const& c : cases) {
        Run(std::string("gResult = ") + c.call);
        EXPECT_EQ(c.result, Global("gResult")) << c.call;
    }
    // Setting a text always invalidates the screen.
    Turn();
    ASSERT_FALSE(manager->IsScreenInvalid());
    Run("SetLabel('intro', 'Changed')");
    EXPECT_TRUE(manager->IsScreenInvalid());
}

TEST_F(WidgetTest, BitmapsPositionsAndLoadedImages) {
    OpenFixture("widgets.lua");
    TImage* picture = Find<TImage>("picture");
    Run("gLoaded = ImageLoaded('picture'); gText = ImageLoaded('intro'); gMissing = ImageLoaded('zz')");
    EXPECT_TRUE(Bool("gLoaded"));
    EXPECT_FALSE(Bool("gText"));
    EXPECT_FALSE(Bool("gMissing"));

    Run("SetBitmap('picture', 'ui/button_normal.png', 0.5)");
    EXPECT_EQ(80, picture->GetWindowWidth());
    EXPECT_EQ(22, picture->GetWindowHeight());
    // A picture without alpha at alpha 1 is opaque.
    EXPECT_TRUE(picture->HasFlag(TWindow::kOpaque));
    Run("SetBitmap('picture', 'ui/missing.png'); gLoaded = ImageLoaded('picture')");
    EXPECT_FALSE(Bool("gLoaded"));
    EXPECT_FALSE(picture->HasFlag(TWindow::kOpaque));
    EXPECT_EQ(80, picture->GetWindowWidth());

    Run("SetPosition('picture', 5, 6)");
    EXPECT_EQ(TRect(5, 6, 85, 28), picture->GetRect());
    // Positions resolve like style positions: centred in the 600 x 400 parent; kMax - 22 is
    // 22 pixels before its bottom edge.
    Run("SetPosition('picture', kCenter, kMax - 22)");
    EXPECT_EQ(TRect(260, 378, 340, 400), picture->GetRect());
}

TEST_F(WidgetTest, CommandsShowingAndToggleStates) {
    OpenFixture("widgets.lua");
    Run("SetCommand('plain', function() plainRun = GetButtonName() end)");
    TPoint p = Centre(Find("plain"));
    Click(p.x, p.y);
    Turn();
    EXPECT_EQ("plain", Global("plainRun"));

    Run("gShown = EnableWindow('ok', false); gNone = EnableWindow('zz', true)");
    EXPECT_TRUE(Bool("gShown"));
    EXPECT_FALSE(Bool("gNone"));
    EXPECT_FALSE(Find("ok")->HasFlag(TWindow::kVisible));
    // A hidden default button does not answer Enter.
    Send(wintest::Ev(13, 0, 0, 13));
    Turn();
    EXPECT_TRUE(IsNil("dialogResult"));

    Case const toggles[] = {
        {"GetButtonToggleState('a')", "true"},
        {"GetButtonToggleState('b')", "false"},
        {"GetButtonToggleState('intro')", "false"},
        {"GetButtonToggleState('zz')", "false"},
        {"(function() SetButtonToggleState('b', true) return GetButtonToggleState('b') end)()", "true"},
        {"GetButtonToggleState('a')", "false"},  // b's group
        {"GetButtonToggleState('c')", "true"},   // another group
        {"(function() SetButtonToggleState('sound', true) return GetButtonToggleState('sound') end)()",
         "true"},
    };
    for (Case const& c : toggles) {
        Run(std::string("gResult = tostring(") + c.call + ")");
        EXPECT_EQ(c.result, Global("gResult")) << c.call;
    }

    // From a dialog pushed on top, the functions that search down the modal chain still
    // find the windows of the dialog below.
    Run("gUpper = PushModal('upper')");
    Run("gShown = EnableWindow('ok', true); gState = GetButtonToggleState('sound')");
    EXPECT_TRUE(Bool("gShown"));
    EXPECT_TRUE(Bool("gState"));
    Run("gLabel = GetLabel('ok')");
    EXPECT_EQ("ok_is_not_found", Global("gLabel"));
}

TEST_F(WidgetTest, SelectLayerAndDestroyWindow) {
    OpenFixture("widgets.lua");
    // A caption made while layer 1 is selected shows only with the pressed look.
    Run("MakeDialog({ Button({ name = 'layered', x = 300, y = 300, graphics = { 'ui/button_normal.png', "
        "'', 'ui/button_over.png' }, SelectLayer(1), Text({ name = 'pressedonly', w = 50, h = 20, label = "
        "'1' }) "
        "}) })");
    TButton* layered = Find<TButton>("layered");
    ASSERT_NE(nullptr, layered);
    EXPECT_EQ(2u, layered->GetLayer(1).size());  // the first picture again, and the caption
    TWindow* caption = layered->GetChildWindow("pressedonly", 1);
    EXPECT_FALSE(caption->HasFlag(TWindow::kVisible));
    layered->SetState(TButton::kPressed);
    EXPECT_TRUE(caption->HasFlag(TWindow::kVisible));
    // The empty second picture of a push button repeats the first one when pressed.
    EXPECT_TRUE(layered->GetChildWindow("image0", 1)->HasFlag(TWindow::kVisible));
    layered->SetState(TButton::kRollover);
    EXPECT_FALSE(caption->HasFlag(TWindow::kVisible));

    // The modal window itself is refused, and so is a window still being built.
    Run("DestroyWindow('widgets.lua')");
    EXPECT_TRUE(LogHas("DestroyWindow: 'widgets.lua' is a modal window"));
    Run("MakeDialog({ Window({ name = 'building', w = 10, h = 10, function() DestroyWindow('building') end "
        "}) })");
    EXPECT_TRUE(LogHas("DestroyWindow: 'building' is being built"));
    EXPECT_NE(nullptr, Find("building"));

    Run("DestroyWindow('plain')");
    EXPECT_EQ(nullptr, Find("plain"));
    Turn();
    EXPECT_EQ(nullptr, Find("plain"));
}

TEST_F(WidgetTest, AButtonNameReachesGetButtonNameExactly) {
    OpenFixture("widgets.lua");
    // Names that would end a long bracket or a quoted string, or hold a line break.
    char const* const names[] = {"x]] ; hacked = true ; --[[", "say \"hi\"\\", "two\nlines", "]=]"};
    for (char const* name : names) {
        TButton* button = Find<TButton>("rules");
        ASSERT_NE(nullptr, button);
        button->SetName(name);
        button->DoCommand();
        Turn();
        EXPECT_EQ(name, Global("rulesName"));
        button->SetName("rules");
    }
    EXPECT_TRUE(IsNil("hacked"));
}
