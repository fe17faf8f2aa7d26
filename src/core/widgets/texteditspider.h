// The walk that finds the text-edit group of a modal window for a text edit that registers:
// depth first through the modal's descendants, front to back, joining the first other text
// edit's group that does not hold the registering edit yet.
#pragma once

#include "core/window/windowspider.h"

class TTextEdit;

class TextSpider : public TWindowSpider {
public:
    explicit TextSpider(TTextEdit* edit) : mEdit(edit) {}
    bool Process(TWindow* window) override;
    bool Found() const { return mFound; }

private:
    TTextEdit* mEdit;
    bool mFound = false;
};
