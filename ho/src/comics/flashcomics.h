// The Flash player element: plays a Flash movie of the game map on a modal level of its own
// (window name "flash") and tells the game manager when the movie has ended. A close request
// finishes it in an orderly way before the program quits.
//
// Until the movie host is wired to it it plays nothing: started, it finishes at once, so a
// game map with movies plays through.
#pragma once

#include "core/window/window.h"
#include "game/gameelementinterface.h"

class TFlashComics : public TWindow, public TGameElementInterface {
    VELMORA_IDENTITY(TFlashComics, TWindow)

public:
    TFlashComics();
    ~TFlashComics() override;

    void AddResGroup(ResGroup*) override {}
    void SendChapterData(tElement* element) override { mElement = element; }
    void CInit() override {}
    void Start() override;
    void SendString(str file) override { mFile = file; }
    void Suicide() override { Finish(); }

    // Ends the movie, leaves its modal level and tells the game manager; once only.
    void Finish();

    tElement* GetElement() const { return mElement; }
    str const& GetFile() const { return mFile; }
    bool IsFinished() const { return mFinished; }

private:
    tElement* mElement = nullptr;
    str mFile;
    bool mFinished = false;
};
