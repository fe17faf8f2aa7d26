/*
 * Shows the found item as a small tree of sprites whose fades, waiting and end are steered by
 * three flags. Animate raises mAlpha until mWaiting is set, a press then trades mWaiting for
 * mFadingOut, and the last step of the fade sends the Lua line that the constructor composed. Draw
 * gives that one alpha to the panel, the button and both texts, so they fade together. The
 * platform's texture refresh comes back through mRefreshTask, which is why the button has to exist
 * before the task is registered.
 */
#include "hud/pickupwindow.h"

#include "base/resourcemanager.h"
#include "base/supercommanderscript.h"
#include "base/texttexture.h"
#include "base/texturerefreshtask.h"
#include "core/base/debug.h"
#include "core/math/rect.h"
#include "core/platform/platform.h"
#include "core/render/begin2d.h"
#include "core/script/luatext.h"
#include "core/sprite/sprite.h"
#include "core/text/stringtable.h"
#include "core/text/textgraphic.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "hud/okbutton.h"

namespace {

TColor const kPickUpWhite(1.0f, 1.0f, 1.0f, 1.0f);

// A missing manager or picture gives a null pointer and not an error, so the callers below test
// the texture before they use it.
boost::shared_ptr<TTexture> PickUpTexture(str const& name) {
    TResourceManager* resources = TResourceManager::PeekInstance();
    boost::shared_ptr<TTexture> texture =
        resources ? resources->GetTexture(name) : boost::shared_ptr<TTexture>();
    if (!texture) WriteDbg("Pick-up window: no picture \"%s\" in the loaded resource groups", name.c_str());
    return texture;
}

// Without a platform or string table the label itself is shown, so the dialog still has words.
str PickUpString(char const* label) {
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    return strings ? strings->GetString(label) : str(label);
}

}  // namespace

// LuaQuoted supplies the quotes, so an item called lamp begins the line with
// AddItemToInventory("lamp");NotifyItemPicked("lamp"); and a name holding a quote cannot end the
// string early.
str TPickUpWindow::HandOverScript(str const& itemName) {
    str const name = LuaQuoted(itemName, '"');
    return "AddItemToInventory(" + name + ");NotifyItemPicked(" + name +
           ");Wait(1000,true); coroutine.yield();";
}

TPickUpWindow::TPickUpWindow(str itemName, str text, str textureName, TWindow* parent)
    : mPanel(TSprite::Create(0, PickUpTexture("menu_2"))),
      mPicture(TSprite::Create(2, PickUpTexture(textureName))),
      mCell(TSprite::Create(1, PickUpTexture("pickupwindow.cell"))),
      mPanelPosition(258.0f, 213.0f) {
    SetWindowPos(0, 0);
    SetWindowSize(1024, 768);
    TWindowManager* windows = TWindowManager::GetInstance();
    if (!parent && windows) parent = windows->GetTopModalWindow();
    if (parent) parent->AdoptChild(this, true);

    mText = TTextGraphic::Create(text, 180, 57, 5, "fonts/times.mvec", 18, kPickUpWhite);
    mTitle = TTextGraphic::Create(PickUpString("item_dialog_label"), 160, 29, 5, "fonts/times.mvec", 20,
                                  kPickUpWhite);

    // With the centre at (0, 0) the panel's position is its top left corner, the origin that the
    // button and text offsets count from.
    mPanel->mDrawSpec.mFlags |= TDrawSpec::kUseCenter;
    mPanel->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    mPanel->mDrawSpec.mMatrix[2] = TVec3(mPanelPosition.x, mPanelPosition.y, 1.0f);
    float const width = mPanel->mTexture ? static_cast<float>(mPanel->mTexture->GetWidth()) : 0.0f;
    float const height = mPanel->mTexture ? static_cast<float>(mPanel->mTexture->GetHeight()) : 0.0f;
    // The cell and the picture are children of the panel, so this is relative to its corner: a
    // panel of 500 by 300 puts both at (245, 150).
    TVec3 const middle(width / 2.0f - 5.0f, height / 2.0f, 1.0f);
    mCell->mDrawSpec.mMatrix[2] = middle;
    mPicture->mDrawSpec.mMatrix[2] = middle;
    mPanel->AddChild(mCell);
    mPanel->AddChild(mPicture);

    if (OverlayCursor* cursor = OverlayCursor::overlayCursor)
        cursor->CursorChange(OverlayCursor::kCursorNormal);
    mScript = HandOverScript(itemName);

    mOkButton = std::make_unique<TOkButton>();
    mOkButton->SetType(0);
    mOkButton->SetPos(static_cast<int>(mPanelPosition.x + 185.0f),
                      static_cast<int>(mPanelPosition.y + 232.0f));
    mOkButton->SetPush(false);
    mOkButton->mEnabled = true;
    RefreshTextures();

    mRefreshTask = std::make_unique<TTextureRefreshTask>(this);
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->AdoptTextureRefreshListener(mRefreshTask.get());
}

