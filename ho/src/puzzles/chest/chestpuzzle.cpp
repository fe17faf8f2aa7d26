/*
 * Runs the lock from stored digits to reported result. The constructor brings the three stored
 * numbers into range, sets the drums and checks them at once; after that a click turns whichever
 * drums it hits and checks again. Reaching the combination marks the play state solved, which
 * stops further turning. ReportResults writes the digits back so that the next opening can start
 * from them.
 */
#include "puzzles/chest/chestpuzzle.h"

#include "base/supercommanderscript.h"
#include "core/base/debug.h"
#include "core/base/str.h"
#include "core/math/vec3.h"
#include "core/render/begin2d.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/widgets/image.h"
#include "core/window/windowanim.h"
#include "core/window/windowmanager.h"
#include "puzzles/chest/baraban.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzleart.h"
#include "puzzles/frame/puzzleplaystate.h"
#include "puzzles/frame/puzzleregistry.h"

namespace {

char const* const kChestDrumStates[TChestPuzzle::kDrums] = {"bg4.chest.a", "bg4.chest.b", "bg4.chest.c"};

}  // namespace

int TChestPuzzle::DrumNumber(int stored) {
    // The remainder in C++ keeps the sign, hence the second step: -3 gives -3, then 7, and stays
    // 7. The outer remainder is for numbers such as 20, which would otherwise end as 10.
    return ((stored % 10) + 10) % 10;
}

TChestPuzzle::TChestPuzzle(int a, int b, int c)
    : TPuzzleWindow("Chest", TPoint(288 - 34, 144 - 29), TPoint(714, 552), TVec2(34.0f, 29.0f)) {
    UseZoom(TVec2(227.0f, 407.0f));
    // The open chest shows for a second before it zooms out.
    UsePlayStates(str(), 1.0f);

    static TVec2 const places[kDrums] = {{203, 258}, {286, 240}, {365, 226}};
    // Drums are numbered from 1 in their picture names but from 0 in the array.
    for (int i = 0; i < kDrums; ++i) mDrums[i] = std::make_unique<TBaraban>(i + 1, places[i]);
    mBackground = TPuzzleArt::Corner(0, TPuzzleArt::Picture("Chest", "puzzle.bg.jpg"), 0.0f, 0.0f);
    Root()->AddChild(mBackground);
    for (auto const& drum : mDrums) Root()->AddChild(drum->GetSprite());

    int const stored[kDrums] = {a, b, c};
    for (int i = 0; i < kDrums; ++i) {
        if (stored[i] < 0 || stored[i] > 9)
            WriteDbg("Chest: drum %d stored as %d, shown as %d", i + 1, stored[i], DrumNumber(stored[i]));
        mDrums[i]->SetNum(DrumNumber(stored[i]));
    }
    // Drums stored at the combination solve the lock as soon as it is built, with the open sound.
    Check();

    AddFrame(true, 30.0f, "chest.help", 0);
}

TChestPuzzle::~TChestPuzzle() = default;

void TChestPuzzle::Check() {
    // The first drum that differs ends the check, so 3-4-8 gets as far as the third drum and
    // changes nothing.
    for (int i = 0; i < kDrums; ++i)
        if (mDrums[i]->GetNum() != mCombination[i]) return;
    PlayStates()->Solve();
    SuperCommanderScript::Send("PlaySound('chest_open_sound');", "");
}

void TChestPuzzle::Skip() {
    // Solves without touching the drums, so the digits reported later are those they stood at, not
    // the combination.
    PlayStates()->Solve();
    StartClosing();
}

void TChestPuzzle::ReportResults() {
    // The digits are reported whether or not the lock was solved; only the solved state depends on
    // it.
    for (int i = 0; i < kDrums; ++i)
        ReportState(kChestDrumStates[i], str::getFormatted("%d", mDrums[i]->GetNum()));
    if (IsSolved()) ReportState("sundukpuzzle", "solved");
}

// The frame's buttons choose their pictures after the field is drawn.
void TChestPuzzle::DrawPuzzle() {
    TBegin2d scope;
    Root()->Draw(TDrawSpec(), -1);
    GetFrame()->Draw();
}

bool TChestPuzzle::OnMouseDown(TPoint const& point) {
    TPoint const p = ToField(point);
    // The frame gets the click before the drums, except while the window is closing.
    if (!Zoom()->IsClosing() && PressFrame(p)) return true;
    // A solved lock swallows the click, so the drums cannot leave the combination.
    if (IsSolved()) return true;
    bool turned = false;
    // The loop does not stop at the first hit: each drum whose shown face is under the point
    // turns, and the combination is checked once, after all turns.
    for (auto const& drum : mDrums) {
        if (!drum->OnMouseDown(p)) continue;
        drum->Turn();
        turned = true;
    }
    if (turned) Check();
    return true;
}

bool TChestPuzzle::OnMouseUp(TPoint const& point) {
    GetFrame()->OnMouseUp(ToField(point));
    return true;
}

bool TChestPuzzle::OnMouseMove(TPoint const& point) {
    return GetFrame()->OnMouseMove(ToField(point));
}

void TChestPuzzle::Register(TPuzzleRegistry& registry) {
    registry.Add("Chest",
                 [](TPuzzleStateReader const& states, TPuzzleInputs& in) {
                     in.numbers = {states.Number("bg4.chest.a"), states.Number("bg4.chest.b"),
                                   states.Number("bg4.chest.c")};
                 },
                 {[](TPuzzleInputs const& in) -> TWindow* {
                     // Missing numbers count as 0, so a list holding only 3 gives 3-0-0.
                     auto number = [&](size_t i) { return i < in.numbers.size() ? in.numbers[i] : 0; };
                     return new TChestPuzzle(number(0), number(1), number(2));
                 }});
}
