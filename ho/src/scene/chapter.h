// The chapter: the rooms, states and objects of one game element, run and drawn by the game
// screen. This is its life cycle only so far: it has no rooms yet, so it draws nothing and
// takes no clicks, and updating it only counts the time played.
#pragma once

#include "core/math/point.h"

class TWindow;

class chapter {
public:
    // The modal window the game window lives in (not owned).
    explicit chapter(TWindow* modal);
    ~chapter();

    chapter(chapter const&) = delete;
    chapter& operator=(chapter const&) = delete;

    // One step of play; dt in seconds.
    void Update(float dt);
    void Drawchapter();

    // True when the chapter takes the mouse event.
    bool OnMouseMove(TPoint point);
    bool OnMouseDown(TPoint point);
    bool OnMouseUp(TPoint point);

    TWindow* GetModal() const { return mModal; }
    // The seconds played since the chapter was made.
    double GetPlayedTime() const { return mPlayedTime; }

private:
    TWindow* mModal;
    double mPlayedTime = 0.0;
};
