// The built-in picture of the system cursor, registered as the memory file
// "__systemcursor__.png" at start-up.
#pragma once

extern unsigned char const kSystemCursorPng[];
extern unsigned int const kSystemCursorPngSize;
