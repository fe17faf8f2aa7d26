// The "Menu" button at the bottom left of the HUD: a push button, hit-tested by its pictures'
// opaque pixels, that rises 10 pixels while the pointer is over it and sinks back when the
// pointer leaves; a click asks the game window for the pause dialog.
#pragma once

#include <boost/shared_ptr.hpp>
#include <memory>

#include "base/texturerefreshlistenerinterface.h"
#include "core/base/str.h"
#include "core/math/color.h"
#include "core/math/vec2.h"
#include "ui/guipart.h"

class TGUIMMButton;
class TTexture;
class TTextureRefreshTask;

class TGuiMainMenuButton : public TGuiPart, public TTextureRefreshListenerInterface {
public:
    explicit TGuiMainMenuButton(TVec2 position);
    ~TGuiMainMenuButton() override;

    void Draw() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    // True while the pointer is over the button's opaque pixels.
    bool OnMouseMove(TPoint const& point) override;
    void Update(float dt) override;

    // Builds the three pictures: the menu text over "MMButton_0" (normal), "MMButton_2"
    // (pressed) and "MMButton_1" (hovered).
    void RefreshTextures() override;

    // A copy of the base texture with the text drawn from the position; its alpha is the base's.
    boost::shared_ptr<TTexture> DrawTextA(str text, TVec2 position, boost::shared_ptr<TTexture> base,
                                          TColor colour);

    TGUIMMButton* GetButton() const { return mButton.get(); }
    TVec2 GetPosition() const { return mPosition; }

private:
    std::unique_ptr<TGUIMMButton> mButton;
    TVec2 mPosition;
    float mSpeed = 100.0f;  // pixels per second
    TVec2 mRestPosition;
    TVec2 mRaisedPosition;
    bool mHover = false;
    bool mRising = false;
    bool mSinking = false;
    TTextureRefreshTask* mRefreshTask;  // owned; adopted by the platform's refresh list
};
