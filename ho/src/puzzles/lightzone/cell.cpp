/*
 * Keeps a wire piece's ports, angle and picture in step while it turns. Rotate only sets a target
 * and clears the ports; Update moves the angle until it passes the target, then takes over the new
 * rotation and rebuilds the ports. Both ends of a turn call the grid's CheckPole, so the grid
 * looks once without this piece's ports and once with the new ones.
 */
#include "puzzles/lightzone/cell.h"

#include <cstdio>

#include "core/math/vec3.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "puzzles/lightzone/celllight.h"
#include "puzzles/lightzone/pole.h"
#include "soundsystem/soundsystem.h"

namespace {

// Right, down, left, up of each kind before any turn.
bool const kLightzoneBasePorts[TCell::kTypes][4] = {
    {false, false, false, false},  // empty
    {true, true, false, false},    // corner
    {true, true, true, false},     // T
    {true, false, true, false},    // straight
    {true, true, true, true},      // cross
    {true, false, false, false},   // end piece
};

}  // namespace

// Rotation 4 gives 0, so a finished full turn starts again from 0 instead of 6.28.
float TCell::AngleOf(unsigned rotation) {
    static float const angles[5] = {0.0f, 1.57f, 3.14f, 4.71f, 0.0f};
    return rotation < 5 ? angles[rotation] : 0.0f;
}

bool TCell::BasePort(unsigned type, int d) {
    return type < static_cast<unsigned>(kTypes) && d >= 0 && d < 4 && kLightzoneBasePorts[type][d];
}

TCell::TCell(TPole* grid) : mGrid(grid) {
    mSprite = TSprite::Create(0);
    mSprite->mDrawSpec.mBlendMode = 0;
    mLight = std::make_unique<TCellLight>(TPole::Picture(grid, "lightzone.spark.png"),
                                          TPole::Picture(grid, "lightzone.nodelight.png"));
    mSprite->AddChild(mLight->GetRootSprite());
}

// The sprite is shared and may outlive the cell, so the light's sprite is taken off it here.
TCell::~TCell() {
    mSprite->RemoveChildren();
}

void TCell::SetType(unsigned type, unsigned rotation) {
    mType = type;
    if (type >= 1 && type < static_cast<unsigned>(kTypes)) {
        char name[32];
        std::snprintf(name, sizeof name, "lightzone.node%u.png", type);
        mSprite->SetTexture(TPole::Picture(mGrid, name));
        for (int d = 0; d < 4; ++d) mBasePorts[d] = kLightzoneBasePorts[type][d];
    }
    // An empty cell is never lit or put out by the circuit check: its light stays hidden.
    if (type == 0) mLight->SetVisible(false);
    mRotation = rotation;
    DerivePorts();
    mAngle = AngleOf(rotation);
    mTargetAngle = mAngle;
    mTargetRotation = rotation;
    // ApplyChanges does nothing without this flag.
    mChanged = true;
    ApplyChanges();
}

// A corner has base ports 0 and 1; at rotation 3 they become 3 and (1 + 3) mod 4 = 0, up and
// right.
void TCell::DerivePorts() {
    for (bool& port : mPorts) port = false;
    for (int d = 0; d < 4; ++d)
        if (mBasePorts[d]) mPorts[(d + static_cast<int>(mRotation)) % 4] = true;
}

void TCell::Rotate(bool forward) {
    if (TSoundSystem* sounds = TSoundSystem::GetInstance()) sounds->PlaySoundA("electro_zap", false);
    // At rotation 4 the angle is already back at 0, so the next forward target is 1, at 1.57.
    if (forward)
        mTargetRotation = mRotation == 4 ? 1 : mRotation + 1;
    else
        mTargetRotation = mRotation == 0 ? 0 : mRotation - 1;
    // AngleOf will not do here: a turn from 3 to 4 must run from 4.71 up to 6.28, and a target of
    // 0 would count as passed at once.
    mTargetAngle = static_cast<float>(mTargetRotation) * 3.14f * 0.5f;
    mTurning = true;
    for (bool& port : mPorts) port = false;
    mForward = forward;
    if (mGrid) mGrid->CheckPole();
}

int TCell::GetRotation() const {
    return mTurning ? -1 : static_cast<int>(mRotation);
}

bool TCell::OnMouseDown(TPoint const& point, bool rotate) {
    // A piece without its picture cannot be turned (its light alone would still answer the
    // hit test).
    if (mTurning || !mSprite->mTexture) return false;
    if (!mSprite->HitTest(point, TDrawSpec(TVec2(), 1.0f, 1.0f, 0), -1, -1)) return false;
    if (rotate) Rotate(true);
    return true;
}

void TCell::Update(float seconds) {
    if (mTurning) {
        mAngle += (mForward ? mTurnSpeed : -mTurnSpeed) * seconds;
        mChanged = true;
        bool const passed = mForward ? mAngle > mTargetAngle : mAngle < mTargetAngle;
        if (passed) {
            // The ports are derived from mRotation, so it is set first. The angle snaps to the
            // table's value, which drops any overshoot.
            mRotation = mTargetRotation;
            DerivePorts();
            mAngle = AngleOf(mRotation);
            mTargetAngle = mAngle;
            mTurning = false;
            // Comes last, so the grid finds the new ports and GetRotation no longer returns -1.
            if (mGrid) mGrid->CheckPole();
        }
    }
    ApplyChanges();
    mLight->Update(seconds);
}

void TCell::ApplyChanges() {
    if (!mChanged) return;
    // The rotation replaces the whole matrix, so the place in row 2 is saved and put back.
    TVec3 const place = mSprite->mDrawSpec.mMatrix[2];
    mSprite->mDrawSpec.mMatrix = TMat3::GetRotation(mAngle);
    mSprite->mDrawSpec.mMatrix[2] = place;
    mChanged = false;
}

void TCell::TurnOn(bool on) {
    mLit = on;
    mLight->SetVisible(on);
}
