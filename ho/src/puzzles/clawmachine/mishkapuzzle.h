// The claw machine ("Mishki"): a glass case of soft toys with a claw on a rail. The player fits
// the machine's handle ("Game Handle") into its socket and drops a coin ("Game Coin") into the
// slot; then the handle or the left and right buttons move the claw along its rail and the grab
// button sends it down: it grabs, lifts, carries its catch to the chute and lets go. The panda
// falling through the chute wins the clue card "karta2"; the skip wins it too.
//
// The window is 714 x 552 at (254, 115) with its 640 x 480 play field at (34, 29). It grows from
// the field's point (319, 309) in half a second and shrinks back into it, fading its black
// backdrop (its parent) and, on the way out, the music that the coin starts. The field is drawn
// in three layers: the machine's background and lamps (Draw), the physics world in a sprite
// holder clipped to the field, and the glass, the coin display, the frame and the control panel
// on top (PostDraw).
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <list>
#include <memory>

#include "core/base/str.h"
#include "core/math/point.h"
#include "core/math/rect.h"
#include "core/math/vec2.h"
#include "puzzles/clawmachine/doorsensorowner.h"
#include "puzzles/frame/puzzlewindow.h"

class TDoorSensor;
class TDuck_Holder;
class TGrabberMachine;
class TImage;
class TJoystick;
class TPhysBody;
class TPhysWorld;
class TPuzzle_Gui;
class TSprite;

class TPuzzleRegistry;

class TMishkaPuzzle : public TPuzzleWindow, public TDoorSensorOwner {
    VELMORA_IDENTITY(TMishkaPuzzle, TPuzzleWindow)

public:
    // Adds the puzzle "Mishki" to the registry: the states it reads, how it is made and started.
    static void Register(TPuzzleRegistry& registry);

    static constexpr int kLampCount = 12;
    // The input state once the field is open; 0 before.
    static constexpr int kInputOpen = 11;
    // The physics never steps more than this at once, whatever the frame took.
    static constexpr float kLongestStep = 1.0f / 30.0f;
    static constexpr int kIterations = 20;
    // The lamps chase for this long after the coin, then fade out.
    static constexpr float kLampChaseSeconds = 4.0f;

    // The lamps' light: its state and the one it had at the last look.
    struct sStateControl {
        str mState;
        str mPrevious;
        // True when the state is the same as at the last look; otherwise it notes the state.
        bool Check();
    };
    struct sLamp {
        boost::shared_ptr<TSprite> mSprite;
    };

    // What the sensor and the skip send when the card is won.
    static str CardPickUpScript();
    // The win: the card picked up and "karta2" = "yes", sent by the chute's sensor or the skip.
    static void SendCardWon();

    TMishkaPuzzle(bool handlePlaced, bool coinInserted);
    ~TMishkaPuzzle() override;

    // Starts the 13 ms animation, takes the parent as its backdrop, makes the physics world
    // and the bodies.
    void CInit() override;
    // The machine, the control panel, the walls, the prizes and the chute's sensors.
    void SLoad();

    void PhysUpdate(float seconds);
    void LampLightControl(float seconds);
    // The pointer outside the window stops the rail.
    void MouseCheck();
    // An item in hand dropped at the field point: the handle into its socket, the coin into
    // its slot.
    void HandCheck(TPoint const& p);
    // The sensor's win, the skip or the close button: the field zooms out.
    void StartClosing() override;

    void Draw() override;
    void PostDraw() override;
    bool OnTaskAnimate() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;
    bool OnKeyDown(char, unsigned) override { return false; }
    bool OnKeyUp(char) override { return false; }

    // What tests look at.
    bool IsHandlePlaced() const { return mHandlePlaced; }
    bool IsCoinInserted() const { return mCoinInserted; }
    bool IsWaitingToOpen() const { return mWaitingToOpen; }
    bool IsZoomingIn() const { return mZoomingIn; }
    bool IsZoomingOut() const { return mZoomingOut; }
    bool IsClosed() const { return mClosed; }
    bool IsOpen() const { return !mWaitingToOpen && !mZoomingIn && !mZoomingOut && !mClosed; }
    float GetZoomScale() const { return mZoomScale; }
    int GetInputState() const { return mInputState; }
    str const& GetLampState() const { return mLampControl.mState; }
    float GetLampTimer() const { return mLampTimer; }
    boost::shared_ptr<TSprite> const& GetLamp(int i) const { return mLamps[i].mSprite; }
    boost::shared_ptr<TSprite> const& GetCoinDisplay() const { return mCoinDisplay; }
    str const& GetMusicName() const { return mMusicName; }
    float GetMusicBaseVolume() const { return mMusicBaseVolume; }
    TPhysWorld* GetWorld() const { return mWorld.get(); }
    TGrabberMachine* GetMachine() const { return mMachine; }
    TJoystick* GetJoystick() const { return mJoystick.get(); }
    TDoorSensor* GetDoorSensor() const { return mDoorSensor; }
    std::list<TPhysBody*> const& GetBodies() const { return mBodies; }
    TDuck_Holder* GetHolder() const { return mHolder; }
    // The world steps taken and the length of the last one (seconds).
    int GetPhysSteps() const { return mPhysSteps; }
    float GetLastPhysStep() const { return mLastPhysStep; }

private:
    // Once zoomed out: "karta2seen" back to "false".
    void ReportResults() override;
    void Skip() override;
    void SetFieldSpecs(float scale, float x, float y);
    void OpenField();

    TDuck_Holder* mHolder = nullptr;
    boost::shared_ptr<TSprite> mForeground;
    str mMusicName;
    float mMusicBaseVolume = 1.0f;
    TVec2 mLampPositions[kLampCount + 1];
    sStateControl mLampControl;
    sLamp mLamps[kLampCount + 1];
    bool mWaitingToOpen = true;
    bool mZoomingIn = false;
    bool mZoomingOut = false;
    bool mClosed = false;
    float mZoomScale = 0.0f;
    float mZoomSpeed = 2.0f;
    float mLampTimer = 0.0f;
    int mInputState = 0;
    boost::shared_ptr<TSprite> mCoinDisplay;
    TImage* mBackdrop = nullptr;
    std::list<TPhysBody*> mBodies;
    std::unique_ptr<TPhysWorld> mWorld;
    TGrabberMachine* mMachine = nullptr;
    std::unique_ptr<TJoystick> mJoystick;
    TDoorSensor* mDoorSensor = nullptr;
    bool mHandlePlaced = false;
    bool mCoinInserted = false;
    TRect mHandleSocket;
    TRect mCoinSlot;
    int mPhysSteps = 0;
    float mLastPhysStep = 0.0f;
};
