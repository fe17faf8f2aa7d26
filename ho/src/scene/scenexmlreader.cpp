/*
 * Builds a room from its XML. The constructor that takes a file checks its presence, size and
 * element count first, then Parse gives the first "scene" element to ReadToScene, which runs the
 * section loaders in a fixed order, because later sections look up by name what earlier ones made.
 * Objects, room pictures and zones go to the room, a zoom window takes its own pictures and zones,
 * and triggers go to the chapter. Missing pictures and odd numbers are logged and reading goes on.
 * Gray objects from the room's lists also wait, unowned, in a pool from which cards draw at
 * random.
 */
#include "scene/scenexmlreader.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "base/resourcemanager.h"
#include "clues/cardblueelement.h"
#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/math/rect.h"
#include "core/platform/platform.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/text/stringtable.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/xml/xmlnode.h"
#include "hints/hintitem.h"
#include "hints/shineitem.h"
#include "scene/chapter.h"
#include "scene/clickzone.h"
#include "scene/grayobject.h"
#include "scene/greenobject.h"
#include "scene/pic.h"
#include "scene/redobject.h"
#include "scene/savedinfo.h"
#include "scene/scene.h"
#include "scene/scriptedobject.h"
#include "scene/scriptedobjectstate.h"
#include "scene/trigger.h"
#include "scene/zoom.h"

