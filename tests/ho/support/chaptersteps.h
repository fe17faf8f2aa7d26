// A player's steps in the running sample chapter, taken with input events only on the game
// driver: a click on a room object's picture, a clue card picked up, an object found, an item
// found (its pick-up window clicked away), an item taken from the bag into the hand. Each step
// turns until its effect shows and says whether it did; the game's state is only read.
//
//     TChapterSteps steps(g);
//     ASSERT_TRUE(steps.PickCard("card1"));
//     ASSERT_TRUE(steps.FindItem("key", "key"));
//     ASSERT_TRUE(steps.TakeFromBag("key"));
//     ASSERT_TRUE(steps.UseHandOnBagItem("lantern"));
#pragma once

#include <string>

#include "core/base/str.h"
#include "core/math/point.h"

class chapter;
class gamewindow;
class TGameDriver;
class TGui;
class TWindow;

class TChapterSteps {
public:
    explicit TChapterSteps(TGameDriver& game) : mGame(game) {}

    // The chapter being played, its game window and HUD; null when none plays.
    static gamewindow* Window();
    static chapter* Chapter();
    static TGui* Gui();
    // The current room's name ("" without one).
    static std::string Room();
    // The puzzle window open over the room (on its black backdrop); null when none.
    static TWindow* Puzzle();

    // The middle of the object's click zone on the screen; (-1, -1) when the room has none.
    static TPoint Middle(str const& object);
    // A click on the object's middle, then turns.
    bool ClickObject(str const& object, int turns = 3);
    // The card clicked; true once it is the HUD's active card.
    bool PickCard(str const& card);
    // A hidden object of the active card clicked once the card shows it; true once it has left
    // the room.
    bool FindObject(str const& object);
    // The same, clicked at the point its hint shows instead of its middle (a part picture's
    // middle may be clear).
    bool FindObjectAtHint(str const& object);
    // A green object clicked once the card shows it; its pick-up window clicked away; true once
    // the item is in the bag.
    bool FindItem(str const& object, str const& item);
    // The bag opened when it is closed, then the item's picture pressed: true once the item is
    // in the cursor's hand.
    bool TakeFromBag(str const& item);
    // With an item in the hand and the bag open, the picture of another item in the strip
    // pressed: true once the hand is empty (the one was used on the other).
    bool UseHandOnBagItem(str const& item);
    // The message panel's lines read: each shown line clicked on until the panel has gone.
    // False when no panel comes within four seconds or it does not go.
    bool ReadMessagePanel();
    // A click at (x, y), then turns until the close-up of that name is open.
    bool OpenZoom(str const& zoom, int x, int y);
    // The close-up's close button pressed; true once it has closed.
    bool CloseZoom(str const& zoom);
    // A click at (x, y), then turns until the room of that name is current and has faded in.
    bool GoTo(str const& room, int x, int y);

private:
    // The screen point of the item's picture in the open strip; (-1, -1) when not shown.
    static TPoint BagCell(str const& item);
    // Turns until the active card shows the object (a card shows a few of its objects at a time
    // and brings the next in as they are found).
    bool TurnUntilListed(str const& object);
    // Turns until the clicked object has left the room.
    bool TurnUntilFound(str const& object);

    TGameDriver& mGame;
};
