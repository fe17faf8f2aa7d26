/*
 * The common body of a puzzle window: it owns the clock, the root sprite, the play states and, if
 * asked for, a zoom and a frame. Each tick goes through the frame, then the zoom, then the play
 * states, and an earlier stage can keep the tick from the later ones. A solve or a close request
 * only starts the zoom's closing; once the zoom reports itself closed, Close sends the results and
 * removes the window.
 */
#include "puzzles/frame/puzzlewindow.h"

#include <utility>

#include "base/supercommanderscript.h"
#include "core/render/begin2d.h"
#include "core/sprite/sprite.h"
#include "core/widgets/image.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzleclock.h"
#include "puzzles/frame/puzzleclosing.h"
#include "puzzles/frame/puzzleplaystate.h"
#include "puzzles/frame/puzzlezoom.h"

TPuzzleWindow::TPuzzleWindow(char const* name, TPoint position, TPoint size, TVec2 field)
    : mField(field),
      mClock(std::make_unique<TPuzzleClock>(this)),
      mRoot(TSprite::Create(0)),
      mPlay(std::make_unique<TPuzzlePlayState>(str(), 0.0f)) {
    // The hint button shows the puzzle's help instead while it is open.
    SuperCommanderScript::Send("HintSystemActive(false);", "");
    SetName(name);
    SetWindowPos(position.x, position.y);
    SetWindowSize(size.x, size.y);
}

TPuzzleWindow::~TPuzzleWindow() {
    DropFrame();
    SuperCommanderScript::Send("HintSystemActive(true);", "");
}

void TPuzzleWindow::UseZoom(TVec2 anchor, bool fadesRoot) {
    // Needed before StartOnBackdrop, which hands the backdrop only to a zoom that already exists.
    mZoom = std::make_unique<TPuzzleZoom>(mRoot, mField, anchor);
    mZoom->SetFadesRoot(fadesRoot);
}

void TPuzzleWindow::AddFrame(bool skipAllowed, float skipChargeSeconds, str helpPicture, int frameKind,
                             int holderLayer, boost::shared_ptr<TSprite> parent) {
    // The window's top-left corner in field coordinates: a field at (100, 50) puts the frame at
    // (-100, -50).
    AddFrameAt(TPoint(-static_cast<int>(mField.x), -static_cast<int>(mField.y)), skipAllowed,
               skipChargeSeconds, std::move(helpPicture), frameKind, holderLayer, std::move(parent));
}

void TPuzzleWindow::AddFrameAt(TPoint position, bool skipAllowed, float skipChargeSeconds, str helpPicture,
                               int frameKind, int holderLayer, boost::shared_ptr<TSprite> parent) {
    mFrame = std::make_unique<TPuzzle_Gui>(position, skipAllowed, skipChargeSeconds, std::move(helpPicture),
                                           frameKind);
    mFrameHolder = TSprite::Create(holderLayer);
    mFrame->AddToSpriteHolder(&mFrameHolder);
    (parent ? parent : mRoot)->AddChild(mFrameHolder);
}

void TPuzzleWindow::DropFrame() {
    // The frame leaves the holder while both still exist; only then is it destroyed.
    if (mFrame) mFrame->RemoveFromSpriteHolder(&mFrameHolder);
    mFrame.reset();
}

void TPuzzleWindow::UsePlayStates(str solvedReport, float reportDelay) {
    // A fresh object starts again from state 0, so any progress or solve in the old one is lost.
    mPlay = std::make_unique<TPuzzlePlayState>(std::move(solvedReport), reportDelay);
}

void TPuzzleWindow::Init(TWindowStyle& style) {
    TWindow::Init(style);
    mClock->Start();
}

void TPuzzleWindow::CInit() {
    StartOnBackdrop();
}

void TPuzzleWindow::StartOnBackdrop() {
    // Started again after Init, so that the time spent before the window sat over the room doesn't
    // count in the first tick.
    mClock->Start();
    if (mZoom) mZoom->SetBackdrop(Backdrop());
}

