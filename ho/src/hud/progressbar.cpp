/*
 * Raises a value that stops at 100 and sends each result as text with one decimal, so 95 plus 10
 * goes out as "100.0".
 */
#include "hud/progressbar.h"

#include <algorithm>
#include <cstdio>

#include "base/gamewindowmessage.h"

void TProgressBar::AddProgress(float amount) {
    mValue = std::min(mValue + amount, 100.0f);
    ProgressBarReport();
}

void TProgressBar::ProgressBarReport() {
    char value[32];
    std::snprintf(value, sizeof value, "%2.1f", static_cast<double>(mValue));
    GameWindowMessage::Send("Action", "Chapter", "SetGlobalState", "ProgressBar", value);
}
