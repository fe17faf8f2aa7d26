// The game window's message dispatch: the game's message protocol carried out. Clicks on room
// objects become their handlers, hidden-object clicks a pick-up script in the commander or a
// counted miss, and the requests of the HUD, the inventory, the puzzles and the triggers calls
// on the chapter, the HUD, the cursor overlay and the game screen.
#include "base/blocksystem.h"
#include "base/gamewindowmessage.h"
#include "base/supercommanderscript.h"
#include "commander/supercommander.h"
#include "core/anim/animatedsprite.h"
#include "core/base/debug.h"
#include "core/script/luatext.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "cursor/overlaycursor.h"
#include "gamewindow/gamescreen.h"
#include "gamewindow/gamewindow.h"
#include "hud/gui.h"
#include "scene/chapter.h"
#include "scene/clickzone.h"
#include "scene/grayobject.h"
#include "scene/greenobject.h"
#include "scene/object.h"
#include "scene/redobject.h"
#include "scene/zoom.h"

// Where a picked object flies to, from the card's place on the HUD.
TVec2 const gamewindow::kCardTargetOffset(19.0f, 27.5f);
// ClueCardPickUp hands this name to the RedObjectPickUp script as its third argument, after the
// card's name and its texture.
char const* const gamewindow::kRedPickUpButton = "Clue_Button_Inactive";

// A message is taken if it casts to one of two kinds: a commander script, passed on whole, or a
// game message, sorted by type, then target, then command. The result says whether the message was
// recognised, not whether it had an effect: a click on a name that is no longer in the chapter
// still returns true, while an unknown target or command returns false.
bool gamewindow::OnMessage(TMessage* message) {
    if (!message) return false;
    auto* script = TMessage::GetCast<SuperCommanderScript>(message);
    auto* game = TMessage::GetCast<GameWindowMessage>(message);
    if (!script && !game) return false;
    // A game message aimed at a window outside this one (bubbling up from elsewhere) is not
    // this window's to carry out.
    if (!IsMeantForThisWindow(*message)) {
        WriteDbg("Game window: a game message meant for another window is ignored");
        return false;
    }
    if (script) return SuperCommander::GetInstance()->OnMessage(script);
    if (game->type == "MouseEvent") return DispatchMouseEvent(*game);
    // Nothing is done for this message here; it is just reported as handled. The "Notify" case
    // further down works the same way.
    if (game->type == "Load") return game->target == "Gui" && game->command == "CreateInventoryItem";
    if (game->type == "Action") {
        if (game->target == "Cursor") return DispatchCursorAction(*game);
        if (game->target == "Gui") return DispatchGuiAction(*game);
        if (game->target == "Chapter") return DispatchChapterAction(*game);
        if (game->target == "GameWindow") return DispatchGameWindowAction(*game);
        return false;
    }
    if (game->type == "Notify") return game->target == "TaskManager" && game->command == "TaskIsDone";
    return false;
}

// Commands for the HUD and for the scene are told apart by target first, so the same command word
// could serve both. For the scene, param1 names the object and, with "UseObject", param2 is passed
// to its handler.
bool gamewindow::DispatchMouseEvent(GameWindowMessage& message) {
    if (message.target == "Gui") {
        if (message.command == "Quit") {
            SuperCommanderScript::Send("QuitGame();", "");
            return true;
        }
        if (message.command == "ClearHand") {
            OverlayCursor::GetInstance()->ClearHand();
            return true;
        }
        return false;
    }
    if (message.target != "Scene") return false;
    if (message.command == "MouseMove") {
        // Hovering looks among the chapter's objects alone, whereas clicks and used items also
        // fall back to zooms. A zoom's name arriving here is therefore accepted without effect.
        if (TObject* object = mChapter ? mChapter->GetObjectByName(message.param1) : nullptr) {
            object->OnMouseOver();
        }
        return true;
    }
    if (message.command == "MouseClick") {
        if (TObject* object = FindObjectOrZoom(message.param1)) object->OnMouseClick();
        return true;
    }
    if (message.command == "UseObject") {
        if (TObject* object = FindObjectOrZoom(message.param1)) object->OnUseObject(message.param2);
        return true;
    }
    return false;
}

bool gamewindow::DispatchCursorAction(GameWindowMessage& message) {
    if (message.command == "PickUpItem") {
        // The message's own reference keeps the item's sprite alive; a bare pointer in data
        // (a shared sprite pointer) serves when no sprite came with it.
        boost::shared_ptr<TSprite> sprite = message.sprite;
        // The cast from data is unchecked, so a sender that fills it must point it at a live
        // boost::shared_ptr<TSprite>. Copying that pointer takes a reference of its own, which
        // holds the sprite through the call below.
        if (!sprite && message.data) sprite = *static_cast<boost::shared_ptr<TSprite>*>(message.data);
        OverlayCursor::GetInstance()->PickUpItem(message.param1, sprite);
        return true;
    }
    if (message.command == "ClearHand") {
        OverlayCursor::GetInstance()->ClearHand();
        return true;
    }
    if (message.command == "ItemUsedOnItem") {
        // The use is recorded as a state of param1: with param1 "rope" and param2 "hook", the
        // global state "rope" becomes "used_on.hook".
        if (mChapter) mChapter->SetGlobalState(message.param1, "used_on." + message.param2);
        return true;
    }
    return false;
}

