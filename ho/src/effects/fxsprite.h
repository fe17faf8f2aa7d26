// Particle-effect sprites. Those made without a task of their own share one animation task,
// made with the first of them; Main takes it off the platform's list and deletes it at the end.
//
// Until the particle-effect sprites arrive there is none, and no shared task.
#pragma once

class TTask;

class TFxSprite {
public:
    // The shared animation task; null while none was made.
    static TTask* GetAnimTask() { return nullptr; }
};
