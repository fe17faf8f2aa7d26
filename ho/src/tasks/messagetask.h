// A text on a board that slides down from the top edge of the screen, stays for a time (or
// 1 second after a click on the shown board), and slides back up; the task ends when it is
// gone. Its window part covers the screen as the newest child of the level it was made on,
// so the board is drawn over the game and sees each click first, but never takes one: the
// click also reaches the window below.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <memory>

#include "core/base/str.h"
#include "core/math/rect.h"
#include "core/math/vec2.h"
#include "core/window/window.h"
#include "tasks/idtask.h"

class TSprite;
class TTextGraphic;

class TMessageTask : public TIDTask, public TWindow {
public:
    // The board's picture.
    static char const* const kBoardTexture;  // "images/gui/game/tip_board"
    // The board's size and the speed it slides at, in units per second.
    static constexpr float kBoardWidth = 847.0f;
    static constexpr float kBoardHeight = 86.0f;
    static constexpr float kSlideSpeed = 300.0f;
    // The board's left edge: its right edge meets the picture's (1024 wide), so none of it is
    // cut off.
    static constexpr float kBoardLeft = 1024.0f - kBoardWidth;
    // The text keeps this far from the board's rounded ends: a long text wraps inside.
    static constexpr float kTextMargin = 24.0f;

    enum EState { kSlidingIn, kShowing, kSlidingOut, kClicked };

    // The window part goes to parent, or to the top modal window when there is none.
    TMessageTask(str text, unsigned int ms, TWindow* parent = nullptr);
    // Leaves the window tree before the manager hears of the end.
    ~TMessageTask() override;

    // The board's text laid out ahead, for a remark known before it is made (a puzzle's, when
    // the puzzle opens): while the returned graphic lives, a board made for the same text takes
    // it, so the frame the remark comes on lays out no text.
    static std::shared_ptr<TTextGraphic> PrepareText(str const& text);
    // A board's text by its label in the string table ("Not_String.XML_<label>" for a label the
    // table lacks, so the missing row shows in play).
    static str LabelText(str const& label);
    // The rectangle the text is laid out in and drawn at, for a board at that position.
    static TRect TextRect(TVec2 const& board);

    // The board slides out from its next step, from where it is.
    void FastKill() { mFastKill = true; }

    bool Animate() override;
    void Draw() override;
    // A click on the shown board makes it leave a second later. None is taken.
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const&) override { return false; }
    bool OnMouseMove(TPoint const&) override { return false; }
    bool OnExtendedMouseEvent(TPoint const&, TPlatform::ExtendedMouseEvents) override { return false; }

    EState GetState() const { return mState; }
    TVec2 const& GetBoardPosition() const { return mBoardPosition; }
    float GetAlpha() const { return mAlpha; }
    str const& GetText() const { return mText; }
    boost::shared_ptr<TSprite> const& GetBoard() const { return mBoard; }

private:
    str mText;
    boost::shared_ptr<TSprite> mBoard;
    TVec2 mBoardPosition;
    uint32_t mDuration;
    uint32_t mLastTime = 0;
    bool mStarted = false;
    float mShownTime = 0.0f;
    float mAlpha = 0.0f;
    bool mFastKill = false;
    std::shared_ptr<TTextGraphic> mTextGraphic;
    EState mState = kSlidingIn;
};
