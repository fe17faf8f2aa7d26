/*
 * Draws a puzzle's field sprites as one tree in a child window; AddChild hangs them under mRoot,
 * which Draw paints.
 */
#include "puzzles/holder/duck_holder.h"

#include "core/render/begin2d.h"
#include "core/sprite/sprite.h"

TDuck_Holder::TDuck_Holder() : mRoot(TSprite::Create(0)) {}

TDuck_Holder::~TDuck_Holder() {
    mRoot.reset();
}

void TDuck_Holder::Draw() {
    TBegin2d scope;
    mRoot->Draw(TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0), -1);
    scope.Done();
}

void TDuck_Holder::AddChild(boost::shared_ptr<TSprite> sprite) {
    mRoot->AddChild(sprite);
}
