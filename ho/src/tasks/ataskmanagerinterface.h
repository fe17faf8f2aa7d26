// What a task needs of the comics player's task manager when it ends: its registry entry
// goes. The comics task manager implements it; the task then posts its end to the comics
// player as a game message.
#pragma once

class TATaskManagerInterface {
public:
    virtual ~TATaskManagerInterface() = default;
    // Forgets the task of that id; an id it does not hold changes nothing.
    virtual void RemoveTask(unsigned int id) = 0;
};
