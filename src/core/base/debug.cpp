/*
 * Formats each log line once, writes it to standard error and passes it to the sink if one is set.
 */
#include "core/base/debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/base/str.h"

namespace {
TDbgSink& Sink() {
    static TDbgSink sink;
    return sink;
}
}  // namespace

void SetDbgSink(TDbgSink sink) {
    Sink() = std::move(sink);
}

void WriteDbg(char const* format, ...) {
    va_list args;
    va_start(args, format);
    str line = str::getFormattedV(format, args);
    va_end(args);
    unsigned int len = line.length();
    std::fputs(line.c_str(), stderr);
    // The newline is added on standard error only; the sink gets the text exactly as formatted.
    if (len == 0 || line[len - 1] != '\n') std::fputc('\n', stderr);
    if (Sink()) Sink()(line.c_str());
}
