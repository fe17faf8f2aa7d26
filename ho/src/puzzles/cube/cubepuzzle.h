// The cube puzzle ("Cube"): sixteen pieces of a 4 x 4 picture lie scattered over a background;
// the player drags them together. A dropped piece (or group) absorbs every neighbour of the
// finished picture lying at most 9 pixels off on both axes, in a chain; when one group holds all
// sixteen the puzzle reports "Cube_puzzle_solved" as "yes" and closes. It has no frame: its own
// close button sits in the background's top-right corner, its help button in the bottom-left one
// (the help picture, also shown by the HUD's hint button, fades in over the table and any press
// hides it), and nothing of the arrangement is kept.
//
// The window is 1024 x 768 at (176, 86), below the message board that tells what to do, reaching
// past the screen's right and bottom edges; the mouse points are used as they come. It zooms in
// and out in half a second from the window point (287, 669).
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "core/base/str.h"
#include "core/math/rect.h"
#include "puzzles/frame/puzzlewindow.h"
#include "puzzles/frame/puzzlezoom.h"

class TPuzzleHelp;
class TPuzzle_Button;
class TSprite;

class TPuzzleRegistry;

class TCubePuzzle : public TPuzzleWindow {
    VELMORA_IDENTITY(TCubePuzzle, TPuzzleWindow)

public:
    // Adds the puzzle "Cube" to the registry: the states it reads, how it is made and started.
    static void Register(TPuzzleRegistry& registry);

    static constexpr int kFigures = 16;
    // Positions at most this far apart on both axes join.
    static constexpr int kJoinDistance = 9;
    // The close button's square when its picture is missing, and the part of the window the
    // screen shows (it sits at x = 176).
    static constexpr int kFallbackCloseSize = 48;
    static constexpr int kVisibleWidth = 1024 - 176;
    // The help picture's top-left corner on the table, and the help button's from the table's
    // bottom-left corner.
    static constexpr int kHelpX = 100;
    static constexpr int kHelpY = 40;
    static constexpr int kHelpButtonInset = 16;

    // One piece, or a group of joined pieces under the sprite of the piece that absorbed them.
    struct figure {
        std::vector<int> ports;  // the seams it shares with its neighbours in the finished picture
        boost::shared_ptr<TSprite> sprite;
        int id = 0;
        bool operator==(figure const& other) const { return id == other.id; }
    };

    TCubePuzzle();
    ~TCubePuzzle() override;

    void createallfigs();
    void CreateFig(int id, str name, int portCount, int const* ports);
    // The topmost figure (in drawing order) under the point; null when none.
    figure* gethit(TPoint const& point);
    // The figure goes over all the others, in the list and on the table.
    void raise(figure* held);
    // The first figure absorbs the second, which snaps onto its place.
    void eatit(figure* eater, figure* eaten);
    // Drops the figure: it absorbs fitting neighbours until none is left.
    void fallit(figure* dropped);

    bool OnTaskAnimate() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;

    // What tests look at: the groups apart (in drawing order, the topmost last), a figure's
    // place (the group holding it when it was absorbed), and a place set directly to lay pieces out.
    std::list<figure> const& GetFigures() const { return mFigures; }
    figure const* GetFigure(int id) const;
    TPoint GetFigurePosition(int id) const;
    void SetFigurePosition(int id, float x, float y);
    figure const* GetHeld() const { return mHeld; }
    boost::shared_ptr<TSprite> const& GetCloseButton() const { return mCloseButton; }
    // Where the close button answers, in window coordinates.
    TRect GetCloseButtonRect() const;
    TPuzzleHelp* GetHelp() const { return mHelp.get(); }
    TPuzzle_Button* GetHelpButton() const { return mHelpButton.get(); }

private:
    void ReportResults() override;
    // The help button under the root.
    void DrawPuzzle() override;
    bool OnCloseButton(TPoint const& point) const;

    int mLastX = 0;
    int mLastY = 0;
    std::list<figure> mFigures;
    figure* mHeld = nullptr;
    bool mDragging = false;
    boost::shared_ptr<TSprite> mBackground;
    boost::shared_ptr<TSprite> mCloseButton;
    std::unique_ptr<TPuzzle_Button> mHelpButton;
    std::unique_ptr<TPuzzleHelp> mHelp;
};

// True when the two figures share a seam.
bool estporti(TCubePuzzle::figure* a, TCubePuzzle::figure* b);
