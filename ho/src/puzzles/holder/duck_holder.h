// A plain child window that draws one tree of sprites, clipped to its rectangle, with sprite
// coordinates relative to its top-left corner. Puzzles lay it over their play field and hang
// the field's sprites under its root; it takes no input, so presses, releases and moves over
// it reach its owner as if it were not there.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/window/window.h"

class TSprite;

class TDuck_Holder : public TWindow {
public:
    TDuck_Holder();
    ~TDuck_Holder() override;

    void Draw() override;
    bool OnMouseMove(TPoint const&) override { return false; }
    // Hovering is its owner's business too: not even the window manager hears of it.
    bool OnMouseHover(TPoint const&) override { return false; }

    // Hangs a sprite under the root (taking it from another parent; one already there stays
    // where it is).
    void AddChild(boost::shared_ptr<TSprite> sprite);
    boost::shared_ptr<TSprite> const& GetRootSprite() const { return mRoot; }

private:
    boost::shared_ptr<TSprite> mRoot;
};
