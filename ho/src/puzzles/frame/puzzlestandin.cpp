/*
 * Shows a plain panel with a puzzle's name and a "Close" button. CInit makes the texts that Draw
 * paints and the destructor destroys. A press and release on the button lead to Close, which gives
 * the room back and queues the window and its parent for destruction.
 */
#include "puzzles/frame/puzzlestandin.h"

#include <cstdint>

#include "base/gamewindowmessage.h"
#include "base/supercommanderscript.h"
#include "core/math/color.h"
#include "core/math/urect.h"
#include "core/render/begin2d.h"
#include "core/render/renderer.h"
#include "core/text/textgraphic.h"
#include "core/widgets/image.h"
#include "core/window/windowmanager.h"

// Centred in the 1024 by 768 window: (312 + 712) / 2 = 512 and (284 + 484) / 2 = 384. The button
// must stay inside the panel and shares its middle, x = 512.
TRect const TPuzzleStandIn::kPanel(312, 284, 712, 484);
TRect const TPuzzleStandIn::kCloseButton(452, 410, 572, 454);

namespace {

char const* const kPuzzleStandInFont = "fonts/georgia.mvec";

// The edges must not be negative, as the unsigned casts could not keep them.
TURect PuzzleStandInArea(TRect const& r) {
    return TURect(static_cast<uint32_t>(r.left), static_cast<uint32_t>(r.top), static_cast<uint32_t>(r.right),
                  static_cast<uint32_t>(r.bottom));
}

}  // namespace

TPuzzleStandIn::TPuzzleStandIn(str puzzleName) : mPuzzleName(puzzleName) {
    SetName("PuzzleStandIn");
    SetWindowPos(0, 0);
    SetWindowSize(1024, 768);
}

TPuzzleStandIn::~TPuzzleStandIn() {
    TTextGraphic::Destroy(mNameText);
    TTextGraphic::Destroy(mCloseText);
    // Pairs with the message CInit sends, so the hints come back however the window goes.
    SuperCommanderScript::Send("HintSystemActive(true);", "");
}

void TPuzzleStandIn::CInit() {
    SuperCommanderScript::Send("HintSystemActive(false);", "");
    // Skipped when the parent is missing or is not an image.
    if (TImage* underlay = TWindow::GetCast<TImage>(GetParent())) underlay->SetAlpha(1.0f);
    TColor const white(1.0f, 1.0f, 1.0f, 1.0f);
    unsigned const centred = TTextGraphic::kCenter | TTextGraphic::kVCenter;
    // The text box is 400 by 100, the same size as the rectangle Draw gives it (y 304 to 404), so
    // the name is centred where it is shown.
    mNameText = TTextGraphic::Create(mPuzzleName, static_cast<unsigned>(kPanel.right - kPanel.left), 100,
                                     centred, kPuzzleStandInFont, 32, white);
    mCloseText = TTextGraphic::Create("Close", static_cast<unsigned>(kCloseButton.right - kCloseButton.left),
                                      static_cast<unsigned>(kCloseButton.bottom - kCloseButton.top), centred,
                                      kPuzzleStandInFont, 24, white);
}

void TPuzzleStandIn::Close() {
    if (mClosing) return;
    // Set before anything is sent, so a second call can't post the messages or queue the windows
    // again.
    mClosing = true;
    GameWindowMessage::Send("Action", "GameWindow", "ActivateGameScreen");
    GameWindowMessage::Send("Action", "Gui", "SetRoomButtonsActive", "true");
    if (TWindowManager* windows = TWindowManager::GetInstance()) {
        windows->SafeDestroyWindow(this);
        windows->SafeDestroyWindow(GetParent());
    }
}

void TPuzzleStandIn::Draw() {
    TRenderer* renderer = TRenderer::GetInstance();
    if (!renderer) return;
    TBegin2d block;
    renderer->FillRect(PuzzleStandInArea(kPanel), TColor(0.25f, 0.22f, 0.2f, 1.0f),
                       boost::shared_ptr<TTexture>());
    // The pressed colour stays while the button is held, even if the pointer slides off, because
    // moves don't touch mPressed.
    TColor const button = mPressed ? TColor(0.55f, 0.5f, 0.4f, 1.0f) : TColor(0.45f, 0.4f, 0.32f, 1.0f);
    renderer->FillRect(PuzzleStandInArea(kCloseButton), button, boost::shared_ptr<TTexture>());
    if (mNameText)
        mNameText->Draw(TRect(kPanel.left, kPanel.top + 20, kPanel.right, kPanel.top + 120), 1.0f, 0, 1.0f);
    if (mCloseText) mCloseText->Draw(kCloseButton, 1.0f, 0, 1.0f);
}

bool TPuzzleStandIn::OnMouseDown(TPoint const& point) {
    mPressed = kCloseButton.Contains(point);
    return true;
}

bool TPuzzleStandIn::OnMouseUp(TPoint const& point) {
    // Both ends of the click must be on the button: pressed at (500, 430) and released at (600,
    // 430), it does nothing. Worked out before mPressed is cleared.
    bool const close = mPressed && kCloseButton.Contains(point);
    mPressed = false;
    if (close) Close();
    return true;
}
