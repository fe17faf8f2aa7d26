// The built-in font "__DEFAULT": a ".mvec" image compiled into the program (made from
// DejaVu Sans by the font converter at build time).
#pragma once

extern unsigned char const kDefaultFont[];
extern unsigned long const kDefaultFontSize;
