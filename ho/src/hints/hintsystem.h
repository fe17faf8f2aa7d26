// The HUD's hint system: the rooms' hint trees and the hint button. Asked for a hint it picks a
// target of the room on show (the current card first, then every card, then the room's own
// targets; only those inside the open zoom window while one is open) and posts the Lua text
// that shows it to the script commander: the target's own script, or "Hint1"/"Hint2" at the
// target's screen position. While the system is switched off an open puzzle shows its help
// picture instead.
#pragma once

#include <boost/shared_ptr.hpp>
#include <memory>

#include "core/base/str.h"
#include "core/math/color.h"
#include "hints/hintdb.h"
#include "hints/puzzlehintlink.h"
#include "ui/guipart.h"

class TButterflyButton;
class TButterflyIndicator;
class THintClueListInterface;
class THintRoomViewInterface;
class TSprite;

class THintSystem : public TGuiPart, public TPuzzleHintLink {
public:
    // The texts posted when no hint is given; they hold the hint button's block while the
    // message shows.
    static char const* const kNotActiveScript;
    static char const* const kNothingHereScript;

    THintSystem();
    ~THintSystem() override;

    // Takes the room's tree over.
    void AddHintLevel(THintLevels* level) { mDB->AddHintLevel(level); }
    void SetCurrentLevel(str room) { mDB->SetCurrentLevel(room); }
    void SetCurrentCard(str card, bool opened) { mDB->SetCurrentCard(card, opened); }
    void EnableHint(str name, bool on) { mDB->EnableHint(name, on); }
    // Always false, whether or not the card had the item.
    bool RemoveHint(str card, str item) {
        mDB->RemoveHint(card, item);
        return false;
    }
    // Whether the object is still listed on the card: false without a HUD.
    bool ClueInList(str card, str item);

    void SetTint(TColor const& color) override;
    void Update(float dt) override;
    bool OnMouseMove(TPoint const& point) override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const&) override { return false; }
    void Draw() override;

    // Gives a hint: true when one was given.
    bool UseHint();

    // The open puzzle's help (null: none); returns this system for the help to keep. The
    // newest hint system is the one a new help registers with.
    TPuzzleHintLink* SetPuzzleListener(TPuzzleHelpListener* help) override;

    THintDB* GetDB() const { return mDB.get(); }
    boost::shared_ptr<TSprite> const& GetRoot() const { return mRoot; }
    bool IsActive() const { return mActive; }
    void SetActive(bool on) { mActive = on; }
    TPuzzleHelpListener* GetPuzzleListener() const override { return mPuzzleListener; }
    TButterflyButton* GetButton() const { return mButton.get(); }
    TButterflyIndicator* GetIndicator() const { return mIndicator.get(); }

    // Set by the HUD: the clue cards' list after construction, the chapter's rooms while a
    // chapter is played.
    THintClueListInterface* mClueList = nullptr;
    THintRoomViewInterface* mRoomView = nullptr;

private:
    // The Lua text that shows the target (after its overlay text, when it has one).
    void PostHint(THintItem const& hint);

    bool mActive = true;
    std::unique_ptr<THintDB> mDB;
    boost::shared_ptr<TSprite> mRoot;
    std::unique_ptr<TButterflyButton> mButton;
    std::unique_ptr<TButterflyIndicator> mIndicator;
    TPuzzleHelpListener* mPuzzleListener = nullptr;
};