TPickUpWindow::~TPickUpWindow() {
    mOkButton.reset();
    TTextGraphic::Destroy(mText);
    mText = nullptr;
    TTextGraphic::Destroy(mTitle);
    mTitle = nullptr;
    if (TWindow* parent = GetParent()) parent->OrphanChild(this);
    NotifyPapa();
    // The platform was given a bare pointer, so it has to let go of the task before the task is
    // freed.
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->OrphanTextureRefreshListener(mRefreshTask.get());
    mRefreshTask.reset();
}

// Draws the OK caption onto the button's pictures, the "ok_down" one for image 0 and the "ok_over"
// one for images 1 to 3. A null picture is passed on as it is and never reaches GetTextTexture.
void TPickUpWindow::RefreshTextures() {
    str const caption = "<outline color='322107' size=1>" + PickUpString("ok") + "</outline>";
    TVec2 const offset(0.0f, 8.0f);
    boost::shared_ptr<TTexture> const down = PickUpTexture("pickupwindow.ok_down");
    boost::shared_ptr<TTexture> const over = PickUpTexture("pickupwindow.ok_over");
    boost::shared_ptr<TTexture> const normal =
        down ? GetTextTexture(caption, offset, down, 20, kPickUpWhite, 1, "fonts/georgia.mvec") : down;
    boost::shared_ptr<TTexture> const hover =
        over ? GetTextTexture(caption, offset, over, 20, kPickUpWhite, 1, "fonts/georgia.mvec") : over;
    mOkButton->SetImg(normal, 0);
    for (int index : {1, 2, 3}) mOkButton->SetImg(hover, index);
}

// The first call only notes the time, so a delay between construction and the first frame does not
// jump the fade. After that a frame of 50 ms changes the alpha by 0.15, and a whole fade takes a
// third of a second.
bool TPickUpWindow::Animate() {
    TWindowManager::InvalidateCurrentScreen();
    uint32_t const now = GetTaskTime();
    if (!mStarted) {
        mStartTime = now;
        mLastTime = now;
        mStarted = true;
        return true;
    }
    float const dt = static_cast<float>((now - mLastTime) / 1000.0);
    mLastTime = now;
    if (mFadingIn) {
        mAlpha += kFadeRate * dt;
        if (mAlpha >= 1.0f) {
            mAlpha = 1.0f;
            mFadingIn = false;
            mWaiting = true;
        }
    } else if (!mWaiting && mFadingOut) {
        mAlpha -= kFadeRate * dt;
        if (mAlpha <= 0.0f) {
            mAlpha = 0.0f;
            // Sent at alpha 0, on the same call that returns false, so the item is handed over
            // once and after the dialog has faded from view.
            SuperCommanderScript::Send(mScript, str());
            return false;
        }
    }
    return true;
}

void TPickUpWindow::Draw() {
    TBegin2d block;
    mPanel->mDrawSpec.mMatrix[2] = TVec3(mPanelPosition.x, mPanelPosition.y, 1.0f);
    mPanel->mDrawSpec.mAlpha = mAlpha;
    mPanel->Draw(TDrawSpec(), -1);
    mOkButton->SetAlpha(mAlpha, true, true, true);
    mOkButton->Draw();
    int const x = static_cast<int>(mPanelPosition.x);
    int const y = static_cast<int>(mPanelPosition.y);
    // The box is 180 by 57, the size the text was created with; the title's box below matches its
    // 160 by 29 in the same way.
    if (mText) mText->Draw(TRect(x + 161, y + 61, x + 341, y + 118), 1.0f, 0, mAlpha);
    if (mTitle) mTitle->Draw(TRect(x + 170, y + 22, x + 330, y + 51), 1.0f, 0, mAlpha);
}

// A panel without a picture is never hit, so a press anywhere then counts as outside and closes
// the dialog.
bool TPickUpWindow::OnPanel(TPoint const& point) {
    return mPanel->mTexture && mPanel->HitTest(point, TDrawSpec(), 10, -1);
}

bool TPickUpWindow::OnMouseDown(TPoint const& point) {
    // During both fades mWaiting is false: the press is swallowed, and a second one cannot start
    // the fade-out again.
    if (!mWaiting) return true;
    if (mOkButton->OnMouseDown(point) || !OnPanel(point)) {
        mWaiting = false;
        mFadingOut = true;
    }
    return true;
}

bool TPickUpWindow::OnMouseUp(TPoint const& point) {
    mOkButton->OnMouseUp(point);
    return true;
}

bool TPickUpWindow::OnMouseMove(TPoint const& point) {
    mOkButton->OnMouseMove(point);
    if (!OnPanel(point)) return false;
    if (OverlayCursor* cursor = OverlayCursor::overlayCursor) cursor->FlushZones();
    return true;
}
