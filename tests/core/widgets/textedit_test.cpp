/*
 * Feeds keys, characters and clipboard text to a TTextEdit inside a modal dialog and checks its
 * text, caret, change messages and displayed form. Input goes through the window manager to the
 * focus window, so most tests make a field, give it the focus and then type. What a field did is
 * read from three places: the field itself, the hits recorded by LoggingEdit, and the dialog's
 * message log. The clipboard is a global string behind a replaceable source, so each paste is
 * under the test's control.
 */
#include "core/widgets/textedit.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "core/base/debug.h"
#include "core/text/textgraphic.h"
#include "core/text/textline.h"
#include "core/window/windowtestsupport.h"

using namespace wintest;

namespace {

str gClipboard;
str TestClipboard() {
    return gClipboard;
}

// A text edit that logs what its hooks were asked.
class LoggingEdit : public TTextEdit {
public:
    // Records the call as "type:code" and then lets the base class act, so logging does not change
    // what the field does. The cast to unsigned char keeps codes above 127 positive.
    bool KeyHit(eKeyType type, char c) override {
        hits.push_back(std::to_string(static_cast<int>(type)) + ":" +
                       std::to_string(static_cast<unsigned char>(c)));
        return TTextEdit::KeyHit(type, c);
    }
    int Refusals() const {
        // Type 5 is the hit a field reports when it refuses a key; the colon keeps other numbers
        // that begin with 5 from matching.
        int n = 0;
        for (auto const& h : hits) n += h.rfind("5:", 0) == 0 ? 1 : 0;
        return n;
    }
    std::vector<std::string> hits;
};

class TextEditTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The clipboard string is global and would otherwise carry over from the previous test.
        gClipboard = str();
        TTextEdit::SetClipboardSource(&TestClipboard);
        dialog = Push("dialog", TRect(0, 0, 400, 300));
    }
    void TearDown() override {
        TTextEdit::SetClipboardSource(nullptr);
        WindowTest::TearDown();
    }

    // Without a parent the field goes straight into the dialog. The default limit of 10 lets the
    // player type 9 bytes, or 10 characters in UTF-8 mode.
    LoggingEdit* MakeEdit(char const* name, int top, uint32_t limit = 10, TWindow* parent = nullptr) {
        auto* edit = new LoggingEdit();
        edit->SetName(name);
        edit->SetWindowPos(10, top);
        edit->Create("", 200, 24, 0, "__DEFAULT", 16, TColor(0, 1, 0, 1));
        edit->SetLengthLimit(limit);
        (parent ? parent : dialog)->AdoptChild(edit, true);
        return edit;
    }
    void Focus(TWindow* w) { manager->SetFocusWindow(w); }
    // As the platform delivers a key: its key down first, then the character it produced.
    void Key(int code, int modifiers = 0) { Send(Ev(TEvent::kKeyDown, 0, 0, code, modifiers)); }
    void Char(int c, int modifiers = 0) { Send(Ev(TEvent::kChar, 0, 0, c, modifiers)); }
    void Press(int c) {
        // Key codes for letters are the capitals, while the character keeps its case: "a" is sent
        // as key "A" and character "a".
        Key(std::toupper(c));
        Char(c);
    }
    void Type(char const* text) {
        // The cast keeps bytes above 127 from turning negative, which toupper does not accept.
        for (char const* p = text; *p; ++p) Press(static_cast<unsigned char>(*p));
    }
    // Change messages delivered to the dialog so far, and those still queued.
    int ChangeMessages(char const* name) {
        // Posted messages wait in a queue, so they are delivered first. The log is not emptied,
        // which makes the result a running total for the whole test rather than a count since the
        // last call.
        manager->DispatchMessages();
        std::string const line = std::string("dialog:msg 7 ") + name;
        int n = 0;
        for (auto const& l : gLog) n += l == line ? 1 : 0;
        return n;
    }

    TestModal* dialog = nullptr;
};

