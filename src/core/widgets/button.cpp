/*
 * Turns mouse events into button states, and a completed press into sounds, messages and an
 * action. Moving onto the button or pressing it registers it as a mouse listener; releasing it
 * inside runs CompletePress, which calls DoCommand and then updates the on flag of toggle and
 * radio buttons. SetState stores each state and passes it to StateUpdate, which picks the layer to
 * show. An action may destroy the button or take it out of the window tree, so the code that runs
 * after one checks a TWindowRef before touching members.
 */
#include "core/widgets/button.h"

#include <cstdlib>

#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/script/luaobjectwrapper.h"
#include "core/script/luatable.h"
#include "core/script/luatext.h"
#include "core/script/scriptglobals.h"
#include "core/sound/sound.h"
#include "core/texture/texture.h"
#include "core/widgets/image.h"
#include "core/widgets/radiobuttonspider.h"
#include "core/widgets/text.h"
#include "core/window/message.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/windowhost.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "core/window/windowstyle.h"

VELMORA_WINDOW_FACTORY(TButton)

namespace {

std::function<void(TButton*, int)> gSoundHook;

// Asks the window host when there is one, otherwise the platform. The value is read as a number,
// so "1" turns it on, while an empty or non-numeric text counts as off.
bool FixedMaskScaling() {
    TWindowManager* manager = TWindowManager::GetInstance();
    str value = manager && manager->GetHost()
                    ? manager->GetHost()->GetConfig(TPlatform::kFixButtonMaskScaling, str())
                    : TPlatform::GetConfig(TPlatform::kFixButtonMaskScaling, str());
    return std::atof(value.c_str()) != 0.0;
}

}  // namespace

// ---- Actions ------------------------------------------------------------------------------

TButton::LuaAction::~LuaAction() {
    delete mFunction;
}

// GetButtonName is defined before the function runs, so the function can call it to learn which
// button was pressed. The message is deleted here only when there is no manager to hand it to.
bool TButton::LuaAction::DoAction(TButton* button) {
    auto* message = new TMessage(TMessage::kCommandOnly, str("LuaAction:") + button->GetName(), nullptr);
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager) {
        delete message;
        return false;
    }
    if (TWindowScript* script = manager->GetScript()) {
        // The name is quoted so that no button name can change what the text does. The text
        // runs on the main state: handed to a waiting dialog, it would wake it with no message.
        str text = str("function GetButtonName() return ") + LuaQuoted(button->GetName(), '"') + " end;";
        if (lua_State* L = script->GetState()) LuaDoBuffer(L, text.c_str(), text.length(), "GetButtonName");
    }
    return manager->OnScriptMessage(message, mFunction);
}

// ---- Construction ---------------------------------------------------------------------------

TButton::TButton() : TLayeredWindow(4), mKind(kPush), mState(kNormal) {}

TButton::~TButton() {
    mMask.clear();
    delete mCommand;
    mCommand = nullptr;
    for (auto& sound : mSounds) sound.reset();
}

// A button moved to another parent starts there without a leftover rollover or pressed look.
bool TButton::OnNewParent() {
    SetState(kNormal);
    return true;
}

