// "TScalingText": a text window under a type name of its own, which the front-end dialogs
// find and scale (TTextScaler); it draws and behaves as the text window does.
#pragma once

#include "core/widgets/text.h"

TWindow* TScalingTextDynamicCreate();

class TScalingText : public TText {
    VELMORA_IDENTITY_WITH_FACTORY(TScalingText, TText)

public:
    TScalingText() = default;
    ~TScalingText() override;

    void PostChildrenInit(TWindowStyle& style) override;
    void Draw() override;
};