// Attribute conversions shared by every element of a room file: absent reads as "", numbers
// follow the C library, flags compare the exact text. A number that is no number ("abc", "3e"),
// or lies beyond what it can mean (an int's range; for a coordinate, far off any screen), is
// logged with the file being read and replaced by a sane value: what the C library reads, kept
// within the range.
struct TSceneXmlValues {
    // The file named by the log lines of the numbers, while a reader reads it.
    static str& File() {
        // One string shared by all readers. Parse sets it before reading and empties it
        // afterwards, so numbers read outside a Parse are logged without a file name.
        static str file;
        return file;
    }
    static str Attr(TXmlNode const& node, char const* name) { return node.GetAttribute(name); }
    static int Int(TXmlNode const& node, char const* name) {
        // A double holds both ends of the int range exactly, so the clamped value converts without
        // overflow.
        return static_cast<int>(Number(node, name, INT_MIN, INT_MAX, true));
    }
    static float Float(TXmlNode const& node, char const* name) {
        return static_cast<float>(Number(node, name, -FLT_MAX, FLT_MAX, false));
    }
    // A position or size in room pixels.
    static int IntCoordinate(TXmlNode const& node, char const* name) {
        return static_cast<int>(Number(node, name, -kCoordinateLimit, kCoordinateLimit, true));
    }
    static float FloatCoordinate(TXmlNode const& node, char const* name) {
        return static_cast<float>(Number(node, name, -kCoordinateLimit, kCoordinateLimit, false));
    }
    // Returns 0 for an absent attribute without a log line; otherwise reads the text, tests it
    // against the range and clamps it. For an int, "12" gives 12, "abc" is logged and gives 0,
    // "3e" is logged and gives 3, and "99999999999" is logged and gives 2147483647.
    static double Number(TXmlNode const& node, char const* name, double low, double high, bool integer) {
        str const text = Attr(node, name);
        if (text.empty()) return 0.0;
        char const* begin = text.c_str();
        char* end = nullptr;
        double value = std::strtod(begin, &end);
        while (end && (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n')) ++end;
        // The whole text has to be used up, blanks at the end aside. "inf" and "nan" are forms
        // strtod accepts, so the finite test is needed to turn them away.
        bool const number = end != begin && end && *end == '\0' && std::isfinite(value);
        bool const inRange = number && value >= low && value <= high;
        // What the C library makes of it (an integer stops at a "." or an "e"), or for a number
        // out of range the nearest end of the range.
        double sane = number ? value : (std::isfinite(value) ? value : 0.0);
        // Integers are read again with strtoll, so "7.9" gives 7 and "1e3" gives 1, although the
        // range test saw 1000. A proper number out of range skips this and is clamped from its
        // double value.
        if (integer && (inRange || !number)) sane = static_cast<double>(std::strtoll(begin, nullptr, 10));
        // Also needed after strtoll: "99999999999x" is no number, yet strtoll reads eleven digits
        // from it, which would not fit an int.
        sane = std::min(std::max(sane, low), high);
        if (!inRange) {
            WriteDbg("Room file %s: <%s %s=\"%s\"> is %s; %g is used", File().c_str(), node.GetName().c_str(),
                     name, text.c_str(), number ? "out of range" : "no number", sane);
        }
        return sane;
    }
    // An absent attribute counts as on, and so does "false"; only the exact text "0" switches it
    // off.
    static bool OnUnlessZero(TXmlNode const& node, char const* name) { return Attr(node, name) != "0"; }
    // The opposite default: absent, "true" and "yes" all count as off.
    static bool OnlyOne(TXmlNode const& node, char const* name) { return Attr(node, name) == "1"; }
    static bool Named(TXmlNode const* node, char const* name) { return node->GetName() == name; }
    // Lua text as the author wrote it, when the parse kept it (the words of the element text
    // otherwise, which join "a == b" as "a = = b" and let a "--" comment run to the end).
    static str Script(TXmlNode const& node) {
        str raw = node.GetRawContent();
        return raw.empty() ? node.GetContent() : raw;
    }

    // Null both for an empty name and without a resource manager. Callers that warn test the name
    // themselves, since an empty one means no picture was asked for.
    static boost::shared_ptr<TTexture> Texture(str const& name) {
        TResourceManager* resources = TResourceManager::PeekInstance();
        if (name.empty() || !resources) return boost::shared_ptr<TTexture>();
        return resources->GetTexture(name);
    }
    static boost::shared_ptr<TAnimatedTexture> AnimatedTexture(str const& name) {
        TResourceManager* resources = TResourceManager::PeekInstance();
        if (name.empty() || !resources) return boost::shared_ptr<TAnimatedTexture>();
        return resources->GetAnimatedTexture(name);
    }
};

using V = TSceneXmlValues;

// Reads the whole room during construction. Each early return leaves the room as it was handed in,
// so the object can be used either way.
TSceneXmlreader::TSceneXmlreader(str file, TScene* room, chapter* owner)
    : mRoom(room), mChapter(owner), mMissingTextPrefix("#_"), mFile(file) {
    if (!TFile::Exists(file)) {
        WriteDbg("Room file %s: not found; the room stays empty", file.c_str());
        return;
    }
    TFile handle;
    bool const opened = handle.Open(file, kFileRead);
    // A file that cannot be opened counts as 0 bytes and passes the size test; the failure then
    // shows in LoadXml.
    unsigned long const bytes = opened ? handle.Size() : 0;
    handle.Close();
    // Tested before parsing, so an oversized file is never turned into a node tree.
    if (bytes > kMaxFileBytes) {
        WriteDbg("Room file %s: %lu bytes, more than the %lu a room may have; the room stays empty",
                 file.c_str(), bytes, kMaxFileBytes);
        return;
    }
    // When the XML reader keeps nothing of the file (nesting too deep, a broken container) it
    // has logged why: "no scene element" after that would be a second, false line.
    bool const refused = !LoadXml(file) && opened;
    // Counting stops one past the limit, which is enough to tell "too many" without walking a huge
    // tree. The document may be used even after a failed load, because LoadXml creates it before
    // it parses.
    if (CountedElements(*mDocument, kMaxElements + 1) > kMaxElements) {
        WriteDbg("Room file %s: more than the %u elements a room may have; the room stays empty",
                 file.c_str(), kMaxElements);
        return;
    }
    if (!Parse(*mDocument) && !refused)
        WriteDbg("Room file %s: no \"scene\" element; the room stays empty", file.c_str());
}

// Loads nothing: the caller parses a document itself and passes it to Parse. "(memory)" stands in
// for the file name in log lines and in the triggers and states made.
TSceneXmlreader::TSceneXmlreader(TScene* room, chapter* owner)
    : mRoom(room), mChapter(owner), mMissingTextPrefix("#_"), mFile("(memory)") {}

TSceneXmlreader::~TSceneXmlreader() {
    // The pool only borrows its objects, so this drops pointers and deletes nothing.
    mPool.clear();
}

// Counts the elements below the node, not the node itself, and hands each child what is left of
// the allowance. With most = 5, a first child with three descendants makes 4; the second child
// makes 5 and gets an allowance of 0, and the loop ends. As count is below most here, the
// subtraction cannot wrap.
unsigned TSceneXmlreader::CountedElements(TXmlNode const& node, unsigned most) {
    unsigned count = 0;
    for (TXmlNode const* child : node.GetChildNodes()) {
        if (count >= most) break;
        count += 1 + CountedElements(*child, most - count - 1);
    }
    return count;
}

bool TSceneXmlreader::LoadXml(str file) {
    mDocument = std::make_unique<TXmlNode>();
    // Has to be set before parsing: V::Script depends on the raw text to return Lua unchanged.
    mDocument->KeepRawText(true);
    // A parse that failed but left elements behind counts as loaded, so what could be read of the
    // room is still built.
    return mDocument->ParseFile(file.c_str()) || mDocument->HasChildren();
}

// Reads the first "scene" element and ignores later ones. The result says whether such an element
// exists, so it is true even when there is no room to fill.
bool TSceneXmlreader::Parse(TXmlNode const& document) {
    for (TXmlNode const* child : document.GetChildNodes()) {
        if (V::Named(child, "scene")) {
            if (mRoom) {
                V::File() = mFile;
                ReadToScene(*child);
                V::File() = str();
            }
            return true;
        }
    }
    return false;
}

void TSceneXmlreader::ReadToScene(TXmlNode const& scene) {
    mRoom->SetName(V::Attr(scene, "name"));
    str background = V::Attr(scene, "background");
    mRoom->SetBackground(background);
    // The room gets a backdrop sprite even for an empty or unknown background, because
    // PlacedSprite creates one with or without a texture.
    mRoom->SetBackdrop(PlacedSprite(background, TVec2(0.0f, 0.0f)));
    str text = Text(V::Attr(scene, "text"));
    mRoom->SetText(text.empty() ? str("Nowhere") : text);
    str icon = V::Attr(scene, "icon");
    mRoom->SetIcon(icon.empty() ? str("Room_Button_Dummy") : icon);

    using TLoader = void (TSceneXmlreader::*)(TXmlNode const&);
    // The order matters. Alpha zones and picture hints need the pictures, and zones in zoom
    // windows bind to objects, so both come before their users. The room's own zones may bind to
    // an object or a zoom window and come after both.
    static struct {
        char const* name;
        TLoader loader;
    } const passes[] = {
        {"pics", &TSceneXmlreader::PicLoader},
        {"objects", &TSceneXmlreader::ObjectLoader},
        {"zoomwindows", &TSceneXmlreader::ZoomWindowLoader},
        {"triggers", &TSceneXmlreader::TriggersLoader},
        {"clickzones", &TSceneXmlreader::ClickZoneLoader},
        {"hints", &TSceneXmlreader::HintsLoader},
        {"shines", &TSceneXmlreader::ShineLoader},
        {"savedinfo", &TSceneXmlreader::SavedInfoLoader},
    };
    // The passes form the outer loop, so the order of sections in the XML does not matter, and a
    // section that appears twice is read twice.
    for (auto const& pass : passes) {
        for (TXmlNode const* child : scene.GetChildNodes()) {
            if (V::Named(child, pass.name)) (this->*pass.loader)(*child);
        }
    }
    // Has to wait for all objects, since a group's count is complete only then.
    CheckCardEntries();
    // Look-ups by name find the first object of a name.
    std::set<std::string> names;
    for (auto const& object : mRoom->GetObjects()) {
        if (!names.insert(object->GetName().c_str()).second)
            WriteDbg("Room file %s: two objects are named \"%s\"; only the first is found by its name",
                     mFile.c_str(), object->GetName().c_str());
    }
}

// Collects the texts that CheckCardEntries will measure. Equal names are kept once, while groups
// are counted per member.
void TSceneXmlreader::NoteCardEntry(str const& listName, str const& group) {
    if (!listName.empty() && std::find(mCardNames.begin(), mCardNames.end(), listName) == mCardNames.end())
        mCardNames.push_back(listName);
    if (group.empty()) return;
    std::string const key = group.c_str();
    // The count is compared before it is raised, so a group enters the order list with its first
    // member only. Three members of "Shells" leave one entry and a count of 3, later measured as
    // "Shells x 3".
    if (mCardGroups[key]++ == 0) mCardGroupOrder.push_back(key);
}

// Only logs entries that are too long; the texts on the objects stay as they are.
void TSceneXmlreader::CheckCardEntries() const {
    std::vector<str> texts = mCardNames;
    // A group's line counts down from all its members.
    for (std::string const& group : mCardGroupOrder)
        texts.push_back(str(group.c_str()) + str::getFormatted(" x %d", mCardGroups.at(group)));
    for (str const& text : texts) {
        if (!TCardBlueElement::FitsLine(text))
            WriteDbg("Room file %s: the card entry \"%s\" does not fit its line; it is cut on the card",
                     mFile.c_str(), text.c_str());
    }
}

// Translates a label. An empty label gives an empty text, which lets callers put in their own
// default. A label the table does not know, or a lack of table or platform, gives the prefix and
// the label: "door" becomes "#_door".
str TSceneXmlreader::Text(str const& label) const {
    if (label.empty()) return str();
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* table = platform ? platform->GetStringTable() : nullptr;
    str text = table ? table->GetString(label, str(), str(), str(), str(), str()) : str("#####");
    if (text == "#####") return mMissingTextPrefix + label;
    return text;
}

boost::shared_ptr<TSprite> TSceneXmlreader::PlacedSprite(str const& texture, TVec2 position) {
    boost::shared_ptr<TSprite> sprite = TSprite::Create(0, V::Texture(texture));
    sprite->mDrawSpec.mMatrix[2].x = position.x;
    sprite->mDrawSpec.mMatrix[2].y = position.y;
    sprite->mDrawSpec.mMatrix[2].z = 1.0f;
    sprite->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    // Assigned, not added, so flags the sprite may have had are replaced. MakePic adds the flag to
    // still pictures instead.
    sprite->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    return sprite;
}

void TSceneXmlreader::WarnMissing(char const* what, str const& name) const {
    WriteDbg("Room file %s: %s \"%s\" not found", mFile.c_str(), what, name.c_str());
}

// Serves room pictures and zoom window pictures alike. The caller owns the result and passes it to
// the room or the window. An unknown texture is logged, but the picture is still made, so scripts
// and zones can find it by name.
TPic* TSceneXmlreader::MakePic(TXmlNode const& node) {
    str name = V::Attr(node, "name");
    str texture = V::Attr(node, "texture");
    int layer = V::Int(node, "layer");
    TVec2 position(V::FloatCoordinate(node, "x"), V::FloatCoordinate(node, "y"));
    bool visible = V::OnUnlessZero(node, "visible");
    str alphaText = V::Attr(node, "alpha");
    // Absent means opaque. The empty text needs its own test because Number would read it as 0 and
    // the picture would be invisible.
    float alpha = alphaText.empty() ? 1.0f : V::Float(node, "alpha");
    TPic* pic = nullptr;
    if (V::OnlyOne(node, "ani")) {
        // An animated picture ignores "centerx", "centery" and "usecenter"; its centre is set to
        // (0, 0).
        boost::shared_ptr<TAnimatedSprite> sprite = TAnimatedSprite::Create(layer);
        boost::shared_ptr<TAnimatedTexture> animation = V::AnimatedTexture(texture);
        if (animation) {
            sprite->SetTexture(animation);
        } else if (!texture.empty()) {
            WarnMissing("animation", texture);
        }
        sprite->mDrawSpec.mMatrix[2].x = position.x;
        sprite->mDrawSpec.mMatrix[2].y = position.y;
        sprite->mDrawSpec.mMatrix[2].z = 1.0f;
        sprite->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
        sprite->mDrawSpec.mAlpha = alpha;
        TModalWindow* window = mRoom->GetOwner();
        if (window) sprite->SetClock(window->GetClock());
        str play = V::Attr(node, "play");
        // Comes after the texture and clock are set, so the animation starts with both in place.
        if (!play.empty()) sprite->Play(play);
        pic = new TPic(name, sprite, visible);
    } else {
        boost::shared_ptr<TTexture> still = V::Texture(texture);
        if (!still && !texture.empty()) WarnMissing("texture", texture);
        boost::shared_ptr<TSprite> sprite = TSprite::Create(layer, still);
        sprite->mDrawSpec.mMatrix[2].x = position.x;
        sprite->mDrawSpec.mMatrix[2].y = position.y;
        sprite->mDrawSpec.mMatrix[2].z = 1.0f;
        sprite->mDrawSpec.mCenter =
            TVec2(V::FloatCoordinate(node, "centerx"), V::FloatCoordinate(node, "centery"));
        // The centre is used unless the attribute is exactly "0". The flag is added, so others set
        // by the sprite's creation stay.
        if (V::OnUnlessZero(node, "usecenter")) sprite->mDrawSpec.mFlags |= TDrawSpec::kUseCenter;
        sprite->mDrawSpec.mAlpha = alpha;
        pic = new TPic(name, sprite, visible);
    }
    // Kept even when the texture was not found: GetPicTex reports this name and zones store it.
    pic->SetTextureName(texture);
    return pic;
}

void TSceneXmlreader::PicLoader(TXmlNode const& pics) {
    for (TXmlNode const* child : pics.GetChildNodes()) {
        if (V::Named(child, "pic")) mRoom->AddPic(MakePic(*child));
    }
}

// Four walks over the same children fix the order of kinds whatever the XML says. The gray lists
// come first because a red object may draw from the pool they fill. The order also decides which
// object a look-up finds when two share a name.
void TSceneXmlreader::ObjectLoader(TXmlNode const& objects) {
    for (TXmlNode const* child : objects.GetChildNodes()) {
        if (V::Named(child, "gray_objects")) GrayObjectLoader(*child);
    }
    for (TXmlNode const* child : objects.GetChildNodes()) {
        if (V::Named(child, "red_objects")) RedObjectLoader(*child);
    }
    for (TXmlNode const* child : objects.GetChildNodes()) {
        if (V::Named(child, "green_objects")) GreenObjectLoader(*child);
    }
    for (TXmlNode const* child : objects.GetChildNodes()) {
        if (V::Named(child, "scripted_objects")) ScriptedObjectLoader(*child);
    }
}

namespace {

// Works for any object type with these two fields. Both attributes have to be present; with only
// "hintx" given, the position and its flag stay untouched.
template <class TWithHint>
void ReadSceneHintPosition(TXmlNode const& node, TWithHint* object) {
    str x = V::Attr(node, "hintx");
    str y = V::Attr(node, "hinty");
    if (x.empty() || y.empty()) return;
    object->mHintPos = TVec2(V::FloatCoordinate(node, "hintx"), V::FloatCoordinate(node, "hinty"));
    object->mHintPosGiven = true;
}

}  // namespace

// Makes the object without a sprite; its click zone is bound later by a zone that names it. The
// card texts are translated before they are noted, since the translated text is what has to fit
// the line.
TGrayObject* TSceneXmlreader::MakeGrayObject(TXmlNode const& node) {
    auto* object = new TGrayObject(V::Attr(node, "name"), boost::shared_ptr<TSprite>());
    object->mListName = Text(V::Attr(node, "list_name"));
    object->mListSilhouette = V::Attr(node, "list_sil");
    object->mListPart = V::Attr(node, "list_part");
    object->mListPartNumber = V::Attr(node, "list_part_N");
    object->mListGroup = Text(V::Attr(node, "list_group"));
    NoteCardEntry(object->mListName, object->mListGroup);
    ReadSceneHintPosition(node, object);
    return object;
}

TGreenObject* TSceneXmlreader::MakeGreenObject(TXmlNode const& node) {
    str inventoryName = V::Attr(node, "inv_name");
    // The attribute is spelled "silouette" in the room files; any other spelling reads as empty.
    str silhouette = V::Attr(node, "silouette");
    str inventoryTexture = V::Attr(node, "inv_texture");
    auto* object =
        new TGreenObject(V::Attr(node, "name"), inventoryName, PlacedSprite(silhouette, TVec2(0.0f, 0.0f)),
                         TSprite::Create(0, V::Texture(inventoryTexture)));
    str text = Text(V::Attr(node, "inv_text"));
    // The fallback applies only when no label is given. A label without a translation comes back
    // from Text with its prefix and is shown like that.
    object->mInventoryText = text.empty() ? inventoryName : text;
    object->mSilhouetteTexture = silhouette;
    object->mInventoryTexture = inventoryTexture;
    object->mListName = Text(V::Attr(node, "list_name"));
    object->mListSilhouette = V::Attr(node, "list_sil");
    object->mListPart = V::Attr(node, "list_part");
    object->mListPartNumber = V::Attr(node, "list_part_N");
    object->mListGroup = Text(V::Attr(node, "list_group"));
    NoteCardEntry(object->mListName, object->mListGroup);
    ReadSceneHintPosition(node, object);
    return object;
}

void TSceneXmlreader::GrayObjectLoader(TXmlNode const& list) {
    for (TXmlNode const* child : list.GetChildNodes()) {
        if (!V::Named(child, "gray_object")) continue;
        TGrayObject* object = MakeGrayObject(*child);
        mRoom->AddObject(object);
        // The room owns the object and the pool borrows it. Only gray objects from these lists can
        // be drawn at random; those written inside a red object never enter the pool.
        mPool.push_back(object);
    }
}

void TSceneXmlreader::GreenObjectLoader(TXmlNode const& list) {
    for (TXmlNode const* child : list.GetChildNodes()) {
        if (V::Named(child, "green_object")) mRoom->AddObject(MakeGreenObject(*child));
    }
}

void TSceneXmlreader::RedObjectLoader(TXmlNode const& list) {
    for (TXmlNode const* child : list.GetChildNodes()) {
        if (!V::Named(child, "red_object")) continue;
        str card = V::Attr(*child, "name");
        // Held by a unique_ptr until the end of the pass, since the red object joins the room
        // after the objects nested in it.
        auto red = std::make_unique<TRedObject>(card);
        red->mListType = V::Int(*child, "list_type");
        ReadSceneHintPosition(*child, red.get());
        // Done before the nested objects are read, so drawn objects stand ahead of the nested gray
        // ones on the card.
        PickHiddenObjects(*child, card, &red->mGrayNames);
        for (TXmlNode const* member : child->GetChildNodes()) {
            if (V::Named(member, "green_object")) {
                TGreenObject* green = MakeGreenObject(*member);
                green->mCardOwner = card;
                red->mGreenNames.push_back(green->GetName());
                mRoom->AddObject(green);
            } else if (V::Named(member, "gray_object")) {
                TGrayObject* gray = MakeGrayObject(*member);
                str name = gray->GetName();
                mRoom->AddObject(gray);
                red->mGrayNames.push_back(name);
                // SetGrayMaster searches the room by name, so the object has to be added first.
                mRoom->SetGrayMaster(name, card);
            }
        }
        mRoom->AddObject(red.release());
    }
}

// Gives the card up to "random_gray_objects" draws from the pool. One draw can take several
// objects, because a group or a set of parts comes as a whole, so the card may end up with more
// names than draws.
void TSceneXmlreader::PickHiddenObjects(TXmlNode const& node, str const& card, std::list<str>* grayNames) {
    int picks = V::Int(node, "random_gray_objects");
    unsigned type = static_cast<unsigned>(V::Int(node, "list_type"));
    // An absent attribute means one group, whereas an explicit "0" means none; reading the number
    // alone could not tell them apart.
    int groups = V::Attr(node, "allowed_groups").empty() ? 1 : V::Int(node, "allowed_groups");
    for (int i = 0; i < picks; ++i) {
        TGrayObject* object = GetRandomHiddenObject(type, groups > 0);
        // Nothing left fits the type, so the card stays shorter than asked for. Drawing again
        // would not help.
        if (!object) break;
        if (!object->mListGroup.empty()) {
            // Content relies on the count passing -1: a draw that lands on it is dropped, one
            // below it is taken.
            --groups;
            // With allowed_groups 1 and list_type 1, whose draw ignores groups, the first grouped
            // draw brings the count to 0 and is taken, the second brings -1 and is dropped, and
            // the third brings -2 and is taken. A dropped draw uses up a pick, but its object
            // stays in the pool.
            if (groups == -1) continue;
            TakeHiddenObject(object, card, grayNames);
            // The drawn object has left the pool, so this adds the rest of its group. The list is
            // a copy, which lets TakeHiddenObject erase from the pool during the loop.
            for (TGrayObject* member : GetRHOGroupList(object->mListGroup)) {
                TakeHiddenObject(member, card, grayNames);
            }
        } else if (!object->mListPartNumber.empty()) {
            TakeHiddenObject(object, card, grayNames);
            // Parts are gathered by part number alone, so an object with that number is taken even
            // if it belongs to a group, and without touching the group count.
            for (TGrayObject* member : GetRHOCompositeList(object->mListPartNumber)) {
                TakeHiddenObject(member, card, grayNames);
            }
        } else {
            TakeHiddenObject(object, card, grayNames);
        }
    }
}

// Ties the object to the card from both sides, its owner and the card's list, then removes it from
// the pool so that no later card draws it. The room goes on owning it.
void TSceneXmlreader::TakeHiddenObject(TGrayObject* object, str const& card, std::list<str>* grayNames) {
    str name = object->GetName();
    mRoom->SetGrayMaster(name, card);
    grayNames->push_back(name);
    RemoveRandomHiddenObject(object);
}

// The card type decides what an object needs: a list name for 0, a silhouette for 1, a part and
// its number for 2. Any other type fits nothing and gives null, as does a negative "list_type",
// which turns into a large unsigned number.
TGrayObject* TSceneXmlreader::GetRandomHiddenObject(unsigned type, bool allowGroups) {
    std::vector<TGrayObject*> qualifying;
    for (TGrayObject* object : mPool) {
        bool fits = false;
        switch (type) {
            case 0:
                // Only this type looks at the group allowance. Once it is used up, objects with a
                // group no longer qualify.
                fits = !object->mListName.empty() && (allowGroups || object->mListGroup.empty());
                break;
            case 1:
                fits = !object->mListSilhouette.empty();
                break;
            case 2:
                fits = !object->mListPart.empty() && !object->mListPartNumber.empty();
                break;
            default:
                break;
        }
        if (fits) qualifying.push_back(object);
    }
    if (qualifying.empty()) return nullptr;
    TPlatform* platform = TPlatform::GetInstance();
    uint32_t const draw = platform ? platform->Rand() : 0;
    // The remainder keeps the index inside the list: a draw of 17 among 5 objects gives index 2.
    // The empty test above rules out a division by zero. Without a platform the draw is 0 and the
    // first object is taken.
    return qualifying[draw % qualifying.size()];
}

// Finds the entry by name, not by pointer, and removes the first match only. The object itself is
// not deleted.
void TSceneXmlreader::RemoveRandomHiddenObject(TGrayObject* object) {
    if (!object) return;
    str name = object->GetName();
    auto found = std::find_if(mPool.begin(), mPool.end(),
                              [&](TGrayObject const* entry) { return entry->GetName() == name; });
    if (found != mPool.end()) mPool.erase(found);
}

// Keeps the pool's order. An empty group would match every ungrouped object, so the caller asks
// only when the group is not empty.
std::vector<TGrayObject*> TSceneXmlreader::GetRHOGroupList(str group) const {
    std::vector<TGrayObject*> members;
    for (TGrayObject* object : mPool) {
        if (object->mListGroup == group) members.push_back(object);
    }
    return members;
}

// The same holds for an empty part number, which the caller rules out first.
std::vector<TGrayObject*> TSceneXmlreader::GetRHOCompositeList(str partNumber) const {
    std::vector<TGrayObject*> members;
    for (TGrayObject* object : mPool) {
        if (object->mListPartNumber == partNumber) members.push_back(object);
    }
    return members;
}

void TSceneXmlreader::ScriptedObjectLoader(TXmlNode const& list) {
    for (TXmlNode const* child : list.GetChildNodes()) {
        if (!V::Named(child, "scripted_object")) continue;
        auto* object = new TScriptedObject(V::Attr(*child, "name"));
        for (TXmlNode const* states : child->GetChildNodes()) {
            if (V::Named(states, "states")) {
                // Only the first "states" element is read. An object without one still joins the
                // room, just without states.
                StateLoader(object, *states);
                break;
            }
        }
        mRoom->AddObject(object);
    }
}

void TSceneXmlreader::StateLoader(TScriptedObject* object, TXmlNode const& states) {
    object->SetFirstState(V::Attr(states, "first"));
    static struct {
        char const* element;
        unsigned slot;
    } const handlers[] = {
        {"onStateEnter", TScriptedObjectState::kOnStateEnter},
        {"onMouseOver", TScriptedObjectState::kOnMouseOver},
        {"onMouseClick", TScriptedObjectState::kOnMouseClick},
        {"onUseObject", TScriptedObjectState::kOnUseObject},
    };
    for (TXmlNode const* child : states.GetChildNodes()) {
        if (!V::Named(child, "state")) continue;
        str name = V::Attr(*child, "name");
        // A state without a name is skipped.
        if (name.empty()) continue;
        auto* state = new TScriptedObjectState(name);
        // The file name is set before any script is loaded, so the state already knows its origin
        // by then.
        state->SetFile(mFile);
        // Every slot gets a LoadScript call, with an empty script where the element is absent.
        // When an element is repeated, the last one counts.
        for (auto const& handler : handlers) {
            str script;
            for (TXmlNode const* part : child->GetChildNodes()) {
                if (V::Named(part, handler.element)) script = V::Script(*part);
            }
            state->LoadScript(handler.slot, script);
        }
        object->AddState(state);
    }
}

void TSceneXmlreader::ZoomWindowLoader(TXmlNode const& windows) {
    for (TXmlNode const* child : windows.GetChildNodes()) {
        if (!V::Named(child, "zoomwindow")) continue;
        str background = V::Attr(*child, "background");
        boost::shared_ptr<TTexture> texture = V::Texture(background);
        if (!texture && !background.empty()) WarnMissing("texture", background);
        TVec2 position(static_cast<float>(V::IntCoordinate(*child, "x")),
                       static_cast<float>(V::IntCoordinate(*child, "y")));
        auto zoom = std::make_unique<TZoom>(V::Attr(*child, "name"), texture, position);
        // Both coordinates have to be present; otherwise the window keeps its own default.
        if (!V::Attr(*child, "appear_x").empty() && !V::Attr(*child, "appear_y").empty()) {
            zoom->SetAppearPoint(
                TVec2(V::FloatCoordinate(*child, "appear_x"), V::FloatCoordinate(*child, "appear_y")));
        }
        // Pictures go first, because the alpha zones read next look for their sprites in this
        // window.
        for (TXmlNode const* part : child->GetChildNodes()) {
            if (V::Named(part, "pics")) ZoomPicLoader(zoom.get(), *part);
        }
        for (TXmlNode const* part : child->GetChildNodes()) {
            if (V::Named(part, "clickzones")) ZoomClickZoneLoader(zoom.get(), *part);
        }
        mRoom->AddZoomWindow(zoom.release());
        // The room's list is reversed after every window: content relies on the order this gives.
        auto& list = const_cast<std::list<std::unique_ptr<TZoom>>&>(mRoom->GetZoomWindows());
        // With windows A, B and C the list goes from A to B, A and ends as C, A, B. Look-ups,
        // drawing and FirstOpenZoom all follow this order.
        list.reverse();
    }
}

void TSceneXmlreader::ZoomPicLoader(TZoom* zoom, TXmlNode const& pics) {
    for (TXmlNode const* child : pics.GetChildNodes()) {
        if (V::Named(child, "pic")) zoom->AddPic(MakePic(*child));
    }
}

namespace {

// The rectangle of a zone: (0, 0, 0, 0) for "alpha", read for every other type.
TRect SceneZoneRect(TXmlNode const& node, bool alpha) {
    if (alpha) return TRect();
    return TRect(V::IntCoordinate(node, "x1"), V::IntCoordinate(node, "y1"), V::IntCoordinate(node, "x2"),
                 V::IntCoordinate(node, "y2"));
}

void SetSceneZoneLooks(TClickZone* zone, TXmlNode const& node, str const& cursorText) {
    zone->SetPicName(V::Attr(node, "pic"));
    zone->SetCursorText(cursorText);
    str cursor = V::Attr(node, "cursor");
    // The cursor changer is switched on only for a zone that names a cursor.
    if (!cursor.empty()) {
        zone->SetCursorChanger(true);
        zone->SetCursorName(cursor);
    }
}

}  // namespace

// Makes the zone for rooms and zoom windows; the caller says where pictures are looked up and
// takes the result over. The look-up runs for alpha zones only, so a rectangle zone has no sprite.
TClickZone* TSceneXmlreader::NewClickZone(
    TXmlNode const& child, std::function<boost::shared_ptr<TSprite>(str const&)> const& pictures) {
    str name = V::Attr(child, "obj_name");
    str type = V::Attr(child, "type");
    str picName = V::Attr(child, "pic");
    bool alpha = type == "alpha";
    // An unknown type is logged, but the zone is still made, so its object gets bound and scripts
    // can reach the zone by name.
    if (!alpha && type != "rect") {
        WriteDbg("Room file %s: zone \"%s\" has type \"%s\"; it is never hit", mFile.c_str(), name.c_str(),
                 type.c_str());
    }
    boost::shared_ptr<TSprite> sprite = alpha ? pictures(picName) : boost::shared_ptr<TSprite>();
    if (alpha && !sprite) WarnMissing("zone picture", picName);
    return new TClickZone(V::OnUnlessZero(child, "active"), name, type, sprite, SceneZoneRect(child, alpha));
}

void TSceneXmlreader::ZoomClickZoneLoader(TZoom* zoom, TXmlNode const& zones) {
    for (TXmlNode const* child : zones.GetChildNodes()) {
        if (!V::Named(child, "clickzone")) continue;
        TClickZone* zone = NewClickZone(*child, [zoom](str const& pic) { return zoom->GetPic(pic); });
        str name = V::Attr(*child, "obj_name");
        str picName = V::Attr(*child, "pic");
        bool alpha = V::Attr(*child, "type") == "alpha";
        str textureName;
        if (alpha) {
            textureName = mRoom->GetPicTex(picName);
            // The window being read has not joined the room yet, so the room's look-up cannot see
            // its pictures and a second one is needed. A room picture of the same name wins for
            // the texture name, while the sprite came from the window.
            if (textureName == "FlyingSausage") textureName = zoom->GetPicTexName(picName);
        }
        zone->SetTextureName(textureName);
        SetSceneZoneLooks(zone, *child, Text(V::Attr(*child, "cursortext")));
        // The zone gets the window's position as its offset; the object it belongs to receives the
        // same position below.
        zone->SetOffset(zoom->GetPosition());
        if (TObject* object = mRoom->GetObjectByName(name)) {
            object->SetClickZone(zone);
            // This is how an object learns its zoom window's name, which the room later writes
            // into the hints and shines it makes.
            object->SetZoomOffset(zoom->GetZoomName(), zoom->GetPosition());
        }
        // The window takes the zone over; the object bound above only points to it.
        zoom->AddClickZone(zone);
    }
}

void TSceneXmlreader::ClickZoneLoader(TXmlNode const& zones) {
    for (TXmlNode const* child : zones.GetChildNodes()) {
        if (!V::Named(child, "clickzone")) continue;
        TClickZone* zone = NewClickZone(*child, [this](str const& pic) { return mRoom->GetPic(pic); });
        str name = V::Attr(*child, "obj_name");
        str picName = V::Attr(*child, "pic");
        bool alpha = V::Attr(*child, "type") == "alpha";
        zone->SetTextureName(alpha ? mRoom->GetPicTex(picName) : str("flyingsausage"));
        SetSceneZoneLooks(zone, *child, Text(V::Attr(*child, "cursortext")));
        // Objects are tried before zoom windows, so an object wins a shared name. A later zone
        // with the same name replaces the one bound before, including a zone bound inside a zoom
        // window.
        if (TObject* object = mRoom->GetObjectByName(name)) {
            object->SetClickZone(zone);
        } else if (TZoom* zoom = mRoom->GetZoomByName(name)) {
            zoom->SetClickZone(zone);
        } else {
            // The zone joins the room all the same, so it can still be triggered by name.
            WarnMissing("zone object", name);
        }
        mRoom->AddClickZone(zone);
    }
}

void TSceneXmlreader::TriggersLoader(TXmlNode const& triggers) {
    for (TXmlNode const* child : triggers.GetChildNodes()) {
        if (!V::Named(child, "trigger")) continue;
        // The script is stored once every child is read: the last "script" counts.
        str script;
        for (TXmlNode const* part : child->GetChildNodes()) {
            if (V::Named(part, "script")) script = V::Script(*part);
        }
        // The defaults differ: "persistent" and "alter" are off unless "1", while "active" is on
        // unless "0".
        auto* trigger = new TTrigger(V::Attr(*child, "name"), script, V::OnlyOne(*child, "persistent"),
                                     V::OnlyOne(*child, "alter"), V::OnUnlessZero(*child, "active"));
        trigger->SetFile(mFile);
        for (TXmlNode const* part : child->GetChildNodes()) {
            if (V::Named(part, "conditions")) TriggerConditionsLoader(trigger, *part);
        }
        if (mChapter) {
            mChapter->AddTrigger(trigger);
        } else {
            // Triggers belong to the chapter, so without one nobody would free this trigger.
            delete trigger;
        }
    }
}

void TSceneXmlreader::TriggerConditionsLoader(TTrigger* trigger, TXmlNode const& conditions) {
    str type = V::Attr(conditions, "type");
    // Only an absent type or the exact text "AND" gives AND; anything else, "and" in small letters
    // included, gives OR.
    trigger->SetLogic(type.empty() || type == "AND" ? str("AND") : str("OR"));
    for (TXmlNode const* child : conditions.GetChildNodes()) {
        if (V::Named(child, "condition")) {
            trigger->AddCondition(V::Attr(*child, "globalstate"), V::Attr(*child, "value"));
        }
    }
}

void TSceneXmlreader::HintsLoader(TXmlNode const& hints) {
    for (TXmlNode const* child : hints.GetChildNodes()) {
        if (!V::Named(child, "hint")) continue;
        auto* item = new THintItem();
        item->SetMainParams(V::OnUnlessZero(*child, "active"), V::Attr(*child, "name"),
                            V::Attr(*child, "type"));
        TVec2 point(static_cast<float>(V::IntCoordinate(*child, "x")),
                    static_cast<float>(V::IntCoordinate(*child, "y")));
        str strategy = V::Attr(*child, "strategy");
        str picName = V::Attr(*child, "pic");
        if (strategy == "pic" || strategy == "pic_center") {
            // The look-up covers the room's pictures and those of its zoom windows, since both
            // sections were read before the hints.
            item->SetPicStrategy(mRoom->GetPic(picName), strategy == "pic_center", point);
        } else {
            // Every strategy but the two picture ones, "script" included, gets the plain point;
            // without "x" and "y" that is (0, 0).
            item->SetPointStrategy(point);
        }
        // The element's content is Lua for a script hint and plain text for any other, so only the
        // first is read through V::Script, which keeps it as written.
        if (strategy == "script") {
            item->mScript = V::Script(*child);
        } else {
            item->mText = child->GetContent();
        }
        item->SetZoom(V::Attr(*child, "zoom"));
        item->mStrategy = strategy;
        item->mPicName = picName;
        mRoom->AddHintItem(item);
    }
}

void TSceneXmlreader::ShineLoader(TXmlNode const& shines) {
    for (TXmlNode const* child : shines.GetChildNodes()) {
        if (!V::Named(child, "shine")) continue;
        auto* item = new TShineItem();
        item->SetMainParams(V::OnUnlessZero(*child, "active"), V::Attr(*child, "name"));
        // A shine knows only the point strategy, so the coordinates are its whole placement.
        item->SetPointStrategy(TVec2(static_cast<float>(V::IntCoordinate(*child, "x")),
                                     static_cast<float>(V::IntCoordinate(*child, "y"))));
        item->SetZoom(V::Attr(*child, "zoom"));
        mRoom->AddShineItem(item);
    }
}

void TSceneXmlreader::SavedInfoLoader(TXmlNode const& info) {
    auto record = std::make_unique<TSavedInfo>();
    for (TXmlNode const* child : info.GetChildNodes()) {
        if (!V::Named(child, "achievement")) continue;
        auto* achievement = new TSI_Achievement();
        achievement->mName = V::Attr(*child, "name");
        for (TXmlNode const* part : child->GetChildNodes()) {
            if (V::Named(part, "script")) {
                // The first script counts here, while for a trigger it is the last.
                achievement->mScript = V::Script(*part);
                break;
            }
        }
        achievement->mPriority = V::Int(*child, "priority");
        record->AddAchievement(achievement);
    }
    // A later record replaces (and frees) the one before.
    mRoom->SetSavedInfo(record.release());
}
