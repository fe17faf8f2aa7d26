// The light-zone puzzle ("Lightzone"): the 5 x 5 grid of wire pieces in the puzzle frame. The
// player turns pieces until the wire runs from the source in the top-left corner to the
// receiver in the bottom-right one; then the receiver's spark flares, "electro_turn_on" plays
// and a second later the window fades out and reports "bg1_puzzle_lightzone" as "solved".
// Closed unsolved, it stores the grid's layout in "electroshit.pole", which the next opening
// passes back, so the player finds the pieces as they left them. A skip solves at once.
//
// The window is 740 x 552 at (255, 39) with its play field at (34, 29): the field's origin lies
// at (289, 68) on the screen. It grows out of the window's point (714, 469) in half a second,
// fading its black backdrop (its parent) in with it, and shrinks back there when it closes.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <memory>

#include "core/base/str.h"
#include "core/math/vec2.h"
#include "puzzles/frame/puzzlewindow.h"
#include "puzzles/frame/puzzlezoom.h"

class TPole;
class TPuzzle_Gui;
class TSprite;

class TPuzzleRegistry;

class TLightzonePuzzle : public TPuzzleWindow {
    VELMORA_IDENTITY(TLightzonePuzzle, TPuzzleWindow)

public:
    // Adds the puzzle "Lightzone" to the registry: the states it reads, how it is made and started.
    static void Register(TPuzzleRegistry& registry);

    // Where the grid's cell (0, 0) is centred in the play field.
    static constexpr float kGridX = 162.0f;
    static constexpr float kGridY = 80.0f;

    // The stored layout string, or empty for a built-in layout.
    explicit TLightzonePuzzle(str layout);
    ~TLightzonePuzzle() override;

    // The grid's receiver lit: solved, the sound, the receiver's spark, and a second to close.
    void Win();

    bool OnTaskAnimate() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;
    bool OnKeyDown(char, unsigned) override { return false; }

    // What tests look at.
    TPole& GetGrid() const { return *mGrid; }
    // The seconds left before the solved puzzle closes.
    float GetWinDelay() const;
    float GetFade() const { return Zoom()->GetScale(); }
    boost::shared_ptr<TSprite> const& GetReceiverSpark() const { return mReceiverSpark; }
    boost::shared_ptr<TSprite> const& GetSourceSpark() const { return mSourceSpark; }

private:
    void ReportResults() override;
    void Skip() override;

    std::unique_ptr<TPole> mGrid;
    boost::shared_ptr<TSprite> mBackground;
    boost::shared_ptr<TSprite> mReceiverSpark;
    boost::shared_ptr<TSprite> mSourceSpark;
};
