#include "core/text/textspanrecorder.h"

#include <cmath>

void TTextSpanRecorder::Begin() {
    if (mForward) mForward->Begin();
}

void TTextSpanRecorder::DrawSpans(TSpanVertex const* vertices, unsigned int count) {
    // A span's ends lie inside its first pixel and inside the pixel after its last one (the line
    // from one to the other lights the pixels it leaves).
    for (unsigned int i = 0; i + 1 < count; i += 2) {
        int const x0 = static_cast<int>(std::floor(vertices[i].x));
        int const x1 = static_cast<int>(std::floor(vertices[i + 1].x));
        int const y = static_cast<int>(std::floor(vertices[i].y));
        if (x1 > x0) mSpans.push_back(TRecordedSpan{x0, x1, y, vertices[i].color});
    }
    if (mForward) mForward->DrawSpans(vertices, count);
}
