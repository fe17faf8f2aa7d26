// Sliders and text edits described by a dialog script and driven through their Lua functions.
#include <gtest/gtest.h>

#include <string>

#include "core/script/luaapi.h"
#include "core/widgets/image.h"
#include "core/widgets/slider.h"
#include "core/widgets/textedit.h"
#include "core/widgets/widgetscript.h"
#include "core/windowscript/windowscripttest.h"

namespace {

// Builds one modal dialog from a Lua description before each test. Tests then reach its widgets
// from C++ through Find and from Lua through the registered functions, with the widget's name as
// the key in both.
class SliderTextEditDialogTest : public WindowScriptTest {
protected:
    void SetUp() override {
        WindowScriptTest::SetUp();
        // Registration has to come before Run, because the script below calls Slider, TextEdit and
        // Button while it builds the dialog.
        TWidgetScript::Register(script);
        TSlider::Register(script);
        TTextEdit::Register(script);
        Run("gForm = PushModal('form'); MakeDialog{"
            "  Slider{ name = 'vol', x = 10, y = 10, w = 200, h = 20, value = 0.25 },"
            "  TextEdit{ name = 'user', x = 10, y = 50, w = 200, h = 24, length = 6, label = '<b>Bob' },"
            "  TextEdit{ name = 'pass', x = 10, y = 90, w = 200, h = 24, password = true, label = 'pw1' },"
            "  TextEdit{ name = 'hidden', x = 10, y = 130, w = 0, h = 0, password = true, label = 'secretpw' "
            "},"
            "  Button{ name = 'ok', x = 10, y = 170, w = 80, h = 30, default = true },"
            "}");
    }
    template <class T>
    T* Find(char const* name) {
        return Top() ? TWindow::GetCast<T>(Top()->GetChildWindow(name, -1)) : nullptr;
    }
};

TEST_F(SliderTextEditDialogTest, DescriptionsMakeTheWidgets) {
    TSlider* slider = Find<TSlider>("vol");
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(slider->IsHorizontal());
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);
    EXPECT_EQ(slider->GetThumb()->GetParent(), slider);

    TTextEdit* user = Find<TTextEdit>("user");
    ASSERT_NE(user, nullptr);
    // The label is the initial text, taken literally.
    EXPECT_STREQ(user->GetText().c_str(), "<b>Bob");
    // The caret starts behind the last byte of the label.
    EXPECT_EQ(user->GetCaret(), 6u);
    // The label's 6 bytes fill the limit, one more than the player could type, and it is not cut.
    EXPECT_EQ(user->GetLengthLimit(), 6u);
    EXPECT_FALSE(user->IsPassword());

    TTextEdit* pass = Find<TTextEdit>("pass");
    ASSERT_NE(pass, nullptr);
    EXPECT_TRUE(pass->IsPassword());
    EXPECT_STREQ(pass->GetText().c_str(), "pw1");
    // The caret tag may be in the shown text at this moment, so it is removed before the asterisks
    // are counted, one per character.
    str shown = pass->GetShownText();
    shown.replace("<cursor>", "");
    EXPECT_STREQ(shown.c_str(), "***");
    ASSERT_TRUE(user->GetGroup());
    EXPECT_EQ(user->GetGroup(), pass->GetGroup());

    // Creating the fields may write debug lines, but neither password label may appear in them,
    // not even that of the field with zero size.
    for (auto const& line : dbg) {
        EXPECT_EQ(line.find("secretpw"), std::string::npos) << line;
        EXPECT_EQ(line.find("pw1"), std::string::npos) << line;
    }
}

TEST_F(SliderTextEditDialogTest, ScriptsReadAndSetValuesByName) {
    Run("gValue = GetSliderValue('vol'); gMissing = GetSliderValue('nothing')");
    EXPECT_DOUBLE_EQ(Number("gValue"), 0.25);
    // -1 lies outside the slider range 0..1, so a script can tell an unknown name from a real
    // value.
    EXPECT_DOUBLE_EQ(Number("gMissing"), -1);

    Run("SetSliderValue('vol', 2, true)");
    // The value 2 is clamped to 1, just as when C++ sets it.
    EXPECT_FLOAT_EQ(Find<TSlider>("vol")->GetValue(), 1.0f);

    Run("gUser = GetEditText('user'); gLabel = GetLabel('user')");
    EXPECT_EQ(Global("gUser"), "<b>Bob");
    EXPECT_EQ(Global("gLabel"), "<b>Bob");

    Run("SetEditText('user', 'Ann'); SetEditLimit('user', 3)");
    TTextEdit* user = Find<TTextEdit>("user");
    EXPECT_STREQ(user->GetText().c_str(), "Ann");
    EXPECT_EQ(user->GetLengthLimit(), 3u);
    // Three bytes are accepted at a limit of 3: text set by a script is not held to the rule of
    // limit - 1 that typing follows.
    Run("SetLabel('user', 'Zed')");
    EXPECT_STREQ(user->GetText().c_str(), "Zed");
}

TEST_F(SliderTextEditDialogTest, TypingTabAndEnterInTheDialog) {
    TTextEdit* user = Find<TTextEdit>("user");
    TTextEdit* pass = Find<TTextEdit>("pass");
    ASSERT_TRUE(user && pass);
    manager->SetFocusWindow(user);
    // Sends the key down and then the character, so each press passes through both handlers of the
    // field.
    auto press = [this](int key, int character) {
        TEvent down = wintest::Ev(TEvent::kKeyDown, 0, 0, key);
        manager->HandleEvent(&down);
        TEvent typed = wintest::Ev(TEvent::kChar, 0, 0, character);
        manager->HandleEvent(&typed);
    };
    // Backspace takes the text from 6 bytes to 5.
    press(8, 8);
    press('!', '!');  // 5 bytes is the most a limit of 6 lets the player type
    EXPECT_STREQ(user->GetText().c_str(), "<b>Bo");
    press(TEvent::kLeft, TEvent::kLeft);
    press('!', '!');
    EXPECT_STREQ(user->GetText().c_str(), "<b>Bo");
    // The caret stands before "o", so Backspace removes the "B"; that makes room, and this time
    // the "!" goes in.
    press(8, 8);
    press('!', '!');
    EXPECT_STREQ(user->GetText().c_str(), "<b>!o");
    press(TEvent::kTab, TEvent::kTab);
    EXPECT_EQ(manager->GetFocusWindow(), pass);
    press('X', 'x');
    EXPECT_STREQ(pass->GetText().c_str(), "pw1x");
    Run("gQueued = {}; for i, m in ipairs(gMessageQueue) do table.insert(gQueued, m.type .. ' ' .. m.name) "
        "end;"
        "gQueuedText = table.concat(gQueued, '|')");
    // The edits reached the dialog script as change messages named after the fields.
    EXPECT_EQ(Global("gQueuedText"), "7 user|7 user|7 user|7 pass");
    // Enter is left to the dialog, which presses its default button.
    press(TEvent::kEnter, TEvent::kEnter);
    Run("gQueued = {}; for i, m in ipairs(gMessageQueue) do table.insert(gQueued, m.type .. ' ' .. m.name) "
        "end;"
        "gQueuedText = table.concat(gQueued, '|')");
    // The leading bar shows that the button's message was queued behind the earlier ones, which
    // reading the queue did not remove.
    EXPECT_NE(Global("gQueuedText").find("|3 ok"), std::string::npos) << Global("gQueuedText");
    EXPECT_STREQ(pass->GetText().c_str(), "pw1x");
}

}  // namespace
