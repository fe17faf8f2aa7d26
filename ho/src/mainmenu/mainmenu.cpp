#include "mainmenu/mainmenu.h"

bool __mMainMenuFirst = false;
