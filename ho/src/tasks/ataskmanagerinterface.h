// What a task needs of the manager that pushed it when it ends: its registry entry goes.
// The game's and the comics player's task managers implement it, so a task reports its end
// without knowing either; what follows the end (the waiting script resumed, a message to the
// comics player) is the task's to do.
#pragma once

class TATaskManagerInterface {
public:
    virtual ~TATaskManagerInterface() = default;
    // Forgets the task of that id; an id it does not hold changes nothing.
    virtual void RemoveTask(unsigned int id) = 0;
};
