// Reads one room file into an empty room of a chapter: the room's attributes, its pictures, its
// objects (with the random choice of the hidden objects each clue card lists), zoom windows,
// triggers, click zones, hints, shines and saved info. The "scene" element's children are read
// in fixed passes (pictures, objects, zoom windows, triggers, click zones, hints, shines, saved
// info), so every picture exists before any object and every object before any zone. All
// reading happens in the constructor; the room, the chapter and the zoom windows own what the
// reader makes.
#pragma once

#include <boost/shared_ptr.hpp>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/str.h"
#include "core/math/vec2.h"

class TClickZone;
class TGrayObject;
class TGreenObject;
class TPic;
class TScene;
class TScriptedObject;
class TSprite;
class TTrigger;
class TXmlNode;
class TZoom;
class chapter;

class TSceneXmlreader {
public:
    // The most a room file may hold: bytes on disk, and elements once read. The sample's largest
    // room has 30 KB and about 430 elements, and a room a player can search holds a few hundred
    // objects at most; a room at these limits loads in well under a second, one far beyond them
    // would hold the game for minutes.
    static constexpr unsigned long kMaxFileBytes = 4ul << 20;
    static constexpr unsigned kMaxElements = 10000;

    // Reads the file into the room. A missing file, one beyond the limits above or one without
    // a "scene" element leaves the room empty, with one log line naming the file.
    TSceneXmlreader(str file, TScene* room, chapter* owner);
    // A reader that fills the room from documents given to Parse (tables of cases, fuzzing).
    TSceneXmlreader(TScene* room, chapter* owner);
    ~TSceneXmlreader();
    TSceneXmlreader(TSceneXmlreader const&) = delete;
    TSceneXmlreader& operator=(TSceneXmlreader const&) = delete;

    // Reads the document's first "scene" element into the room; false when there is none.
    bool Parse(TXmlNode const& document);

    // A pool entry, drawn by the platform's generator, that may go on a card of the list type
    // (0 text, 1 silhouette, 2 parts); grouped objects qualify for text cards only when
    // allowGroups. Null when none.
    TGrayObject* GetRandomHiddenObject(unsigned type, bool allowGroups);
    // Removes the first pool entry of the object's name.
    void RemoveRandomHiddenObject(TGrayObject* object);
    // Pool entries, in pool order, of that list group or list part number.
    std::vector<TGrayObject*> GetRHOGroupList(str group) const;
    std::vector<TGrayObject*> GetRHOCompositeList(str partNumber) const;

    std::vector<TGrayObject*> const& GetPool() const { return mPool; }

private:
    // Elements below the node, counted up to `most` at least (the count stops once it is there).
    static unsigned CountedElements(TXmlNode const& node, unsigned most);
    // False when the XML reader read nothing it could keep; it has logged why.
    bool LoadXml(str file);
    void ReadToScene(TXmlNode const& scene);

    void PicLoader(TXmlNode const& pics);
    void ObjectLoader(TXmlNode const& objects);
    void GrayObjectLoader(TXmlNode const& list);
    void GreenObjectLoader(TXmlNode const& list);
    void RedObjectLoader(TXmlNode const& list);
    void ScriptedObjectLoader(TXmlNode const& list);
    void StateLoader(TScriptedObject* object, TXmlNode const& states);
    void ZoomWindowLoader(TXmlNode const& windows);
    void ZoomPicLoader(TZoom* zoom, TXmlNode const& pics);
    // A zone as room and zoom-window files both declare it; an alpha zone's picture is looked up
    // through `pictures`. An unknown type or a missing picture is logged.
    TClickZone* NewClickZone(TXmlNode const& child,
                             std::function<boost::shared_ptr<TSprite>(str const&)> const& pictures);
    void ZoomClickZoneLoader(TZoom* zoom, TXmlNode const& zones);
    void TriggersLoader(TXmlNode const& triggers);
    void TriggerConditionsLoader(TTrigger* trigger, TXmlNode const& conditions);
    void ClickZoneLoader(TXmlNode const& zones);
    void HintsLoader(TXmlNode const& hints);
    void ShineLoader(TXmlNode const& shines);
    void SavedInfoLoader(TXmlNode const& info);

    TGrayObject* MakeGrayObject(TXmlNode const& node);
    TGreenObject* MakeGreenObject(TXmlNode const& node);
    TPic* MakePic(TXmlNode const& node);
    // The random picks of one card into its gray names.
    void PickHiddenObjects(TXmlNode const& node, str const& card, std::list<str>* grayNames);
    void TakeHiddenObject(TGrayObject* object, str const& card, std::list<str>* grayNames);
    // A string-table text; "#_" + label when the table lacks it, "" for an empty label.
    str Text(str const& label) const;
    // A sprite of the named texture placed by its top-left corner.
    static boost::shared_ptr<TSprite> PlacedSprite(str const& texture, TVec2 position);
    // One log line naming the room file and what it lacks.
    void WarnMissing(char const* what, str const& name) const;
    // An object's texts for a clue card's lines: its list name, and its group's "group x N".
    void NoteCardEntry(str const& listName, str const& group);
    // One log line for each of those texts that a card line cannot show whole.
    void CheckCardEntries() const;

    std::vector<TGrayObject*> mPool;
    std::unique_ptr<TXmlNode> mDocument;
    TScene* mRoom = nullptr;
    chapter* mChapter = nullptr;
    str mMissingTextPrefix;
    str mFile;
    std::vector<str> mCardNames;               // in file order, each once
    std::map<std::string, int> mCardGroups;    // group text: members in the file
    std::vector<std::string> mCardGroupOrder;  // the groups in file order
};
