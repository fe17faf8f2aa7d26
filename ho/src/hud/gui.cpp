/*
 * Runs the HUD window as a set of parts kept in mParts, one slot for each EPart. CInit builds the
 * parts; before that, clue decks, hint and shine trees, items, rooms and several switches are
 * stored in members, and CInit replays them into the new parts. Afterwards the public calls look
 * up the part they need and pass the request on. Each tick updates the parts, Draw paints them
 * from back to front, and mouse events are shared out according to mActive, mWideFX and the block
 * counts.
 */
#include "hud/gui.h"

#include <algorithm>

#include "base/blocksystem.h"
#include "base/gametime.h"
#include "base/gamewindowmessage.h"
#include "base/resourcemanager.h"
#include "clues/cdb_carddeck.h"
#include "clues/cluesystem.h"
#include "core/base/debug.h"
#include "core/render/begin2d.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/window/windowanim.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "hints/hintlevels.h"
#include "hints/hintsystem.h"
#include "hints/shinelevels.h"
#include "hints/shinesystem.h"
#include "hud/guilocation.h"
#include "hud/guimainmenubutton.h"
#include "hud/roomlist.h"
#include "hud/wide_fx.h"

TGui::TGui() : mPanel(TSprite::Create(0)), mVeil(TSprite::Create(0)) {
    SetName("Gui_Window");
    SetWindowPos(0, 0);
    SetWindowSize(1024, 768);
    // The given centre (0, 0) puts the picture's top-left corner at the window's origin.
    mPanel->mDrawSpec.mFlags |= TDrawSpec::kUseCenter;
    mVeil->mDrawSpec.mFlags |= TDrawSpec::kUseCenter;
    // The veil is the panel's own picture coloured black. At alpha 0 Draw skips it until SetTint
    // raises the alpha.
    mVeil->mDrawSpec.mColor = TColor(0.0f, 0.0f, 0.0f, 1.0f);
    mVeil->mDrawSpec.mAlpha = 0.0f;
}

TGui::~TGui() {
    // Parts may reach each other while they go, so they go in a fixed order.
    for (EPart place : {kMenuButtonPart, kRoomListPart, kInventoryPart, kHintSystemPart, kClueSystemPart,
                        kShineSystemPart, kLocationPart, kMessagePanelPart}) {
        // reset empties the slot before it deletes the part, so a part that calls back into the
        // HUD while it is being destroyed finds null for itself and for those already gone. The
        // room list also goes before the location label, to which it holds a raw pointer.
        mParts[place].reset();
    }
    if (OverlayCursor* cursor = OverlayCursor::overlayCursor) cursor->RequestCursor("cur_normal");
    mVeil.reset();
    mPanel.reset();
}

