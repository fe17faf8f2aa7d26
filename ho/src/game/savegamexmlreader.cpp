/*
 * Rebuilds a chapter's rooms from an XML snapshot and then switches the chapter to the room that
 * was current. The constructor with a file reads it at once, while the one with a chapter waits
 * for Parse; both end in LoadSavedGame, which does nothing without a chapter. From there
 * LoadChapter hands each scene to SceneLoader, which makes a room, lets one loader per list fill
 * it and gives it to the chapter. The order of the lists matters, since click zones look up
 * pictures and objects made before them.
 */
#include "game/savegamexmlreader.h"

#include "base/resourcemanager.h"
#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/math/rect.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/xml/xmlnode.h"
#include "gamewindow/gamewindow.h"
#include "scene/chapter.h"
#include "scene/clickzone.h"
#include "scene/grayobject.h"
#include "scene/greenobject.h"
#include "scene/pic.h"
#include "scene/redobject.h"
#include "scene/scene.h"
#include "scene/scriptedobject.h"
#include "scene/scriptedobjectstate.h"
#include "scene/zoom.h"

char const* const TSaveGameXmlReader::kFile = "desktop:savedgame.xml";

// Attribute reading of the snapshot: absent reads as "", numbers by the string type's
// conversions, flags true only for the exact "1"; children by exact name.
struct TSaveGameXmlValues {
    static str Attr(TXmlNode const& node, char const* name) { return node.GetAttribute(name); }
    static int Int(TXmlNode const& node, char const* name) { return Attr(node, name).to_int(); }
    static float Float(TXmlNode const& node, char const* name) { return Attr(node, name).to_float(); }
    static bool Flag(TXmlNode const& node, char const* name) { return Attr(node, name) == "1"; }
    static bool Named(TXmlNode const* node, char const* name) { return node->GetName() == name; }
    // Gives the first match and ignores repeats, where EachChild visits them all; null when there
    // is none.
    static TXmlNode const* Child(TXmlNode const& node, char const* name) {
        for (TXmlNode const* child : node.GetChildNodes()) {
            if (Named(child, name)) return child;
        }
        return nullptr;
    }
    // The text of every child of that name, in file order.
    template <class TVisit>
    static void EachChild(TXmlNode const& node, char const* name, TVisit visit) {
        // No match means no call, so an absent list reads like an empty one. The visitor gets a
        // node that still belongs to the document and must not outlive it.
        for (TXmlNode const* child : node.GetChildNodes()) {
            if (Named(child, name)) visit(*child);
        }
    }
    static boost::shared_ptr<TTexture> Texture(str const& name) {
        TResourceManager* resources = TResourceManager::PeekInstance();
        // An empty name or a run without a resource manager gives a null texture without a lookup,
        // and the callers make their sprite with that.
        if (name.empty() || !resources) return boost::shared_ptr<TTexture>();
        return resources->GetTexture(name);
    }
    static boost::shared_ptr<TAnimatedTexture> AnimatedTexture(str const& name) {
        TResourceManager* resources = TResourceManager::PeekInstance();
        if (name.empty() || !resources) return boost::shared_ptr<TAnimatedTexture>();
        return resources->GetAnimatedTexture(name);
    }
    // The zoom window an object lies in, when the element says it does.
    template <class TInZoom>
    static void ZoomOffset(TXmlNode const& node, TInZoom* object) {
        // Without the flag the zoom name and offsets are ignored, even when the element has them.
        if (!Flag(node, "inzoom")) return;
        object->SetZoomOffset(Attr(node, "zoomname"),
                              TVec2(Float(node, "zoomoffset_x"), Float(node, "zoomoffset_y")));
    }
    // What gray and green objects share: card, silhouette and the card's list entries.
    template <class THidden>
    static void ListEntry(TXmlNode const& node, THidden* object) {
        // Relies only on the field names, which gray and green objects have in common. Each field
        // is overwritten, with "" when the attribute is absent.
        object->mCardOwner = Attr(node, "redname");
        object->mSilhouetteTexture = Attr(node, "siltex");
        object->mListName = Attr(node, "listname");
        object->mListSilhouette = Attr(node, "listsil");
        object->mListPart = Attr(node, "listpart");
        object->mListPartNumber = Attr(node, "listpartn");
        object->mListGroup = Attr(node, "listgroup");
    }
};

