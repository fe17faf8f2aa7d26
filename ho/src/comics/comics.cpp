/*
 * Plays a comic as a set of layers whose values are changed step by step on a timer. Init (from a
 * window style) or SendString, CInit and Start (as a game element) lead to XML_load, and Parse
 * turns the file's sprites into layers hung under mRoot. On each tick OnTaskAnimate advances
 * mElapsed and runs the steps of each layer, then SetSpriteParams copies the result into the
 * sprite and works out offScreen. That flag is what releases the layers waiting for this one, so
 * it must be current before they are updated. Draw changes no layer.
 */
#include "comics/comics.h"

#include <algorithm>
#include <cstdlib>

#include "base/gamehostinterface.h"
#include "base/gametime.h"
#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/render/begin2d.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/text/textgraphic.h"
#include "core/texture/texture.h"
#include "core/window/windowanim.h"
#include "core/window/windowmanager.h"
#include "core/window/windowrenderer.h"
#include "core/window/windowscript.h"
#include "core/window/windowstyle.h"
#include "core/xml/xmlnode.h"

VELMORA_WINDOW_FACTORY(TComics)

namespace {

// Text that holds no number reads as 0, because atof gives 0 for it; for an "end_time" that means
// a step without an end.
float ComicsNumber(TXmlNode const& node, char const* name) {
    return static_cast<float>(std::atof(node.GetAttribute(name).c_str()));
}

}  // namespace

TComics::TComics() {
    SetName("Comics");
    SetWindowPos(0, 0);
    SetWindowSize(1024, 768);
    // The root has no picture of its own; it is the parent of the layers' sprites, so one Draw
    // call on it paints the whole comic.
    mRoot = TSprite::Create(0, boost::shared_ptr<TTexture>());
}

TComics::~TComics() {
    // Done before the early return below, so the text graphic is released for both kinds of comic.
    TTextGraphic::Destroy(mTextGraphic);
    mTextGraphic = nullptr;
    // Only a comic the game flow started moves it on; one a dialog opened leaves it alone.
    if (!mGameElement) return;
    TGameHostInterface* host = TGameHostInterface::Find();
    if (host && !host->IsQuitting()) host->NotifyElementFinished(true);
}

uint32_t TComics::AnimationTime() {
    return WindowTime(this);
}

void TComics::StartAnimation() {
    StartWindowAnimation(kTickMs, true, true, false);
    // Sets the base for the first tick; without it the first difference would be taken from 0 and
    // mElapsed could jump past the start times of many steps.
    mLastTime = AnimationTime();
}

void TComics::BuildTextGraphic() {
    // Init, CInit or a repeated call may find an older graphic here, so it is destroyed before the
    // pointer is overwritten. The size is raised to at least 1 before the cast, since -1 as
    // unsigned would become a huge number.
    TTextGraphic::Destroy(mTextGraphic);
    mTextGraphic = TTextGraphic::Create(str(), 1024, 768, 0, mFont.c_str(),
                                        static_cast<unsigned>(std::max(mFontSize, 1)), mFontColor);
}

void TComics::Init(TWindowStyle& style) {
    // Keeps the name set before Init, which is put back if the base class leaves the window
    // without one.
    str const name = GetName();
    TWindow::Init(style);
    if (GetName().empty()) SetName(name);
    StartAnimation();
    mFont = style.GetString("font", str());
    mFontSize = style.GetInt("fontsize", 16);
    mFontColor = style.GetColor("fontcolor", TColor(1.0f, 1.0f, 1.0f, 1.0f));
    BuildTextGraphic();
    XML_load(style.GetString("comics", str()));
}

void TComics::CInit() {
    mFont = "fonts/georgia.mvec";
    mFontSize = 16;
    mFontColor = TColor(1.0f, 1.0f, 1.0f, 1.0f);
    BuildTextGraphic();
}