void TGui::CInit() {
    // The animation is started first because the bag built below takes its clock from
    // GetWindowAnim.
    StartWindowAnimation(kGameTickMs, true, true, false);
    // The first tick measures its step from here, so the parts are not handed the clock's whole
    // reading as elapsed time.
    mLastTick = Now();
    // A missing picture leaves the panel bare: every press then falls through to the room.
    boost::shared_ptr<TTexture> panel = TResourceManager::GetInstance()->GetTexture("Gui");
    if (!panel) WriteDbg("HUD: no picture \"Gui\" in the loaded resource groups; the panel stays bare");
    mPanel->SetTexture(panel);
    mVeil->SetTexture(panel);
    // The parts (menu button, room list, clue cards, bag, hints, shines, location label,
    // message panel) are built here as they arrive.
    SetPart(kMenuButtonPart, std::make_unique<TGuiMainMenuButton>(TVec2(0.0f, 730.0f)));
    // The label is created before the room list, which keeps a raw pointer to it. Moving the
    // unique_ptr into its slot later does not move the object, so that pointer stays good.
    auto location = std::make_unique<TGuiLocation>(TVec2(58.0f, 483.0f));
    auto roomList = std::make_unique<TRoomList>(TVec2(2.0f, 477.0f));
    roomList->mLocation = location.get();
    // Rooms the chapter listed before the HUD was set up.
    for (TRoomButton const& button : mRoomButtons) {
        // AddButton takes no active state, so a button that was switched off before set-up is
        // switched off again right after it is added.
        roomList->AddButton(button.room, button.text, button.icon, button.locked);
        if (!button.active) roomList->SetRoomButtonActive(button.room, false);
    }
    // The room is selected after the buttons have been added, so its button is already in the
    // list.
    if (!mActiveRoom.empty()) roomList->SetRoom(mActiveRoom);
    roomList->mButtonsActive = mRoomButtonsActive;
    SetPart(kRoomListPart, std::move(roomList));
    auto clues = std::make_unique<TClueSystem>();
    clues->CInit();
    // release gives up the HUD's ownership as the deck is handed over; the clear below then only
    // drops empty pointers.
    for (auto& deck : mPendingDecks) clues->AddClueList(deck.release());
    mPendingDecks.clear();
    if (!mActiveRoom.empty()) clues->SetActiveRoom(mActiveRoom);
    SetPart(kClueSystemPart, std::move(clues));
    SetPart(kLocationPart, std::move(location));
    TWindowAnim* anim = GetWindowAnim();
    auto bag = std::make_unique<TInventory>(TVec2(93.0f, 686.0f), anim ? anim->GetClock() : nullptr);
    for (TInventoryItem const& item : mPendingItems) {
        // CreateItem does not take the two state flags, so they are copied onto the new record.
        // Without this, an item picked up before set-up would be lost from the bag.
        TInventoryItem& record =
            bag->CreateItem(item.name, item.text, item.sprite, item.texture, item.object);
        record.inBag = item.inBag;
        record.beingPicked = item.beingPicked;
    }
    mPendingItems.clear();
    // The bag is laid out once, after all records have their flags.
    bag->FormInventory();
    SetPart(kInventoryPart, std::move(bag));
    auto messagePanel = std::make_unique<TWide_FX>();
    messagePanel->mGui = this;
    SetPart(kMessagePanelPart, std::move(messagePanel));
    auto hints = std::make_unique<THintSystem>();
    // The HUD itself answers the hint system's questions about the clue list, and ClueInList
    // passes them to the clue system, whose slot is already filled.
    hints->mClueList = this;
    // This is whatever SetRoomView stored earlier, possibly null; a later call there updates both
    // the hint and the shine system.
    hints->mRoomView = mRoomView;
    hints->SetActive(mHintSystemActive);
    // Trees the chapter handed over before set-up.
    for (auto& level : mHints) hints->AddHintLevel(level.release());
    mHints.clear();
    // The level is chosen after the trees have been added, so the room's tree is there to be
    // found.
    if (!mActiveRoom.empty()) hints->SetCurrentLevel(mActiveRoom);
    SetPart(kHintSystemPart, std::move(hints));
    auto shines = std::make_unique<TShineSystem>();
    shines->mClueList = this;
    shines->mRoomView = mRoomView;
    // Shines have no switch of their own: they share the hint system's flag, here and in
    // SetActive_HintSystem.
    shines->SetActive(mHintSystemActive);
    for (auto& level : mShines) shines->AddShineLevel(level.release());
    mShines.clear();
    if (!mActiveRoom.empty()) shines->SetCurrentLevel(mActiveRoom);
    SetPart(kShineSystemPart, std::move(shines));
}

TShineSystem* TGui::GetShineSystem() const {
    // The cast gives null while the slot is empty. The forwarding methods use such a null to tell
    // that CInit has not yet built the part.
    return dynamic_cast<TShineSystem*>(mParts[kShineSystemPart].get());
}

THintSystem* TGui::GetHintSystem() const {
    return dynamic_cast<THintSystem*>(mParts[kHintSystemPart].get());
}

void TGui::SetRoomView(THintRoomViewInterface* rooms) {
    // Stored as well as passed on, because CInit hands the stored pointer to the systems it
    // builds.
    mRoomView = rooms;
    if (THintSystem* hints = GetHintSystem()) hints->mRoomView = rooms;
    if (TShineSystem* shines = GetShineSystem()) shines->mRoomView = rooms;
}

void TGui::SetPart(EPart place, std::unique_ptr<TGuiPart> part) {
    // Whatever part held the slot before is destroyed by this assignment.
    mParts[place] = std::move(part);
}

// The animation clock's time (paused while another modal covers the game); the platform
// timer while the HUD is outside every modal.
uint32_t TGui::Now() {
    return WindowTime(this);
}

