/*
 * Plays the sample chapter by posting clicks to the game driver and turning the game until its
 * state shows the effect. The static look-ups walk from the game manager to the window, chapter
 * and HUD afresh on each call, and give null, an empty name or (-1, -1) when a link is absent. The
 * steps build on them: a point is found and clicked, then a condition is awaited for a bounded
 * number of turns. Clicks are only queued, so the game takes them in the turns that follow.
 */
#include "ho/support/chaptersteps.h"

#include <list>

#include "base/blocksystem.h"
#include "core/widgets/image.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "game/gamemanager.h"
#include "gamewindow/gamescreen.h"
#include "gamewindow/gamewindow.h"
#include "ho/support/gamedriver.h"
#include "hud/gui.h"
#include "hud/inventory.h"
#include "hud/wide_fx.h"
#include "scene/chapter.h"
#include "scene/clickzone.h"
#include "scene/grayobject.h"
#include "scene/greenobject.h"
#include "scene/object.h"
#include "scene/redobject.h"
#include "scene/scene.h"
#include "scene/zoom.h"

namespace {

// The bag's picture and the first cell's middle in the open strip; the cells lie one item
// spacing apart.
TPoint const kChapterStepsBag(93, 686);
TPoint const kChapterStepsFirstCell(189, 703);
// A point clear of the pick-up window's panel and of the HUD.
TPoint const kChapterStepsAside(10, 10);
// Counted in turns, not milliseconds. TurnUntil checks its condition before each turn and once
// more after the last, so an effect that already shows costs no turn.
int const kChapterStepsWait = 300;

}  // namespace

gamewindow* TChapterSteps::Window() {
    TGameManager* manager = TGameManager::PeekInstance();
    // The current window may belong to another element, such as a cut-scene; the cast then gives
    // null, as it does for a null window.
    return manager ? dynamic_cast<gamewindow*>(manager->mCurrentElementWindow) : nullptr;
}

chapter* TChapterSteps::Chapter() {
    gamewindow* window = Window();
    return window ? window->GetChapter() : nullptr;
}

TGui* TChapterSteps::Gui() {
    gamewindow* window = Window();
    return window ? window->GetGui() : nullptr;
}

std::string TChapterSteps::Room() {
    chapter* played = Chapter();
    TScene* room = played ? played->GetCurrentScene() : nullptr;
    return room ? room->GetName().c_str() : "";
}

TWindow* TChapterSteps::Puzzle() {
    gamewindow* window = Window();
    TWindowManager* windows = TWindowManager::GetInstance();
    if (!window || !window->GetGameScreen() || !windows) return nullptr;
    for (TWindow* child : window->GetGameScreen()->GetChildren()) {
        auto* backdrop = TWindow::GetCast<TImage>(child);
        // The puzzle is the first child of an image that has children. A backdrop queued for
        // destruction is passed over, so a puzzle being closed already counts as gone.
        if (backdrop && !backdrop->GetChildren().empty() && !windows->IsQueuedForDestruction(backdrop))
            return backdrop->GetChildren().front();
    }
    return nullptr;
}

TPoint TChapterSteps::Middle(str const& object) {
    chapter* played = Chapter();
    TObject* found = played ? played->GetObjectByName(object) : nullptr;
    // A missing object and one without a click zone give the same answer, which callers recognise
    // by the negative x.
    if (!found || !found->GetClickZone()) return TPoint(-1, -1);
    TVec2 middle = found->GetClickZonePos(true);
    // An object in a close-up lies where the close-up shows it.
    if (auto* gray = dynamic_cast<TGrayObject*>(found); gray && gray->mInZoom)
        middle = middle + gray->mZoomOffset;
    if (auto* green = dynamic_cast<TGreenObject*>(found); green && green->mInZoom)
        middle = middle + green->mZoomOffset;
    if (auto* red = dynamic_cast<TRedObject*>(found); red && red->mInZoom) middle = middle + red->mZoomOffset;
    return TPoint(static_cast<int>(middle.x), static_cast<int>(middle.y));
}

bool TChapterSteps::ClickObject(str const& object, int turns) {
    TPoint const at = Middle(object);
    if (at.x < 0) return false;
    mGame.Click(at.x, at.y);
    return mGame.Turns(turns);
}

bool TChapterSteps::PickCard(str const& card) {
    if (!ClickObject(card)) return false;
    TGui* gui = Gui();
    return gui && mGame.TurnUntil([&] { return gui->GetActiveClue() == card; }, kChapterStepsWait);
}

bool TChapterSteps::FindObject(str const& object) {
    // The order matters: the click goes out only once the card lists the object, and the last wait
    // then watches what the click did.
    return TurnUntilListed(object) && ClickObject(object) && TurnUntilFound(object);
}

bool TChapterSteps::FindObjectAtHint(str const& object) {
    chapter* played = Chapter();
    auto* gray = dynamic_cast<TGrayObject*>(played ? played->GetObjectByName(object) : nullptr);
    if (!gray || !gray->mHintPosGiven || !TurnUntilListed(object)) return false;
    // The hint point is clicked as it stands, without the close-up offset that Middle adds.
    mGame.Click(static_cast<int>(gray->mHintPos.x), static_cast<int>(gray->mHintPos.y));
    return mGame.Turns(3) && TurnUntilFound(object);
}

bool TChapterSteps::TurnUntilListed(str const& object) {
    TGui* gui = Gui();
    return gui &&
           mGame.TurnUntil([&] { return gui->ClueInList(gui->GetActiveClue(), object); }, kChapterStepsWait);
}

