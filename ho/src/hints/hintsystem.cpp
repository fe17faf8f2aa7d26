/*
 * Turns a request for a hint into Lua text for the script commander. UseHint first checks the
 * active flag, then asks the database for a target, narrowed to the open zoom window if there is
 * one. The target's own script is sent when it has one; otherwise PostHint works out a screen
 * position and builds the call. The remaining methods pass time, mouse and drawing on to the
 * button and the indicator, which hang under one root sprite.
 */
#include "hints/hintsystem.h"

#include <cmath>
#include <string>

#include "base/supercommanderscript.h"
#include "core/base/debug.h"
#include "core/render/drawspec.h"
#include "core/script/luaclamp.h"
#include "core/script/luatext.h"
#include "core/sprite/sprite.h"
#include "hints/butterflybutton.h"
#include "hints/butterflyindicator.h"
#include "hints/hintcluelistinterface.h"
#include "hints/hintroomviewinterface.h"
#include "hints/puzzlehelplistener.h"

char const* const THintSystem::kNotActiveScript =
    "AddBlock(kHintButton); Overlay_Message(\"hint_system_not_active\",1000,true); coroutine.yield(); "
    "RemoveBlock(kHintButton);";
char const* const THintSystem::kNothingHereScript =
    "AddBlock(kHintButton); Overlay_Message(\"hint_dont_work_in_this_area\",1000,true); coroutine.yield(); "
    "RemoveBlock(kHintButton);";

THintSystem::THintSystem() : mDB(std::make_unique<THintDB>(this)), mRoot(TSprite::Create(0)) {
    // The button comes first because the indicator's constructor takes it; the button then gets
    // its pointer back to the indicator by assignment.
    mButton = std::make_unique<TButterflyButton>(this, nullptr);
    mRoot->AddChild(mButton->mRoot);
    mIndicator = std::make_unique<TButterflyIndicator>(this, mButton.get());
    mButton->mIndicator = mIndicator.get();
    mRoot->AddChild(mIndicator->mRoot);
    TPuzzleHintLink::SetCurrent(this);
}

THintSystem::~THintSystem() {
    // An open puzzle's help forgets this system, so that it does not call it once gone.
    if (mPuzzleListener) mPuzzleListener->RemoveHintListener();
    // A newer system may have made itself current in the meantime, and its registration must
    // survive this destructor.
    if (TPuzzleHintLink::Find() == this) TPuzzleHintLink::SetCurrent(nullptr);
    mButton.reset();
    mIndicator.reset();
    mDB.reset();
    mRoot.reset();
}

bool THintSystem::ClueInList(str card, str item) {
    // Without a clue list no object counts as listed.
    return mClueList && mClueList->ClueInList(card, item);
}

void THintSystem::SetTint(TColor const& color) {
    // The colour goes on the root sprite, above both the button and the indicator.
    mRoot->mDrawSpec.mColor = color;
}

void THintSystem::Update(float dt) {
    if (mButton) mButton->Update(dt);
    if (mIndicator) mIndicator->Update(dt);
}

bool THintSystem::OnMouseMove(TPoint const& point) {
    return mButton && mButton->OnMouseMove(point);
}

bool THintSystem::OnMouseDown(TPoint const& point) {
    return mButton && mButton->OnMouseDown(point);
}

void THintSystem::Draw() {
    mRoot->Draw(TDrawSpec(), -1);
}

TPuzzleHintLink* THintSystem::SetPuzzleListener(TPuzzleHelpListener* help) {
    // The new help replaces the earlier one without a call to it; null clears the link.
    mPuzzleListener = help;
    return this;
}

bool THintSystem::UseHint() {
    if (!mActive) {
        // An open puzzle gets the press instead of the message. The result is false even then,
        // since no hint was given.
        if (mPuzzleListener)
            mPuzzleListener->HelpActive();
        else
            SuperCommanderScript::Send(kNotActiveScript, str());
        return false;
    }
    str const zoom = mRoomView ? mRoomView->GetShownZoomName() : str();
    // An empty name means that no zoom window is open, so the whole room is searched.
    THintItem* hint = zoom.empty() ? mDB->GetHint() : mDB->GetHintByZoom(zoom);
    if (!hint) {
        SuperCommanderScript::Send(kNothingHereScript, str());
        return false;
    }
    // A target's own script is content code and runs as it is.
    if (!hint->mScript.empty()) {
        str const roomName = mRoomView ? mRoomView->GetShownRoomName() : str();
        SuperCommanderScript::Send(hint->mScript, str(),
                                   str("hint \"") + hint->mName + "\" of the room \"" + roomName + "\"");
        return true;
    }
    PostHint(*hint);
    return true;
}

// Finds where on the screen the target can be seen or reached, then sends the optional overlay
// text and the hint call as two separate scripts, text first.
void THintSystem::PostHint(THintItem const& hint) {
    TVec2 position(0.0f, 0.0f);
    if (hint.mHasZoom) {
        THintRoomViewInterface::TZoomPlace zoom;
        if (!mRoomView || !mRoomView->FindZoomPlace(hint.mZoom, zoom)) {
            WriteDbg("Hints: no zoom window \"%s\" in the chapter for the hint \"%s\"; it is given at (0, 0)",
                     hint.mZoom.c_str(), hint.mName.c_str());
        } else if (zoom.mOpen) {
            // Inside an open window the target's position is an offset from the window: a window
            // at (200, 100) and a target at (30, 40) give (230, 140).
            position = zoom.mPosition + hint.GetPos();
        } else if (zoom.mHasClickZone) {
            // The target is hidden while its window is closed, so the hint marks the zone that
            // opens it. With no such zone the position stays (0, 0).
            position = zoom.mClickZoneCentre;
        }
    } else {
        position = hint.GetPos();
    }
    // Scripts may have put the picture anywhere, NaN and infinities included.
    std::string const x = std::to_string(ClampedToType<int>(position.x));
    std::string const y = std::to_string(ClampedToType<int>(position.y));
    // Names and texts go through LuaQuoted because they become string literals inside the script.
    str const id = LuaQuoted(str("HintItem_") + hint.mName, '\'');
    if (!hint.mText.empty())
        SuperCommanderScript::Send(str(" Overlay_Message(") + LuaQuoted(hint.mText, '"') + ",6000,false);",
                                   str());
    // A target named "key" at (230, 140) passes HintItem_key, 94, 45, 230 and 140 to Hint1; one
    // with a picture goes to Hint2, with the picture's name as an extra last argument.
    str call;
    if (!hint.mPicName.empty())
        call = str(" Hint2(") + id + ",94,45," + x.c_str() + "," + y.c_str() + "," +
               LuaQuoted(hint.mPicName, '\'') + ");";
    else
        call = str(" Hint1(") + id + ",94,45," + x.c_str() + "," + y.c_str() + ");";
    SuperCommanderScript::Send(call, str());
}
