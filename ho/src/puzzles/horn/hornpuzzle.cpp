/*
 * Turns two stored strings into a board of horns, plays it and writes it back. Construction fills
 * the places, then the horns that copy them, then the sprites set where the horns stand, so that
 * order must hold. A turn changes only the horns' data; the next Play tick switches the sprites to
 * match and tests for the win. Closing stores the positions in the form that GenerateLevel reads.
 */
#include "puzzles/horn/hornpuzzle.h"

#include <cstdio>
#include <vector>

#include "base/supercommanderscript.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "cursor/overlaycursor.h"
#include "puzzles/frame/digitrow.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzle_skip_button.h"
#include "puzzles/frame/puzzleart.h"
#include "puzzles/frame/puzzleregistry.h"
#include "scene/chapter.h"

namespace {

boost::shared_ptr<TTexture> HornPicture(str const& name) {
    return TPuzzleArt::Picture("Horns", name);
}

char const* const kHornSolvedReport = "SetGlobalState('puzzle.horn','solved');";
// Once this state reads anything but "notspoken", the first remark is passed over and the second
// comes at once.
char const* const kHornFirstDialogState = "horns.firstdialog";

}  // namespace

THornPuzzle::THornPuzzle(chapter* room, bool placed, str hornState, str links)
    : TPuzzleWindow("horn_puzzle", TPoint(288 - 34, 144 - 29), TPoint(714, 552), TVec2(34.0f, 29.0f)) {
    UsePlayStates(kHornSolvedReport, 0.5f);
    mChapter = room;
    mPlaced = placed;
    UseZoom(TVec2(25.0f, 266.0f));

    // Entry 0 is a filler, so the horns are numbered 1 to 6 as in the picture names and the link
    // digits.
    TVec2 const places[kHorns + 1] = {{0.0f, 0.0f},     {4.0f, 199.0f},   {78.0f, 216.0f}, {236.0f, 196.0f},
                                      {320.0f, 196.0f}, {488.0f, 216.0f}, {560.0f, 216.0f}};
    for (int i = 0; i <= kHorns; ++i) mHornPlaces[i] = places[i];
    GenerateLevel(hornState);
    ParseLinks(links);

    // Both positions get a sprite now, hidden; turning a horn later only switches which of the two
    // shows.
    for (int i = 1; i <= kHorns; ++i) {
        for (int p = 1; p <= 2; ++p) {
            char name[32];
            std::snprintf(name, sizeof name, "puzzle_horn_%d_%d", i, p);
            boost::shared_ptr<TSprite> sprite = TPuzzleArt::Corner(
                2, HornPicture(name), static_cast<float>(mHorns[i].x), static_cast<float>(mHorns[i].y));
            sprite->SetVisible(false);
            Root()->AddChild(sprite);
            mHornSprites[i][p] = sprite;
        }
    }
    for (int i = 1; i <= kHorns; ++i)
        if (mHorns[i].present) mHornSprites[i][mHorns[i].position]->SetVisible(true);

    mBackground = TPuzzleArt::Corner(1, HornPicture("horn_puzzle_back"), 0.0f, 0.0f);
    Root()->AddChild(mBackground);

    AddFrame(placed, 30.0f, "horns.help", 0);

    mFirstRemarkPending = true;
    mFirstRemark = "Overlay_Message(\"chapter2_level2_scene5_dialog_horn_puzzle_missing_horn\",6000,false);";
    mSecondRemarkPending = true;
    mSecondRemark =
        "Overlay_Message(\"chapter2_level2_scene5_dialog_horn_puzzle_missing_horn2\",6000,false);";
}

THornPuzzle::~THornPuzzle() = default;

// The row read is counted from 0 and the horns from 1: "0122212" puts horns 1 and 5 in position 1
// and the others in position 2.
void THornPuzzle::GenerateLevel(str hornState) {
    // The stored state comes from the editable preferences: only 1 and 2 are positions.
    std::vector<int> const positions = TDigitRow::Read(hornState, kHorns, 2);
    for (int i = 1; i <= kHorns; ++i) {
        sHorn& horn = mHorns[i];
        horn.x = static_cast<int>(mHornPlaces[i].x);
        horn.y = static_cast<int>(mHornPlaces[i].y);
        horn.width = 80;
        horn.height = 80;
        // The missing horn leaves an 80 x 80 zone at its place, from (4, 199) to (84, 279), that
        // waits for the item. It still gets a position below, since linked horns can turn it
        // unseen.
        if (i == 1 && !mPlaced) {
            horn.present = false;
            mPlaceZone = TRect(horn.x, horn.y, horn.x + 80, horn.y + 80);
        } else {
            horn.present = true;
        }
        horn.position = positions[i - 1] == 1 ? 1 : 2;
    }
}

// Links run one way: "23-1" lets horn 1 turn 2 and 3 and horn 2 turn 1, while horn 3 turns only
// itself. An empty group leaves its horn without links: in "2--4" horn 2 has none and horn 3 turns
// 4.
void THornPuzzle::ParseLinks(str links) {
    for (int i = 0; i <= kHorns; ++i)
        for (int j = 0; j <= kHorns; ++j) mLinks[i][j] = (i == 0 || j == 0) ? -1 : 0;
    int row = 1;
    int const length = static_cast<int>(links.length());
    for (int k = 0; k < length; ++k) {
        str const character = links.substr(static_cast<unsigned>(k), 1);
        if (character == str("-")) {
            ++row;
            continue;
        }
        int const horn = character.to_int();
        // Groups past the sixth horn and digits naming no horn have no place in the table.
        if (row > kHorns || horn < 1 || horn > kHorns) continue;
        mLinks[row][horn] = 1;
    }
}

