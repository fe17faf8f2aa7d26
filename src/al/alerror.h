// Reports a pending OpenAL error in the engine's log.
#pragma once

// Reads (and so clears) the OpenAL error state; logs it and returns true when there was one.
bool ReportALError();