using SaveGameXml = TSaveGameXmlValues;

TSaveGameXmlReader::TSaveGameXmlReader(str file, gamewindow* window)
    : mDocument(std::make_unique<TXmlNode>()), mChapter(window ? window->GetChapter() : nullptr) {
    if (!TFile::Exists(file)) {
        WriteDbg("Chapter snapshot %s: not found; nothing is read", file.c_str());
        return;
    }
    // A damaged file keeps the tree read up to the damage (the XML reader logs where).
    mDocument->ParseFile(file.c_str());
    // With a null window there is no chapter, so the file is still parsed but nothing is built
    // from it.
    LoadSavedGame(*mDocument);
}

// Reads nothing yet: the caller brings a finished tree to Parse, as often as it likes.
TSaveGameXmlReader::TSaveGameXmlReader(chapter* target) : mChapter(target) {}

TSaveGameXmlReader::~TSaveGameXmlReader() = default;

void TSaveGameXmlReader::Parse(TXmlNode const& document) {
    LoadSavedGame(document);
}

void TSaveGameXmlReader::LoadSavedGame(TXmlNode const& document) {
    if (!mChapter) return;
    for (TXmlNode const* saved : document.GetChildNodes()) {
        if (!SaveGameXml::Named(saved, "saved_game")) continue;
        TXmlNode const* chapterNode = SaveGameXml::Child(*saved, "chapter");
        if (!chapterNode) {
            WriteDbg("Chapter snapshot: \"saved_game\" without \"chapter\"; reading stops");
            // Ends the whole reading, so any later "saved_game" is passed over too.
            return;
        }
        LoadChapter(*chapterNode);
        // Checked after the chapter has been loaded: a snapshot without "gui" still yields its
        // rooms, and only a further "saved_game" is lost.
        if (!SaveGameXml::Child(*saved, "gui")) {
            WriteDbg("Chapter snapshot: \"saved_game\" without \"gui\"; reading stops");
            return;
        }
    }
}

void TSaveGameXmlReader::LoadChapter(TXmlNode const& node) {
    mChapter->SetElementName(SaveGameXml::Attr(node, "name"));
    SaveGameXml::EachChild(node, "scenelist", [&](TXmlNode const& list) {
        SaveGameXml::EachChild(list, "scene", [&](TXmlNode const& scene) { SceneLoader(scene); });
    });
    // Comes last because it names one of the scenes that were added just above.
    mChapter->SetScene(SaveGameXml::Attr(node, "current_scene"));
}

void TSaveGameXmlReader::SceneLoader(TXmlNode const& node) {
    // Held here until AddScene takes it over; the loaders only borrow the pointer.
    auto room = std::make_unique<TScene>(mChapter->GetModal());
    room->SetName(SaveGameXml::Attr(node, "name"));
    room->SetText(SaveGameXml::Attr(node, "text"));
    room->SetIcon(SaveGameXml::Attr(node, "icon"));
    str const background = SaveGameXml::Attr(node, "backtex");
    room->SetBackground(background);
    boost::shared_ptr<TSprite> backdrop = TSprite::Create(0, SaveGameXml::Texture(background));
    // The matrix row 0, 0, 1 and the centre 0, 0 place the background by its own point 0, 0 at the
    // room's origin. mFlags is assigned and not added to, so kUseCenter is the only flag left set.
    backdrop->mDrawSpec.mMatrix[2].x = 0.0f;
    backdrop->mDrawSpec.mMatrix[2].y = 0.0f;
    backdrop->mDrawSpec.mMatrix[2].z = 1.0f;
    backdrop->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    backdrop->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    room->SetBackdrop(backdrop);

    // Pictures come first, because a click zone that hits by sprite asks the room for its picture
    // by name.
    SaveGameXml::EachChild(node, "piclist", [&](TXmlNode const& list) { PicLoader(list, room.get()); });
    SaveGameXml::EachChild(node, "objectlist", [&](TXmlNode const& objects) {
        SaveGameXml::EachChild(objects, "grayobjectlist",
                               [&](TXmlNode const& list) { GrayObjectLoader(list, room.get()); });
        SaveGameXml::EachChild(objects, "greenobjectlist",
                               [&](TXmlNode const& list) { GreenObjectLoader(list, room.get()); });
        SaveGameXml::EachChild(objects, "redobjectlist",
                               [&](TXmlNode const& list) { RedObjectLoader(list, room.get()); });
        SaveGameXml::EachChild(objects, "scriptobjectlist",
                               [&](TXmlNode const& list) { ScriptedObjectLoader(list, room.get()); });
    });
    // After all four object lists, since each zone is attached to the object it names.
    SaveGameXml::EachChild(node, "clickzonelist",
                           [&](TXmlNode const& list) { ClickZoneLoader(list, room.get()); });
    SaveGameXml::EachChild(node, "zoomlist", [&](TXmlNode const& list) { ZoomLoader(list, room.get()); });
    // The chapter receives the room only once everything in it has been read.
    mChapter->AddScene(std::move(room));
}