// Needs the file name from SendString beforehand. Setting mGameElement is what makes the
// destructor report the end to the host.
void TComics::Start() {
    mGameElement = true;
    StartAnimation();
    XML_load(mComicFile);
}

void TComics::XML_load(str file) {
    // Replacing the old document is harmless to layers already read: they hold copies of its
    // values, not pointers to its nodes.
    mDocument = std::make_unique<TXmlNode>();
    if (file.empty() || !TFile::Exists(file) || !mDocument->ParseFile(file.c_str())) {
        WriteDbg("Comics: the comic \"%s\" cannot be read; the window stays black", file.c_str());
        return;
    }
    Parse(*mDocument, file);
}

void TComics::Parse(TXmlNode const& document, str const& file) {
    for (TXmlNode const* top : document.GetChildNodes()) {
        if (top->GetName() != "Sprites") continue;
        for (TXmlNode const* sprite : top->GetChildNodes()) {
            if (sprite->GetName() == "Sprite") AddSprite(*sprite);
        }
    }
    // Runs only after all sprites are read, because a sprite may name a parent that stands further
    // down in the file.
    BreakParentCycles(file);
}

void TComics::BreakParentCycles(str const& file) {
    for (sLayer& layer : mLayers) {
        if (layer.parentName.empty()) continue;
        // Walk the chain of parents back to this layer; a chain that ends, or circles elsewhere
        // (more steps than layers), does not hold it.
        sLayer const* at = GetLayer(layer.parentName);
        // With A waiting for B and B for A, the walk from A goes to B and back to A, so A is
        // freed. The walk from B then ends at A, which has no parent any more, and B keeps
        // waiting. The step limit stops a walk from C into that circle, which would never come
        // back to C.
        for (size_t steps = 1; at && at != &layer && !at->parentName.empty() && steps <= mLayers.size();
             ++steps)
            at = GetLayer(at->parentName);
        if (at != &layer) continue;
        WriteDbg(
            "Comics %s: the sprite \"%s\" waits for \"%s\" (\"parent_dead\"), which waits for it in turn; "
            "it waits for nobody",
            file.c_str(), layer.name.c_str(), layer.parentName.c_str());
        layer.parentName = str();
    }
}

void TComics::AddSprite(TXmlNode const& node) {
    str const file = node.GetAttribute("file");
    boost::shared_ptr<TTexture> texture =
        file.empty() ? boost::shared_ptr<TTexture>() : TTexture::Get(file, 0);
    if (!texture) WriteDbg("Comics: the picture \"%s\" is missing; its sprite stays empty", file.c_str());

    mLayers.emplace_back();
    sLayer& layer = mLayers.back();
    layer.sprite = TSprite::Create(0, texture);
    layer.x = ComicsNumber(node, "x");
    layer.y = ComicsNumber(node, "y");
    layer.alpha = ComicsNumber(node, "a");
    layer.name = node.GetAttribute("name");
    layer.parentName = node.GetAttribute("parent_dead");
    // The position must be read before this call, since the slope of a "Move" is worked out from
    // layer->x and layer->y.
    GetSpriteParamsXML(node, &layer);
    layer.sprite->SetLayer(layer.layer);
    // Places the sprite and sets offScreen before the first tick, so that waiting layers don't
    // test a default value.
    SetSpriteParams(&layer);
    mRoot->AddChild(layer.sprite);
}

