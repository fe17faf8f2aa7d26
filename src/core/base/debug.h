// The one log of the program: formatted lines on standard error.
#pragma once

#include <functional>

void WriteDbg(char const* format, ...) __attribute__((format(printf, 1, 2)));

// Tests capture the log: while a sink is set, each line goes to it as well.
using TDbgSink = std::function<void(char const* line)>;
void SetDbgSink(TDbgSink sink);