bool gamewindow::DispatchGuiAction(GameWindowMessage& message) {
    str const& command = message.command;
    if (command == "Quit") {
        SuperCommanderScript::Send("QuitGame();", "");
        return true;
    }
    if (command == "Pause") {
        // Held while a dialog or a cut-scene must not be covered by the pause dialog.
        if (!mBlockSystem->IsBlocked(TBlockSystem::kPauseMenu)) ShowPauseDialog();
        return true;
    }
    if (command == "SetActiveRoom") {
        if (mGui) mGui->SetActiveRoom(message.param1);
        // The zone under the pointer belongs to the room being left, so it is flushed even when
        // there is no HUD to tell.
        OverlayCursor::GetInstance()->FlushZones();
        return true;
    }
    // This list and the chain below must stay in step. The chain's last branch has no test of its
    // own, so a command added here alone would be carried out as "SetActiveClue". Testing the
    // names before mGui keeps the answer for an unknown command the same with or without a HUD.
    bool const known = command == "SetRoomButtonsActive" || command == "AddProgress" ||
                       command == "AddItemToInventory" || command == "SetActiveClue";
    if (!known) return false;
    if (!mGui) return true;
    if (command == "SetRoomButtonsActive") {
        // Any text other than exactly "true", the empty string included, turns the buttons off.
        mGui->SetRoomButtonsActive(message.param1 == "true");
    } else if (command == "AddProgress") {
        mGui->AddProgress(message.param1.to_float());
    } else if (command == "AddItemToInventory") {
        mGui->AddItemToInventory(message.param1);
    } else {
        // Opening is the default: an empty param2 opens the card, and just the exact word
        // "dont_open" prevents it. The card and its hint get the same flag.
        bool const open = message.param2 != "dont_open";
        mGui->SetActiveClue(message.param1, open);
        mGui->SetActiveClueHint(message.param1, open);
    }
    return true;
}

bool gamewindow::DispatchChapterAction(GameWindowMessage& message) {
    if (message.command == "FlushGlobalState") {
        if (mChapter) mChapter->FlushGlobalState(message.param1);
        return true;
    }
    if (message.command == "SetGlobalState") {
        if (mChapter) mChapter->SetGlobalState(message.param1, message.param2);
        return true;
    }
    if (message.command == "SetScene") {
        // The scene is changed through a script in the commander, not by a direct call on the
        // chapter, so the fade can go with it. The message's sender is passed along with the text.
        SuperCommander::GetInstance()->RunScript(message.sender,
                                                 "FadeAndSetScene(" + LuaQuoted(message.param1, '\'') + ");");
        return true;
    }
    return false;
}

// The three object tests return true whatever their outcome, so a miss or a vanished object still
// counts as a handled message.
bool gamewindow::DispatchGameWindowAction(GameWindowMessage& message) {
    if (message.command == "ActivateGameScreen") {
        if (mGameScreen) mGameScreen->SetActive(true);
        return true;
    }
    if (message.command == "GrObjectTest") {
        HiddenObjectTest(message, false);
        return true;
    }
    if (message.command == "GreenObjectTest") {
        HiddenObjectTest(message, true);
        return true;
    }
    if (message.command == "RedObjectTest") {
        ClueCardPickUp(message);
        return true;
    }
    return false;
}

// Climbs from the target through its parents until it meets this window. A message with no target
// is accepted, as is one aimed at this window itself or at any descendant; reaching the top
// without a match refuses it.
bool gamewindow::IsMeantForThisWindow(TMessage const& message) const {
    TWindow const* target = message.GetTarget();
    if (!target) return true;
    for (TWindow const* window = target; window; window = window->GetParent()) {
        if (window == this) return true;
    }
    return false;
}

// Objects are searched before zooms, so an object hides a zoom of the same name. The result may be
// null, which callers must check.
TObject* gamewindow::FindObjectOrZoom(str const& name) const {
    if (!mChapter) return nullptr;
    if (TObject* object = mChapter->GetObjectByName(name)) return object;
    return mChapter->GetZoomByName(name);
}

