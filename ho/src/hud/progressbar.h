// A progress counter the HUD has a place for and scripts could raise; the sample game makes
// none. Each rise is reported as the chapter's global state "ProgressBar".
#pragma once

class TProgressBar {
public:
    // Adds the amount, caps the value at 100 and reports it.
    void AddProgress(float amount);
    float GetValue() const { return mValue; }

private:
    void ProgressBarReport();

    float mValue = 0.0f;
};
