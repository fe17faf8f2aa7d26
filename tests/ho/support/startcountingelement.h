// A game element that does nothing but count how often it is started: the element a loading
// screen or the game manager hands control to when loading ends.
#pragma once

#include "base/gameelementinterface.h"

class TStartCountingElement : public TGameElementInterface {
public:
    void AddResGroup(ResGroup*) override {}
    void SendChapterData(tElement*) override {}
    void CInit() override {}
    void Start() override { ++starts; }
    void SendString(str) override {}
    void Suicide() override {}
    int starts = 0;
};
