// The push, toggle and radio button: a layered window with one layer per look (pictures
// made from the style's "graphics"), rollover and press sounds, an optional click mask, and
// a command run when it is pressed: a press message posted to its parent (or to the parent
// of the top modal), a Lua function, and optionally the close of its modal window. Enter,
// Escape and hotkeys of the modal window press it too.
#pragma once

#include <boost/shared_ptr.hpp>
#include <functional>
#include <vector>

#include "core/math/color32.h"
#include "core/widgets/layeredwindow.h"
#include "core/window/commandbutton.h"

class TLuaFunction;
class TSound;
class TTexture;

TWindow* TButtonDynamicCreate();

class TButton : public TLayeredWindow, public TCommandButton {
    VELMORA_IDENTITY_WITH_FACTORY(TButton, TLayeredWindow)

public:
    enum EKind { kPush = 0, kToggle = 1, kRadio = 2 };
    // 3 (activated) is only passed to StateUpdate when a press completes.
    enum EMouseState { kNormal = 0, kPressed = 1, kRollover = 2, kActivated = 3 };
    enum EFlagBits { kOnFlag = 1, kCloseFlag = 2, kDefaultFlag = 4, kCancelFlag = 8 };

    // What a press runs besides posting its message.
    class Action {
    public:
        virtual ~Action() = default;
        // The result is not used by the button.
        virtual bool DoAction(TButton* button) = 0;
    };
    // A Lua function run through the window script.
    class LuaAction : public Action {
    public:
        explicit LuaAction(TLuaFunction* function) : mFunction(function) {}
        ~LuaAction() override;
        bool DoAction(TButton* button) override;
        TLuaFunction* GetFunction() const { return mFunction; }

    private:
        TLuaFunction* mFunction;
    };

    TButton();
    ~TButton() override;

    bool OnNewParent() override;
    void Init(TWindowStyle& style) override;
    void PostChildrenInit(TWindowStyle& style) override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;
    bool OnMouseLeave() override;

    // Completes a press; false when the button must not be touched further. (The modal
    // window's Press, for hotkeys, runs it and ignores the result.)
    virtual bool CompletePress();
    virtual void StateUpdate(EMouseState newState, EMouseState oldState);
    virtual void SetState(EMouseState state);

    // TCommandButton: what the modal window asks of its buttons.
    void Press() override { CompletePress(); }
    // Posts the button's messages and runs its action; true when the action took the button
    // out of the window tree.
    bool DoCommand() override;
    bool IsDefaultButton() const override { return (mFlagBits & kDefaultFlag) != 0; }
    bool IsCancelButton() const override { return (mFlagBits & kCancelFlag) != 0; }

    void SetOn(bool on);
    bool IsOn() const { return (mFlagBits & kOnFlag) != 0; }
    bool IsCloseButton() const { return (mFlagBits & kCloseFlag) != 0; }
    EKind GetKind() const { return static_cast<EKind>(mKind); }
    EMouseState GetState() const { return static_cast<EMouseState>(mState); }
    bool SendsToParent() const { return mSendToParent; }
    void SetCommand(Action* action);
    Action* GetCommand() const { return mCommand; }
    void SetSound(EMouseState state, str file);
    void SetClickMask(boost::shared_ptr<TTexture> mask);
    int GetMaskWidth() const { return mMaskWidth; }
    int GetMaskHeight() const { return mMaskHeight; }
    void SetLabel(str text);
    str GetLabel();
    // The hit test: true when the point (client coordinates) is outside the button, in
    // which case OnMouseLeave has already run.
    bool ReleaseCapture(TPoint const& point);

    // Tests watch the sounds the buttons play (state 1 press, 2 rollover); null stops it.
    static void SetSoundHook(std::function<void(TButton*, int)> hook);

private:
    void PlaySound(int state);
    // Visible together with every ancestor up to and including the nearest modal one; false
    // when no modal window encloses the button.
    bool ShownToModalBoundary() const;
    bool HangsBelowScreenRoot() const;

    unsigned mKind : 4;
    unsigned mState : 3;
    bool mSendToParent = false;
    unsigned mFlagBits = 0;
    Action* mCommand = nullptr;
    boost::shared_ptr<TSound> mSounds[3];
    std::vector<TColor32> mMask;
    int mMaskWidth = 0;
    int mMaskHeight = 0;
};
