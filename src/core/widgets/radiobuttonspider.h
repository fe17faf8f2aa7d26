// Turns off the other buttons of a radio button's group: walked over the button's siblings
// twice, first to last. Pass 0 finds the start of the group (the last sibling marked as one,
// up to and including the button); pass 1 turns off every button from there to the next group start.
#pragma once

#include "core/window/windowspider.h"

class TButton;
class TWindow;

class TRadioButtonSpider : public TWindowSpider {
public:
    explicit TRadioButtonSpider(TButton* button) : mButton(button) {}
    bool Process(TWindow* window) override;
    void StartPass(int pass) {
        mPass = pass;
        mStarted = false;
    }
    TWindow* GetGroupStart() const { return mGroupStart; }

private:
    int mPass = 0;
    bool mStarted = false;
    TWindow* mGroupStart = nullptr;
    TButton* mButton;
};
