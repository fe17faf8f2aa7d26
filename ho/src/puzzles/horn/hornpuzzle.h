// The horns ("horn_puzzle"): six horns stand in a row, each turned one of two ways. A press on
// a horn turns it and every horn the scripts linked to it ("puzzle.horn.horns": one group of
// digits per horn, groups split by "-"); all six turned the first way solves the puzzle, which
// then reports "SetGlobalState('puzzle.horn','solved');" and closes with "Blank_puzzle". The
// first horn is missing until the player brings the item "Horn" to its place; until then the
// hero remarks on it and the skip button stays locked. The horns' positions are kept in
// "horn.state" on every close.
//
// The window is 714 x 552 at (254, 115); its play field starts at the window point (34, 29),
// and every pointer point is turned into a field point before any use. The field grows out of
// a point near its left edge in half a second, fading its black backdrop (its parent) with it.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <memory>

#include "core/base/str.h"
#include "core/math/point.h"
#include "core/math/rect.h"
#include "core/math/vec2.h"
#include "puzzles/frame/puzzleplaystate.h"
#include "puzzles/frame/puzzlewindow.h"
#include "puzzles/frame/puzzlezoom.h"

class chapter;
class TPuzzle_Gui;
class TSprite;

class TPuzzleRegistry;

class THornPuzzle : public TPuzzleWindow {
    VELMORA_IDENTITY(THornPuzzle, TPuzzleWindow)

public:
    // Adds the puzzle "horn_puzzle" to the registry: the states it reads, how it is made and started.
    static void Register(TPuzzleRegistry& registry);

    static constexpr int kHorns = 6;
    // Play states.
    static constexpr int kPlaying = TPuzzlePlayState::kPlaying;
    static constexpr int kWon = TPuzzlePlayState::kWon;
    static constexpr int kReporting = TPuzzlePlayState::kReporting;

    struct sHorn {
        int x = 0;
        int y = 0;
        int width = 80;
        int height = 80;
        bool present = false;
        int position = 2;
    };

    // The chapter whose states the remarks read and write, whether "horn.placed" is "yes", and
    // the stored "horn.state" and "puzzle.horn.horns" ("" when unset).
    THornPuzzle(chapter* room, bool placed, str hornState, str links);
    ~THornPuzzle() override;

    // The horns from a stored state: "0" and then one digit per horn; an empty state is
    // "0222222", and a digit that is missing or not 1 or 2 counts as 2.
    void GenerateLevel(str hornState);
    // The link table from a list: digits name the horns the current horn turns, "-" goes on to
    // the next horn. Horns past the sixth and digits other than 1 to 6 are ignored.
    void ParseLinks(str links);
    // The horns' positions as "horn.state" stores them: "0" and then one digit per horn.
    str HornStates() const;

    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;

    // What tests look at.
    int GetState() const { return PlayStates()->Get(); }
    bool IsPlaced() const { return mPlaced; }
    sHorn const& GetHorn(int i) const { return mHorns[i]; }
    bool IsLinked(int from, int to) const { return mLinks[from][to] == 1; }
    TRect const& GetPlaceZone() const { return mPlaceZone; }
    // The sprite of horn i in position p (1 or 2).
    boost::shared_ptr<TSprite> const& GetHornSprite(int i, int p) const { return mHornSprites[i][p]; }

private:
    void Play(float seconds) override;
    int NextState(int position);
    void InHandItemCheck();
    void HornMissingDialog();
    void InvisHorn(int i);
    void StateControl();
    void StartClosing() override;

    TRect mPlaceZone;
    bool mPlaced = false;
    // [i][j] is 1 when turning horn i turns horn j too; row and column 0 are never read.
    int mLinks[kHorns + 1][kHorns + 1];
    TVec2 mHornPlaces[kHorns + 1];
    sHorn mHorns[kHorns + 1];
    boost::shared_ptr<TSprite> mHornSprites[kHorns + 1][3];
    boost::shared_ptr<TSprite> mBackground;
    bool mFirstRemarkPending = false;
    str mFirstRemark;
    bool mSecondRemarkPending = false;
    str mSecondRemark;
    chapter* mChapter = nullptr;
};
