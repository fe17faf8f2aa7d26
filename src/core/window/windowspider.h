// A visitor over a window's direct children (TWindow::ForEachChild).
#pragma once

class TWindow;

class TWindowSpider {
public:
    virtual ~TWindowSpider() = default;
    // True to go on with the next child.
    virtual bool Process(TWindow* window) = 0;
};