bool TGui::OnTaskAnimate() {
    TWindowManager::InvalidateCurrentScreen();
    uint32_t const now = Now();
    uint32_t const dt = now - mLastTick;  // unsigned: a wrapped clock still gives the step
    mLastTick = now;
    // The clock counts milliseconds and the parts expect seconds: a step of 40 becomes 0.04.
    float const seconds = static_cast<float>(dt / 1000.0);
    // The location label is not in this list: it is drawn but gets no time step.
    for (EPart place : {kHintSystemPart, kShineSystemPart, kClueSystemPart, kInventoryPart, kMenuButtonPart,
                        kRoomListPart, kMessagePanelPart}) {
        if (mParts[place]) mParts[place]->Update(seconds);
    }
    return true;
}

void TGui::Draw() {
    if (!mVisible) return;
    TBegin2d block;
    mPanel->Draw(TDrawSpec(), -1);
    // The order runs from back to front, so later parts cover earlier ones. The shine system is
    // missing because it is only updated here, not drawn.
    for (EPart place : {kRoomListPart, kInventoryPart, kLocationPart, kHintSystemPart, kClueSystemPart,
                        kMessagePanelPart, kMenuButtonPart}) {
        // The veil is laid down at the message panel's turn, even if that slot is empty. It
        // darkens everything drawn before it, while the message panel and the menu button stay
        // bright.
        if (place == kMessagePanelPart && mVeil->mDrawSpec.mAlpha > 0.0f) mVeil->Draw(TDrawSpec(), -1);
        if (mParts[place]) mParts[place]->Draw();
    }
}

void TGui::PostDraw() {
    TBegin2d block;
}

bool TGui::OnMouseDown(TPoint const& point) {
    // A press on the panel's art is no miss, whoever takes it.
    if (mPanel->mTexture && mPanel->HitTest(point, TDrawSpec(), 10, -1)) {
        if (OverlayCursor* cursor = OverlayCursor::overlayCursor) cursor->mMissCount = 0;
    }
    if (mActive) {
        bool handled = false;
        TGuiPart* roomList = mParts[kRoomListPart].get();
        // The room list gets the press only when a block system is set and no scene change is
        // running, so a second room cannot be chosen during the change. Without a block system it
        // gets no presses.
        if (roomList && mBlockSystem && !mBlockSystem->IsBlocked(TBlockSystem::kSceneChanging)) {
            handled = roomList->OnMouseDown(point) || handled;
        }
        // Every one of these sees the press, even after another took it.
        for (EPart place : {kMenuButtonPart, kClueSystemPart, kInventoryPart}) {
            // The call stands on the left of || so that it runs even when handled is already true;
            // swapping the operands would hide the press from later parts.
            if (mParts[place]) handled = mParts[place]->OnMouseDown(point) || handled;
        }
        TGuiPart* hints = mParts[kHintSystemPart].get();
        // Unlike the room list, the hint button still works when no block system is set.
        bool const hintBlocked = mBlockSystem && mBlockSystem->IsBlocked(TBlockSystem::kHintButton);
        if (hints && !hintBlocked) handled = hints->OnMouseDown(point) || handled;
        // An open message block makes the HUD claim the press even if no part took it, so it does
        // not fall through to the room. The parts above have still seen it.
        return mMessageBlocks != 0 || handled;
    }
    // While the HUD is inactive, presses reach the message panel and the menu button in wide mode
    // and no part otherwise. The true below claims the press in both cases.
    if (mWideFX) {
        if (mParts[kMessagePanelPart]) mParts[kMessagePanelPart]->OnMouseDown(point);
        if (mParts[kMenuButtonPart]) mParts[kMenuButtonPart]->OnMouseDown(point);
    }
    return true;
}

bool TGui::OnExtendedMouseEvent(TPoint const&, TPlatform::ExtendedMouseEvents event) {
    OverlayCursor* cursor = OverlayCursor::overlayCursor;
    // Only a right press with an item in hand is claimed. The hand is not emptied here; a
    // "ClearHand" action is posted to the cursor instead.
    if (event != TPlatform::kRightButtonDown || !cursor || !cursor->mItemInHand) return false;
    GameWindowMessage::Send("Action", "Cursor", "ClearHand");
    return true;
}

bool TGui::OnMouseUp(TPoint const& point) {
    if (mActive) {
        // A release stops at the first part that takes it, whereas a press or a move is shown to
        // several parts regardless.
        for (EPart place :
             {kRoomListPart, kMenuButtonPart, kClueSystemPart, kInventoryPart, kHintSystemPart}) {
            if (mParts[place] && mParts[place]->OnMouseUp(point)) return true;
        }
        return false;
    }
    if (mWideFX && mParts[kMenuButtonPart]) mParts[kMenuButtonPart]->OnMouseUp(point);
    return false;
}

