// The movie element: plays a Flash movie of the game map on a modal level of its own (window
// name "flash") through the engine's movie host, polling the host every 13 ms. When the movie
// has ended, or cannot start at all, Finish records the element as the player's saved level,
// leaves the modal level and lets the game flow load the next element. A click, Escape, Enter or
// Space skips the movie the same way, only one pressed while the movie played: the release of the
// click that started the movie is not a skip, and a key held down from before gives no key down
// while the movie plays (the platform drops its repeats). A close request finishes the movie so
// before the program quits.
#pragma once

#include <functional>
#include <memory>

#include "base/gameelementinterface.h"
#include "base/gametime.h"
#include "core/base/str.h"
#include "core/window/window.h"

class TMovieHostInterface;

class TFlashComics : public TWindow, public TGameElementInterface {
    VELMORA_IDENTITY(TFlashComics, TWindow)

public:
    using THostMaker = std::function<std::unique_ptr<TMovieHostInterface>(str const& file)>;

    static constexpr int kPollMs = kGameTickMs;

    TFlashComics();
    ~TFlashComics() override;

    // The host every movie element makes from now on; an empty maker restores the engine's.
    static void SetHostMaker(THostMaker maker);

    void Draw() override {}
    bool OnTaskAnimate() override;
    bool OnMessage(TMessage*) override { return false; }
    // A press while the movie plays: its release skips the movie.
    bool OnMouseDown(TPoint const&) override;
    bool OnExtendedMouseEvent(TPoint const&, TPlatform::ExtendedMouseEvents) override { return false; }
    // The player skips the movie, when the click's press came while it played.
    bool OnMouseUp(TPoint const&) override;
    bool OnMouseMove(TPoint const&) override { return false; }
    bool OnKeyDown(char key, unsigned modifiers) override;

    void AddResGroup(ResGroup*) override {}
    void SendChapterData(tElement* element) override;
    // Makes the host for the movie file (again, when one was made before).
    void CInit() override;
    // Plays the movie; a host that cannot start finishes the element at once.
    void Start() override;
    void SendString(str file) override { mFile = file; }
    void Suicide() override {}

    // Records the saved level, leaves the modal level and tells the game flow; once only.
    void Finish();

    str const& GetElementName() const { return mElementName; }
    str const& GetFile() const { return mFile; }
    bool IsPlaying() const { return mPlaying; }
    bool IsFinished() const { return mFinished; }

private:
    static THostMaker& HostMaker();

    str mElementName;
    std::unique_ptr<TMovieHostInterface> mHost;
    bool mPlaying = false;
    // A mouse button was pressed while the movie played (its release skips the movie).
    bool mPressedWhilePlaying = false;
    str mFile;
    bool mFinished = false;
};