void TSaveGameXmlReader::PicLoader(TXmlNode const& list, TScene* room) {
    SaveGameXml::EachChild(list, "pic", [&](TXmlNode const& node) {
        // Used as it stands when the picture has no "drawspec". When there is one, DrawSpecLoader
        // replaces matrix, centre, alpha, flags and blend mode together, so an attribute missing
        // there does not fall back to these values.
        TDrawSpec spec(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0);
        if (TXmlNode const* drawspec = SaveGameXml::Child(node, "drawspec")) DrawSpecLoader(*drawspec, &spec);
        str const name = SaveGameXml::Attr(node, "name");
        str const texture = SaveGameXml::Attr(node, "texture");
        int const layer = SaveGameXml::Int(node, "layer");
        bool const visible = SaveGameXml::Flag(node, "visible");
        TPic* pic = nullptr;
        if (SaveGameXml::Flag(node, "ani")) {
            boost::shared_ptr<TAnimatedSprite> sprite = TAnimatedSprite::Create(layer);
            // When the animation is not found the sprite stays without a texture, but the picture
            // is still added, so its name can be looked up in the room.
            if (boost::shared_ptr<TAnimatedTexture> animation = SaveGameXml::AnimatedTexture(texture)) {
                sprite->SetTexture(animation);
            }
            // The animation runs by the clock of the modal window that owns the room; a room
            // without an owner leaves the sprite's clock as it was created.
            if (TModalWindow* window = room->GetOwner()) sprite->SetClock(window->GetClock());
            sprite->mDrawSpec = spec;
            pic = new TPic(name, sprite, visible);
        } else {
            boost::shared_ptr<TSprite> sprite = TSprite::Create(layer, SaveGameXml::Texture(texture));
            sprite->mDrawSpec = spec;
            pic = new TPic(name, sprite, visible);
        }
        // The name is kept beside the sprite, even when no texture of that name was found.
        pic->SetTextureName(texture);
        room->AddPic(pic);
    });
}

void TSaveGameXmlReader::DrawSpecLoader(TXmlNode const& node, TDrawSpec* spec) {
    // The digit is the matrix row and the letter the field, so "y2" fills mMatrix[2].y.
    static char const* const rows[3][3] = {{"x0", "y0", "z0"}, {"x1", "y1", "z1"}, {"x2", "y2", "z2"}};
    for (int row = 0; row < 3; ++row) {
        spec->mMatrix[row].x = SaveGameXml::Float(node, rows[row][0]);
        spec->mMatrix[row].y = SaveGameXml::Float(node, rows[row][1]);
        spec->mMatrix[row].z = SaveGameXml::Float(node, rows[row][2]);
    }
    spec->mCenter = TVec2(SaveGameXml::Float(node, "centerx"), SaveGameXml::Float(node, "centery"));
    spec->mAlpha = SaveGameXml::Float(node, "alpha");
    // Built up from zero, so flags already in the spec are dropped. With "kusecenter" and
    // "kflipvertical" both "1", exactly those two bits are set.
    uint32_t flags = 0;
    if (SaveGameXml::Flag(node, "kusecenter")) flags |= TDrawSpec::kUseCenter;
    if (SaveGameXml::Flag(node, "kfliphorizontal")) flags |= TDrawSpec::kFlipHorizontal;
    if (SaveGameXml::Flag(node, "kflipvertical")) flags |= TDrawSpec::kFlipVertical;
    if (SaveGameXml::Flag(node, "kusesourcerect")) flags |= TDrawSpec::kUseSourceRect;
    spec->mFlags = flags;
    static char const* const blendModes[] = {"kBlendNormal", "kBlendOpaque", "kBlendAdditiveAlpha",
                                             "kBlendSubtractive", "kBlendMultiplicative"};
    str const blend = SaveGameXml::Attr(node, "blendmode");
    spec->mBlendMode = -1;  // keep the mode drawn with
    // A name's place in the table is its mode number: "kBlendAdditiveAlpha" gives 2. An absent or
    // unknown name matches nothing and leaves -1, so reordering the table would change how saved
    // pictures are drawn.
    for (int mode = 0; mode < 5; ++mode) {
        if (blend == blendModes[mode]) spec->mBlendMode = mode;
    }
}

