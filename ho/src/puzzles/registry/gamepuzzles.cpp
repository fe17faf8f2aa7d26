/*
 * Builds the single puzzle registry and hands out a reference to it. The first call of Registry()
 * runs MakeRegistry, which passes an empty registry to each puzzle class's static Register in
 * turn; later calls return that same object.
 */
#include "puzzles/registry/gamepuzzles.h"

#include "puzzles/chest/chestpuzzle.h"
#include "puzzles/clawmachine/mishkapuzzle.h"
#include "puzzles/codelock/warehouse_code.h"
#include "puzzles/cube/cubepuzzle.h"
#include "puzzles/disks/puzzle_disks.h"
#include "puzzles/dreamtable/dream_table.h"
#include "puzzles/frame/puzzleregistry.h"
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

TPuzzleRegistry MakeRegistry() {
    TPuzzleRegistry registry;
    // auto* deduces one pointer type for the whole list, so a Register with another signature
    // stops the build. A new puzzle needs its header included above and its Register named here.
    for (auto* add :
         {&TWarehouse_code::Register, &TChestPuzzle::Register, &TCubePuzzle::Register, &TMayorSafe::Register,
          &TTirPuzzle::Register, &TPuzzle_morze::Register, &TPicklock::Register, &TPuzzle_table_2_1::Register,
          &TPuzzle_disks::Register, &TDream_Table::Register, &TTelescopePuzzle::Register,
          &TLightzonePuzzle::Register, &TMishkaPuzzle::Register, &TDreamTelescope::Register,
          &THornPuzzle::Register, &TTorch_Puzzle::Register}) {
        add(registry);
    }
    return registry;
}

}  // namespace

TPuzzleRegistry& TGamePuzzles::Registry() {
    static TPuzzleRegistry registry = MakeRegistry();
    return registry;
}