bool TGui::OnMouseMove(TPoint const& point) {
    if (mActive) {
        bool handled = false;
        for (EPart place : {kRoomListPart, kMenuButtonPart, kClueSystemPart, kInventoryPart}) {
            // Every part in the list sees the move, so one the pointer has just left can notice
            // that too; the call must stay to the left of ||.
            if (mParts[place]) handled = mParts[place]->OnMouseMove(point) || handled;
        }
        TGuiPart* hints = mParts[kHintSystemPart].get();
        if (hints && hints->OnMouseMove(point)) return true;
        return handled;
    }
    if (mWideFX && mParts[kMenuButtonPart]) mParts[kMenuButtonPart]->OnMouseMove(point);
    return false;
}

void TGui::SetTint(TColor const& color) {
    // Colouring the parts themselves left patches: a sprite's colour does not pass to its
    // children, so the cards, the room photos, the location label and the hint bar kept theirs
    // on a darkened panel. One veil over all of them darkens them alike.
    mTint = color;
    // The three channels are averaged, so only brightness counts and not hue. A tint of (0.4, 0.4,
    // 0.4) gives a veil alpha of 0.6, white gives 0, and the clamp keeps brighter tints at 0.
    float const brightness = (color.r + color.g + color.b) / 3.0f;
    mVeil->mDrawSpec.mAlpha = std::clamp(1.0f - brightness, 0.0f, 1.0f);
}

TClueSystem* TGui::GetClueSystem() const {
    return dynamic_cast<TClueSystem*>(mParts[kClueSystemPart].get());
}

// Takes the deck over. Before set-up it waits in mPendingDecks, owned by the HUD, until CInit
// passes it to the clue system; null is ignored.
void TGui::AddClueList(cdb_CardDeck* deck) {
    if (!deck) return;
    if (TClueSystem* clues = GetClueSystem())
        clues->AddClueList(deck);
    else
        mPendingDecks.emplace_back(deck);
}

void TGui::SetActiveClue(str card, bool open) {
    // Nothing is stored for later: without a clue system the request is dropped, as in the other
    // clue calls below that return nothing.
    if (TClueSystem* clues = GetClueSystem()) clues->SetActiveClue(card, open);
}

str TGui::GetActiveClue() {
    TClueSystem* clues = GetClueSystem();
    return clues ? clues->GetActiveClue() : str();
}

bool TGui::IsCardOpen(str card) {
    TClueSystem* clues = GetClueSystem();
    return clues && clues->IsCardOpen(card);
}

int TGui::GetCardType(str card) {
    TClueSystem* clues = GetClueSystem();
    // Without a clue system the answer is -1, so callers must allow for a value that is no card
    // type.
    return clues ? clues->GetCardType(card) : -1;
}

bool TGui::ClueInList(str card, str object) {
    TClueSystem* clues = GetClueSystem();
    return clues && clues->ClueInList(card, object);
}

TVec2 TGui::GetClueCardPos(str card) {
    TClueSystem* clues = GetClueSystem();
    return clues ? clues->GetClueCardPos(card) : TVec2(0.0f, 0.0f);
}

void TGui::SetUnseen(str card, bool unseen) {
    // The last argument is the only difference from SetUnseenNow, which passes true.
    if (TClueSystem* clues = GetClueSystem()) clues->SetUnseen(card, unseen, false);
}

void TGui::SetUnseenNow(str card, bool unseen) {
    if (TClueSystem* clues = GetClueSystem()) clues->SetUnseen(card, unseen, true);
}

void TGui::HideClueImage(str card, str object) {
    if (TClueSystem* clues = GetClueSystem()) clues->HideClueImage(card, object);
}

void TGui::HideClueList(str card) {
    if (TClueSystem* clues = GetClueSystem()) clues->HideClueList(card);
}

void TGui::HideActiveClueList() {
    if (TClueSystem* clues = GetClueSystem()) clues->HideActiveClueList();
}

void TGui::ShowActiveClueList() {
    if (TClueSystem* clues = GetClueSystem()) clues->ShowActiveClueList();
}