void TButton::Init(TWindowStyle& style) {
    TWindow::Init(style);
    str sound = style.GetString("sound", str());
    str rolloverSound = style.GetString("rolloversound", str());
    str mask = style.GetString("mask", str());
    // The mask keeps the value within the four bits of mKind.
    mKind = static_cast<unsigned>(style.GetInt("type", kPush)) & 0xF;
    float scale = static_cast<float>(style.GetNumber("scale", 1));
    bool sendToParent = style.GetBool("sendToParent", false);
    bool beginGroup = style.GetBool("beginGroup", false);
    bool close = style.GetBool("close", false);
    bool isDefault = style.GetBool("default", false);
    bool cancel = style.GetBool("cancel", false);
    // The group mark goes first, so that a radio button styled "on" turns off only the
    // buttons of its own group.
    if (beginGroup) mFlags |= kRadioGroupStart;
    if (style.GetBool("on", false)) SetOn(true);

    mSendToParent = sendToParent;
    if (close) mFlagBits |= kCloseFlag;
    if (isDefault) mFlagBits |= kDefaultFlag;
    if (cancel) mFlagBits |= kCancelFlag;

    if (!sound.empty()) SetSound(kPressed, sound);
    if (!rolloverSound.empty()) SetSound(kRollover, rolloverSound);
    if (!mask.empty()) SetClickMask(TTexture::Get(mask, 0));

    if (TLuaTable* graphics = style.GetTable("graphics")) {
        // Toggle and radio buttons have a fourth picture, for rollover while on.
        int count = mKind == kPush ? 3 : 4;
        unsigned drawFlags = 0;
        if (style.GetBool("hflip", false)) drawFlags |= 1;
        if (style.GetBool("vflip", false)) drawFlags |= 2;
        bool rotate = style.GetBool("rotate", false);
        TImage* previous = nullptr;
        for (int i = 0; i < count; ++i) {
            // Lua tables count from 1, so layer 0 takes entry 1.
            str file = graphics->IsTable() ? graphics->GetString(static_cast<double>(i + 1), str()) : str();
            SetCurrentLayer(i);
            if (!file.empty()) {
                auto* image = new TImage(true);
                image->SetTexture(TTexture::Get(file, 0), scale);
                image->SetName(str::getFormatted("image%d", i));
                image->SetDrawFlags(drawFlags);
                image->SetRotate(rotate);
                // A refused image has no parent to delete it, so it is deleted here.
                if (AdoptChild(image, true)) {
                    previous = image;
                } else {
                    delete image;
                }
            } else if (previous) {
                // A missing entry reuses the last picture: a push button with one file shows that
                // same image in all three layers. Without an earlier picture the layer stays
                // empty.
                AdoptChild(previous, true);
            }
        }
        FitToChildren();
        delete graphics;
    }

    // The function object belongs to this code: it passes to the LuaAction, or is deleted when it
    // isn't a Lua function.
    if (TLuaFunction* command = style.GetFunction("command")) {
        if (command->GetType() == LUA_TFUNCTION) {
            SetCommand(new LuaAction(command));
        } else {
            delete command;
        }
    }
    // Layer 0 shows; what is adopted until the first state (the "label" text) shows always.
    SetCurrentLayer(kAllLayers);
}

void TButton::PostChildrenInit(TWindowStyle& style) {
    TWindow::PostChildrenInit(style);
    // Init left the layer on kAllLayers for the children; this picks the real one, which is layer
    // 1 for a toggle or radio button styled "on".
    SetState(kNormal);
}

// ---- Looks and sounds -------------------------------------------------------------------------

void TButton::SetState(EMouseState state) {
    EMouseState old = static_cast<EMouseState>(mState);
    mState = static_cast<unsigned>(state) & 7;
    StateUpdate(state, old);
}

void TButton::StateUpdate(EMouseState newState, EMouseState oldState) {
    // Only a change to normal or rollover sounds here, and only on a visible button. The press
    // sound waits for CompletePress, so a press that is dragged off stays silent.
    if (newState != oldState && newState != kPressed && oldState != kActivated && newState < kActivated &&
        HasFlag(kVisible)) {
        PlaySound(newState);
    }
    bool on = IsOn();
    if (mKind == kPush) {
        if (newState == kNormal) SetCurrentLayer(0);
        if (newState == kPressed) SetCurrentLayer(1);
        if (newState == kRollover) SetCurrentLayer(2);
    } else if (mKind == kToggle || mKind == kRadio) {
        // A held button previews what the press will lead to: one that is on shows the off
        // picture, and the other way round. kActivated matches no case and leaves the layer alone.
        if (newState == kNormal) SetCurrentLayer(on ? 1 : 0);
        if (newState == kPressed) SetCurrentLayer(on ? 0 : 1);
        if (newState == kRollover) SetCurrentLayer(on ? 3 : 2);
    }
}

void TButton::PlaySound(int state) {
    // The range test also keeps kActivated (3) from indexing past the three sounds. The hook hears
    // only of sounds that are set.
    if (state < 0 || state > 2 || !mSounds[state]) return;
    if (gSoundHook) gSoundHook(this, state);
    mSounds[state]->Play(false);
}

void TButton::SetSoundHook(std::function<void(TButton*, int)> hook) {
    gSoundHook = std::move(hook);
}

void TButton::SetSound(EMouseState state, str file) {
    if (state < kNormal || state > kRollover) return;
    mSounds[state] = TSound::Get(file, true, 0);
}

