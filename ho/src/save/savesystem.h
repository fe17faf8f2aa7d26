// The chapter's save system: the progress of one chapter for the current player profile, kept
// as an XML tree in memory and stored as the text of its "chapter" element in the preferences,
// under the chapter's name followed by ".save", in the current user's slot. It is the chapter's
// TChapterSaver: the game window hands the chapter MakeFor, and the chapter makes and owns it
// as it starts; the stored text is read when it is made, each room's clue cards are corrected
// from it before the HUD gets them, and the whole chapter is restored once every room is built.
// Scripts save through four Lua functions; the game window's close saves or erases.
//
// The stored text is the player's file: names from it reach Lua only as quoted strings, a
// compressed text goes through the capped inflater, and a damaged text is restored up to the
// damage and kept once under ".save.bak" before anything replaces it.
//
// What it reaches of the HUD is the HUD its chapter was built with (the registry's HUD when it
// is made): the game window saves in its destructor, when the registry may already hold the
// next chapter's, and deletes its HUD only after its chapter.
#pragma once

#include <memory>

#include "base/luaglobals.h"
#include "core/base/str.h"
#include "scene/chaptersaver.h"

class chapter;
class TGui;
class TPrefs;
class TScene;
class TXmlNode;

class TSaveSystem : public TChapterSaver {
public:
    // Reads the stored save at once.
    explicit TSaveSystem(chapter* owner);
    ~TSaveSystem() override;
    // The maker a chapter is started with.
    static std::unique_ptr<TChapterSaver> MakeFor(chapter* owner);
    TSaveSystem(TSaveSystem const&) = delete;
    TSaveSystem& operator=(TSaveSystem const&) = delete;

    // True when a non-empty text was stored; it is then parsed below the root "save".
    bool ReadFromPrefs();
    // Stores the "chapter" element as text and writes the preferences file; false (logged) when
    // the write fails, and false with nothing stored when there is no "chapter" element.
    bool SaveToPrefs();
    // The full save: location, cards, inventory, global states, room list, then the file.
    void SaveAll() override;
    // The full restore: cards, inventory, global states, location, room list, achievements.
    void Load() override;
    // Stores the empty text and empties the tree.
    void FlushAll() override;
    // A new game starts fresh: the current player's stored save of the named chapter becomes the
    // empty text (a kept ".save.bak" stays; a damaged save is kept there first). Nothing is
    // written when none is stored.
    static void EraseStored(str const& chapterName);
    // Records an achievement of a room (once per name); stored by the next full save.
    void SetAchievement(str room, str achievement);
    void RegisterScripts() override;
    // Before the HUD gets the room's clue cards: the saved lists replace the room's.
    void CorrectSceneBeforeSendingToGui(TScene* room) override;
    TScene* GetScene(str room);

    // The save steps.
    void SaveLocation();
    void SaveCards();
    void SaveInventory();
    void SaveGlobalStates();
    void SaveRooms();
    void ClearEmpties();
    // The load steps.
    void LoadCards();
    void LoadInventory();
    void LoadGlobalStates();
    void LoadLocation();
    void LoadRooms();
    void LoadAchievements();
    void CorrectSceneCardsBeforeSendingToGui(TScene* room);

    // Look-ups in the tree; each appends what it names when missing, except GetCardNode and
    // GetAchiNode, which give null.
    TXmlNode* GetChapterNode();
    TXmlNode* GetSceneNode(str room);
    TXmlNode* GetCardNode(str room, str card, TXmlNode* scene);
    TXmlNode* GetAchisNode(str room, TXmlNode* scene);
    TXmlNode* GetAchiNode(str room, str achievement, TXmlNode* achievements);
    TXmlNode* GetInventoryNode();
    TXmlNode* GetGlobalStatesNode();
    TXmlNode* GetRoomsNode();

    // The preferences key: the chapter's name and ".save".
    str GetKey() const;
    chapter* GetOwner() const { return mOwner; }
    TXmlNode* GetTree() const { return mTree.get(); }

private:
    // The stored text parsed into tree below its root "save"; true when it read whole and holds
    // the "chapter" element.
    static bool ParseWhole(str const& text, TXmlNode* tree);
    // The current player's preferences; null without settings.
    static TPrefs* PlayerPrefs();
    // Writes the player's preferences file; false when it was refused or there is none.
    static bool WritePrefs();
    // The global preference "curuser"; -1 (the global slot) without one.
    static int UserSlot();
    // A stored text that did not read whole: what was read to its end before the damage is
    // restored, the rest dropped, one log line.
    void RestoreDamaged(str const& text);
    // The damaged text goes under ".save.bak" before the first write replaces it.
    void KeepDamagedText();
    // Stores the text under the key and writes the file (its checksum record follows).
    bool Store(str const& text);
    // Takes back the functions that still reach this save system.
    void UnbindScripts();

    chapter* mOwner;
    TGui* mGui;
    std::unique_ptr<TXmlNode> mTree;
    // A damaged stored text not yet kept under ".save.bak"; empty otherwise.
    str mDamagedText;
    TLuaGlobals mLuaGlobals{"its chapter's save system"};
};
