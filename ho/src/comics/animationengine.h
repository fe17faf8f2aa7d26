// The comics player: plays a comic-style cut-scene of the game map (or one a chapter starts)
// on a modal level of its own. When it finishes it tells the game manager, which notes the
// cut-scene as finished in a running chapter and moves on.
//
// Until the cut-scenes arrive it plays nothing: started, it finishes at once, so a game map
// with cut-scenes plays through.
#pragma once

#include <vector>

#include "core/window/window.h"
#include "game/gameelementinterface.h"

class TComics_dialog;

class TAnimationEngine : public TWindow, public TGameElementInterface {
    VELMORA_IDENTITY(TAnimationEngine, TWindow)

public:
    TAnimationEngine();
    ~TAnimationEngine() override;

    void AddResGroup(ResGroup*) override {}
    void SendChapterData(tElement* element) override { mElement = element; }
    void CInit() override {}
    void Start() override;
    void SendString(str file) override { mFile = file; }
    void Suicide() override { Finish(); }

    bool OnMessage(TMessage* message) override;

    // Leaves its modal level, then tells the game manager; once only.
    void Finish();

    tElement* GetElement() const { return mElement; }
    str const& GetFile() const { return mFile; }
    bool IsFinished() const { return mFinished; }

    // The dialog strips that get every mouse press, in the order they came.
    void AddListener(TComics_dialog* dialog);
    void RemoveListener(TComics_dialog* dialog);
    std::vector<TComics_dialog*> const& GetListeners() const { return mListeners; }

private:
    tElement* mElement = nullptr;
    str mFile;
    bool mFinished = false;
    std::vector<TComics_dialog*> mListeners;  // not owned
};