// Takes the tree over, either straight into the hint system or into mHints until CInit hands it
// on. AddShineList follows the same pattern with mShines.
void TGui::AddHintList(THintLevels* hints) {
    if (!hints) return;
    if (THintSystem* system = GetHintSystem())
        system->AddHintLevel(hints);
    else
        mHints.emplace_back(hints);
}

void TGui::AddShineList(TShineLevels* shines) {
    if (!shines) return;
    if (TShineSystem* system = GetShineSystem())
        system->AddShineLevel(shines);
    else
        mShines.emplace_back(shines);
}

void TGui::SetActiveClueHint(str card, bool open) {
    // Both systems are told about the card together, so hints and shines keep following the same
    // zoom window.
    if (THintSystem* hints = GetHintSystem()) hints->SetCurrentCard(card, open);
    if (TShineSystem* shines = GetShineSystem()) shines->SetCurrentCard(card, open);
}

void TGui::RemoveClueHint(str card, str object) {
    if (THintSystem* hints = GetHintSystem()) hints->RemoveHint(card, object);
    // The result is ignored because RemoveShine returns false whether or not it removed something.
    if (TShineSystem* shines = GetShineSystem()) shines->RemoveShine(card, object);
}

void TGui::EnableHint(str name, bool on) {
    if (THintSystem* hints = GetHintSystem()) hints->EnableHint(name, on);
}

void TGui::EnableShine(str name, bool on) {
    if (TShineSystem* shines = GetShineSystem()) shines->EnableShine(name, on);
}

void TGui::SetActive_HintSystem(bool on) {
    // The flag is stored first so that a switch made before set-up still reaches both systems when
    // CInit builds them.
    mHintSystemActive = on;
    if (THintSystem* hints = GetHintSystem()) hints->SetActive(on);
    if (TShineSystem* shines = GetShineSystem()) shines->SetActive(on);
}

void TGui::AddRoomButton(str room, str text, str icon, bool locked) {
    TRoomButton button;
    button.room = room;
    button.text = text;
    button.icon = icon;
    button.locked = locked;
    // The button is recorded even when the list already exists. CInit rebuilds the list from these
    // records, in the order they were added.
    mRoomButtons.push_back(button);
    if (TRoomList* list = GetRoomList()) list->AddButton(room, text, icon, locked);
}

void TGui::SetActiveRoom(str room) {
    // The room is remembered for CInit and then passed to each part that follows it. For the shine
    // system this also restarts the wait for the next shine.
    mActiveRoom = room;
    if (THintSystem* hints = GetHintSystem()) hints->SetCurrentLevel(room);
    if (TShineSystem* shines = GetShineSystem()) shines->SetCurrentLevel(room);
    if (TRoomList* list = GetRoomList()) list->SetRoom(room);
    if (TClueSystem* clues = GetClueSystem()) clues->SetActiveRoom(room);
}

void TGui::SetRoomButtonsActive(bool on) {
    mRoomButtonsActive = on;
    if (TRoomList* list = GetRoomList()) list->mButtonsActive = on;
}

void TGui::SetRoomButtonActive(str room, bool on) {
    for (TRoomButton& button : mRoomButtons) {
        // The record is updated along with the live list, so a change made before set-up is
        // replayed by CInit.
        if (button.room == room) button.active = on;
    }
    if (TRoomList* list = GetRoomList()) list->SetRoomButtonActive(room, on);
}

void TGui::AllRooms(bool on) {
    // Unlike the button states above, this is not recorded, so it has an effect only once the room
    // list exists.
    if (TRoomList* list = GetRoomList()) list->AllRooms(on);
}

void TGui::ShowAllRooms(bool on) {
    if (TRoomList* list = GetRoomList()) list->ShowAllRooms(on);
}

TRoomList* TGui::GetRoomList() const {
    return dynamic_cast<TRoomList*>(mParts[kRoomListPart].get());
}

void TGui::CreateInventoryItem(str name, str text, boost::shared_ptr<TSprite> sprite, str texture,
                               str object) {
    if (TInventory* bag = GetInventory()) {
        bag->CreateItem(name, text, sprite, texture, object);
        return;
    }
    // With no bag yet, the item waits in mPendingItems, where the calls below can change its flags
    // before CInit copies it into the bag.
    TInventoryItem item;
    item.name = name;
    item.text = text;
    item.sprite = sprite;
    item.texture = texture;
    item.object = object;
    mPendingItems.push_back(item);
}