void TComics::GetSpriteParamsXML(TXmlNode const& sprite, sLayer* layer) {
    for (TXmlNode const* step : sprite.GetChildNodes()) {
        str const kind = step->GetName();
        // The file gives seconds and the layer keeps milliseconds: a "start_time" of 1.5 becomes
        // 1500.
        float const start = ComicsNumber(*step, "start_time") * 1000.0f;
        float const end = ComicsNumber(*step, "end_time") * 1000.0f;
        if (kind == "Move") {
            float const x2 = ComicsNumber(*step, "x2");
            float const y2 = ComicsNumber(*step, "y2");
            float dx = ComicsNumber(*step, "dx");
            // A positive change in the file heads towards the target.
            if (layer->x > x2) dx = -dx;
            // The slope is taken from the sprite's start position. A target straight above or
            // below the start has no slope: such a move changes only x (and x is there already).
            float const dy = x2 != layer->x ? (y2 - layer->y) * dx / (x2 - layer->x) : 0.0f;
            // From (100, 50) to (300, 150) with a dx of 2, dy is 100 * 2 / 200 = 1, so both reach
            // the target after 100 ticks.
            layer->moveX2.push_back(x2);
            layer->moveY2.push_back(y2);
            layer->moveDx.push_back(dx);
            layer->moveDy.push_back(dy);
            layer->moveStarts.push_back(start);
            layer->moveEnds.push_back(end);
            // One such step exempts all moves of the sprite, not just itself; its alpha and scale
            // steps still wait for the parent.
            if (std::atoi(step->GetAttribute("no_parent").c_str()) != 0) layer->moveExempt = true;
        } else if (kind == "Alpha") {
            layer->alphaSteps.targets.push_back(ComicsNumber(*step, "a2"));
            // Unlike dx, this sign is taken as written and must point towards "a2". The same holds
            // for "ds" and "s2" below.
            layer->alphaSteps.changes.push_back(ComicsNumber(*step, "da"));
            layer->alphaSteps.starts.push_back(start);
            layer->alphaSteps.ends.push_back(end);
        } else if (kind == "Scale") {
            layer->scaleSteps.targets.push_back(ComicsNumber(*step, "s2"));
            layer->scaleSteps.changes.push_back(ComicsNumber(*step, "ds"));
            layer->scaleSteps.starts.push_back(start);
            layer->scaleSteps.ends.push_back(end);
        }
    }
}

// Searches in file order, so if two sprites share a name, the first one is the parent that others
// wait for.
TComics::sLayer* TComics::GetLayer(str const& name) {
    for (sLayer& layer : mLayers) {
        if (layer.name == name) return &layer;
    }
    return nullptr;
}

bool TComics::OnTaskAnimate() {
    TWindowManager::InvalidateCurrentScreen();
    uint32_t const now = AnimationTime();
    mTick = static_cast<float>(now - mLastTime);  // unsigned: a wrapped clock still gives the step
    mLastTime = now;
    mElapsed += mTick;
    // Layers are updated in file order: one that stands after its parent sees the parent's
    // offScreen of this tick, one that stands before it sees that of the tick before.
    for (sLayer& layer : mLayers) Sprite_Update(&layer);
    return true;
}

void TComics::Sprite_Update(sLayer* layer) {
    Sprite_Update_layerupd(&layer->scale, layer->scaleSteps.targets, layer->scaleSteps.changes,
                           &layer->scaleSteps.starts, &layer->scaleSteps.ends, layer->scaleExempt, *layer);
    Sprite_Update_layerupd(&layer->alpha, layer->alphaSteps.targets, layer->alphaSteps.changes,
                           &layer->alphaSteps.starts, &layer->alphaSteps.ends, layer->alphaExempt, *layer);
    Sprite_Update_layerupd(&layer->rotation, layer->rotationSteps.targets, layer->rotationSteps.changes,
                           &layer->rotationSteps.starts, &layer->rotationSteps.ends, layer->rotationExempt,
                           *layer);
    Sprite_Update_layerupd(&layer->x, layer->moveX2, layer->moveDx, &layer->moveStarts, &layer->moveEnds,
                           layer->moveExempt, *layer);
    Sprite_Update_layerupd(&layer->y, layer->moveY2, layer->moveDy, &layer->moveStarts, &layer->moveEnds,
                           layer->moveExempt, *layer);
    // Comes last, so that the matrix and offScreen are made from the values just changed.
    SetSpriteParams(layer);
}