TEST_F(TextEditTest, TypingStopsBelowTheLimitOutsideUtf8AndAtItInUtf8) {
    struct Case {
        bool utf8;
        uint32_t limit;
        char const* typed;
        char const* text;
        int refusals;
    };
    // Twelve letters at limit 10 leave nine in the field and three refusals. A limit of 1 admits
    // nothing outside UTF-8 mode, since limit - 1 is 0.
    Case const cases[] = {
        {false, 10, "abcdefghijkl", "abcdefghi", 3},  // at most limit - 1 bytes
        {false, 4, "abc", "abc", 0},
        {false, 1, "a", "", 1},
        {true, 3, "abcd", "abc", 1},  // at most limit characters
        {true, 10, "hello", "hello", 0},
    };
    for (Case const& c : cases) {
        LoggingEdit* edit = MakeEdit("name", 10, c.limit);
        edit->SetUTF8(c.utf8);
        Focus(edit);
        Type(c.typed);
        EXPECT_STREQ(edit->GetText().c_str(), c.text) << c.typed << " limit " << c.limit;
        // The caret is a byte offset and stands behind the last byte typed.
        EXPECT_EQ(edit->GetCaret(), std::string(c.text).size());
        EXPECT_EQ(edit->Refusals(), c.refusals) << c.typed;
        delete edit;
    }
}

TEST_F(TextEditTest, EditingKeysMoveTheCaretAndRemoveWholeCharacters) {
    struct Case {
        char const* start;
        std::vector<int> keys;  // key codes sent as key down + character
        char const* text;
        uint32_t caret;
        int refusals;
    };
    int const left = TEvent::kLeft;
    int const right = TEvent::kRight;
    int const del = TEvent::kDelete;
    // SetText leaves the caret at the end, so Delete and Right are refused there at once. A
    // refused key changes neither text nor caret. In the accent rows the text is 4 bytes long, and
    // two Lefts take the caret from 4 to 3 and then to 1, never to 2, which would split the
    // character.
    Case const cases[] = {
        {"abc", {8}, "ab", 2, 0},
        {"abc", {left, 8}, "ac", 1, 0},
        {"abc", {left, left, left, 8}, "abc", 0, 1},  // Backspace at the start
        {"abc", {left, left, del}, "ac", 1, 0},
        {"abc", {del}, "abc", 3, 1},  // Delete at the end
        {"abc", {right}, "abc", 3, 1},
        {"abc", {left, left, left, left}, "abc", 0, 1},
        {"abc", {left, left, 'X'}, "aXbc", 2, 0},
        {"a\xC3\xA9z", {left, left}, "a\xC3\xA9z", 1, 0},  // over the two bytes of the accent
        {"a\xC3\xA9z", {left, 8}, "az", 1, 0},
        {"a\xC3\xA9z", {left, left, del}, "az", 1, 0},
        {"a\xC3\xA9z", {left, left, right}, "a\xC3\xA9z", 3, 0},
    };
    for (Case const& c : cases) {
        LoggingEdit* edit = MakeEdit("name", 10);
        edit->SetUTF8(true);
        edit->SetText(c.start);
        Focus(edit);
        for (int k : c.keys) Press(k);
        EXPECT_STREQ(edit->GetText().c_str(), c.text) << c.start;
        EXPECT_EQ(edit->GetCaret(), c.caret) << c.start;
        EXPECT_EQ(edit->Refusals(), c.refusals) << c.start;
        delete edit;
    }
}

TEST_F(TextEditTest, EachEditPostsAChangeMessageNamedAfterTheWindow) {
    LoggingEdit* edit = MakeEdit("player", 10);
    Focus(edit);
    Type("ab");
    Press(8);
    Press(TEvent::kLeft);  // moving the caret is no edit
    Press(TEvent::kDelete);
    // Two letters, one Backspace and one Delete make four edits.
    EXPECT_EQ(ChangeMessages("player"), 4);
    EXPECT_STREQ(edit->GetText().c_str(), "");
}

TEST_F(TextEditTest, IgnoredCharactersAndControlCharactersAreNotInserted) {
    LoggingEdit* edit = MakeEdit("name", 10);
    edit->SetIgnore(" /");
    Focus(edit);
    Type("a b/c");
    // Neither of these two characters is inserted, and neither adds to the message count checked
    // below.
    Char(27);   // Escape
    Char(127);  // the character that follows the Delete key
    EXPECT_STREQ(edit->GetText().c_str(), "abc");
    // An ignored character still counts as a handled edit.
    EXPECT_EQ(ChangeMessages("name"), 5);
}

TEST_F(TextEditTest, NonAsciiNeedsUtf8ModeAndLatin1CharactersBecomeUtf8) {
    LoggingEdit* plain = MakeEdit("plain", 10);
    Focus(plain);
    Char(0xE9);
    EXPECT_STREQ(plain->GetText().c_str(), "");

    LoggingEdit* wide = MakeEdit("wide", 50);
    wide->SetUTF8(true);
    Focus(wide);
    // Code 0xE9 is stored as the two bytes C3 A9. The next line sends 0xE8 by the other character
    // event and gets C3 A8, so two characters put the caret at 4.
    Char(0xE9);
    Send(Ev(TEvent::kUnicodeChar, 0, 0, 0xE8));
    EXPECT_STREQ(wide->GetText().c_str(), "\xC3\xA9\xC3\xA8");
    EXPECT_EQ(wide->GetCaret(), 4u);
}

