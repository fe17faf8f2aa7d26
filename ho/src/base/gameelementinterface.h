// What the game manager calls on a window that plays a top-level element of the game map
// (a chapter's game window, a comics or Flash player) and on the loading screen in front of
// it: the six operations in this order.
#pragma once

#include "core/base/str.h"

class ResGroup;
class tElement;

class TGameElementInterface {
public:
    virtual ~TGameElementInterface() = default;

    // A resource group the element needs.
    virtual void AddResGroup(ResGroup* group) = 0;
    // The game-map element to play.
    virtual void SendChapterData(tElement* element) = 0;
    // Set-up after construction.
    virtual void CInit() = 0;
    // Begins playing (once the resource groups are loaded).
    virtual void Start() = 0;
    // An extra argument: "load" or "" for a chapter, the element's file for a player.
    virtual void SendString(str text) = 0;
    // Ends the element.
    virtual void Suicide() = 0;
};
