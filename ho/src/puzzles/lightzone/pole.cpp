/*
 * Builds a 5 x 5 grid of turnable wire pieces from a stored string or a random built-in layout and
 * works out which of them are joined to the top-left one. The constructor fills mCells and runs
 * CheckPole, which rebuilds the mLabels and mWave tables from the cells' ports. RecursivePortCheck
 * writes the labels that decide lighting and win; RecursiveWaveAlgoritm writes the depths that
 * stagger the cells' light phases. Presses go through OnMouseDown to the cells, and SavePole
 * writes the string that the constructor can read back.
 */
#include "puzzles/lightzone/pole.h"

#include <cmath>
#include <cstdio>

#include "base/resourcemanager.h"
#include "core/base/debug.h"
#include "core/math/vec3.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "puzzles/lightzone/cell.h"
#include "puzzles/lightzone/celllight.h"
#include "puzzles/lightzone/lightzonepuzzle.h"

namespace {

// Piece types of the built-in layouts, by row (top to bottom), then column.
unsigned const kLightzoneLayouts[TPole::kLayouts][TPole::kSize][TPole::kSize] = {
    {{5, 1, 5, 5, 1}, {1, 2, 1, 1, 1}, {1, 3, 4, 2, 1}, {1, 1, 1, 1, 5}, {5, 1, 5, 2, 5}},
    {{5, 1, 2, 2, 1}, {2, 1, 1, 1, 3}, {3, 3, 3, 1, 1}, {2, 1, 1, 1, 1}, {1, 1, 1, 1, 5}},
    {{5, 1, 5, 2, 1}, {2, 4, 1, 2, 1}, {5, 1, 4, 2, 5}, {1, 2, 4, 2, 1}, {1, 1, 5, 1, 5}},
};

// The rotations every built-in layout gives its inner nine cells, by column, then row (1-3).
unsigned const kLightzoneInnerRotations[3][3] = {{1, 2, 3}, {4, 4, 3}, {2, 1, 2}};

// Without a platform this gives 0, so the built-in choice falls on layout 0 with the source at
// rotation 0, the receiver at 2 and the other edge cells at 0.
uint32_t LightzoneDraw() {
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->Rand() : 0u;
}

// A step in direction d (0 right, 1 down, 2 left, 3 up).
int const kLightzoneStepI[4] = {1, 0, -1, 0};
// Opposite directions stand two apart in both tables, so (d + 2) % 4 is the way back: moving right
// (0) enters the next cell through its left side (2).
int const kLightzoneStepJ[4] = {0, 1, 0, -1};

bool LightzoneInside(int i, int j) {
    return i >= 0 && i < TPole::kSize && j >= 0 && j < TPole::kSize;
}

}  // namespace

// The table is written row first while cells are addressed column first, hence the swapped
// indices: BuiltInType(0, 1, 2) reads row 2, column 1 of the first layout, which is 3.
unsigned TPole::BuiltInType(int n, int i, int j) {
    return kLightzoneLayouts[n][j][i];
}

bool TPole::IsStoredLayout(str const& layout) {
    if (layout.length() != static_cast<unsigned>(kLayoutLength)) return false;
    char const* text = layout.c_str();
    for (int k = 0; k < kLayoutLength; k += 2) {
        if (text[k] < '0' || text[k] > '5') return false;
        if (text[k + 1] < '0' || text[k + 1] > '4') return false;
    }
    return true;
}

