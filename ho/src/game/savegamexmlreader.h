// Reads a snapshot of a whole chapter ("desktop:savedgame.xml") into the chapter of a running
// game window: each room the snapshot describes is built with its pictures, objects, click
// zones and scripts and added after the chapter's own rooms, and the snapshot's current room is
// shown. The game manager reaches it through LoadSaveGame only; the program writes no such file.
//
// The rooms' texts are taken as written (no string-table look-up); the zoom windows a snapshot
// lists are read and nothing is made of them; the zones keep the file's order.
#pragma once

#include <memory>

#include "core/base/str.h"

class chapter;
class gamewindow;
class TDrawSpec;
class TScene;
class TXmlNode;

class TSaveGameXmlReader {
public:
    // The file the game keeps its snapshot in.
    static char const* const kFile;  // "desktop:savedgame.xml"

    // Reads the file into the window's chapter. A missing file changes nothing; a damaged one
    // applies what was read before the damage.
    TSaveGameXmlReader(str file, gamewindow* window);
    // A reader that fills the chapter from documents given to Parse (tests, fuzzing).
    explicit TSaveGameXmlReader(chapter* target);
    ~TSaveGameXmlReader();
    TSaveGameXmlReader(TSaveGameXmlReader const&) = delete;
    TSaveGameXmlReader& operator=(TSaveGameXmlReader const&) = delete;

    // Reads every "saved_game" element of the document in order; stops at one that lacks its
    // "chapter" or (after applying the chapter) its "gui".
    void Parse(TXmlNode const& document);

private:
    void LoadSavedGame(TXmlNode const& document);
    void LoadChapter(TXmlNode const& node);
    void SceneLoader(TXmlNode const& node);
    void PicLoader(TXmlNode const& list, TScene* room);
    static void DrawSpecLoader(TXmlNode const& node, TDrawSpec* spec);
    void GrayObjectLoader(TXmlNode const& list, TScene* room);
    void GreenObjectLoader(TXmlNode const& list, TScene* room);
    void RedObjectLoader(TXmlNode const& list, TScene* room);
    void ScriptedObjectLoader(TXmlNode const& list, TScene* room);
    void ClickZoneLoader(TXmlNode const& list, TScene* room);
    void ZoomLoader(TXmlNode const& list, TScene* room);

    std::unique_ptr<TXmlNode> mDocument;
    chapter* mChapter = nullptr;  // the game window's
};
