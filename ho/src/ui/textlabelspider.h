// A visitor that gives every text window among a window's direct children the same text:
//   TTextLabelSpider spider;
//   spider.mLabel = "Ready";
//   dialog->ForEachChild(&spider, false);
#pragma once

#include "core/base/str.h"
#include "core/window/windowspider.h"

class TTextLabelSpider : public TWindowSpider {
public:
    // A text window gets the label; other windows are left as they are.
    bool Process(TWindow* window) override;

    str mLabel;
};
