// The game's clock habits: the tick its windows and tasks animate on, and a window's time.
#pragma once

#include <cstdint>

class TWindow;

// Windows and tasks of the game that animate on their own step every 13 ms.
constexpr int kGameTickMs = 13;

// The time on a window's animation clock (its modal's, paused while another modal covers it);
// the platform timer while the window is outside every modal.
uint32_t WindowTime(TWindow* window);