// The pointers lead into the bag's records or, before set-up, into mPendingItems. CInit clears
// that list, so pointers obtained earlier must not be used after it.
std::list<TGui::TInventoryItem const*> TGui::GetInventoryItems() const {
    std::list<TInventoryItem const*> items;
    if (TInventory* bag = GetInventory()) {
        for (auto const& record : bag->GetRecords()) items.push_back(record.get());
    } else {
        for (TInventoryItem const& item : mPendingItems) items.push_back(&item);
    }
    return items;
}

TInventory* TGui::GetInventory() const {
    return dynamic_cast<TInventory*>(mParts[kInventoryPart].get());
}

// Before set-up the HUD answers from the items waiting for the bag.
void TGui::AddItemToInventory(str item) {
    // The pick-up window's hand-over for a name that is no item says "".
    if (item.empty()) return;
    if (TInventory* bag = GetInventory()) {
        bag->AddItem(item);
        return;
    }
    for (TInventoryItem& entry : mPendingItems) {
        if (entry.name != item) continue;
        // The pick-up is complete: the item now counts as in the bag and no longer as on its way.
        // Every waiting entry of that name is changed.
        entry.inBag = true;
        entry.beingPicked = false;
    }
}

void TGui::GoingToTakeItem(str item) {
    if (TInventory* bag = GetInventory()) {
        bag->GoingToTakeItem(item);
        return;
    }
    for (TInventoryItem& entry : mPendingItems) {
        // Only the on-its-way mark is set. IsItemInInventory keeps answering false for the item
        // until AddItemToInventory sets inBag.
        if (entry.name == item) entry.beingPicked = true;
    }
}

void TGui::AddAllItems() {
    if (TInventory* bag = GetInventory()) {
        bag->AddAllItems();
        return;
    }
    for (TInventoryItem& entry : mPendingItems) entry.inBag = true;
}

void TGui::RemoveObjectFromInventory(str item) {
    if (TInventory* bag = GetInventory()) {
        bag->RemoveItem(item);
        return;
    }
    for (TInventoryItem& entry : mPendingItems) {
        if (entry.name != item) continue;
        // Both flags are cleared, so a pick-up still under way is forgotten too. The search ends
        // at the first entry of that name.
        entry.inBag = false;
        entry.beingPicked = false;
        break;
    }
}

bool TGui::IsItemInInventory(str item) {
    if (TInventory* bag = GetInventory()) return bag->IsItemInInventory(item);
    for (TInventoryItem const& entry : mPendingItems) {
        if (entry.inBag && entry.name == item) return true;
    }
    return false;
}

void TGui::OpenBag(bool open) {
    // An order given before the bag exists is not kept for later.
    if (TInventory* bag = GetInventory()) bag->OrderOpenBag(open);
}

void TGui::ForceCloseBag() {
    if (TInventory* bag = GetInventory()) bag->ForceCloseBag();
}

void TGui::SetActive(bool on) {
    // Switched on every story panel and every puzzle: too often for the log, which a player's
    // terminal shows.
    mActive = on;
}

void TGui::AddMessageBlock() {
    // Blocks are counted, so several messages can overlap: after two calls the HUD goes on
    // claiming presses until RemoveMessageBlock has run twice.
    ++mMessageBlocks;
}

void TGui::RemoveMessageBlock() {
    // The count stops at zero, so a surplus removal cannot cancel out a block added later.
    if (mMessageBlocks == 0) {
        WriteDbg("HUD: RemoveMessageBlock without a message block; the count stays 0");
        return;
    }
    --mMessageBlocks;
}

void TGui::SetWide_FX(bool on) {
    if (TWide_FX* panel = GetMessagePanel()) panel->SetActive(on);
    // Wide mode and normal input exclude each other. Leaving wide mode makes the HUD active
    // whatever its state was before, so a caller that wants it inactive must call SetActive(false)
    // afterwards.
    SetActive(!on);
    mWideFX = on;
}

void TGui::SetWide_FX_Text(str text, unsigned scriptId) {
    // The id is kept even without a message panel, while the text goes only to a panel that
    // exists.
    mWideFXScriptId = scriptId;
    if (TWide_FX* panel = GetMessagePanel()) panel->SetText(text, scriptId);
}

TWide_FX* TGui::GetMessagePanel() const {
    return dynamic_cast<TWide_FX*>(mParts[kMessagePanelPart].get());
}
