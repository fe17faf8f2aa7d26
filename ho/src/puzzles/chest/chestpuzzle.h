// The chest's combination lock ("Chest"): three number drums that turn one digit per click.
// The lock opens at 3-4-9, left to right: the open sound plays, the picture stays a second, and
// the chest zooms out reporting "sundukpuzzle" as "solved". The drums keep their places between
// openings through "bg4.chest.a", "bg4.chest.b" and "bg4.chest.c", written whenever it closes.
//
// The window is 714 x 552 at (254, 115) with its 640 x 480 play field at (34, 29); it zooms in
// and out in half a second from the field's point (227, 407), fading its black backdrop with it.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <memory>

#include "core/math/vec2.h"
#include "puzzles/frame/puzzlewindow.h"
#include "puzzles/frame/puzzlezoom.h"

class TBaraban;
class TPuzzle_Gui;
class TSprite;

class TPuzzleRegistry;

class TChestPuzzle : public TPuzzleWindow {
    VELMORA_IDENTITY(TChestPuzzle, TPuzzleWindow)

public:
    // Adds the puzzle "Chest" to the registry: the states it reads, how it is made and started.
    static void Register(TPuzzleRegistry& registry);

    static constexpr int kDrums = 3;

    // The stored drum numbers, left to right. They come from editable states, so each is
    // brought into 0 to 9 (a negative number counts down from 10).
    TChestPuzzle(int a, int b, int c);
    ~TChestPuzzle() override;

    static int DrumNumber(int stored);

    // The drums at the combination: solved, and the open sound.
    void Check();

    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;

    // What tests look at.
    TBaraban* GetDrum(int drum) const { return mDrums[drum - 1].get(); }
    bool IsOpening() const { return Zoom()->IsPending() || Zoom()->IsOpening(); }

private:
    void ReportResults() override;
    void Skip() override;
    void DrawPuzzle() override;

    boost::shared_ptr<TSprite> mBackground;
    std::unique_ptr<TBaraban> mDrums[kDrums];
    int mCombination[kDrums] = {3, 4, 9};
};
