// What every puzzle window shares, from its making to its close: its name, place and size, the
// play field's offset inside the window (pointer points are turned into field points before any
// use), the 13 ms clock, the root sprite the field hangs under, the zoom it opens and closes with
// over its black backdrop, the frame with its holder sprite, the play states from playing to the
// solve's report, the one close that reports the results and gives the room back, and the hint
// system, which stays off from the puzzle's making to its end.
//
// The zoom and the frame are optional: a puzzle asks for those it has in its constructor. The play
// states are every puzzle's (playing, won, solved); a puzzle whose solve goes out as Lua text
// after a delay gives them that text. The standard tick runs the clock, the frame's help picture (the field
// stands still while it is up), the zoom (the close follows once it has closed) and then the puzzle's Play; a
// puzzle whose tick interleaves more overrides OnTaskAnimate and calls the same steps itself.
#pragma once

#include <boost/shared_ptr.hpp>
#include <memory>

#include "core/base/str.h"
#include "core/math/point.h"
#include "core/math/vec2.h"
#include "core/window/window.h"
#include "puzzles/frame/puzzlestates.h"

class TImage;
class TPuzzleClock;
class TPuzzlePlayState;
class TPuzzleZoom;
class TPuzzle_Gui;
class TSprite;

class TPuzzleWindow : public TWindow {
    VELMORA_IDENTITY(TPuzzleWindow, TWindow)

public:
    ~TPuzzleWindow() override;
    TPuzzleWindow(TPuzzleWindow const&) = delete;
    TPuzzleWindow& operator=(TPuzzleWindow const&) = delete;

    // Starts the clock with the window.
    void Init(TWindowStyle& style) override;
    bool OnTaskAnimate() override;
    // Nothing before the zoom starts; then the zoom's scale placed and DrawPuzzle.
    void Draw() override;
    bool OnExtendedMouseEvent(TPoint const&, TPlatform::ExtendedMouseEvents) override { return false; }

    // The start once the window sits on its backdrop (the registry's default start): by default
    // StartOnBackdrop; a puzzle that builds more there does that after it.
    virtual void CInit();
    // Once: the clock stops, ReportResults, then the room back and the backdrop and the window
    // gone.
    void Close();

    TPuzzle_Gui* GetFrame() const { return mFrame.get(); }
    // The zoom has opened and the puzzle takes play (not yet closed); the zoom is closing.
    bool IsOpen() const;
    bool IsClosing() const;
    // Solved or skipped (the play states).
    bool IsSolved() const;

protected:
    // The window at position with size; field is the play field's corner in the window.
    TPuzzleWindow(char const* name, TPoint position, TPoint size, TVec2 field);

    // The puzzle's parts, each asked for once from the constructor.
    // The zoom of the root sprite about anchor, a point of the field; the root's alpha follows
    // the scale when fadesRoot is set.
    void UseZoom(TVec2 anchor, bool fadesRoot = false);
    // The frame at the window's corner, its sprites in a holder sprite on holderLayer under parent
    // (the root when null).
    void AddFrame(bool skipAllowed, float skipChargeSeconds, str helpPicture, int frameKind,
                  int holderLayer = 666, boost::shared_ptr<TSprite> parent = boost::shared_ptr<TSprite>());
    // The same with the frame's corner at position, in the root's coordinates.
    void AddFrameAt(TPoint position, bool skipAllowed, float skipChargeSeconds, str helpPicture,
                    int frameKind, int holderLayer = 666,
                    boost::shared_ptr<TSprite> parent = boost::shared_ptr<TSprite>());
    // The play states' solve: solvedReport sent reportDelay seconds after the win (no text: the
    // step only tells the puzzle to close once the delay has passed).
    void UsePlayStates(str solvedReport, float reportDelay);

    // Takes the frame's sprites out of their holder and deletes the frame, ahead of the window's
    // end (a puzzle whose pictures go with a member of its own lets the frame go first).
    void DropFrame();

    // The start once the window sits on its backdrop: the clock counts from now and the zoom
    // fades the parent, when it is an image.
    void StartOnBackdrop();

    // One tick of the open puzzle (the standard tick's last step). By default the play states'
    // step, closing once the solve has been reported.
    virtual void Play(float seconds);
    // The results a close sends, before the room is given back. By default a solved puzzle
    // whose solve went out as its solved text sets "Blank_puzzle".
    virtual void ReportResults();
    // True while the zoom may not shrink yet (a closing puzzle finishing a show of its own).
    virtual bool HoldsClosing() const { return false; }
    // The frame's buttons and the root, inside one 2D drawing scope.
    virtual void DrawPuzzle();
    // The zoom starts closing.
    virtual void StartClosing();
    // The frame's skip button was pressed: by default the play states are won (solved on the
    // next tick); a puzzle that shows its solve its own way overrides it.
    virtual void Skip();
    // The frame's close button was pressed: by default the zoom starts closing.
    virtual void CloseRequested();

    // The frame's share of a press at a field point: its close button calls CloseRequested, its
    // skip button Skip. True when the press went to the frame, not to the field.
    bool PressFrame(TPoint const& field);

    // The seconds since the last tick (the screen to be redrawn).
    float TickClock();
    // The frame's help picture and skip charge: false while the help picture is up.
    bool StepFrame(float seconds);
    // The zoom's step: true when the tick went to opening or closing, or to the close itself.
    // A held zoom-out leaves the tick to the puzzle.
    bool StepZoom(float seconds);
    // The play states' step: once the solve went out, the puzzle starts closing.
    void StepPlayStates(float seconds);

    // A pointer point of the window as a point of the field.
    TPoint ToField(TPoint const& point) const;
    // The one way a puzzle sets a chapter state: by default a game message the chapter carries
    // out; see TPuzzleStates for the Lua text form.
    static void ReportState(str const& name, str const& value,
                            TPuzzleStates::TForm form = TPuzzleStates::TForm::kMessage,
                            str const& scriptBefore = str());

    TPuzzleClock& Clock() const { return *mClock; }
    boost::shared_ptr<TSprite> const& Root() const { return mRoot; }
    boost::shared_ptr<TSprite> const& FrameHolder() const { return mFrameHolder; }
    TPuzzleZoom* Zoom() const { return mZoom.get(); }
    // Never null.
    TPuzzlePlayState* PlayStates() const { return mPlay.get(); }
    TVec2 FieldOffset() const { return mField; }
    bool IsCloseDone() const { return mCloseDone; }
    // The parent as an image (the black backdrop), or null.
    TImage* Backdrop() const;

private:
    TVec2 mField;
    std::unique_ptr<TPuzzleClock> mClock;
    boost::shared_ptr<TSprite> mRoot;
    std::unique_ptr<TPuzzleZoom> mZoom;
    std::unique_ptr<TPuzzle_Gui> mFrame;
    boost::shared_ptr<TSprite> mFrameHolder;
    std::unique_ptr<TPuzzlePlayState> mPlay;
    bool mCloseDone = false;
};