TEST_F(TextEditTest, PasteReplacesTheTextWithTheCleanedClipboard) {
    struct Case {
        bool utf8;
        char const* clipboard;
        char const* start;
        char const* text;
        bool handled;
    };
    // The order of the steps shows in the second row: 11 bytes are cut to 10, "hello" + newline +
    // "worl", and only then is the newline dropped, which leaves 9. In UTF-8 mode the limit counts
    // characters, so ten of the eleven accents stay, 20 bytes in all.
    Case const cases[] = {
        {false, "hello", "old", "hello", true},
        {false, "hello\nworld", "old", "helloworl", true},  // cut at 10, then control bytes go
        {false, "a-b-c", "", "abc", true},                  // "-" is ignored
        {false, "", "old", "old", true},                    // nothing to paste: untouched
        {false, "caf\xC3\xA9", "old", "old", true},         // not safe outside UTF-8 mode
        {true, "caf\xC3\xA9", "old", "caf\xC3\xA9", true},
        {true, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", true},
    };
    for (Case const& c : cases) {
        LoggingEdit* edit = MakeEdit("name", 10);
        edit->SetUTF8(c.utf8);
        edit->SetIgnore("-");
        edit->SetText(c.start);
        Focus(edit);
        gClipboard = c.clipboard;
        // The count runs on from row to row, so it is taken just before the paste and compared
        // afterwards.
        int const before = ChangeMessages("name");
        // Only the key down is sent, with no character after it: the paste is done by the key
        // itself.
        Key('V', TEvent::kControl);
        EXPECT_STREQ(edit->GetText().c_str(), c.text) << c.clipboard;
        EXPECT_EQ(edit->GetCaret(), std::string(c.text).size());
        // Pasting posts no change message.
        EXPECT_EQ(ChangeMessages("name"), before);
        delete edit;
    }
}

TEST_F(TextEditTest, PasteKeyCodeWorksWithoutControlAndKeysWithControlFallThrough) {
    LoggingEdit* edit = MakeEdit("name", 10);
    Focus(edit);
    gClipboard = "xyz";
    Key(TEvent::kPaste);
    EXPECT_STREQ(edit->GetText().c_str(), "xyz");
    // A control key other than paste is left to the modal window's hot keys.
    TEvent e = Ev(TEvent::kKeyDown, 0, 0, 'S', TEvent::kControl);
    // OnKeyDown is called directly to see its return value; false means the field did not take the
    // key.
    EXPECT_FALSE(edit->OnKeyDown(static_cast<char>(e.code), static_cast<unsigned>(e.modifiers)));
    EXPECT_TRUE(edit->OnKeyDown('S', 0));
    EXPECT_FALSE(edit->OnKeyDown('a', 0));  // codes above "Z" are not taken
}

TEST_F(TextEditTest, TabMovesTheFocusToTheNextShownFieldOfTheDialog) {
    LoggingEdit* first = MakeEdit("first", 10);
    auto* panel = new TestWindow("panel", TRect(0, 100, 400, 200));
    dialog->AdoptChild(panel, true);
    // This field sits one level deeper, in the panel, yet shares the group of the fields that are
    // direct children of the dialog.
    LoggingEdit* second = MakeEdit("second", 10, 10, panel);
    LoggingEdit* third = MakeEdit("third", 50);
    ASSERT_TRUE(first->GetGroup());
    EXPECT_EQ(first->GetGroup(), second->GetGroup());
    EXPECT_EQ(first->GetGroup(), third->GetGroup());
    EXPECT_EQ(first->GetGroup()->size(), 3u);

    Focus(first);
    Press(TEvent::kTab);
    EXPECT_EQ(manager->GetFocusWindow(), second);
    Press(TEvent::kTab);
    EXPECT_EQ(manager->GetFocusWindow(), third);
    // From the last field Tab goes round to the first.
    Press(TEvent::kTab);
    EXPECT_EQ(manager->GetFocusWindow(), first);

    // A field inside a hidden window is passed over.
    panel->SetFlags(panel->GetFlags() & ~TWindow::kVisible);
    // The focus is on "first" and "second" is next in the group, but its panel is hidden, so
    // "third" gets the focus.
    Press(TEvent::kTab);
    EXPECT_EQ(manager->GetFocusWindow(), third);
    // Tab is used up by the focus change and leaves no character in either field.
    EXPECT_STREQ(first->GetText().c_str(), "");
    EXPECT_STREQ(third->GetText().c_str(), "");

    // A field that goes leaves the group.
    delete third;
    // The hidden field still counts as a member, so "first" and "second" remain.
    EXPECT_EQ(first->GetGroup()->size(), 2u);
}

TEST_F(TextEditTest, EnterRunsTheDialogsDefaultButton) {
    LoggingEdit* edit = MakeEdit("name", 10);
    auto* ok = new TestButton("ok", TRect(10, 200, 90, 230), true, false);
    dialog->AdoptChild(ok, true);
    Focus(edit);
    Type("ab");
    // Drops the messages that typing caused, so the log below holds only what Enter set off.
    TakeLog();
    Press(TEvent::kEnter);
    Lines const log = TakeLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "ok:command"), log.end());
    EXPECT_STREQ(edit->GetText().c_str(), "ab");
}

