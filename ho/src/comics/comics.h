// The comics window that dialog scripts make by the type name "Comics". When it goes it tells
// the game manager that the element playing has finished.
//
// Until the comics arrive it shows nothing.
#pragma once

#include "core/window/window.h"

TWindow* TComicsDynamicCreate();

class TComics : public TWindow {
    VELMORA_IDENTITY_WITH_FACTORY(TComics, TWindow)

public:
    TComics();
    ~TComics() override;
};
