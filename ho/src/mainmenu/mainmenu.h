// The main menu window.
#pragma once

// Set by Main at start-up; the first main menu made after that reads and clears it.
extern bool __mMainMenuFirst;
