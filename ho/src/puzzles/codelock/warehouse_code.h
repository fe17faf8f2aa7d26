// The warehouse's four-digit code lock ("warehouse_code"): ten keys, a four-place display that
// fills like a calculator's, and a red and a green light. Four digits in, the lock compares
// them with the code the scripts stored: a wrong code blinks the red light for about two
// seconds (the display showing the four digits) and empties the display; the right one blinks the green
// light, reports "puzzle.warehouse_code.condition" as "solved" and closes the window. A skip solves it
// without the blink.
//
// The window is 714 x 552 at (254, 115) with its 640 x 480 play field at (34, 29); it zooms in
// and out in half a second from the field's point (11, 120), fading its black backdrop (its
// parent) with it.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <memory>

#include "core/base/str.h"
#include "puzzles/frame/puzzleplaystate.h"
#include "puzzles/frame/puzzlewindow.h"
#include "puzzles/frame/puzzlezoom.h"

class TAnimatedSprite;
class TSprite;

class TPuzzleRegistry;

class TWarehouse_code : public TPuzzleWindow {
    VELMORA_IDENTITY(TWarehouse_code, TPuzzleWindow)

public:
    // Adds the puzzle "warehouse_code" to the registry: the states it reads, how it is made and started.
    static void Register(TPuzzleRegistry& registry);

    static constexpr int kDigits = 4;
    static constexpr int kKeys = 10;
    static constexpr int kEmpty = -1;

    // The code as the scripts stored it; a missing or non-digit character reads as 0.
    explicit TWarehouse_code(str code);

    // Starts the 13 ms animation and takes the parent as its backdrop; then builds the keys,
    // the display, the digit pictures and the lights.
    void CInit() override;

    void GenerateLevel();
    // The digit enters at the right, earlier ones move left; nothing when the display is full.
    void AddDigit(int digit);
    // The display shows the entered digits.
    void Digitize();
    // With all four in: compares them with the code and starts the matching blink.
    bool CheckWin();
    void Blink_Manager(float seconds);

    bool OnTaskAnimate() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;

    // What tests look at.
    int GetEntered(int place) const { return mEntered[place - 1]; }
    int GetCodeDigit(int i) const { return mCode[i]; }
    str const& GetBlinkState() const { return mBlinkState; }
    bool IsBlinking() const { return mBlinking; }
    bool IsZoomingOut() const { return Zoom()->IsClosing(); }
    bool IsClosed() const { return Zoom()->IsClosed(); }
    float GetZoomScale() const { return Zoom()->GetScale(); }
    TPoint GetKeyPlace(int digit) const { return mKeyPlaces[digit]; }
    boost::shared_ptr<TSprite> GetDisplaySprite(int place) const { return mDisplay[place - 1]; }
    boost::shared_ptr<TSprite> GetDigitPicture(int index) const { return mDigitPictures[index]; }
    boost::shared_ptr<TSprite> GetRedLight() const { return mRedLight; }
    boost::shared_ptr<TSprite> GetGreenLight() const { return mGreenLight; }

private:
    void Play(float seconds) override;
    // A blink runs to its end before the lock zooms out.
    bool HoldsClosing() const override { return mBlinking; }
    // Won by the code or the skip, not yet solved on a tick.
    bool IsWon() const { return PlayStates()->Get() == TPuzzlePlayState::kWon; }

    boost::shared_ptr<TSprite> mBackground;
    TPoint mKeyPlaces[kKeys];
    boost::shared_ptr<TAnimatedSprite> mKeys[kKeys];
    boost::shared_ptr<TSprite> mRedLight;
    boost::shared_ptr<TSprite> mGreenLight;
    TPoint mDisplayPlaces[kDigits];
    int mCode[kDigits] = {0, 0, 0, 0};
    int mEntered[kDigits] = {kEmpty, kEmpty, kEmpty, kEmpty};
    boost::shared_ptr<TSprite> mDigitPictures[kKeys + 1];
    boost::shared_ptr<TSprite> mDisplay[kDigits];
    bool mBlinking = false;
    str mBlinkState;
    bool mClearOnNextDigit = false;
};