void TSaveGameXmlReader::GrayObjectLoader(TXmlNode const& list, TScene* room) {
    SaveGameXml::EachChild(list, "gray", [&](TXmlNode const& node) {
        // Made without a sprite: only names are restored here, among them the silhouette
        // texture's.
        auto* object = new TGrayObject(SaveGameXml::Attr(node, "name"), boost::shared_ptr<TSprite>());
        SaveGameXml::ListEntry(node, object);
        SaveGameXml::ZoomOffset(node, object);
        room->AddObject(object);
    });
}

void TSaveGameXmlReader::GreenObjectLoader(TXmlNode const& list, TScene* room) {
    SaveGameXml::EachChild(list, "green", [&](TXmlNode const& node) {
        // Read into a variable because it serves twice, for the constructor and as the fallback
        // for the text below.
        str const inventoryName = SaveGameXml::Attr(node, "invname");
        auto* object = new TGreenObject(SaveGameXml::Attr(node, "name"), inventoryName,
                                        boost::shared_ptr<TSprite>(), boost::shared_ptr<TSprite>());
        object->mInventoryTexture = SaveGameXml::Attr(node, "invtex");
        str const text = SaveGameXml::Attr(node, "invtext");
        // An absent and an empty "invtext" count the same: with invname="key" the text becomes
        // "key".
        object->mInventoryText = text.empty() ? inventoryName : text;
        SaveGameXml::ListEntry(node, object);
        SaveGameXml::ZoomOffset(node, object);
        room->AddObject(object);
    });
}

void TSaveGameXmlReader::RedObjectLoader(TXmlNode const& list, TScene* room) {
    SaveGameXml::EachChild(list, "red", [&](TXmlNode const& node) {
        auto* object = new TRedObject(SaveGameXml::Attr(node, "name"));
        object->mListType = SaveGameXml::Int(node, "listtype");
        SaveGameXml::ZoomOffset(node, object);
        // The lists hold plain names taken from the text of each entry, not from an attribute.
        // Nothing is looked up, so the gray and green objects named need not exist in the room,
        // and repeated lists add up in file order.
        SaveGameXml::EachChild(node, "graylist", [&](TXmlNode const& names) {
            SaveGameXml::EachChild(names, "grayname", [&](TXmlNode const& entry) {
                object->mGrayNames.push_back(entry.GetContent());
            });
        });
        SaveGameXml::EachChild(node, "greenlist", [&](TXmlNode const& names) {
            SaveGameXml::EachChild(names, "greenname", [&](TXmlNode const& entry) {
                object->mGreenNames.push_back(entry.GetContent());
            });
        });
        room->AddObject(object);
    });
}

