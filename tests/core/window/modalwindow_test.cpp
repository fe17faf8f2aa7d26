/*
 * Checks the keyboard and focus side of modal windows. Keys are sent through the fixture's manager
 * to a pushed dialog, where they meet hotkeys first bound by AddHotkey, or the default and cancel
 * buttons found among the dialog's windows. The buttons and windows write to a shared log, which
 * TakeLog returns and empties, so a test empties it after its setup and then compares just what
 * the next event caused. The remaining tests cover the default focus and the message queued when a
 * modal is deleted.
 */
#include <gtest/gtest.h>

#include "core/base/debug.h"
#include "windowtestsupport.h"

using namespace wintest;

TEST(ModalWindowKeys, NormalizeKeyStrings) {
    struct Case {
        char const* key;
        char const* normalized;
    };
    // Modifiers come out in lower case with shift first and the key in upper case, and "control"
    // shortens to "ctrl". A string already in that form comes back as it was, so normalizing twice
    // does no harm.
    Case const cases[] = {
        {"Ctrl-Shift-q", "shift-ctrl-Q"},
        {"control-x", "ctrl-X"},
        {"ctrl-X", "ctrl-X"},
        {"alt-shift-f", "shift-alt-F"},
        {"@*", "@*"},
        {"@a", "@A"},
        {"@", "@"},
        {"q", "Q"},
        {"", ""},
    };
    for (Case const& c : cases) {
        EXPECT_STREQ(c.normalized, TModalWindow::NormalizeKeyString(c.key).c_str()) << c.key;
    }
}

TEST_F(WindowTest, HotkeysPressTheirButtonAndSwallowTheNextCharacter) {
    TestModal* dialog = Push("dialog", TRect(0, 0, 400, 400));
    auto* ok = new TestButton("ok", TRect(0, 0, 10, 10), false, false);
    auto* star = new TestButton("star", TRect(0, 0, 10, 10), false, false);
    dialog->AdoptChild(ok, false);
    dialog->AdoptChild(star, false);
    // AddHotkey writes the normalized form back into its argument, so the key has to be a
    // variable.
    str key("Ctrl-Shift-q");
    dialog->AddHotkey(key, "ok");
    EXPECT_STREQ("shift-ctrl-Q", key.c_str());
    str raw("@*");
    dialog->AddHotkey(raw, "star");
    TakeLog();

    Send(Ev(11, 0, 0, 'q', TEvent::kShift | TEvent::kControl));
    EXPECT_EQ((Lines{"ok:press"}), TakeLog());
    EXPECT_TRUE(gIgnoreNextChar);
    Send(Ev(13, 0, 0, 'q'));  // swallowed
    gIgnoreNextChar = false;

    Send(Ev(11, 0, 0, '*', TEvent::kOption));  // raw hotkeys ignore the modifiers
    EXPECT_EQ((Lines{"star:press"}), TakeLog());
    // No character followed this key, so the global flag is still set. Left alone, it would make
    // the later check after the ghost hotkey pass by itself.
    gIgnoreNextChar = false;

    // Removing a hotkey; a hotkey whose button is missing logs and still swallows.
    str removed("ctrl-shift-Q");
    // An empty button name removes the entry. "ctrl-shift-Q" is spelled differently from the
    // string that was added, but both normalize to "shift-ctrl-Q", which leaves only "@*".
    dialog->AddHotkey(removed, "");
    EXPECT_EQ(1u, dialog->GetHotkeys().size());
    std::vector<std::string> lines;
    SetDbgSink([&](char const* line) { lines.push_back(line); });
    str ghost("g");
    dialog->AddHotkey(ghost, "ghost");
    Send(Ev(11, 0, 0, 'g'));
    // The sink holds a reference to the local vector, so it must be gone before the test returns.
    SetDbgSink(nullptr);
    EXPECT_EQ((Lines{"ERROR: Hot key button not found. Button:'ghost'"}), lines);
    EXPECT_TRUE(gIgnoreNextChar);
}