// Copies the pixels, so later hit tests don't need to lock the texture. On a null texture or a
// failed lock the previous mask stays in use.
void TButton::SetClickMask(boost::shared_ptr<TTexture> mask) {
    if (!mask) return;
    TColor32* pixels = nullptr;
    unsigned int pitch = 0;
    if (!mask->Lock(&pixels, &pitch) || !pixels) return;
    int width = static_cast<int>(mask->GetWidth());
    int height = static_cast<int>(mask->GetHeight());
    mMask.assign(static_cast<size_t>(width) * static_cast<size_t>(height), TColor32());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Drops the row padding: with width 100 and pitch 128, pixel (5, 2) moves from index
            // 261 to 205.
            mMask[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                pixels[static_cast<size_t>(y) * pitch + static_cast<size_t>(x)];
        }
    }
    mMaskWidth = width;
    mMaskHeight = height;
    mask->Unlock();
}

// The button owns its action. Setting the same one again must return early, or the action would be
// deleted and then kept.
void TButton::SetCommand(Action* action) {
    if (action == mCommand) return;
    delete mCommand;
    mCommand = action;
}

void TButton::SetLabel(str text) {
    if (TText* label = GetCast<TText>(GetChildWindow("label", -1))) label->SetText(text);
}

str TButton::GetLabel() {
    TText* label = GetCast<TText>(GetChildWindow("label", -1));
    return label ? label->GetText() : str();
}

void TButton::SetOn(bool on) {
    if (mKind == kRadio && on && GetParent()) {
        // The first pass looks for the start of the group; the second runs only if one was found.
        // Both come before this button's own flag is set. Switching a radio button off leaves the
        // others alone.
        TRadioButtonSpider spider(this);
        spider.StartPass(0);
        GetParent()->ForEachChild(&spider, true);
        if (spider.GetGroupStart()) {
            spider.StartPass(1);
            GetParent()->ForEachChild(&spider, true);
        }
    }
    if (on) {
        mFlagBits |= kOnFlag;
    } else {
        mFlagBits &= ~static_cast<unsigned>(kOnFlag);
    }
    // Sets the same state again to choose the layer for the new on flag; as the state doesn't
    // change, no sound plays.
    SetState(GetState());
    TWindowManager::InvalidateCurrentScreen();
}

// ---- Mouse ------------------------------------------------------------------------------------

bool TButton::ReleaseCapture(TPoint const& point) {
    TRect client;
    GetClientRect(&client);
    if (!client.Contains(point)) {
        OnMouseLeave();
        return true;
    }
    // Without a mask the whole client rectangle is the button.
    if (mMask.empty() || mMaskWidth < 1 || mMaskHeight < 1) return false;
    float sx = static_cast<float>(GetWindowWidth()) / static_cast<float>(mMaskWidth);
    float sy = static_cast<float>(GetWindowHeight()) / static_cast<float>(mMaskHeight);
    int mx, my;
    if (FixedMaskScaling()) {
        // Maps the point back to mask pixels: in a button 200 wide with a mask 100 wide, sx is 2
        // and x = 150 reads mask column 75. A zero scale gives -1, which counts as outside. With
        // the setting off, the point is multiplied by the scale instead.
        mx = sx != 0.0f ? static_cast<int>(static_cast<float>(point.x) / sx) : -1;
        my = sy != 0.0f ? static_cast<int>(static_cast<float>(point.y) / sy) : -1;
    } else {
        mx = static_cast<int>(static_cast<float>(point.x) * sx);
        my = static_cast<int>(static_cast<float>(point.y) * sy);
    }
    bool inside = mx >= 0 && my >= 0 && mx < mMaskWidth && my < mMaskHeight;
    if (inside) {
        TColor32 pixel =
            mMask[static_cast<size_t>(my) * static_cast<size_t>(mMaskWidth) + static_cast<size_t>(mx)];
        // One colour channel of 20 or more makes the pixel part of the button; alpha is not looked
        // at. (0, 20, 0) is inside, (19, 19, 19) is outside.
        inside = pixel.Red() >= 20 || pixel.Green() >= 20 || pixel.Blue() >= 20;
    }
    if (inside) return false;
    OnMouseLeave();
    return true;
}

bool TButton::OnMouseDown(TPoint const& point) {
    TWindowManager* manager = TWindowManager::GetInstance();
    // From rollover the button is already a listener, added by OnMouseMove. The hit test comes
    // last because OnMouseLeave removes the listener only when the state is no longer normal.
    if (mState == kNormal && manager) manager->AddMouseListener(this);
    SetState(kPressed);
    ReleaseCapture(point);
    return true;
}

