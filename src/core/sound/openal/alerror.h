// Reports a pending OpenAL error on standard error.
#pragma once

// Reads (and so clears) the OpenAL error state; prints it and returns true when there was one.
bool ReportALError();
