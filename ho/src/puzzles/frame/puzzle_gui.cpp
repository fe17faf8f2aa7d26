/*
 * Builds the puzzle frame from a border sprite, a help picture and three buttons, and turns each
 * press into one answer for the owning puzzle. Places come from a small table indexed by frame
 * kind and are shifted by the frame position. The help picture hangs under the border sprite, so
 * it enters and leaves the holder together with it. A press is offered to the help button, the
 * open help picture, the skip button and the close button in that order, and the first to claim it
 * decides the answer.
 */
#include "puzzles/frame/puzzle_gui.h"

#include "core/base/debug.h"
#include "core/math/vec3.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "puzzles/frame/puzzle_skip_button.h"
#include "puzzles/frame/puzzleart.h"
#include "puzzles/frame/puzzlehelp.h"
#include "ui/puzzle_button.h"

namespace {

// Button places and the border picture of one frame kind, as offsets from the frame position.
struct TPuzzleFrameLayout {
    char const* border;
    TPoint close;
    TPoint skip;
    TPoint help;
};

TPuzzleFrameLayout const* PuzzleFrameLayoutOf(int kind) {
    static TPuzzleFrameLayout const layouts[] = {
        {"window_brdr", TPoint(636, 16), TPoint(636, 469), TPoint(16, 478)},
        {"window_brdr2", TPoint(796, 9), TPoint(796, 591), TPoint(19, 595)},
    };
    // Other kinds give null instead of reading past the two entries, so callers must test the
    // result.
    return kind == 0 || kind == 1 ? &layouts[kind] : nullptr;
}

boost::shared_ptr<TTexture> PuzzleFramePicture(str const& name) {
    return TPuzzleArt::Picture("TPuzzle_Gui", name);
}

// Placed by its top-left corner, normal blending.
void PlacePuzzleFrameSprite(TSprite& sprite, float x, float y) {
    sprite.mDrawSpec.mMatrix[2] = TVec3(x, y, 1.0f);
    sprite.mDrawSpec.mCenter = TVec2(0, 0);
    // With the centre in use and set to (0, 0), the matrix translation lands on the top-left
    // corner.
    sprite.mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    sprite.mDrawSpec.mBlendMode = 0;
}

}  // namespace

TPuzzle_Gui::TPuzzle_Gui(TPoint position, bool skipAllowed, float skipChargeSeconds, str helpPicture,
                         int frameKind)
    : mFrameKind(frameKind), mPosition(position) {
    // The help picture lies over the play field, under the border picture.
    mHelp = std::make_unique<TPuzzleHelp>(helpPicture, TVec2(34.0f, 29.0f), -1);
    // Must follow the creation of mHelp, because it hangs the help sprite under the border.
    mInit_Graphic();

    TPuzzleFrameLayout const* layout = PuzzleFrameLayoutOf(frameKind);
    // Adds the frame position to a table offset: a frame of kind 0 at (100, 50) puts its close
    // button at (736, 66). Without a layout the frame position is ignored too.
    auto const place = [&](TPoint offset) {
        return layout ? TPoint(position.x + offset.x, position.y + offset.y) : TPoint(0, 0);
    };
    mSkipButton = std::make_unique<TPuzzle_Skip_Button>(place(layout ? layout->skip : TPoint()), skipAllowed,
                                                        skipChargeSeconds);
    mCloseButton = std::make_unique<TPuzzle_Button>(place(layout ? layout->close : TPoint()), "b_close_0",
                                                    "b_close_1", TPuzzle_Button::kNoText);
    mHelpButton = std::make_unique<TPuzzle_Button>(place(layout ? layout->help : TPoint()), "b_help_0",
                                                   "b_help_1", TPuzzle_Button::kNoText);
}

// Defined here because the header only declares the classes held by the unique_ptrs, and deleting
// them needs their full definitions.
TPuzzle_Gui::~TPuzzle_Gui() {
    mHelp.reset();
    mSkipButton.reset();
    mCloseButton.reset();
    mHelpButton.reset();
}

void TPuzzle_Gui::mInit_Graphic() {
    TPuzzleFrameLayout const* layout = PuzzleFrameLayoutOf(mFrameKind);
    if (!layout) WriteDbg("TPuzzle_Gui: frame kind %d has no border picture", mFrameKind);
    // An unknown kind still gets a sprite, only without a texture, since the help picture needs a
    // parent and AddToSpriteHolder needs something to add.
    mBorderSprite =
        TSprite::Create(0, layout ? PuzzleFramePicture(layout->border) : boost::shared_ptr<TTexture>());
    PlacePuzzleFrameSprite(*mBorderSprite, static_cast<float>(mPosition.x), static_cast<float>(mPosition.y));
    mBorderSprite->AddChild(mHelp->GetSprite());
}

