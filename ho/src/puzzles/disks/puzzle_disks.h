// The disks puzzle ("disks"): three concentric disks in a mechanism, each to be turned to its
// right orientation by dragging it round the centre (600, 330) while the room's light falls on
// them. Disks 1 and 2 come from the bag ("disk3" fills place 1, "disk2" place 2): with one in
// hand, any press or release the frame does not take puts it in. The light follows the room's
// states "bg1.light_from_lustra.state" and "bg1.vel"; only when the mirror puzzle was solved at
// opening ("bg2.puzzle_mirror.state") does it reach the disks, and while it is more than half
// on, all three disks within a sixteenth of half a turn of their places solve the puzzle: a
// win sound, the fade-out and "gs_puzzle_disks" = "solved" on closing. Overlay messages greet
// the first visit, tell once when a disk is missing and when the light is missing. The skip
// charges once all disks are in with the mirror solved.
//
// The window covers the screen and takes the keyboard focus while it is open; it grows out of
// and shrinks into the point (405, 659) in half a second. The help picture does not stop it.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <memory>

#include "core/base/str.h"
#include "core/math/vec2.h"
#include "puzzles/disks/pd_wheel.h"
#include "puzzles/frame/puzzlewindow.h"
#include "puzzles/frame/puzzlezoom.h"

class TImage;
class TPuzzle_Gui;
class TSprite;
class TTexture;
class chapter;

class TPuzzleRegistry;

class TPuzzle_disks : public TPuzzleWindow {
    VELMORA_IDENTITY(TPuzzle_disks, TPuzzleWindow)

public:
    // Adds the puzzle "disks" to the registry: the states it reads, how it is made and started.
    static void Register(TPuzzleRegistry& registry);

    static constexpr int kDisks = 3;
    static constexpr char const* kMoveSoundName = "puzzle_disk_sound";

    explicit TPuzzle_disks(chapter* room);
    ~TPuzzle_disks() override;

    // Inputs set by the game window before CInit: disk n's state (1 to 3; 0 missing) and the
    // light's durations.
    void SetDiskState(int n, int state);
    void SetDurations(int lightMs, int darkMs);

    // The animation, the backdrop, the keyboard focus, then the sprites and the frame.
    void CInit() override;
    void Init_self();

    // The place an item fills: "disk2" 2, "disk3" 1, anything else 0.
    static int Check_DiskInHand(str const& item);
    // Puts the disk in hand in; the place it filled, or 0.
    int HandCheck();
    void Process_light(float seconds);
    void Check_puzzle_solved();
    void Noise_check();
    void SecondDialog();
    void TrySendLightNeedMessage();
    static TVec2 PointToCentralVec(TPoint const& point);
    // The unsigned angle between the two; 0 when either has no length.
    static float AngleBetweenVecs(TVec2 a, TVec2 b);

    bool OnTaskAnimate() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;
    bool OnKeyDown(char key, unsigned modifiers) override;
    bool OnExtendedMouseEvent(TPoint const& point, TPlatform::ExtendedMouseEvents event) override;

    // What tests look at.
    int GetDiskState(int n) const { return mDiskStates[n - 1]; }
    TPD_wheel const& GetWheel(int n) const { return mWheels[n - 1]; }
    TPD_wheel& Wheel(int n) { return mWheels[n - 1]; }
    boost::shared_ptr<TSprite> const& GetDisk(int n) const { return mDisks[n - 1]; }
    boost::shared_ptr<TSprite> const& GetLight() const { return mLight; }
    boost::shared_ptr<TSprite> const& GetBackground() const { return mBackground; }
    float GetLightLevel() const { return mLightLevel; }
    float GetFade() const { return Zoom()->GetScale(); }
    bool IsFadingOut() const { return Zoom()->IsClosing(); }
    bool IsDragging() const { return mDragging; }
    int GetDraggedDisk() const { return mDraggedNumber; }
    bool IsMirrorSolved() const { return mMirrorSolved; }
    float GetCycleSeconds() const { return mCycleSeconds; }
    float GetLightSeconds() const { return mLightSeconds; }

    static TVec2 const kCentre;
    // The plate picture's size, which places the frame when the picture is missing.
    static constexpr int kPlateWidth = 640;
    static constexpr int kPlateHeight = 480;

private:
    str State(char const* name) const;
    // The result when solved with its sound, and the keyboard focus given up.
    void ReportResults() override;
    void Skip() override;
    bool AllDisksIn() const;

    TVec2 mFrameOffset;
    // The clock's time at the last tick.
    uint32_t mLastTime = 0;
    chapter* mChapter = nullptr;
    boost::shared_ptr<TSprite> mBackground;
    bool mSolvedLatch = false;
    TVec2 mLastDrag;
    boost::shared_ptr<TSprite> mDisks[kDisks];
    boost::shared_ptr<TSprite> mLight;
    TPD_wheel mWheels[kDisks];
    int mDiskStates[kDisks] = {0, 0, 0};
    bool mMirrorSolved = false;
    float mCycleSeconds = 0.0f;
    float mLightSeconds = 0.0f;
    str mMoveSound;
    uint32_t mQuietMs = 50;
    uint32_t mLastMoveTime = 0;
    bool mDragging = false;
    boost::shared_ptr<TSprite> mDraggedSprite;
    TPD_wheel* mDraggedWheel = nullptr;
    int mDraggedNumber = 0;
    bool mLightStarted = false;
    float mLightLevel = 0.0f;
    bool mFirstDialogPending = false;
    str mFirstDialogText;
    bool mSecondDialogPending = true;
    str mSecondDialogText;
    str mLightNeededText;
    // The item last put in: ignored while the hand still holds it (the hand empties only when
    // the commander runs the Lua text, so a press and its release would put it in twice).
    str mItemPut;
};