bool TChapterSteps::TurnUntilFound(str const& object) {
    chapter* played = Chapter();
    TObject* found = played ? played->GetObjectByName(object) : nullptr;
    // Leaving the room is read from the click zone going inactive. A zone that was inactive before
    // the click passes at once, so the result only tells something for an object that could be
    // clicked.
    return found && found->GetClickZone() &&
           mGame.TurnUntil([&] { return !found->GetClickZone()->IsActive(); }, kChapterStepsWait);
}

bool TChapterSteps::FindItem(str const& object, str const& item) {
    if (!TurnUntilListed(object) || !ClickObject(object)) return false;
    TGui* gui = Gui();
    if (!gui) return false;
    // The pick-up window comes up over the room; a click beside its panel lets it go.
    mGame.Turns(60);
    mGame.Click(kChapterStepsAside.x, kChapterStepsAside.y);
    return mGame.TurnUntil([&] { return gui->IsItemInInventory(item); }, kChapterStepsWait);
}

// Turns the item's place in the active list into a point: index 0 gives (189, 703), index 2 lies
// two item spacings further right at the same height. Whether the strip is open is not checked
// here, so callers must see to that; of two records with one name the first is taken.
TPoint TChapterSteps::BagCell(str const& item) {
    TGui* gui = Gui();
    TInventory* bag = gui ? gui->GetInventory() : nullptr;
    if (!bag) return TPoint(-1, -1);
    int index = 0;
    for (TInventory::stObject const* record : bag->GetActiveItemList()) {
        if (record->name == item)
            return TPoint(kChapterStepsFirstCell.x + static_cast<int>(TInventory::kItemSpacing) * index,
                          kChapterStepsFirstCell.y);
        ++index;
    }
    return TPoint(-1, -1);
}

bool TChapterSteps::TakeFromBag(str const& item) {
    TGui* gui = Gui();
    TInventory* bag = gui ? gui->GetInventory() : nullptr;
    if (!bag) return false;
    if (!bag->IsOpen()) {
        mGame.Click(kChapterStepsBag.x, kChapterStepsBag.y);
        // The strip has to be fully out before a cell is pressed, because BagCell gives the places
        // the cells have in the open strip.
        if (!mGame.TurnUntil([&] { return bag->GetOpenFraction() >= 1.0f; }, kChapterStepsWait)) return false;
    }
    TPoint const cell = BagCell(item);
    if (cell.x < 0) return false;
    mGame.Click(cell.x, cell.y);
    OverlayCursor* cursor = OverlayCursor::GetInstance();
    return mGame.TurnUntil([&] { return cursor->GetItemInHand() == item; }, 20);
}

bool TChapterSteps::UseHandOnBagItem(str const& item) {
    OverlayCursor* cursor = OverlayCursor::GetInstance();
    TPoint const cell = BagCell(item);
    // An empty hand is refused up front: the wait below ends on an empty hand and would report a
    // use that never took place.
    if (cell.x < 0 || !cursor->IsItemInHand()) return false;
    mGame.Click(cell.x, cell.y);
    return mGame.TurnUntil([&] { return !cursor->IsItemInHand(); }, 60);
}

bool TChapterSteps::ReadMessagePanel() {
    TGui* gui = Gui();
    TWide_FX* panel = gui ? gui->GetMessagePanel() : nullptr;
    if (!panel || !mGame.TurnUntil([&] { return panel->IsStarted(); }, 400)) return false;
    // The count keeps a panel that never goes from holding the test for ever. It limits passes,
    // not turns: a pass that clicks runs six turns, another pass one.
    for (int i = 0; i < 2000 && panel->IsStarted(); ++i) {
        if (panel->GetTextState() == str("Seen")) {
            // The press and the release, then turns without input, in which the panel sees them.
            mGame.Click(600, 300);
            if (!mGame.Turns(6)) return false;
        } else if (!mGame.Turn()) {
            return false;
        }
    }
    return !panel->IsStarted();
}

bool TChapterSteps::OpenZoom(str const& zoom, int x, int y) {
    mGame.Click(x, y);
    chapter* played = Chapter();
    // The state is kept under the close-up's name, so "box" is read from "zoom.box". Sixty more
    // turns follow once it says open, and the step fails if the game ends during them.
    return played &&
           mGame.TurnUntil([&] { return played->GetGlobalState(str("zoom.") + zoom, "") == str("open"); },
                           200) &&
           mGame.Turns(60);
}

bool TChapterSteps::CloseZoom(str const& zoom) {
    chapter* played = Chapter();
    TZoom* found = played ? played->GetZoomByName(zoom) : nullptr;
    if (!found) return false;
    // The close button's middle: 638, 14 on the border, which lies -34, -29 from the close-up.
    TVec2 const at = found->GetPosition() + TZoom::kBorderOffset + TVec2(638.0f + 14.0f, 14.0f + 14.0f);
    // With the border at -34, -29, a close-up at (200, 100) is clicked at x = 200 - 34 + 652 = 818
    // and y = 100 - 29 + 28 = 99.
    mGame.Click(static_cast<int>(at.x), static_cast<int>(at.y));
    return mGame.TurnUntil([&] { return played->GetGlobalState(str("zoom.") + zoom, "") == str("close"); },
                           200);
}

bool TChapterSteps::GoTo(str const& room, int x, int y) {
    // The target has to differ from the current room: otherwise the condition below can hold
    // before the first turn, while this click is still queued.
    mGame.Click(x, y);
    gamewindow* window = Window();
    TBlockSystem* blocks = window ? window->GetBlockSystem() : nullptr;
    // The room changes behind a fade; the next way can be taken once the new room is in.
    return blocks &&
           mGame.TurnUntil(
               [&] { return Room() == room.c_str() && !blocks->IsBlocked(TBlockSystem::kSceneChanging); },
               kChapterStepsWait);
}
