// What the chapter asks of its save: the chapter makes it with the maker Init is given, before
// it builds its rooms, and owns it. The save system (save/) is the one the game plays with.
#pragma once

#include <functional>
#include <memory>

class chapter;
class TScene;

class TChapterSaver {
public:
    virtual ~TChapterSaver() = default;

    // Binds the save's script functions once the rooms are built.
    virtual void RegisterScripts() = 0;
    // Restores the whole chapter from the save.
    virtual void Load() = 0;
    // Before the HUD gets a room's clue cards: the saved lists replace the room's.
    virtual void CorrectSceneBeforeSendingToGui(TScene* room) = 0;
    // Saves the whole chapter.
    virtual void SaveAll() = 0;
    // Stores an empty save.
    virtual void FlushAll() = 0;
};

// Makes the save of a chapter whose name is set.
using TChapterSaverMaker = std::function<std::unique_ptr<TChapterSaver>(chapter* owner)>;