TPole::TPole(TVec2 position, str layout) : mPosition(position) {
    mRoot = TSprite::Create(0);

    unsigned types[kLayouts][kSize][kSize];
    unsigned rotations[kLayouts][kSize][kSize];
    // Rotations are drawn for the three layouts before one is chosen, 16 draws for each, so a grid
    // takes 49 draws whichever layout or stored string it ends up with.
    for (int n = 0; n < kLayouts; ++n) {
        for (int i = 0; i < kSize; ++i) {
            for (int j = 0; j < kSize; ++j) {
                types[n][i][j] = BuiltInType(n, i, j);
                if (i == 0 && j == 0)
                    rotations[n][i][j] = LightzoneDraw() & 1u;
                else if (i == kSize - 1 && j == kSize - 1)
                    rotations[n][i][j] = 2u + (LightzoneDraw() & 1u);
                else if (i >= 1 && i <= 3 && j >= 1 && j <= 3)
                    rotations[n][i][j] = kLightzoneInnerRotations[i - 1][j - 1];
                else
                    rotations[n][i][j] = LightzoneDraw() % 5u;
            }
        }
    }
    int const chosen = static_cast<int>(LightzoneDraw() % static_cast<uint32_t>(kLayouts));

    unsigned(*cellTypes)[kSize] = types[chosen];
    unsigned(*cellRotations)[kSize] = rotations[chosen];
    unsigned storedTypes[kSize][kSize];
    unsigned storedRotations[kSize][kSize];
    mBuiltIn = chosen;
    if (IsStoredLayout(layout)) {
        char const* text = layout.c_str();
        for (int k = 0; k < kSize * kSize; ++k) {
            // Pair k belongs to column k / 5 and row k % 5: k = 7 is column 1, row 2, read from
            // characters 14 and 15.
            storedTypes[k / kSize][k % kSize] = static_cast<unsigned>(text[2 * k] - '0');
            storedRotations[k / kSize][k % kSize] = static_cast<unsigned>(text[2 * k + 1] - '0');
        }
        cellTypes = storedTypes;
        cellRotations = storedRotations;
        mBuiltIn = -1;
    } else if (!layout.empty()) {
        // The string comes from the player's preferences, which can be edited or damaged.
        WriteDbg(
            "Light zone: the stored layout \"%.60s\" is not %d digits of types 0-5 and rotations 0-4; "
            "built-in layout %d is used",
            layout.c_str(), kLayoutLength, chosen);
    }

    for (int i = 0; i < kSize; ++i) {
        for (int j = 0; j < kSize; ++j) {
            mCells[i][j] = std::make_unique<TCell>(this);
            TCell& cell = *mCells[i][j];
            TVec2 const centre = GetCellCentre(i, j);
            cell.GetSprite()->mDrawSpec.mMatrix[2] = TVec3(centre.x, centre.y, 1.0f);
            cell.SetType(cellTypes[i][j], cellRotations[i][j]);
            mRoot->AddChild(cell.GetSprite());
        }
    }
    mPuzzle = nullptr;
    // Needs the full set of cells. mPuzzle is still null, so a layout whose receiver is lit from
    // the start reports no win here.
    CheckPole();
}

// The sprites come off the root first, since the root is shared and can outlive the grid. The
// cells are freed in the body, while the members of the grid they were given are still alive.
TPole::~TPole() {
    mRoot->RemoveChildren();
    for (auto& column : mCells)
        for (auto& cell : column) cell.reset();
}

TVec2 TPole::GetCellCentre(int i, int j) const {
    return TVec2(mPosition.x + static_cast<float>(kCellPitch * i),
                 mPosition.y + static_cast<float>(kCellPitch * j));
}

boost::shared_ptr<TTexture> TPole::Picture(TPole* grid, str const& name) {
    if (grid) return grid->CachedPicture(name);
    TResourceManager* resources = TResourceManager::GetInstance();
    return resources ? resources->GetTexture(name) : boost::shared_ptr<TTexture>();
}

// An empty result is stored as well, so a missing picture is looked up and logged once and later
// requests get the same empty pointer.
boost::shared_ptr<TTexture> TPole::CachedPicture(str const& name) {
    auto const known = mPictures.find(name);
    if (known != mPictures.end()) return known->second;
    TResourceManager* resources = TResourceManager::GetInstance();
    boost::shared_ptr<TTexture> picture =
        resources ? resources->GetTexture(name) : boost::shared_ptr<TTexture>();
    if (!picture) WriteDbg("Light zone: no picture \"%s\" in the loaded resource groups", name.c_str());
    mPictures[name] = picture;
    return picture;
}

void TPole::Update(float seconds) {
    for (auto& column : mCells)
        for (auto& cell : column) cell->Update(seconds);
}

bool TPole::OnMouseDown(TPoint const& point) {
    // The source swings between right (0) and down (1), the receiver between left (2) and up (3).
    TCell& source = *mCells[0][0];
    if (!source.IsTurning() && source.OnMouseDown(point, false)) {
        if (source.GetRotation() == 0)
            source.Rotate(true);
        else if (source.GetRotation() == 1)
            source.Rotate(false);
    }
    TCell& receiver = *mCells[kSize - 1][kSize - 1];
    if (!receiver.IsTurning() && receiver.OnMouseDown(point, false)) {
        if (receiver.GetRotation() == 2)
            receiver.Rotate(true);
        else if (receiver.GetRotation() == 3)
            receiver.Rotate(false);
    }
    for (auto& column : mCells)
        for (auto& cell : column)
            if (cell->OnMouseDown(point, true)) return true;
    return false;
}

