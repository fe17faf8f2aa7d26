// The light-zone grid: 5 x 5 wire pieces, cell (i, j) in column i and row j, centred 78 pixels
// apart from the grid's position. The top-left piece is the power source, the bottom-right one
// the receiver. Pieces joined by facing ports form a circuit; every piece of the source's
// circuit is lit, sparks run along its wire from the source, and the puzzle is told of a win
// whenever a check finds the receiver lit.
//
// Cells are listed and stored column by column: index k = 5 i + j. The stored layout is 50
// digits, the type and then the rotation of each cell in that order.
#pragma once

#include <boost/shared_ptr.hpp>
#include <map>
#include <memory>

#include "core/base/str.h"
#include "core/math/point.h"
#include "core/math/vec2.h"

class TCell;
class TLightzonePuzzle;
class TSprite;
class TTexture;

class TPole {
public:
    static constexpr int kSize = 5;
    static constexpr int kCellPitch = 78;
    static constexpr int kLayoutLength = 2 * kSize * kSize;
    static constexpr int kLayouts = 3;

    // The layout: a stored layout string, or anything else (empty on a first opening) for one
    // of the three built-in layouts with random turns. A stored string that is not 50 digits,
    // each type 0-5 and each rotation 0-4, is logged and a built-in layout is used.
    TPole(TVec2 position, str layout);
    ~TPole();
    TPole(TPole const&) = delete;
    TPole& operator=(TPole const&) = delete;

    // Every cell's update, column by column.
    void Update(float seconds);
    // Turns the piece under the point (grid space); the source and the receiver swing between
    // the two directions that face into the grid. True when a piece started turning forward.
    bool OnMouseDown(TPoint const& point);
    // Labels the circuits, lights the source's circuit, tells the puzzle of a lit receiver and
    // restarts the spark wave.
    void CheckPole();
    // Labels the circuit of cell (i, j), entered by the move in direction (-1 for the start);
    // true when the circuit has no open end.
    bool RecursivePortCheck(int i, int j, int label, int direction);
    // The spark wave's depth-first walk from the source (depth 0 starts it afresh).
    void RecursiveWaveAlgoritm(int i, int j, int depth);
    // The stored layout string of the current pieces (a turning one with its rotation from
    // before the turn).
    str SavePole() const;

    // Whether the string is a layout the grid takes.
    static bool IsStoredLayout(str const& layout);
    // The types of the built-in layout n by cell (i, j).
    static unsigned BuiltInType(int n, int i, int j);

    void SetPuzzle(TLightzonePuzzle* puzzle) { mPuzzle = puzzle; }
    TCell& GetCell(int i, int j) const { return *mCells[i][j]; }
    int GetLabel(int i, int j) const { return mLabels[i][j]; }
    int GetWaveDepth(int i, int j) const { return mWave[i][j]; }
    // The built-in layout used, or -1 for a stored one.
    int GetBuiltInLayout() const { return mBuiltIn; }
    TVec2 GetPosition() const { return mPosition; }
    // The centre of cell (i, j) in the grid's space.
    TVec2 GetCellCentre(int i, int j) const;
    boost::shared_ptr<TSprite> const& GetRootSprite() const { return mRoot; }

    // A picture of the loaded resource groups; the grid's cells ask it once per name and log a
    // missing one once (a cell without a grid asks the resource groups itself).
    static boost::shared_ptr<TTexture> Picture(TPole* grid, str const& name);

private:
    boost::shared_ptr<TTexture> CachedPicture(str const& name);

    TVec2 mPosition;
    std::unique_ptr<TCell> mCells[kSize][kSize];
    boost::shared_ptr<TSprite> mRoot;
    TLightzonePuzzle* mPuzzle = nullptr;
    int mLabels[kSize][kSize] = {};
    int mWave[kSize][kSize] = {};
    int mBuiltIn = -1;
    std::map<str, boost::shared_ptr<TTexture>> mPictures;
};
