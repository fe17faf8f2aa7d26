/*
 * Shows a label through a TTextGraphic that the window owns, and turns clicks on links in the text
 * into button commands. Init reads the style, resolves the label and calls Create, which builds
 * the graphic and passes the label to SetText. Until Create has succeeded the graphic is null, and
 * the setters, Draw and the mouse handlers allow for that. A press stores the link's name in
 * mPressedLink, and the release acts only if it lands on the same link.
 */
#include "core/widgets/text.h"

#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/script/luaclamp.h"
#include "core/script/luatable.h"
#include "core/text/stringtable.h"
#include "core/text/textgraphic.h"
#include "core/widgets/button.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "core/window/windowstyle.h"

VELMORA_WINDOW_FACTORY(TText)

namespace {

// Reads the setting by switching it on, which returns the previous state, and then putting that
// state back. It is therefore briefly on during the call.
bool StringTableLookupOn() {
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager) return false;
    bool on = manager->EnableStringTable(true);
    manager->EnableStringTable(on);
    return on;
}

// Only digits and dots count: "1.2.3" passes, while "-5" does not and is looked up. Empty text
// would pass, but the caller has already returned it.
bool IsNumberText(str const& text) {
    for (unsigned int i = 0; i < text.length(); ++i) {
        char c = text[i];
        if (!((c >= '0' && c <= '9') || c == '.')) return false;
    }
    return true;
}

str ResolveLabel(str label) {
    if (label.empty() || !StringTableLookupOn()) return label;
    // A leading '#' marks literal text: "#Quit" becomes "Quit" without a lookup. Only one is
    // removed, and none when the lookup is off.
    if (label[0] == '#') return label.substr(1);
    if (IsNumberText(label)) return label;
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    return strings ? strings->GetString(label, str(), str(), str(), str(), str()) : label;
}

}  // namespace

TText::TText(bool renderTargetPass) {
    if (renderTargetPass) mFlags |= kRenderPass;
}

TText::~TText() {
    // OnMouseMove may have registered this window, and the manager must not keep a pointer to it
    // once it is gone.
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->RemoveMouseListener(this);
    TTextGraphic::Destroy(mGraphic);
    mGraphic = nullptr;
}

void TText::Init(TWindowStyle& style) {
    str font("__DEFAULT");
    int lineHeight = 16;
    TColor colour(0, 1, 0, 1);
    // Entry 1 is the font name, 2 the line height and 3 a colour table; missing entries keep the
    // defaults set above. A colour of {1, 0} thus becomes red 1, green 0, blue 0, alpha 1. Both
    // tables are deleted here after use.
    if (TLuaTable* fontTable = style.GetTable("font")) {
        if (fontTable->IsTable()) {
            font = fontTable->GetString(1.0, font);
            lineHeight = ClampedToType<int>(fontTable->GetNumber(2.0, lineHeight));
            if (TLuaTable* c = fontTable->GetTable(3.0)) {
                if (c->IsTable()) {
                    colour = TColor(static_cast<float>(c->GetNumber(1.0, colour.r)),
                                    static_cast<float>(c->GetNumber(2.0, colour.g)),
                                    static_cast<float>(c->GetNumber(3.0, colour.b)),
                                    static_cast<float>(c->GetNumber(4.0, colour.a)));
                }
                delete c;
            }
        }
        delete fontTable;
    }
    if (lineHeight == 0) lineHeight = 12;

    str name = style.GetString("name", str());
    str label = ResolveLabel(style.GetString("label", str()));
    int defaultFlags = style.GetInt("defflags", 0);
    // "flags" replaces "defflags" as a whole; the two are not combined.
    int flags = style.GetInt("flags", defaultFlags);
    int padding = style.GetInt("padding", 0);
    float rotation = static_cast<float>(style.GetNumber("rotation", 0));
    int originX = style.GetInt("rotationOriginX", 0);
    int originY = style.GetInt("rotationOriginY", 0);
    int rotationAlign = style.GetInt("rotationAlign", 0);

    TWindow::Init(style);
    // The size is checked only after the base Init. With a zero side no graphic is made, and the
    // window shows nothing.
    if (GetWindowWidth() == 0 || GetWindowHeight() == 0) {
        WriteDbg("ERROR: Attempting to create text window of size(0,0): named '%s', label '%s'", name.c_str(),
                 label.c_str());
        return;
    }
    mPadding = padding;
    Create(label, static_cast<unsigned>(GetWindowWidth()), static_cast<unsigned>(GetWindowHeight()),
           static_cast<unsigned>(flags), font.c_str(), static_cast<unsigned>(lineHeight), colour);
    if (rotation != 0.0f && mGraphic) {
        int width = GetWindowWidth();
        int height = GetWindowHeight();
        // Bits 1 and 2 of rotationAlign steer the x origin, bits 4 and 8 the y origin: a value of
        // 5 sets the first switch of each. FixSize works on local copies, so the window's own size
        // is untouched.
        FixSize(&originX, &width, kWidthAxis, (rotationAlign & 1) != 0, (rotationAlign & 2) != 0, false);
        FixSize(&originY, &height, kHeightAxis, (rotationAlign & 4) != 0, (rotationAlign & 8) != 0, false);
        // A negative origin is raised to 0, since the cast to unsigned would turn it into a huge
        // number.
        mGraphic->SetRotation(rotation, static_cast<unsigned>(originX < 0 ? 0 : originX),
                              static_cast<unsigned>(originY < 0 ? 0 : originY));
    }
}

