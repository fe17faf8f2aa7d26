// One step-driven animation of the main menu's scene: advanced by the menu's frame time,
// its progress runs from 0 to 1.
#pragma once

class TMM_Task_base {
public:
    TMM_Task_base() = default;
    virtual ~TMM_Task_base() = default;
    TMM_Task_base(TMM_Task_base const&) = delete;
    TMM_Task_base& operator=(TMM_Task_base const&) = delete;

    // Advances by *dt seconds; false once the task has ended.
    virtual bool Process(float const* dt) = 0;

    float mProgress = 0.0f;
};
