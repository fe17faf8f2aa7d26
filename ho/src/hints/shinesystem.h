// The HUD's shine system: every 12 seconds it picks one enabled sparkle point of the room on
// show (or of its open zoom window) and posts "Shine1" for it to the script commander.
#pragma once

#include <memory>

#include "core/base/str.h"
#include "hints/shinedb.h"
#include "ui/guipart.h"

class THintClueListInterface;
class THintRoomViewInterface;

class TShineSystem : public TGuiPart {
public:
    static constexpr float kInterval = 12.0f;

    TShineSystem();
    ~TShineSystem() override;

    // Takes the room's tree over.
    void AddShineLevel(TShineLevels* level) { mDB->AddShineLevel(level); }
    // A room change starts the 12 seconds again.
    void SetCurrentLevel(str room);
    void SetCurrentCard(str card, bool opened) { mDB->SetCurrentCard(card, opened); }
    void EnableShine(str name, bool on) { mDB->EnableShine(name, on); }
    // Always false, whether or not the card had the item.
    bool RemoveShine(str card, str item) {
        mDB->RemoveShine(card, item);
        return false;
    }
    // Whether the object is still listed on the card: false without a HUD.
    bool ClueInList(str card, str item);

    void Update(float dt) override;
    // Plays one shine (nothing while switched off, with no point, or in an open zoom window).
    void UseShine();

    TShineDB* GetDB() const { return mDB.get(); }
    bool IsActive() const { return mActive; }
    void SetActive(bool on) { mActive = on; }
    float GetTimer() const { return mTimer; }

    // Set by the HUD: the clue cards' list after construction, the chapter's rooms while a
    // chapter is played.
    THintClueListInterface* mClueList = nullptr;
    THintRoomViewInterface* mRoomView = nullptr;

private:
    float mTimer = 0.0f;
    bool mActive = true;
    std::unique_ptr<TShineDB> mDB;
};
