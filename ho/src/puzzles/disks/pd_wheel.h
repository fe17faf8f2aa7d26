// The turn of one disk of the disks puzzle: where it stands (radians, kept in [0, 2 pi)), where
// it must stand, and how far off still counts as there. Positions are eighths of a turn.
#pragma once

class TPD_wheel {
public:
    static constexpr float kTwoPi = 6.2831855f;
    static constexpr float kEighth = 0.7853982f;
    static constexpr float kTolerance = 0.19634955f;  // a sixteenth of a half turn each way

    TPD_wheel() {}
    ~TPD_wheel() {}

    // Disk 1 starts a quarter turn off, disk 2 five eighths, disk 3 three quarters; all must
    // stand at 0.
    void Init(int number);
    void AddAngle(float d);
    // Within the tolerance of the target on either side, across 0 too.
    bool Check_solved() const;
    static float Correct_angle(float angle);

    int mStartPosition = 0;
    int mTargetPosition = 0;
    float mAngle = 0.0f;
    float mTargetAngle = 0.0f;
    float mTolerance = kTolerance;
};