bool TText::Create(str text, unsigned int width, unsigned int height, unsigned int flags, char const* font,
                   unsigned int lineHeight, TColor const& colour) {
    // A zero side is refused before anything is destroyed, so an existing graphic survives the
    // failed call.
    if (width == 0 || height == 0) return false;
    TTextGraphic::Destroy(mGraphic);
    // The graphic starts empty and SetText fills it, so the first text takes the same path as
    // later ones.
    mGraphic = TTextGraphic::Create(str(), width, height, flags, font, lineHeight, colour);
    SetWindowSize(width, height);
    SetText(text);
    return true;
}

void TText::SetText(str text) {
    if (!mGraphic || text == mGraphic->mText) return;
    mGraphic->SetText(text);
    // Every change is drawn at the next frame, also one from an empty text.
    TWindowManager::InvalidateCurrentScreen();
}

str TText::GetText() {
    return mGraphic ? mGraphic->mText : str();
}

void TText::GetTextBounds(TRect* bounds) {
    if (!bounds) return;
    if (!mGraphic) {
        *bounds = TRect();
        return;
    }
    mGraphic->GetTextBounds(bounds, 1.0f);
}

void TText::SetColor(TColor const& colour) {
    if (!mGraphic) return;
    TColor const& old = mGraphic->mColor;
    if (old.r == colour.r && old.g == colour.g && old.b == colour.b && old.a == colour.a) return;
    mGraphic->SetColor(colour);
    TWindowManager::InvalidateCurrentScreen();
}

void TText::Draw() {
    TRenderer* renderer = TRenderer::GetInstance();
    if (!mGraphic || !renderer) return;
    // A 2D block opened by someone else stays open.
    bool began = renderer->Begin2d();
    mGraphic->Draw(TVec2(0, 0), static_cast<unsigned>(GetWindowHeight()), mScale, mPadding, mAlpha);
    if (began) renderer->End2d();
}

void TText::SetScroll(float fraction, float) {
    if (!mGraphic) return;
    int maxScroll = mGraphic->GetMaxScroll(mScale, mPadding);
    // The fraction runs from 0 at the top to 1 at the end including the margin: with a maximum of
    // 300 and a margin of 20, 0.5 gives 160. The fraction is not clamped here.
    mGraphic->mScroll = (static_cast<float>(maxScroll) + mScrollMargin) * fraction;
    TWindowManager::InvalidateCurrentScreen();
}

bool TText::OnMouseDown(TPoint const& point) {
    if (!mGraphic) return false;
    // An empty name stands for no link, so this also forgets an earlier press.
    mPressedLink = mGraphic->Pick(point, mPadding);
    return !mPressedLink.empty();
}

bool TText::OnMouseUp(TPoint const& point) {
    if (mPressedLink.empty()) return false;
    // Copied and cleared first, so that every way out below ends the press, and before any command
    // runs.
    str pressed = mPressedLink;
    mPressedLink = str();
    str under = mGraphic ? mGraphic->Pick(point, mPadding) : str();
    // Releasing elsewhere cancels the command, but the release still counts as handled.
    if (under != pressed) return true;
    TModalWindow* modal = FindParentModal();
    // The link's text is the name of a window inside the enclosing modal window, and only a
    // TButton there can be triggered.
    TWindow* target = modal ? modal->GetChildWindow(pressed, -1) : nullptr;
    if (!target) {
        WriteDbg("ERROR: Command window %s not found", pressed.c_str());
    } else if (TButton* button = GetCast<TButton>(target)) {
        button->DoCommand();
    } else {
        WriteDbg("ERROR: Command window %s not a derived class of TButton", pressed.c_str());
    }
    return true;
}

bool TText::OnMouseMove(TPoint const& point) {
    // A redraw and the listener are needed only when Rollover returns true; other moves are
    // reported as not handled.
    if (!mGraphic || !mGraphic->Rollover(&point, mPadding)) return false;
    TWindowManager::InvalidateCurrentScreen();
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->AddMouseListener(this);
    return true;
}

bool TText::OnMouseLeave() {
    if (mGraphic) {
        // A null point stands for a pointer that is no longer over the text. The listener added in
        // OnMouseMove is removed below, even without a graphic.
        mGraphic->Rollover(nullptr, mPadding);
        TWindowManager::InvalidateCurrentScreen();
    }
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->RemoveMouseListener(this);
    return true;
}
