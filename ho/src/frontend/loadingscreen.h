// The full-screen window that loads resource groups while the player watches a picture and,
// in mode 0, a progress bar. The game flow (and the main menu) shows it on a modal level of
// its own, "Loading Modal", above the waiting element; it loads one asset per 13 ms tick so
// the screen keeps being drawn, and when the last group is complete it pops its level and
// tells the game host (the game manager), which starts the waiting element.
//
// Modes: 0 the loading picture with the bar, 1 a black picture with a red spot, any other
// value no pictures.
//
// Open cases: a null group is not queued (one log line); a group that is not loaded and has
// no resources completes at once, as a loaded group does; a screen whose queue is empty at
// Start closes and notifies on its first tick, so the waiting element is never stranded;
// without the bar picture no bar is drawn. The total count is never 0.
#pragma once

#include <boost/shared_ptr.hpp>
#include <list>
#include <map>

#include "base/gameelementinterface.h"
#include "base/gametime.h"
#include "core/base/str.h"
#include "core/window/window.h"

class ResGroup;
class TSprite;

class TLoadingScreen : public TWindow, public TGameElementInterface {
    VELMORA_IDENTITY(TLoadingScreen, TWindow)

public:
    // The period of the loading steps, in milliseconds.
    static constexpr int kStepMs = kGameTickMs;

    explicit TLoadingScreen(int mode);
    ~TLoadingScreen() override;

    // Nothing from a style: the screen places itself.
    void Init(TWindowStyle& style) override;
    void Draw() override;
    // One loading step; false once the screen has closed.
    bool OnTaskAnimate() override;

    // Queues the group (not owned); a null group is left out with a log line.
    void AddResGroup(ResGroup* group) override;
    void CInit() override {}
    // Counts the queued assets and starts the steps.
    void Start() override;
    void SendChapterData(tElement*) override {}
    void SendString(str) override {}
    void Suicide() override {}

    // The assets of all queued groups; 1 when there are none.
    int CountOboima() const;
    // Pops the screen's modal level and tells the game host, if there is one, that loading has
    // finished.
    void Close();

    int GetMode() const { return mMode; }
    int GetLoadedCount() const { return mLoadedCount; }
    int GetTotalCount() const { return mTotalCount; }
    bool IsLoading() const { return mLoading; }
    std::list<ResGroup*> const& GetQueue() const { return mQueue; }
    boost::shared_ptr<TSprite> const& GetIndicator() const { return mIndicator; }
    boost::shared_ptr<TSprite> const& GetBackground() const { return mBackground; }
    // The width of the bar as the next frame draws it: the bar picture's width times the
    // part loaded (whole pixels); 0 without the picture.
    unsigned int GetBarWidth() const;

private:
    // The step of OnTaskAnimate while loading; true when it noticed that the last group is
    // complete (the step ends there).
    bool LoadStep();
    // Moves on to the next queued group.
    void NextGroup();

    int mMode;
    boost::shared_ptr<TSprite> mIndicator;   // the bar (mode 0) or the red spot (mode 1)
    boost::shared_ptr<TSprite> mBackground;  // the full-screen picture
    std::list<ResGroup*> mQueue;             // in the order added; the last one stays
    int mLoadedCount = 0;
    int mTotalCount = 100;
    bool mLoading = false;
    bool mGroupDone = false;                       // the front group is complete; the next step moves on
    bool mFinished = false;                        // every group is complete; the next step closes
    std::map<str, str>::const_iterator mPosition;  // the front group's next resource
};
