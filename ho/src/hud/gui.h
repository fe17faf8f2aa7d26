// The HUD: the in-game interface window over the rooms of a chapter ("Gui_Window", the whole
// screen). The game window makes it per chapter, gives it the block counters and adopts it
// above the game screen; the chapter fills it room by room with room buttons, clue cards,
// hint and shine trees and inventory items; the game window, the scripts and the puzzles ask
// it about the active clue card, the inventory and the room buttons.
//
// The HUD ticks its parts every 13 ms, offers them the mouse and draws them over its panel in a
// fixed order. A part not there is skipped. Clue decks, inventory items, hint trees and shine
// trees handed over before set-up wait for the clue system, the bag and the hint and shine
// systems, which set-up builds; until then the card questions answer "", false or -1 and the
// bag's questions false.
#pragma once

#include <boost/shared_ptr.hpp>
#include <list>
#include <memory>

#include "core/base/str.h"
#include "core/math/color.h"
#include "core/math/vec2.h"
#include "core/window/window.h"
#include "hints/hintcluelistinterface.h"
#include "hud/inventory.h"
#include "ui/guipart.h"

class cdb_Card;
class cdb_CardDeck;
class TBlockSystem;
class TClueSystem;
class THintLevels;
class THintRoomViewInterface;
class THintSystem;
class TShineSystem;
class TShineLevels;
class TRoomList;
class TSprite;
class TLuaGlobalBinder;
class TWide_FX;

class TGui : public TWindow, public THintClueListInterface {
public:
    // The HUD keeps the base window's type name; it is never made by name.
    static int ClassId() {
        static int const id = TWindowClassRegistry::NewClassId();
        return id;
    }
    bool IsKindOf(int id) const override { return id == ClassId() || TWindow::IsKindOf(id); }

    // A room button of the room list.
    struct TRoomButton {
        str room;
        str text;
        str icon;
        bool locked = false;
        bool active = true;
    };
    // An inventory item: made for each green object, in the bag once picked up.
    using TInventoryItem = TInventory::stObject;

    // The places of the parts on the HUD.
    enum EPart {
        kRoomListPart,
        kClueSystemPart,
        kMenuButtonPart,
        kInventoryPart,
        kHintSystemPart,
        kShineSystemPart,
        kLocationPart,
        kMessagePanelPart,
        kPartCount
    };

    TGui();
    ~TGui() override;

    // Starts the 13 ms tick, gives the panel its picture and builds the parts; called once by
    // the game window after adopting the HUD effect layer.
    void CInit();

    // The 29 functions scripts reach the HUD through, bound in the script commander's state as
    // closures on this HUD by the game window (inert once the game window is gone).
    void RegisterLuaFunctions(TLuaGlobalBinder& bind);

    // Puts a part in its place (replacing the one there); the HUD owns it from now on.
    void SetPart(EPart place, std::unique_ptr<TGuiPart> part);
    TGuiPart* GetPart(EPart place) const { return mParts[place].get(); }
    boost::shared_ptr<TSprite> const& GetPanel() const { return mPanel; }

    void Draw() override;
    void PostDraw() override;
    bool OnTaskAnimate() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnExtendedMouseEvent(TPoint const& point, TPlatform::ExtendedMouseEvents event) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;

    // Clue cards.
    void AddClueList(cdb_CardDeck* deck);  // takes the deck over
    // The clue system part; null until the HUD is set up (or when another part holds the place).
    TClueSystem* GetClueSystem() const;
    void SetActiveClue(str card, bool open);
    // "" while no card is active.
    str GetActiveClue();
    bool IsCardOpen(str card);
    // -1 for a card the HUD does not know.
    int GetCardType(str card);
    // The object is on the card's face (found or not); the hint and shine systems ask it too.
    bool ClueInList(str card, str object) override;
    TVec2 GetClueCardPos(str card);
    void SetUnseen(str card, bool unseen);
    void SetUnseenNow(str card, bool unseen);
    // The object is found: struck from the card.
    void HideClueImage(str card, str object);
    void HideClueList(str card);
    void HideActiveClueList();
    void ShowActiveClueList();

    // Hints and shines; each tree is taken over.
    void AddHintList(THintLevels* hints);
    void AddShineList(TShineLevels* shines);
    void SetActiveClueHint(str card, bool open);
    void RemoveClueHint(str card, str object);
    void EnableHint(str name, bool on);
    void EnableShine(str name, bool on);
    void SetActive_HintSystem(bool on);
    // The hint system part; null until the HUD is set up (or when another part holds the place).
    THintSystem* GetHintSystem() const;
    // The shine system part; null until the HUD is set up.
    TShineSystem* GetShineSystem() const;
    // The rooms the hint and shine systems read (not owned; null: none), for those there and
    // those set-up builds.
    void SetRoomView(THintRoomViewInterface* rooms);