void TSaveGameXmlReader::ScriptedObjectLoader(TXmlNode const& list, TScene* room) {
    SaveGameXml::EachChild(list, "scripted", [&](TXmlNode const& node) {
        str const name = SaveGameXml::Attr(node, "name");
        auto* object = new TScriptedObject(name);
        // All states have to be in the object before SetState below, which picks the current one
        // by name.
        SaveGameXml::EachChild(node, "stateslist", [&](TXmlNode const& states) {
            SaveGameXml::EachChild(states, "state", [&](TXmlNode const& stateNode) {
                auto* state = new TScriptedObjectState(SaveGameXml::Attr(stateNode, "name"));
                // The state knows its object by name, the same name the object was made with.
                state->SetOwner(name);
                // A snapshot keeps no pointer-over script.
                static struct {
                    // Pairs the XML element with the script slot it fills. A further saved script
                    // needs one more row here and no change to the loop.
                    char const* element;
                    unsigned slot;
                } const scripts[] = {{"onstateenter", TScriptedObjectState::kOnStateEnter},
                                     {"onmouseclick", TScriptedObjectState::kOnMouseClick},
                                     {"onuseobject", TScriptedObjectState::kOnUseObject}};
                for (auto const& script : scripts) {
                    // A state without the element leaves that slot unloaded; of two elements with
                    // one name, the first counts.
                    if (TXmlNode const* text = SaveGameXml::Child(stateNode, script.element)) {
                        state->LoadScript(script.slot, text->GetContent());
                    }
                }
                object->AddState(state);
            });
        });
        // The current state's enter script is posted at once.
        object->SetState(SaveGameXml::Attr(node, "currentstate"), true);
        room->AddObject(object);
    });
}

void TSaveGameXmlReader::ClickZoneLoader(TXmlNode const& list, TScene* room) {
    SaveGameXml::EachChild(list, "clickzone", [&](TXmlNode const& node) {
        str const objectName = SaveGameXml::Attr(node, "objectname");
        str const picName = SaveGameXml::Attr(node, "picname");
        bool const alpha = SaveGameXml::Flag(node, "hitsprite");
        // An alpha zone over a picture the room lacks has no sprite: no point hits it.
        boost::shared_ptr<TSprite> sprite = alpha ? room->GetPic(picName) : boost::shared_ptr<TSprite>();
        // A zone that hits by sprite keeps this empty rectangle, and any "hitrect" attributes it
        // has are not read.
        TRect rect(0, 0, 0, 0);
        if (!alpha) {
            rect = TRect(SaveGameXml::Int(node, "hitrect_x0"), SaveGameXml::Int(node, "hitrect_y0"),
                         SaveGameXml::Int(node, "hitrect_x1"), SaveGameXml::Int(node, "hitrect_y1"));
        }
        // The kind follows "hitsprite" alone, so it agrees with the choice made above between
        // sprite and rectangle.
        auto* zone = new TClickZone(SaveGameXml::Flag(node, "active"), objectName, alpha ? "alpha" : "rect",
                                    sprite, rect);
        zone->SetTextureName(SaveGameXml::Attr(node, "texturename"));
        zone->SetPicName(picName);
        zone->SetCursorText(SaveGameXml::Attr(node, "cursortext"));
        // The cursor's name is read only for a zone that changes the cursor; otherwise
        // "cursorname" is ignored.
        if (SaveGameXml::Flag(node, "cursorchanger")) {
            zone->SetCursorChanger(true);
            zone->SetCursorName(SaveGameXml::Attr(node, "cursorname"));
        }
        // An object is looked for first, so when an object and a zoom window share a name the
        // object gets the zone.
        if (TObject* object = room->GetObjectByName(objectName)) {
            object->SetClickZone(zone);
        } else if (TZoom* zoom = room->GetZoomByName(objectName)) {
            zoom->SetClickZone(zone);
        }
        // Added to the room whether or not an owner was found, so a zone whose name matches
        // nothing is still kept. A matched object holds the same zone as the room, not a copy.
        room->AddClickZone(zone);
    });
}

// The room parameter has no name because nothing is added to it; the list is walked only to log
// each window's name.
void TSaveGameXmlReader::ZoomLoader(TXmlNode const& list, TScene*) {
    // A snapshot's zoom windows are read over and nothing is made of them: the file carries no
    // background or content to build one from.
    SaveGameXml::EachChild(list, "zoom", [&](TXmlNode const& node) {
        WriteDbg("Chapter snapshot: zoom window \"%s\" is not rebuilt",
                 SaveGameXml::Attr(node, "name").c_str());
    });
}
