// The manager's dialog, message and flow functions: waits, message boards, quitting, and the
// pictures, cut-scenes and pick-ups that scripts start between them.
#include <boost/shared_ptr.hpp>

#include "comics/comicstask.h"
#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/script/script.h"
#include "core/sprite/sprite.h"
#include "core/text/stringtable.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "gamewindow/gamewindow.h"
#include "gamewindow/taskmanager.h"
#include "hints/hintobjectuse.h"
#include "hud/gui.h"
#include "hud/pickupwindow.h"
#include "scene/chapter.h"
#include "scene/greenobject.h"
#include "spritetasks/scaleandalpha.h"
#include "tasks/messagetask.h"
#include "tasks/popuptutorial.h"
#include "tasks/quittask.h"
#include "tasks/waittask.h"

// The functions that start something resolve their labels, pictures or items first, then build one
// task and hand it to PushTask under a type name, with a flag that says whether a waiting script
// is resumed. Overlay_Message and ShowTutorial find older boards again by those type names, so the
// spelling at the push and at the search has to agree. Board texts come from MessageText and the
// modal they are given from HostModal. Where a picture or a board cannot be shown, a wait of 0 ms
// stands in for it, so the script still has a task to wait on.
str TTaskManager::MessageText(str label) {
    return TMessageTask::LabelText(label);
}

// The manager's own modal wins; only without one is the window manager asked for its top modal.
// The result is null when there is no window manager either.
TModalWindow* TTaskManager::HostModal() {
    if (mModal) return mModal;
    TWindowManager* windows = TWindowManager::GetInstance();
    return windows ? windows->GetTopModalWindow() : nullptr;
}

// The wait is filed under the type name the real task would have had and keeps its resumable flag.
// A search by type name can therefore return a TWaitTask.
void TTaskManager::PushStandIn(str typeName, bool resumable) {
    PushTask(typeName, new TWaitTask(0), resumable);
}

void TTaskManager::Wait(unsigned int ms, bool resumable) {
    PushTask("WaitTask", new TWaitTask(ms), resumable);
}

void TTaskManager::SAA(str name, bool resumable) {
    boost::shared_ptr<TSprite> picture = mChapter ? mChapter->GetPic(name) : boost::shared_ptr<TSprite>();
    if (!picture) {
        WriteDbg("SAA: no room has the picture \"%s\"", name.c_str());
        PushStandIn("SAATask", resumable);
        return;
    }
    PushTask("SAATask", new TScaleAndAlpha(picture), resumable);
}

void TTaskManager::Comics(str script, bool resumable) {
    PushTask("Comics", new TComicsTask(script), resumable);
}

void TTaskManager::Quit() {
    gamewindow* window = mGameWindow;
    // The lambda holds a copy of the window pointer, not the manager, and tests it only when the
    // quit task calls back.
    PushTask("QuitTask", new TQuitTask([window] {
                 if (window) window->QuitToMainMenu();
             }),
             false);
}

void TTaskManager::QuitGameScript() {
    TWindowManager* windows = TWindowManager::GetInstance();
    TWindowScript* script = windows ? windows->GetScript() : nullptr;
    if (!script) {
        WriteDbg("QuitGameScript: there is no window script to quit through");
        return;
    }
    script->DoLuaString("PostMessage( CreateNamedMessage( kQuitNow, 'Quit' ) );", -1, 0);
}

void TTaskManager::Overlay_Message(str label, unsigned int ms, bool resumable) {
    str const text = MessageText(label);
    // The older boards are sent away before the push; a search made after it would find the new
    // board too.
    for (TIDTask* task : FindTasks("Overlay_Message")) {
        if (auto* board = dynamic_cast<TMessageTask*>(task)) board->FastKill();
    }
    PushTask("Overlay_Message", new TMessageTask(text, ms, HostModal()), resumable);
}

void TTaskManager::PickUpWindow(str object, bool resumable) {
    auto* item = dynamic_cast<TGreenObject*>(mChapter ? mChapter->GetObjectByName(object) : nullptr);
    // A name that is no green object still shows the (empty) window; the bag ignores the "".
    if (!item) WriteDbg("PickUpWindow: \"%s\" is no green object; the window offers no item", object.c_str());
    str text;
    if (item) {
        TPlatform* platform = TPlatform::GetInstance();
        TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
        // The item's own text is the argument of the "get_this_item_text" string. Without a string
        // table the bare item text is shown.
        text =
            strings ? strings->GetString("get_this_item_text", item->mInventoryText) : item->mInventoryText;
    }
    PushTask("PickUpWindow",
             new TPickUpWindow(item ? item->mInventoryName : str(), text,
                               item ? item->mInventoryTexture : str(), HostModal()),
             resumable);
}

void TTaskManager::PopUpTutorial(str label, float x, float y, bool resumable) {
    ShowTutorial(label, TVec2(x, y), TPopUpTutorial::kWithArrow, "PopUpTutorial", resumable);
}

void TTaskManager::PopUpTutorialType2(str label, float x, float y, bool resumable) {
    ShowTutorial(label, TVec2(x, y), TPopUpTutorial::kNoArrow, "PopUpTutorial_NoArrow", resumable);
}

void TTaskManager::ShowTutorial(str label, TVec2 target, int type, str typeName, bool resumable) {
    // A board lies over everything on the level and takes the presses that land on it: over an
    // open puzzle it would take the puzzle's. It is left out, and a script waiting on it goes on.
    if (mGameWindow && mGameWindow->IsPuzzleShown()) {
        WriteDbg("Tutorial \"%s\": a puzzle is open; the board is not shown", label.c_str());
        PushStandIn(typeName, resumable);
        return;
    }
    // One tutorial board at a time: the older ones of either kind fade away.
    for (char const* kind : {"PopUpTutorial", "PopUpTutorial_NoArrow"}) {
        for (TIDTask* task : FindTasks(kind)) {
            // The cast is needed because PushStandIn files plain waits under these same two names;
            // they are skipped and run out by themselves.
            if (auto* board = dynamic_cast<TPopUpTutorial*>(task)) board->FastKill();
        }
    }
    str const text = MessageText(label);
    PushTask(typeName, new TPopUpTutorial(text, target, type, HostModal()), resumable);
}

void TTaskManager::HintObjectUse(str picture, str direction, float x, float y, unsigned int ms,
                                 bool resumable) {
    PushTask("HintObjectUse", new THintObjectUse(picture, direction, TVec2(x, y), ms, HostModal()),
             resumable);
}

void TTaskManager::GoingToTakeItem(str object) {
    auto* item = dynamic_cast<TGreenObject*>(mChapter ? mChapter->GetObjectByName(object) : nullptr);
    // A name that is no green object is passed on as an empty item name, not dropped.
    if (mGui) mGui->GoingToTakeItem(item ? item->mInventoryName : str());
}

void TTaskManager::GoingToTakeItem2(str item) {
    if (mGui) mGui->GoingToTakeItem(item);
}