void TPuzzle_Gui::AddToSpriteHolder(boost::shared_ptr<TSprite>* holder) {
    if (!holder || !*holder) return;
    (*holder)->AddChild(mBorderSprite);
    mSkipButton->AddToSpriteHolder(holder);
    mCloseButton->AddToSpriteHolder(holder);
    mHelpButton->AddToSpriteHolder(holder);
}

void TPuzzle_Gui::RemoveFromSpriteHolder(boost::shared_ptr<TSprite>* holder) {
    if (!holder || !*holder) return;
    // Only the border itself is taken out of the holder; the help sprite stays its child, so the
    // frame can be added again later.
    mSkipButton->RemoveFromSpriteHolder(holder);
    mCloseButton->RemoveFromSpriteHolder(holder);
    mHelpButton->RemoveFromSpriteHolder(holder);
    (*holder)->RemoveChild(mBorderSprite);
}

void TPuzzle_Gui::Draw() {
    mSkipButton->Draw();
    mCloseButton->Draw();
    mHelpButton->Draw();
}

str const& TPuzzle_Gui::GetHelpState() const {
    return mHelp->GetState();
}

float TPuzzle_Gui::GetHelpAlpha() const {
    return mHelp->GetAlpha();
}

bool TPuzzle_Gui::IsOpenedByHintButton() const {
    return mHelp->IsOpenedByHintButton();
}

boost::shared_ptr<TSprite> const& TPuzzle_Gui::GetHelpSprite() const {
    return mHelp->GetSprite();
}

bool TPuzzle_Gui::Update(float seconds) {
    // The skip button goes on charging while the help picture is open, because this does not
    // depend on the help's state.
    mSkipButton->UpdateTimer(seconds);
    return mHelp->Update(seconds);
}

int TPuzzle_Gui::OnMouseDown(TPoint const& point) {
    int result = kForPuzzle;
    // Tested before the open picture, so that pressing the help button reaches its toggle and not
    // the plain hide below.
    if (mHelpButton->OnMouseDown(point)) {
        HelpPressed();
        result = kUsedByFrame;
    } else if (!mHelp->IsHidden()) {
        // Any press first hides the help picture and goes no further.
        HelpOff();
        result = kUsedByFrame;
    }
    // Every button sees the press, whatever came before.
    int const skip = mSkipButton->OnMouseDown(point);
    // The test on result keeps the first claim: with the help picture open, a press on the skip
    // button answers kUsedByFrame, not kSkip.
    if (skip == 1 && result == kForPuzzle) {
        HelpOff();
        result = kSkip;
    } else if (skip == 2 && result == kForPuzzle) {
        // A refused skip is still used up, so the press does not fall through to the play field.
        HelpOff();
        result = kUsedByFrame;
    }
    // The button call stands left of the && so that it runs even when the press is already
    // claimed.
    if (mCloseButton->OnMouseDown(point) && result == kForPuzzle) {
        HelpOff();
        result = kClose;
    }
    return result;
}

int TPuzzle_Gui::OnMouseUp(TPoint const& point) {
    mSkipButton->OnMouseUp(point);
    mCloseButton->OnMouseUp(point);
    mHelpButton->OnMouseUp(point);
    return 0;
}

bool TPuzzle_Gui::OnMouseMove(TPoint const& point) {
    bool over = mSkipButton->OnMouseMove(point) != 0;
    // The call comes before "|| over"; the other way round, short-circuiting would keep the move
    // from this button once an earlier one was hit.
    over = mCloseButton->OnMouseMove(point) != 0 || over;
    over = mHelpButton->OnMouseMove(point) != 0 || over;
    return over;
}

void TPuzzle_Gui::HelpPressed() {
    mHelp->Pressed();
}

void TPuzzle_Gui::HelpOff() {
    mHelp->Off();
}

void TPuzzle_Gui::HelpActive() {
    mHelp->HelpActive();
}

void TPuzzle_Gui::NewHelpTexture(str helpPicture) {
    mHelp->NewPicture(helpPicture);
}
