// The chapter's save system: the progress of one chapter for the current player. The chapter
// makes and owns it.
//
// Until the chapter save arrives it keeps nothing: it counts the calls made to it, per
// instance and for the whole run, so that the game's flow can be followed.
#pragma once

class chapter;
class TScene;

class TSaveSystem {
public:
    struct TCallCount {
        int registerScripts = 0;
        int load = 0;
        int saveAll = 0;
        int flushAll = 0;
        int correctScene = 0;
    };

    explicit TSaveSystem(chapter* owner) : mOwner(owner) {}
    ~TSaveSystem() = default;
    TSaveSystem(TSaveSystem const&) = delete;
    TSaveSystem& operator=(TSaveSystem const&) = delete;

    void RegisterScripts();
    // Restores the chapter from the save.
    void Load();
    void SaveAll();
    // Erases the stored save.
    void FlushAll();
    // Before the HUD gets the room's clue cards: the saved lists replace the room's.
    void CorrectSceneBeforeSendingToGui(TScene* room);

    chapter* GetOwner() const { return mOwner; }
    TCallCount const& GetCalls() const { return mCalls; }
    // Every call since the program started, over all save systems.
    static TCallCount const& GetAllCalls() { return sAllCalls; }

private:
    chapter* mOwner;
    TCallCount mCalls;
    static TCallCount sAllCalls;
};
