// The loader movie every Flash movie plays through (written by tools/content/make-swf.py at
// build time): an uncompressed Flash 6 movie of 3 frames at 30 frames per second, which reads
// the flashvars "strings", "swf" and "endurl" (see moviepage.h).
#pragma once

extern unsigned char const kLoaderMovie[];
extern unsigned const kLoaderMovieSize;
// Where the integer part of the frame rate is in the loader's header.
constexpr unsigned kLoaderFrameRateOffset = 18;