// Position 1 gives 2 and 2 gives 1. The sound is sent from here, so a press sends it once for each
// horn it turns, linked ones included.
int THornPuzzle::NextState(int position) {
    SuperCommanderScript::Send("PlaySound('horns_puzzle_rotate');", "");
    return position >= 2 ? 1 : position + 1;
}

str THornPuzzle::HornStates() const {
    std::vector<int> positions;
    for (int i = 1; i <= kHorns; ++i) positions.push_back(mHorns[i].position);
    return TDigitRow::Write(positions);
}

void THornPuzzle::StartClosing() {
    ReportState("horn.state", HornStates(), TPuzzleStates::TForm::kScript);
    TPuzzleWindow::StartClosing();
}

// Runs on a press and on a release over the empty place, so the item can be clicked or dropped
// there. Setting mPlaced shuts the zone, which keeps the release after a successful press from
// placing the horn twice. The horn's sprite appears through StateControl on the next tick.
void THornPuzzle::InHandItemCheck() {
    OverlayCursor* cursor = OverlayCursor::GetInstance();
    if (!cursor || !cursor->IsItemInHand() || cursor->GetItemInHand() != str("Horn")) return;
    mPlaced = true;
    if (TPuzzle_Skip_Button* skip = GetFrame()->GetSkipButton()) skip->mSkipAllowed = true;
    mHorns[1].present = true;
    ReportState("horn.placed", "yes", TPuzzleStates::TForm::kScript,
                "ClearHand();RemoveObjectFromInventory('Horn'); ");
}

// Sends at most one remark per call. A pending flag is dropped even when nothing is said, so each
// remark gets one chance per window. Without a chapter the first remark is skipped and the second
// is sent in the same call.
void THornPuzzle::HornMissingDialog() {
    if (mFirstRemarkPending) {
        mFirstRemarkPending = false;
        if (mPlaced) return;
        if (mChapter && mChapter->GetGlobalState(kHornFirstDialogState, "notspoken") == str("notspoken")) {
            SuperCommanderScript::Send(mFirstRemark, "");
            ReportState(kHornFirstDialogState, "spoken");
            return;
        }
    }
    if (mSecondRemarkPending) {
        mSecondRemarkPending = false;
        if (mPlaced) return;
        SuperCommanderScript::Send(mSecondRemark, "");
    }
}

void THornPuzzle::InvisHorn(int i) {
    for (int p = 1; p <= 2; ++p) mHornSprites[i][p]->SetVisible(false);
}

// The missing horn's position counts too: if all six already stand at 1, the win waits only for
// mPlaced and comes on the first tick after the horn is placed.
void THornPuzzle::StateControl() {
    bool allFirst = true;
    for (int i = 1; i <= kHorns; ++i) {
        if (mHorns[i].position != 1) allFirst = false;
        if (!mHorns[i].present) continue;
        InvisHorn(i);
        mHornSprites[i][mHorns[i].position]->SetVisible(true);
    }
    // The positions stay at 1 after the win, so the solved test is what keeps the sound and the
    // win from coming again on later ticks.
    if (mPlaced && !PlayStates()->IsSolved() && allFirst) {
        SuperCommanderScript::Send("PlaySound('horns_puzzle_right_combination');", "");
        PlayStates()->Win();
    }
}

bool THornPuzzle::OnMouseDown(TPoint const& point) {
    TPoint const f = ToField(point);
    // Once solved the puzzle reports and closes by itself: a close taken before the report
    // would leave the solve unreported.
    if (!IsSolved() && PressFrame(f)) return true;
    if (!mPlaced && mPlaceZone.Contains(f)) {
        InHandItemCheck();
        return true;
    }
    // Once the closing has begun the stored positions are final: the field takes no more turns.
    if (PlayStates()->IsSolved() || Zoom()->IsClosing() || Zoom()->IsClosed()) return true;
    for (int i = 1; i <= kHorns; ++i) {
        sHorn& horn = mHorns[i];
        if (!horn.present) continue;
        if (!mHornSprites[i][horn.position]->HitTest(f, TDrawSpec(), 10, -1)) continue;
        horn.position = NextState(horn.position);
        // Links are followed one step only: if 1 turns 2 and 2 turns 3, a press on 1 leaves 3
        // alone. Leaving out j == i keeps a horn listed in its own group from turning straight
        // back.
        for (int j = 1; j <= kHorns; ++j)
            if (j != i && mLinks[i][j] == 1) mHorns[j].position = NextState(mHorns[j].position);
        HornMissingDialog();
    }
    return true;
}

bool THornPuzzle::OnMouseUp(TPoint const& point) {
    TPoint const f = ToField(point);
    GetFrame()->OnMouseUp(f);
    if (!mPlaced && mPlaceZone.Contains(f)) InHandItemCheck();
    return true;
}

bool THornPuzzle::OnMouseMove(TPoint const& point) {
    return GetFrame()->OnMouseMove(ToField(point));
}

void THornPuzzle::Play(float seconds) {
    // Comes first, so that a win found now is already set when the play states are stepped in the
    // same tick.
    StateControl();
    StepPlayStates(seconds);
}

void THornPuzzle::Register(TPuzzleRegistry& registry) {
    registry.Add("horn_puzzle",
                 [](TPuzzleStateReader const& states, TPuzzleInputs& in) {
                     in.flags = {states.Is("horn.placed", "yes")};
                     // The maker below picks these by index: text 0 is the stored positions, text
                     // 1 the links.
                     in.texts = {states.Text("horn.state"), states.Text("puzzle.horn.horns")};
                 },
                 {[](TPuzzleInputs const& in) -> TWindow* {
                     auto text = [&](size_t i) { return i < in.texts.size() ? in.texts[i] : str(); };
                     return new THornPuzzle(in.room, !in.flags.empty() && in.flags[0], text(0), text(1));
                 }});
}
