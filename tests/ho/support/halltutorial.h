// The sample hall greets a first visit with a message board and then a tutorial pop-up, each
// waiting for the player; the board and the pop-up take presses meant for the room while they
// are up. Play tests that are about something else let the board go and press the pop-up's OK.
// The second tip, which points at a candle once the card is taken, needs no pressing: a press
// outside its board closes it and goes on to the room.
#pragma once

class TGameDriver;
class gamewindow;

// Turns until the hall's tutorial pop-up shows, presses its OK and turns until it has gone.
// Returns false when no pop-up came within the turns a first visit needs.
bool DismissHallTutorial(TGameDriver& g, gamewindow* window);
