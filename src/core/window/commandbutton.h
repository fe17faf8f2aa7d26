// What a modal window needs of its buttons: hotkeys press them, Enter and Escape run the
// command of the shown default or cancel button. The button class implements it.
#pragma once

class TCommandButton {
public:
    virtual ~TCommandButton() = default;

    virtual void Press() = 0;
    // Runs the button's command; true when the button acted.
    virtual bool DoCommand() = 0;
    virtual bool IsDefaultButton() const = 0;
    virtual bool IsCancelButton() const = 0;
};
