// The loader movie every Flash movie plays through (written by tools/content/make-swf.py at
// build time): an uncompressed Flash 6 movie of 3 frames at 30 frames per second, which reads
// the flashvars "strings", "swf" and "endurl" (see moviepage.h), and scales the movie it loads
// from the movie's stage size (two little-endian 32-bit integers, 1024 and 768 as carried) to its
// own 1024 x 768 stage, keeping the movie's proportions, centred.
#pragma once

extern unsigned char const kLoaderMovie[];
extern unsigned const kLoaderMovieSize;
extern unsigned const kLoaderStageWidthOffset;
extern unsigned const kLoaderStageHeightOffset;
// Where the integer part of the frame rate is in the loader's header.
constexpr unsigned kLoaderFrameRateOffset = 18;