bool TButton::OnMouseMove(TPoint const& point) {
    if (ReleaseCapture(point)) return false;
    // A pressed button stays pressed while the mouse moves inside it.
    if (mState != kNormal) return true;
    SetState(kRollover);
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->AddMouseListener(this);
    return true;
}

bool TButton::OnMouseUp(TPoint const& point) {
    // Letting go outside the button cancels the press: ReleaseCapture has then already reset the
    // state and nothing is run.
    if (mState == kNormal || ReleaseCapture(point)) return true;
    if (mState == kPressed) {
        TWindowRef self(this);
        if (!CompletePress() || !self.Alive()) return true;
    }
    // The action may have hidden the button or a window around it; rollover is kept only while it
    // can still be seen.
    if (ShownToModalBoundary()) {
        SetState(kRollover);
    } else {
        OnMouseLeave();
    }
    return true;
}

bool TButton::OnMouseLeave() {
    // Must be tested before SetState below, since a state other than normal is the sign that a
    // listener was added.
    if (mState != kNormal) {
        if (TWindowManager* manager = TWindowManager::GetInstance()) manager->RemoveMouseListener(this);
    }
    SetState(kNormal);
    return true;
}

// ---- Pressing -----------------------------------------------------------------------------------

bool TButton::ShownToModalBoundary() const {
    for (TWindow const* w = this; w; w = w->GetParent()) {
        if (!w->HasFlag(kVisible)) return false;
        if (w->HasFlag(kModal)) return true;
    }
    return false;
}

bool TButton::HangsBelowScreenRoot() const {
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindow* screen = manager ? manager->GetScreen() : nullptr;
    if (!screen) return false;
    for (TWindow const* w = GetParent(); w; w = w->GetParent()) {
        if (w == screen) return true;
    }
    return false;
}

// The sound comes before the command because the command may destroy the button. kActivated goes
// only to StateUpdate and is not stored in mState.
bool TButton::CompletePress() {
    TWindowRef self(this);
    StateUpdate(kActivated, kPressed);
    if (mSounds[kPressed] && ShownToModalBoundary()) PlaySound(kPressed);
    if (DoCommand()) {
        if (self.Alive()) OnMouseLeave();
        return false;
    }
    if (!self.Alive()) return false;
    // The on flag changes after the command, so an action that asks IsOn still gets the value from
    // before the press.
    if (mKind == kRadio) {
        SetOn(true);
    } else if (mKind == kToggle) {
        SetOn(!IsOn());
    }
    TWindowManager* manager = TWindowManager::GetInstance();
    TModalWindow* modal = FindParentModal();
    // Only a button in the top modal window may go back to rollover; elsewhere the mouse state is
    // cleared and the caller told to stop.
    if (modal && manager && modal == manager->GetTopModalWindow()) return true;
    OnMouseLeave();
    return false;
}

bool TButton::DoCommand() {
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager) return false;
    TWindowRef self(this);
    // Copied now because the button may be gone once the action has run.
    str name = GetName();
    bool sendToParent = mSendToParent;

    if (IsCloseButton()) {
        if (TModalWindow* modal = FindParentModal()) {
            // The close is posted before the press message, and the name of the button is left in
            // gReturnValue for scripts. Without an enclosing modal window the close flag does
            // nothing.
            manager->PostWindowMessage(new TMessage(TMessage::kCloseWindow, modal->GetIdText(), nullptr));
            if (TWindowScript* script = manager->GetScript()) script->SetGlobalString("gReturnValue", name);
        }
    }

    TWindow* target = GetParent();
    if (sendToParent) {
        TModalWindow* top = manager->GetTopModalWindow();
        // Looked up before the action runs, as the action may open or close modal windows. With no
        // modal window open the message has no target.
        target = top ? top->GetParent() : nullptr;
    }
    TWindowRef targetRef(target);
    auto* message = new TMessage(TMessage::kButtonPress, name, target);
    if (!mCommand) {
        manager->PostWindowMessage(message);
        return false;
    }
    mCommand->DoAction(this);
    // The action may have destroyed the target; the message then has none.
    if (target && !targetRef.Alive()) message->SetTarget(nullptr);
    // Alive must be tested first, because HangsBelowScreenRoot walks the parents of this button.
    if (self.Alive() && HangsBelowScreenRoot()) {
        manager->PostWindowMessage(message);
        return false;
    }
    // The action took the button out of the window tree (closed its dialog).
    if (sendToParent) {
        manager->PostWindowMessage(message);
    } else {
        delete message;
    }
    return true;
}