TEST_F(TextEditTest, TypedMarkupIsShownLiterally) {
    LoggingEdit* edit = MakeEdit("name", 10);
    Focus(edit);
    // In C++ source the double backslash is one character, so five characters are typed.
    Type("<u>x\\");
    EXPECT_STREQ(edit->GetText().c_str(), "<u>x\\");
    // The caret may be on or off at this moment; strip it to compare.
    str shown = edit->GetShownText();
    shown.replace("<cursor>", "");
    // The shown text has a backslash before "<", ">" and the backslash itself, so the markup
    // parser takes them as plain characters; GetText stays unescaped.
    EXPECT_STREQ(shown.c_str(), "\\<u\\>x\\\\");
    TTextGraphic* graphic = edit->GetTextGraphic();
    ASSERT_NE(graphic, nullptr);
    int laidOut = 0;
    for (auto const& line : graphic->GetLines()) {
        for (TTextRun const& run : line->mRuns) {
            EXPECT_FALSE(run.mUnderline);
            // Start and end are both inclusive, hence the + 1; a run whose end lies before its
            // start is empty and is skipped.
            if (run.mEnd >= run.mStart) laidOut += run.mEnd - run.mStart + 1;
        }
    }
    EXPECT_GE(laidOut, 5);
}

TEST_F(TextEditTest, CaretBlinksOnlyInTheFocusWindowAtTheCaretOffset) {
    LoggingEdit* edit = MakeEdit("name", 10);
    edit->SetText("abc");
    Focus(edit);
    Press(TEvent::kLeft);
    bool sawOn = false;
    bool sawOff = false;
    // Steps through 800 ms and asks only that both phases turn up, so the test does not depend on
    // the exact blink rate.
    for (int step = 0; step < 8; ++step) {
        gNow += 100;
        // Moving the time does nothing by itself; UpdateText has to run for the shown text to
        // follow it.
        edit->UpdateText();
        if (edit->IsCaretShown()) {
            sawOn = true;
            EXPECT_STREQ(edit->GetShownText().c_str(), "ab<cursor>c");
        } else {
            sawOff = true;
            EXPECT_STREQ(edit->GetShownText().c_str(), "abc");
        }
    }
    EXPECT_TRUE(sawOn);
    EXPECT_TRUE(sawOff);
    Focus(nullptr);
    // The same 800 ms without the focus must not show the caret once.
    for (int step = 0; step < 8; ++step) {
        gNow += 100;
        edit->UpdateText();
        EXPECT_STREQ(edit->GetShownText().c_str(), "abc");
    }
}

TEST_F(TextEditTest, PasswordTextIsMaskedAndNeverLogged) {
    std::vector<std::string> lines;
    // Set before the field exists, so that lines written while it is being created are caught as
    // well.
    SetDbgSink([&lines](char const* line) { lines.push_back(line); });
    LoggingEdit* edit = MakeEdit("secret", 10);
    edit->SetPassword(true);
    Focus(edit);
    Type("hunter<2");
    // Left puts the caret before the "2", so Backspace removes the "<" and seven characters remain
    // for seven asterisks.
    Press(TEvent::kLeft);
    Press(8);
    EXPECT_STREQ(edit->GetText().c_str(), "hunter2");
    str shown = edit->GetShownText();
    shown.replace("<cursor>", "");
    EXPECT_STREQ(shown.c_str(), "*******");
    // The sink holds a reference to the local vector, so it must be taken out before the test
    // returns.
    SetDbgSink(nullptr);
    for (auto const& line : lines) EXPECT_EQ(line.find("hunter"), std::string::npos) << line;
}

}  // namespace
