/*
 * Builds one face of a drum: drum 2 with digit 7 asks for the picture "puzzle.2_7.jpg".
 */
#include "puzzles/chest/sector.h"

#include "core/base/str.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "puzzles/frame/puzzleart.h"

TSector::TSector(int drum, int digit) : mPosition(0.0f, 0.0f) {
    str const name = str::getFormatted("puzzle.%d_%d.jpg", drum, digit);
    mSprite = TPuzzleArt::Corner(0, TPuzzleArt::Picture("Chest", name), 0.0f, 0.0f);
}
