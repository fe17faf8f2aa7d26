// The mayor's wall safe ("mayor_safe"): twelve keys, a three-digit display and the code the
// scripts stored in "puzzle.safe.code_digit". The keys the code uses carry fingerprints, shown
// once the powder box has been used on the safe (or "prints.seen" is already "yes"); until then
// every complete entry counts as wrong, and the first one tells the player, once per chapter,
// that the prints are missing. The right code (or a skip) reports "puzzle.safe" as "solved"
// half a second later and zooms the safe out; closing after a solve sets "Blank_puzzle".
//
// The window is 714 x 552 at (254, 115) with its 640 x 480 play field at (34, 29); it zooms in
// and out in half a second from the field's point (11, 120), fading its black backdrop with it.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <memory>

#include "core/base/str.h"
#include "core/math/vec2.h"
#include "puzzles/frame/puzzleplaystate.h"
#include "puzzles/frame/puzzlewindow.h"
#include "puzzles/frame/puzzlezoom.h"

class TAnimatedSprite;
class TPuzzle_Gui;
class TSprite;
class chapter;

class TPuzzleRegistry;

class TMayorSafe : public TPuzzleWindow {
    VELMORA_IDENTITY(TMayorSafe, TPuzzleWindow)

public:
    // Adds the puzzle "mayor_safe" to the registry: the states it reads, how it is made and started.
    static void Register(TPuzzleRegistry& registry);

    static constexpr int kKeys = 12;
    static constexpr int kDigitKeys = 10;
    static constexpr int kSlots = 3;
    static constexpr int kEmpty = -1;
    static constexpr int kWon = TPuzzlePlayState::kWon;
    static constexpr int kWaitingToClose = TPuzzlePlayState::kReporting;

    struct TKeyRecord {
        int x = 0;
        int y = 0;
        bool hasPrint = false;
        int printNumber = 0;  // 1 to 3: the place in the code of this key's digit
    };

    // The chapter (read and written for the missing-prints hint), whether "prints.seen" is
    // "yes", and the stored code; a missing or non-digit character reads as 0.
    TMayorSafe(chapter* room, bool printsSeen, str code);
    ~TMayorSafe() override;

    // Starts the 13 ms animation, takes the parent as its backdrop, builds keys, prints and
    // display.
    void CInit() override;
    // With three digits in: the right code with the prints seen wins; anything else is wrong,
    // sounds so and locks the display until the next key.
    bool CheckWin();
    void AddDigit(int digit);
    void Digitize();
    // The powder box in the cursor's hand reveals the prints.
    void InHandItemCheck();
    void FingerPrintsShow();
    void FingerprintsMissingDialog();

    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;

    // What tests look at.
    int GetEntered(int slot) const { return mEntered[slot - 1]; }
    int GetCodeDigit(int i) const { return mCode[i]; }
    TKeyRecord const& GetKey(int key) const { return mKeyRecords[key]; }
    TVec2 GetKeyCentre(int key) const { return mKeyCentres[key]; }
    boost::shared_ptr<TAnimatedSprite> GetKeySprite(int key) const { return mKeySprites[key]; }
    // The print sprite of print number 1 to 3 (null when none was made for it).
    boost::shared_ptr<TAnimatedSprite> GetPrintSprite(int number) const { return mPrints[number - 1]; }
    boost::shared_ptr<TSprite> GetDisplaySprite(int slot) const { return mDisplay[slot - 1]; }
    boost::shared_ptr<TSprite> GetDigitPicture(int index) const { return mDigits[index]; }
    bool ArePrintsSeen() const { return mPrintsSeen; }
    bool IsLocked() const { return mLocked; }

private:
    void Play(float seconds) override;

    TVec2 mKeyCentres[kKeys];
    TVec2 mSlotCorners[kSlots];
    TKeyRecord mKeyRecords[kKeys];
    boost::shared_ptr<TAnimatedSprite> mKeySprites[kKeys];
    boost::shared_ptr<TAnimatedSprite> mPrints[kSlots];
    boost::shared_ptr<TSprite> mDigits[kDigitKeys + 1];
    boost::shared_ptr<TSprite> mDisplay[kSlots];
    TPoint mSlotPoints[kSlots];
    int mCode[kSlots] = {0, 0, 0};
    int mEntered[kSlots] = {kEmpty, kEmpty, kEmpty};
    bool mPrintsSeen = false;
    bool mLocked = false;
    boost::shared_ptr<TSprite> mBack;
    bool mMissingPrintsCheckPending = true;
    str mMissingPrintsMessage;
    chapter* mChapter = nullptr;
};