TImage* TPuzzleWindow::Backdrop() const {
    return TWindow::GetCast<TImage>(GetParent());
}

float TPuzzleWindow::TickClock() {
    return mClock->Tick();
}

bool TPuzzleWindow::StepFrame(float seconds) {
    return !mFrame || mFrame->Update(seconds);
}

bool TPuzzleWindow::StepZoom(float seconds) {
    if (!mZoom) return false;
    // A zoom still moving uses up the tick, so the puzzle doesn't play meanwhile. While
    // HoldsClosing is true StepOut isn't called, and the tick can pass on to the play states.
    if (mZoom->StepIn(seconds) || (!HoldsClosing() && mZoom->StepOut(seconds))) return true;
    if (!mZoom->IsClosed()) return false;
    Close();
    return true;
}

void TPuzzleWindow::StepPlayStates(float seconds) {
    if (mPlay->Step(seconds)) StartClosing();
}

bool TPuzzleWindow::OnTaskAnimate() {
    float const seconds = TickClock();
    // A frame whose Update gives false stops the zoom and the play for this tick.
    if (!StepFrame(seconds)) return true;
    if (StepZoom(seconds)) return true;
    Play(seconds);
    return true;
}

void TPuzzleWindow::Play(float seconds) {
    StepPlayStates(seconds);
}

void TPuzzleWindow::ReportResults() {
    // A puzzle closed unsolved, or one without a solved text, sends nothing here.
    if (mPlay->HasReport() && mPlay->IsSolved()) ReportState("Blank_puzzle", "yes");
}

void TPuzzleWindow::StartClosing() {
    if (mZoom) mZoom->StartClosing();
}

void TPuzzleWindow::Skip() {
    // Not closed at once: with no report delay the next step marks it solved, and the one after
    // that returns true and starts the closing.
    mPlay->Win();
}

void TPuzzleWindow::CloseRequested() {
    StartClosing();
}

bool TPuzzleWindow::PressFrame(TPoint const& field) {
    if (!mFrame) return false;
    switch (mFrame->OnMouseDown(field)) {
        case TPuzzle_Gui::kClose:
            CloseRequested();
            return true;
        case TPuzzle_Gui::kSkip:
            Skip();
            return true;
        case TPuzzle_Gui::kUsedByFrame:
            return true;
        default:
            // The frame had no use for the press, so the caller may give it to the puzzle.
            return false;
    }
}

void TPuzzleWindow::Draw() {
    if (mZoom) {
        // Nothing is drawn while the zoom is pending; after that it places the sprites before each
        // drawing.
        if (mZoom->IsPending()) return;
        mZoom->Place();
    }
    DrawPuzzle();
}

void TPuzzleWindow::DrawPuzzle() {
    TBegin2d scope;
    if (mFrame) mFrame->Draw();
    mRoot->Draw(TDrawSpec(), -1);
}

void TPuzzleWindow::Close() {
    // The results and the closing messages must go out once, however often this is called.
    if (mCloseDone) return;
    mCloseDone = true;
    StopWindowAnimation();
    // Results go before Finish, so they are posted ahead of the message that gives the room back.
    ReportResults();
    TPuzzleClosing::Finish(this);
}

bool TPuzzleWindow::IsOpen() const {
    return mZoom && mZoom->IsOpen() && !mCloseDone;
}

bool TPuzzleWindow::IsSolved() const {
    return mPlay->IsSolved();
}

bool TPuzzleWindow::IsClosing() const {
    return mZoom && mZoom->IsClosing();
}

TPoint TPuzzleWindow::ToField(TPoint const& point) const {
    // The field's offset is cut to whole pixels, as in AddFrame, so presses and the frame's
    // position agree.
    return TPoint(point.x - static_cast<int>(mField.x), point.y - static_cast<int>(mField.y));
}

void TPuzzleWindow::ReportState(str const& name, str const& value, TPuzzleStates::TForm form,
                                str const& scriptBefore) {
    TPuzzleStates::Report(name, value, form, scriptBefore);
}
