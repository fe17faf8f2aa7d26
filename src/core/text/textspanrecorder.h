// A glyph screen that keeps the spans it is given, as pixel columns and rows, and passes them
// on to the screen it stands in front of: drawing goes on as before while its picture is taken.
#pragma once

#include <vector>

#include "core/math/color32.h"
#include "core/text/qzminivecdraw.h"

// One finished span: pixels x0 <= x < x1 of row y in one colour.
struct TRecordedSpan {
    int x0, x1, y;
    TColor32 color;
};

class TTextSpanRecorder : public TGlyphScreen {
public:
    // The screen the spans still go to; null keeps them only.
    void SetForward(TGlyphScreen* screen) { mForward = screen; }
    void Clear() { mSpans.clear(); }
    std::vector<TRecordedSpan> const& GetSpans() const { return mSpans; }

    void Begin() override;
    void DrawSpans(TSpanVertex const* vertices, unsigned int count) override;

private:
    TGlyphScreen* mForward = nullptr;
    std::vector<TRecordedSpan> mSpans;
};