void TPole::CheckPole() {
    for (auto& column : mLabels)
        for (int& label : column) label = 0;
    // Label 0 means not yet visited, so numbering starts at 1. The first walk starts at (0, 0) and
    // gives the source's circuit label 1; a cell joined to nothing gets a label of its own.
    int next = 1;
    for (int i = 0; i < kSize; ++i) {
        for (int j = 0; j < kSize; ++j) {
            if (mLabels[i][j] != 0) continue;
            RecursivePortCheck(i, j, next, -1);
            ++next;
        }
    }

    int const sourceLabel = mLabels[0][0];
    for (int i = 0; i < kSize; ++i)
        for (int j = 0; j < kSize; ++j)
            if (mCells[i][j]->GetType() != 0) mCells[i][j]->TurnOn(mLabels[i][j] == sourceLabel);

    if (mCells[kSize - 1][kSize - 1]->IsLit() && mPuzzle) mPuzzle->Win();

    RecursiveWaveAlgoritm(0, 0, 0);
    // Read before the loop, because the loop's first step gives the source itself a new phase. The
    // offset falls from 1.0 at depth 0 to 0 at depth 10 and rises again beyond: depth 3 adds 0.7,
    // depth 14 adds 0.4.
    float const sourcePhase = mCells[0][0]->GetLight().GetPhase();
    for (int i = 0; i < kSize; ++i) {
        for (int j = 0; j < kSize; ++j) {
            int const depth = mWave[i][j];
            if (depth == -1) continue;
            mCells[i][j]->GetLight().SetPhase(sourcePhase +
                                              std::fabs(1.0f - static_cast<float>(depth) / 10.0f));
        }
    }
}

bool TPole::RecursivePortCheck(int i, int j, int label, int direction) {
    if (!LightzoneInside(i, j)) return false;
    TCell const& cell = *mCells[i][j];
    // -1 matches no direction, so the starting cell follows all its ports, while an entered cell
    // skips the port it was entered by.
    int const back = direction < 0 ? -1 : (direction + 2) % 4;
    if (direction >= 0) {
        if (cell.GetType() == 0) return false;
        if (!cell.HasPort(back)) return false;
    }
    if (mLabels[i][j] == label) return true;
    // Labelled before the recursion, so a loop of wire ends when it comes back here. An open end
    // does not stop the port loop: the rest of the circuit still needs its label.
    mLabels[i][j] = label;
    bool closed = true;
    for (int d = 0; d < 4; ++d) {
        if (!cell.HasPort(d) || d == back) continue;
        if (!RecursivePortCheck(i + kLightzoneStepI[d], j + kLightzoneStepJ[d], label, d)) closed = false;
    }
    return closed;
}

// Depth counts the steps of the path the walk takes first, not of the shortest one. In a closed 2
// x 2 loop at the source the walk goes right, down, left, so the cell just below the source gets 3
// rather than 1. Cells left at -1 are outside the circuit.
void TPole::RecursiveWaveAlgoritm(int i, int j, int depth) {
    if (depth == 0) {
        for (auto& column : mWave)
            for (int& entry : column) entry = -1;
    } else if (mWave[i][j] != -1) {
        return;
    }
    mWave[i][j] = depth;
    TCell const& cell = *mCells[i][j];
    for (int d = 0; d < 4; ++d) {
        int const ni = i + kLightzoneStepI[d];
        int const nj = j + kLightzoneStepJ[d];
        if (!LightzoneInside(ni, nj)) continue;
        if (cell.HasPort(d) && mCells[ni][nj]->HasPort((d + 2) % 4)) RecursiveWaveAlgoritm(ni, nj, depth + 1);
    }
}

// Type and rotation must each stay one digit within the ranges of IsStoredLayout, or the string is
// refused when a grid is built from it.
str TPole::SavePole() const {
    str layout;
    for (int i = 0; i < kSize; ++i) {
        for (int j = 0; j < kSize; ++j) {
            TCell const& cell = *mCells[i][j];
            layout += str::getFormatted("%d", static_cast<int>(cell.GetType()));
            layout += str::getFormatted("%d", static_cast<int>(cell.GetStoredRotation()));
        }
    }
    return layout;
}
