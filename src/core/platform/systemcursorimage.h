// The built-in image of the engine's arrow cursor, registered as the memory file
// "__systemcursor__.png" unless the game ships its own.
#pragma once

extern unsigned char const kSystemCursorPng[];
extern unsigned int const kSystemCursorPngSize;