void TComics::Sprite_Update_layerupd(float* value, std::vector<float> const& targets,
                                     std::vector<float> const& changes, std::vector<float>* starts,
                                     std::vector<float>* ends, bool exempt, sLayer const& layer) {
    if (changes.empty()) return;
    // An empty parent name waits for nobody.
    sLayer const* parent = layer.parentName.empty() ? nullptr : GetLayer(layer.parentName);
    // A parent name that matches no layer gives null and holds nothing back.
    bool const held = parent && !parent->offScreen && !exempt;
    for (size_t i = 0; i < changes.size(); ++i) {
        float& start = (*starts)[i];
        float& end = (*ends)[i];
        if (held) {
            // Held back by the time of this tick; it does not act in a tick it waits.
            start += mTick;
            // Start and end move by the same amount, so the window keeps its length. An end of 0
            // must stay 0, as it marks a step without an end.
            if (end != 0.0f) end += mTick;
            continue;
        }
        // Both limits are inclusive. Steps whose windows overlap act in the same tick, each going
        // on from the value the one before it left.
        if (mElapsed < start || (end != 0.0f && end < mElapsed)) continue;
        // Added once per tick whatever mTick is; the clock decides only when a step acts.
        float const change = changes[i];
        *value += change;
        // Stops at the target instead of passing it: 95 with a change of 10 and a target of 100
        // gives 100. A change of 0 leaves the value alone.
        if (change > 0.0f) *value = std::min(*value, targets[i]);
        if (change < 0.0f) *value = std::max(*value, targets[i]);
    }
}

void TComics::SetSpriteParams(sLayer* layer) {
    TSprite& sprite = *layer->sprite;
    sprite.mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    sprite.mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    TMat3 matrix;
    matrix.Scale(layer->scale);
    // Set after Scale, so the position replaces whatever stood in that part of the matrix and
    // isn't scaled itself.
    matrix[2] = TVec3(layer->x, layer->y, 1.0f);
    matrix.Rotate(layer->rotation);
    sprite.mDrawSpec.mMatrix = matrix;
    sprite.mDrawSpec.mAlpha = layer->alpha;

    boost::shared_ptr<TTexture> const& texture = sprite.mTexture;
    // A missing picture counts as 0 by 0, so an empty sprite at x 0 is already off screen and
    // holds nobody back.
    float const width = texture ? static_cast<float>(texture->GetWidth()) : 0.0f;
    float const height = texture ? static_cast<float>(texture->GetHeight()) : 0.0f;
    // An alpha of 0 still counts as on screen; only -1 or less releases the waiting layers. A
    // picture 200 wide is gone at x = -200 but not yet at -199.
    layer->offScreen = !(layer->alpha > -1.0f) || layer->x >= 1024.0f || layer->y >= 768.0f ||
                       layer->x + width <= 0.0f || layer->y + height <= 0.0f;
}

void TComics::Draw() {
    if (TWindowManager* windows = TWindowManager::GetInstance()) {
        // Painted before the sprites and without regard to the layers, which gives the black
        // window when no comic could be read.
        if (TWindowRenderer* renderer = windows->GetRenderer())
            renderer->FillRect(TURect(0, 0, 1024, 768), TColor(0.0f, 0.0f, 0.0f, 1.0f));
    }
    TBegin2d scope;
    mRoot->Draw(TDrawSpec(), -1);
}

bool TComics::OnMouseDown(TPoint const&) {
    TWindowManager* windows = TWindowManager::GetInstance();
    if (TWindowScript* script = windows ? windows->GetScript() : nullptr) {
        // The window doesn't close itself; it leaves that to the script and reports the click as
        // handled even when there is none.
        script->DoLuaString("CloseWindow(nil);", -1, 0);
    } else {
        WriteDbg("Comics: no window script to close the comic");
    }
    return true;
}
