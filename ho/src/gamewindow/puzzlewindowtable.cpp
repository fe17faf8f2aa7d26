#include "gamewindow/puzzlewindowtable.h"

#include <map>
#include <utility>

#include "puzzles/chest/chestpuzzle.h"
#include "puzzles/clawmachine/mishkapuzzle.h"
#include "puzzles/codelock/warehouse_code.h"
#include "puzzles/cube/cubepuzzle.h"
#include "puzzles/disks/puzzle_disks.h"
#include "puzzles/dreamtable/dream_table.h"
#include "puzzles/frame/puzzlestandin.h"
#include "puzzles/gallery/tirpuzzle.h"
#include "puzzles/horn/hornpuzzle.h"
#include "puzzles/lightzone/lightzonepuzzle.h"
#include "puzzles/picklock/picklock.h"
#include "puzzles/redbutton/puzzle_morze.h"
#include "puzzles/safe/mayorsafe.h"
#include "puzzles/table/puzzle_table_2_1.h"
#include "puzzles/telescope/dreamtelescope.h"
#include "puzzles/telescope/telescopepuzzle.h"
#include "puzzles/torch/torch_puzzle.h"

namespace {

// The puzzles that have a class of their own, by name.
std::map<str, TPuzzleCreator>& PuzzleWindowCreators() {
    // Built on the first call and shared by every later one. The casts in these start functions
    // are unchecked, so a start may only receive a window made by the create of its own row.
    static std::map<str, TPuzzleCreator> creators = {
        {"warehouse_code",
         {[](TPuzzleInputs const& in) -> TWindow* {
              return new TWarehouse_code(in.texts.empty() ? str() : in.texts[0]);
          },
          [](TWindow* w, TPuzzleInputs const&) { static_cast<TWarehouse_code*>(w)->CInit(); }}},
        {"Chest",
         {[](TPuzzleInputs const& in) -> TWindow* {
              // An input the list lacks counts as 0: numbers {4, 7} makes TChestPuzzle(4, 7, 0).
              auto number = [&](size_t i) { return i < in.numbers.size() ? in.numbers[i] : 0; };
              return new TChestPuzzle(number(0), number(1), number(2));
          },
          [](TWindow* w, TPuzzleInputs const&) { static_cast<TChestPuzzle*>(w)->CInit(); }}},
        {"Cube",
         {[](TPuzzleInputs const&) -> TWindow* { return new TCubePuzzle(); },
          [](TWindow* w, TPuzzleInputs const&) { static_cast<TCubePuzzle*>(w)->CInit(); }}},
        {"mayor_safe",
         {[](TPuzzleInputs const& in) -> TWindow* {
              // The emptiness test must come before flags[0], since indexing an empty vector is
              // undefined; no flag means false.
              return new TMayorSafe(in.room, !in.flags.empty() && in.flags[0],
                                    in.texts.empty() ? str() : in.texts[0]);
          },
          [](TWindow* w, TPuzzleInputs const&) { static_cast<TMayorSafe*>(w)->CInit(); }}},
        {"Tir",
         {[](TPuzzleInputs const&) -> TWindow* { return new TTirPuzzle(); },
          [](TWindow* w, TPuzzleInputs const&) { static_cast<TTirPuzzle*>(w)->CInit(); }}},
        {"morze",
         {[](TPuzzleInputs const&) -> TWindow* { return new TPuzzle_morze(); },
          [](TWindow* w, TPuzzleInputs const& in) {
              auto* morze = static_cast<TPuzzle_morze*>(w);
              // The constructor takes no inputs here, so the room is handed over now, ahead of
              // CInit.
              morze->SetChapter(in.room);
              morze->CInit();
          }}},
        {"picklock",
         {[](TPuzzleInputs const& in) -> TWindow* {
              return new TPicklock(in.texts.empty() ? str() : in.texts[0]);
          },
          [](TWindow* w, TPuzzleInputs const&) { static_cast<TPicklock*>(w)->CInit(); }}},
        {"table_2_1",
         {[](TPuzzleInputs const& in) -> TWindow* { return new TPuzzle_table_2_1(in.room); },
          [](TWindow* w, TPuzzleInputs const& in) {
              auto* table = static_cast<TPuzzle_table_2_1*>(w);
              // Pieces count from 1 but the vector from 0: pieces {2, 0, 5} gives SetPieceState(1,
              // 2), (2, 0) and (3, 5). An empty list sets nothing.
              for (int n = 1; n <= static_cast<int>(in.pieces.size()); ++n)
                  table->SetPieceState(n, in.pieces[n - 1]);
              table->SetSecondStage(in.secondStage);
              table->CInit();
          }}},
        {"disks",
         {[](TPuzzleInputs const& in) -> TWindow* { return new TPuzzle_disks(in.room); },
          [](TWindow* w, TPuzzleInputs const& in) {
              auto* disks = static_cast<TPuzzle_disks*>(w);
              for (int n = 1; n <= static_cast<int>(in.pieces.size()); ++n)
                  disks->SetDiskState(n, in.pieces[n - 1]);
              // Passed on even when the inputs never filled them, in which case both are 0.
              disks->SetDurations(in.lightDuration, in.darkDuration);
              disks->CInit();
          }}},
        {"dream_table",
         {[](TPuzzleInputs const&) -> TWindow* { return new TDream_Table(); },
          [](TWindow* w, TPuzzleInputs const& in) {
              auto* table = static_cast<TDream_Table*>(w);
              for (int n = 1; n <= static_cast<int>(in.pieces.size()); ++n)
                  table->SetPieceState(n, in.pieces[n - 1]);
              table->CInit();
          }}},
        {"Telescope",
         {[](TPuzzleInputs const& in) -> TWindow* {
              // Each coordinate falls back to 180 on its own: reals {90} gives x = 90 and y = 180.
              float const x = in.reals.size() > 0 ? in.reals[0] : 180.0f;
              float const y = in.reals.size() > 1 ? in.reals[1] : 180.0f;
              return new TTelescopePuzzle(x, y, !in.flags.empty() && in.flags[0]);
          },
          [](TWindow* w, TPuzzleInputs const&) { static_cast<TTelescopePuzzle*>(w)->CInit(); }}},
        {"Lightzone",
         {[](TPuzzleInputs const& in) -> TWindow* {
              return new TLightzonePuzzle(in.texts.empty() ? str() : in.texts[0]);
          },
          [](TWindow* w, TPuzzleInputs const&) { static_cast<TLightzonePuzzle*>(w)->CInit(); }}},
        {"Mishki",
         {[](TPuzzleInputs const& in) -> TWindow* {
              // A missing flag reads as false, so flags {true} gives (true, false).
              auto flag = [&](size_t i) { return i < in.flags.size() && in.flags[i]; };
              return new TMishkaPuzzle(flag(0), flag(1));
          },
          [](TWindow* w, TPuzzleInputs const&) { static_cast<TMishkaPuzzle*>(w)->CInit(); }}},
        {"Dream_Telescope",
         {[](TPuzzleInputs const&) -> TWindow* { return new TDreamTelescope(); },
          [](TWindow* w, TPuzzleInputs const&) { static_cast<TDreamTelescope*>(w)->CInit(); }}},
        {"horn_puzzle",
         {[](TPuzzleInputs const& in) -> TWindow* {
              // Returns the text by value, because the empty fallback is a temporary that a
              // reference would outlive.
              auto text = [&](size_t i) { return i < in.texts.size() ? in.texts[i] : str(); };
              return new THornPuzzle(in.room, !in.flags.empty() && in.flags[0], text(0), text(1));
          },
          [](TWindow* w, TPuzzleInputs const&) { static_cast<THornPuzzle*>(w)->CInit(); }}},
        {"torch_puzzle",
         {[](TPuzzleInputs const& in) -> TWindow* {
              return new TTorch_Puzzle(in.texts.empty() ? str() : in.texts[0], in.room);
          },
          [](TWindow* w, TPuzzleInputs const&) { static_cast<TTorch_Puzzle*>(w)->CInit(); }}},
    };
    // A reference, not a copy: Set writes through it into the shared table.
    return creators;
}

}  // namespace

TPuzzleCreator TPuzzleWindowTable::StandIn() {
    TPuzzleCreator creator;
    // The window is named from the inputs, not from the name given to Get, so the caller has to
    // fill in.name.
    creator.create = [](TPuzzleInputs const& in) -> TWindow* { return new TPuzzleStandIn(in.name); };
    creator.start = [](TWindow* window, TPuzzleInputs const&) {
        // Unlike the table's rows, this cast is checked: a window of another class is left without
        // a CInit.
        if (auto* standIn = TWindow::GetCast<TPuzzleStandIn>(window)) standIn->CInit();
    };
    return creator;
}

TPuzzleCreator TPuzzleWindowTable::Get(str const& name) {
    std::map<str, TPuzzleCreator> const& creators = PuzzleWindowCreators();
    // Uses find rather than operator[], so asking for an unknown name adds no row.
    auto const found = creators.find(name);
    // A row with an empty create counts as missing; start is not tested.
    if (found != creators.end() && found->second.create) return found->second;
    return StandIn();
}

TPuzzleCreator TPuzzleWindowTable::Set(str const& name, TPuzzleCreator creator) {
    TPuzzleCreator& slot = PuzzleWindowCreators()[name];
    return std::exchange(slot, std::move(creator));
}
