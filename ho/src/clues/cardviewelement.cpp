/*
 * Gives each entry its own sprite and hands out green names at most once; an empty list uses up
 * that answer, silence does not.
 */
#include "clues/cardviewelement.h"

#include "core/sprite/sprite.h"

TCardViewElement::TCardViewElement() : mSprite(TSprite::Create(0)) {}

TCardViewElement::~TCardViewElement() = default;

std::unique_ptr<std::list<str>> TCardViewElement::AnswerGreenItems(std::list<str> names) {
    if (mSilent || mGreenListGiven) return nullptr;
    mGreenListGiven = true;
    if (names.empty()) return nullptr;
    return std::make_unique<std::list<str>>(std::move(names));
}
