/*
 * Keeps ten ready-made faces under one sprite and changes digit by switching their visibility, so
 * a turn loads nothing. The owner asks OnMouseDown whether the shown face was hit and then calls
 * Turn itself.
 */
#include "puzzles/chest/baraban.h"

#include "base/supercommanderscript.h"
#include "core/math/vec3.h"
#include "core/sprite/sprite.h"
#include "puzzles/chest/sector.h"

TBaraban::TBaraban(int drum, TVec2 position) : mPosition(position) {
    mSprite = TSprite::Create(0);
    mSprite->mDrawSpec.mMatrix[2] = TVec3(position.x, position.y, 1.0f);
    for (int digit = 0; digit < kFaces; ++digit) {
        mFaces[digit] = new TSector(drum, digit);
        mSprite->AddChild(mFaces[digit]->mSprite);
    }
    SetNum(0);
}

TBaraban::~TBaraban() {
    for (TSector*& face : mFaces) {
        delete face;
        face = nullptr;
    }
    mSprite.reset();
}

void TBaraban::SetNum(int number) {
    mNumber = number;
    if (number < 0 || number >= kFaces) return;
    for (int digit = 0; digit < kFaces; ++digit) mFaces[digit]->mSprite->SetVisible(digit == number);
}

bool TBaraban::OnMouseDown(TPoint const& point) {
    // SetNum can keep a number that has no face, so the index is checked before use; such a drum
    // takes no clicks.
    if (mNumber < 0 || mNumber >= kFaces) return false;
    return mFaces[mNumber]->mSprite->HitTest(point, mSprite->mDrawSpec, 10, -1);
}

void TBaraban::Turn() {
    SuperCommanderScript::Send("PlaySound('turn_code_sound');", "");
    // Any number from 9 up goes to 0, which also brings an out-of-range one back.
    SetNum(mNumber >= kFaces - 1 ? 0 : mNumber + 1);
}