    // The room list.
    void AddRoomButton(str room, str text, str icon, bool locked);
    void SetActiveRoom(str room);
    void SetRoomButtonsActive(bool on);
    void SetRoomButtonActive(str room, bool on);
    void AllRooms(bool on);
    void ShowAllRooms(bool on);
    // The room list part; null until the HUD is set up (or when another part holds the place).
    TRoomList* GetRoomList() const;
    // The bag; null until the HUD is set up (or when another part holds the place).
    TInventory* GetInventory() const;

    // The inventory: items made before set-up wait for the bag, which set-up builds.
    void CreateInventoryItem(str name, str text, boost::shared_ptr<TSprite> sprite, str texture, str object);
    // A name that is no item adds nothing.
    void AddItemToInventory(str item);
    void AddAllItems();
    // Every item of that name is about to be taken; a name that is no item changes nothing.
    void GoingToTakeItem(str item);
    void RemoveObjectFromInventory(str item);
    bool IsItemInInventory(str item);
    void OpenBag(bool open);
    void ForceCloseBag();

    // Input and the message panel.
    void SetActive(bool on);
    // While the count is above 0 every press on the active HUD counts as handled. The count
    // does not go below 0: an extra release would leave the HUD swallowing every press.
    void AddMessageBlock();
    void RemoveMessageBlock();
    void SetWide_FX(bool on);
    // The text to show and the script its click resumes.
    void SetWide_FX_Text(str text, unsigned scriptId);
    // The message panel part; null until the HUD is set up (or when another part holds the place).
    TWide_FX* GetMessagePanel() const;
    // The HUD darkened to the colour's brightness (the message panel's story mode): a veil in
    // the panel's shape goes over the panel and everything the room list, clue cards, bag,
    // location label and hint system draw on it, so all of it darkens alike; the menu button,
    // shines and message panel, drawn over the veil, keep their colours.
    void SetTint(TColor const& color);
    TColor const& GetTint() const { return mTint; }
    void Lock(str, str, bool) {}
    void AddProgress(float) {}

    // What the HUD was given.
    bool IsActive() const { return mActive; }
    int GetMessageBlockCount() const { return mMessageBlocks; }
    // The decks waiting for set-up; empty after it (the clue system keeps them then).
    std::list<std::unique_ptr<cdb_CardDeck>> const& GetClueDecks() const { return mPendingDecks; }
    // The hint trees waiting for set-up; empty after it (the hint system keeps them then).
    std::list<std::unique_ptr<THintLevels>> const& GetHintLists() const { return mHints; }
    // The shine trees waiting for set-up; empty after it.
    std::list<std::unique_ptr<TShineLevels>> const& GetShineLists() const { return mShines; }
    std::list<TRoomButton> const& GetRoomButtons() const { return mRoomButtons; }
    bool GetRoomButtonsActive() const { return mRoomButtonsActive; }
    str const& GetActiveRoom() const { return mActiveRoom; }
    // The bag's records, or those waiting for it.
    std::list<TInventoryItem const*> GetInventoryItems() const;
    bool IsHintSystemActive() const { return mHintSystemActive; }
    bool IsWideFXOn() const { return mWideFX; }
    unsigned GetWideFXScriptId() const { return mWideFXScriptId; }

    // The game window's counters (not owned), set right after construction.
    TBlockSystem* mBlockSystem = nullptr;

private:
    uint32_t Now();

    bool mActive = true;
    bool mVisible = true;
    int mMessageBlocks = 0;
    uint32_t mLastTick = 0;
    boost::shared_ptr<TSprite> mPanel;
    // The panel's picture in black, drawn over the parts at the darkening's strength.
    boost::shared_ptr<TSprite> mVeil;
    TColor mTint = TColor(1.0f, 1.0f, 1.0f, 1.0f);
    std::unique_ptr<TGuiPart> mParts[kPartCount];
    // Decks handed over before set-up built the clue system.
    std::list<std::unique_ptr<cdb_CardDeck>> mPendingDecks;
    std::list<std::unique_ptr<THintLevels>> mHints;
    std::list<std::unique_ptr<TShineLevels>> mShines;
    bool mHintSystemActive = true;
    THintRoomViewInterface* mRoomView = nullptr;
    std::list<TRoomButton> mRoomButtons;
    bool mRoomButtonsActive = true;
    str mActiveRoom;
    // Items made before set-up built the bag.
    std::list<TInventoryItem> mPendingItems;
    bool mWideFX = false;  // message panel mode
    unsigned mWideFXScriptId = 0;
};
