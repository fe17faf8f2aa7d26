// The small dialog that tells the player which item was just found: a panel with the item's
// picture on a cell, a title, the item's text and an OK button. It fades in, waits for OK or a
// press outside the panel, fades out, and then hands the item over by sending a line of Lua to
// the script commander: the item goes into the bag, the scripts hear of it, and the hand-over
// waits a second.
//
// It is a task of the task manager and a window at once: its window part covers the screen as
// the newest child of the top modal window and takes every press while it is up. Only its task
// list deletes it; the destructor leaves the window tree first.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <memory>

#include "base/texturerefreshlistenerinterface.h"
#include "core/base/str.h"
#include "core/math/vec2.h"
#include "core/window/window.h"
#include "tasks/idtask.h"

class TOkButton;
class TSprite;
class TTextGraphic;
class TTextureRefreshTask;

class TPickUpWindow : public TIDTask, public TWindow, public TTextureRefreshListenerInterface {
public:
    static constexpr float kFadeRate = 3.0f;  // alpha per second

    // itemName is the inventory name, text the message already looked up, textureName the
    // item's inventory picture. The window part goes to parent, or to the top modal window.
    TPickUpWindow(str itemName, str text, str textureName, TWindow* parent = nullptr);
    ~TPickUpWindow() override;

    // The hand-over line for the item: its name is quoted as a Lua string in both places.
    static str HandOverScript(str const& itemName);

    bool Animate() override;
    void Draw() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;
    bool OnExtendedMouseEvent(TPoint const&, TPlatform::ExtendedMouseEvents) override { return false; }
    // Makes the OK button's pictures again.
    void RefreshTextures() override;

    float GetAlpha() const { return mAlpha; }
    bool IsFadingIn() const { return mFadingIn; }
    bool IsWaiting() const { return mWaiting; }
    bool IsFadingOut() const { return mFadingOut; }
    str const& GetScript() const { return mScript; }
    TVec2 const& GetPanelPosition() const { return mPanelPosition; }
    boost::shared_ptr<TSprite> const& GetPanel() const { return mPanel; }
    TOkButton const* GetOkButton() const { return mOkButton.get(); }

private:
    bool OnPanel(TPoint const& point);

    boost::shared_ptr<TSprite> mPanel;
    boost::shared_ptr<TSprite> mPicture;
    boost::shared_ptr<TSprite> mCell;
    TVec2 mPanelPosition;
    uint32_t mStartTime = 0;
    uint32_t mLastTime = 0;
    bool mStarted = false;
    float mAlpha = 0.0f;
    TTextGraphic* mText = nullptr;
    TTextGraphic* mTitle = nullptr;
    bool mFadingIn = true;
    bool mWaiting = false;
    bool mFadingOut = false;
    str mScript;
    std::unique_ptr<TOkButton> mOkButton;
    std::unique_ptr<TTextureRefreshTask> mRefreshTask;
};