TEST_F(WindowTest, EnterRunsTheShownDefaultButtonElseSendsTheDefaultAction) {
    TestModal* dialog = Push("dialog", TRect(0, 0, 400, 400));
    auto* field = new TestWindow("field", TRect(0, 0, 10, 10));
    auto* panel = new TestWindow("panel", TRect(0, 0, 100, 100));
    auto* ok = new TestButton("ok", TRect(0, 0, 10, 10), true, false);
    dialog->AdoptChild(field, false);
    dialog->AdoptChild(panel, false);
    panel->AdoptChild(ok, false);
    TakeLog();

    Send(Ev(13, 0, 0, 13));  // Enter, to the dialog (the focus)
    EXPECT_EQ((Lines{"ok:command"}), TakeLog());

    // A hidden default button does not count: the focus window gets the default action.
    ok->SetFlags(0);
    manager->SetFocusWindow(field);
    // The field declines characters and accepts everything else, so Enter passes on to the dialog
    // while message 2 stops at the field.
    field->hook = [&](std::string const& what) { return what.rfind("char", 0) != 0; };
    Send(Ev(13, 0, 0, 13));
    EXPECT_EQ((Lines{"field:char \r", "field:msg 2 "}), TakeLog());

    // A button that does not act: the default action instead, not as well.
    ok->SetFlags(TWindow::kVisible);
    ok->acts = false;
    Send(Ev(13, 0, 0, 13));
    EXPECT_EQ((Lines{"field:char \r", "ok:command", "field:msg 2 "}), TakeLog());

    // Escape without a cancel button sends the same message; other characters are not handled.
    Send(Ev(13, 0, 0, 27));
    EXPECT_EQ((Lines{"field:char \x1b", "field:msg 2 "}), TakeLog());
    EXPECT_FALSE(dialog->OnChar('x'));
}

TEST_F(WindowTest, EscapeRunsTheCancelButton) {
    TestModal* dialog = Push("dialog", TRect(0, 0, 400, 400));
    // Both buttons exist here, so Escape has to choose by the cancel flag and not simply take the
    // first one.
    dialog->AdoptChild(new TestButton("ok", TRect(0, 0, 10, 10), true, false), false);
    dialog->AdoptChild(new TestButton("cancel", TRect(0, 0, 10, 10), false, true), false);
    TakeLog();
    Send(Ev(13, 0, 0, 27));
    EXPECT_EQ((Lines{"cancel:command"}), TakeLog());
}

TEST_F(WindowTest, DefaultFocusHandOver) {
    TestModal* dialog = Push("dialog", TRect(0, 0, 400, 400));
    auto* field = new TestWindow("field", TRect(0, 0, 10, 10));
    dialog->AdoptChild(field, false);
    dialog->SetDefaultFocus(field);
    EXPECT_EQ(field, manager->GetFocusWindow());
    // A pushed modal takes the focus; popping it hands the focus back through the default.
    Push("popup", TRect(0, 0, 10, 10));
    manager->_PopModal();
    EXPECT_EQ(field, manager->GetFocusWindow());
    manager->SetFocusWindow(dialog);
    // The dialog itself holds the focus at this point. Clearing its default leaves nobody to hand
    // the focus to, and the manager ends up with none.
    dialog->SetDefaultFocus(nullptr);
    EXPECT_EQ(nullptr, manager->GetFocusWindow());
}

TEST_F(WindowTest, ModalClosedNamesTheModalById) {
    // This modal was never pushed, yet deleting it still queues the message. Its id has to be read
    // before the delete.
    auto* modal = new TModalWindow();
    uint32_t const id = modal->GetWindowId();
    delete modal;
    ASSERT_EQ(1u, manager->GetQueuedMessageCount());
    TMessage* closed = manager->GetQueuedMessages().front();
    EXPECT_EQ(TMessage::kModalClosed, closed->GetType());
    EXPECT_STREQ(TWindow::IdText(id).c_str(), closed->GetName().c_str());
    EXPECT_EQ(8u, closed->GetName().length());
}

TEST_F(WindowTest, KeyWithoutFocusGoesToTheTopModalsHotkeys) {
    TestModal* dialog = Push("dialog", TRect(0, 0, 400, 400));
    dialog->AdoptChild(new TestButton("go", TRect(0, 0, 10, 10), false, false), false);
    str key("g");
    dialog->AddHotkey(key, "go");
    manager->SetFocusWindow(nullptr);
    TakeLog();
    Send(Ev(11, 0, 0, 'g'));
    EXPECT_EQ((Lines{"go:press"}), TakeLog());
}