// Gives the start of the pick-up flight. With a zone at (100, 50), a zoom offset of (10, 0) and a
// plain 64 by 32 texture, the point is (110 + 32, 50 + 16) = (142, 66). Without a click zone,
// sprite or texture the half size is not added.
TVec2 gamewindow::PickUpObjectPoint(TObject const& object, TVec2 zoomOffset) {
    TVec2 point = zoomOffset + object.GetClickZonePos(false);
    TClickZone const* zone = object.GetClickZone();
    if (!zone) return point;
    boost::shared_ptr<TSprite> const& sprite = zone->GetSprite();
    // The middle of a plain picture; an animation flies from its corner.
    if (sprite && !sprite->IsKindOf(TAnimatedSprite::ClassId()) && sprite->mTexture) {
        point.x += static_cast<float>(sprite->mTexture->GetWidth()) / 2.0f;
        point.y += static_cast<float>(sprite->mTexture->GetHeight()) / 2.0f;
    }
    return point;
}

// A card at (200, 600) gives (219, 627.5). Without a HUD the offset alone is returned, so the
// flight still has an end point.
TVec2 gamewindow::PickUpCardPoint(str const& card) const {
    TVec2 const position = mGui ? mGui->GetClueCardPos(card) : TVec2(0.0f, 0.0f);
    return position + kCardTargetOffset;
}

// Decides whether a clicked hidden object belongs to the open card, then either counts a miss or
// starts the pick-up script. The green flag selects the class that holds the zoom offset, the
// script's name and one extra argument.
void gamewindow::HiddenObjectTest(GameWindowMessage const& message, bool green) {
    str const& card = message.param1;
    str const& name = message.param2;
    // Gone since the click was posted (picked by an earlier message): nothing happened to it.
    TObject* object = mChapter ? mChapter->GetObjectByName(name) : nullptr;
    if (!object) return;
    OverlayCursor* cursor = OverlayCursor::GetInstance();
    // The order matters: mGui is tested before it is used, and the empty check stops a message
    // without a card from matching when no card is active. Without a HUD, a click on an existing
    // object counts as a miss.
    bool const found = mGui && !mGui->GetActiveClue().empty() && card == mGui->GetActiveClue() &&
                       mGui->ClueInList(card, name);
    if (!found) {
        cursor->CountMiss();
        return;
    }
    // The offset stays zero for an object outside a zoom, or one whose class does not fit the
    // flag.
    TVec2 offset(0.0f, 0.0f);
    if (!green) {
        if (auto* gray = dynamic_cast<TGrayObject*>(object); gray && gray->mInZoom)
            offset = gray->mZoomOffset;
    } else if (auto* greenObject = dynamic_cast<TGreenObject*>(object); greenObject && greenObject->mInZoom) {
        offset = greenObject->mZoomOffset;
    }
    TVec2 const from = PickUpObjectPoint(*object, offset);
    TVec2 const to = PickUpCardPoint(card);
    str const texture = object->GetClickZone() ? object->GetClickZone()->GetTextureName() : str();
    str text = str(green ? "GreenObjectPickUp(" : "GrObjectPickUp(") + LuaQuoted(card, '\'') + "," +
               LuaQuoted(name, '\'') + "," + LuaQuoted(texture, '\'') + ",";
    // The green script takes eight arguments instead of seven: param3 goes between the texture
    // name and the four coordinates, so the Lua function's parameters must follow that order.
    if (green) text += LuaQuoted(message.param3, '\'') + ",";
    text += LuaNumber(from.x, 2) + "," + LuaNumber(from.y, 2) + "," + LuaNumber(to.x, 2) + "," +
            LuaNumber(to.y, 2) + ");";
    SuperCommander::GetInstance()->RunScript(message.sender, text);
    // A find clears the count, so misses made before it do not add to later ones.
    cursor->mMissCount = 0;
}

// One name serves twice here: param1 finds the object in the room and also the card's place on the
// HUD where the flight ends. A missing object returns early, with no script and no miss.
void gamewindow::ClueCardPickUp(GameWindowMessage const& message) {
    str const& name = message.param1;
    // A card always goes to the HUD: there is no active-card test.
    TObject* object = mChapter ? mChapter->GetObjectByName(name) : nullptr;
    if (!object) return;
    TVec2 offset(0.0f, 0.0f);
    if (auto* red = dynamic_cast<TRedObject*>(object); red && red->mInZoom) offset = red->mZoomOffset;
    TVec2 const from = PickUpObjectPoint(*object, offset);
    TVec2 const to = PickUpCardPoint(name);
    // Without a click zone the texture name is empty, and the script still runs with that empty
    // argument.
    str const texture = object->GetClickZone() ? object->GetClickZone()->GetTextureName() : str();
    str const text = "RedObjectPickUp(" + LuaQuoted(name, '\'') + "," + LuaQuoted(texture, '\'') + "," +
                     LuaQuoted(kRedPickUpButton, '\'') + "," + LuaNumber(from.x, 2) + "," +
                     LuaNumber(from.y, 2) + "," + LuaNumber(to.x, 2) + "," + LuaNumber(to.y, 2) + ");";
    SuperCommander::GetInstance()->RunScript(message.sender, text);
    // The red objects post no item: this only lays the inventory out again.
    if (mGui) mGui->AddItemToInventory(message.param3);
    OverlayCursor::GetInstance()->mMissCount = 0;
}
