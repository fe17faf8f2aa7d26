/*
 * Turns a glyph program into horizontal spans of one colour and alpha. Start fixes the target and
 * origin; Draw then replays cached spans or runs the program, where SetEdge files transformed
 * edges by row, ScanConvert gathers coverage along the rows, and HLineBatchFlush turns each
 * finished pixel row into spans. Both ways end in EmitSpan, which colours a span from the ramps
 * set by SetColor and batches it until Flush hands it on. Colours and transform must be set before
 * Draw, and Flush or Stop must follow the last glyph.
 */
#include "core/text/qzminivecdraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "core/base/littleendian.h"

TQzMiniVecDraw* TQzMiniVecDraw::mInstance = nullptr;

namespace {
// Edge kinds 0 and 1 are the two strokes; kinds 2 and 3 are the filled shapes of a program.
constexpr int kFirstShape = 2;
constexpr long kMaxCommands = 1L << 20;  // a program that never ends stops here
constexpr float kCoordLimit = 1.0e7f;    // keeps float to int conversions defined

float Clamp(float v, float lo, float hi) {
    if (!(v == v)) return 0.0f;  // NaN
    return std::min(hi, std::max(lo, v));
}

// Rounds half away from zero, within the range that keeps the coverage arithmetic in int.
int RoundQuarter(float v) {
    v = Clamp(v, -kCoordLimit, kCoordLimit);
    return static_cast<int>(v >= 0.0f ? v + 0.5f : v - 0.5f);
}

uint32_t FloatBits(float f) {
    if (f == 0.0f) f = 0.0f;  // -0 and +0 are equal keys
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

bool Finite(float f) {
    return std::isfinite(f);
}
}  // namespace

bool TQzMiniVecDraw::TGlyphKey::operator==(TGlyphKey const& o) const {
    return program == o.program && phaseX == o.phaseX && phaseY == o.phaseY && scaleX == o.scaleX &&
           scaleY == o.scaleY && stroke0 == o.stroke0 && stroke1 == o.stroke1 && italic == o.italic &&
           cos == o.cos && sin == o.sin;
}

// Floats are hashed by their bits, with both zeros made alike, because keys that compare equal
// must hash equal.
size_t TQzMiniVecDraw::TGlyphKeyHash::operator()(TGlyphKey const& k) const {
    size_t h = std::hash<void const*>()(k.program);
    auto mix = [&h](uint64_t v) {
        h ^= std::hash<uint64_t>()(v) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    };
    mix(uint64_t(k.phaseX) | (uint64_t(k.phaseY) << 8) | (uint64_t(k.italic) << 16));
    mix(FloatBits(k.scaleX) | (uint64_t(FloatBits(k.scaleY)) << 32));
    mix(FloatBits(k.stroke0) | (uint64_t(FloatBits(k.stroke1)) << 32));
    mix(FloatBits(k.cos) | (uint64_t(FloatBits(k.sin)) << 32));
    return h;
}

TQzMiniVecDraw::TQzMiniVecDraw() {
    std::memset(mCoverage, 0, sizeof mCoverage);
    // Colour indices share four coverage rows: 255 and 254, the stroke colours, have slots 0 and
    // 1, index 1 has slot 3, and the rest share slot 2.
    for (int i = 0; i < 256; ++i) mSlotOf[i] = 2;
    mSlotOf[255] = 0;
    mSlotOf[254] = 1;
    mSlotOf[1] = 3;
    for (int slot = 0; slot < 4; ++slot)
        for (int level = 0; level < 32; ++level) mRamps[slot][level] = TColor32();
    mRowFirst.assign(4096, -1);
    mEdges.reserve(512);
}

TQzMiniVecDraw::~TQzMiniVecDraw() = default;

TQzMiniVecDraw* TQzMiniVecDraw::GetInstance() {
    if (!mInstance) {
        mInstance = new TQzMiniVecDraw();
        mInstance->Calibrate();
    }
    return mInstance;
}

void TQzMiniVecDraw::ShutDown() {
    delete mInstance;
    mInstance = nullptr;
}

void TQzMiniVecDraw::ForgetCachedGlyphs() {
    if (mInstance) mInstance->ClearCache();
}

void TQzMiniVecDraw::Calibrate() {
    mCalibrated = true;
    // EmitSpan adds these offsets to place spans on pixel centres, and FlushToPixelBuffer
    // subtracts them again to get back whole pixels.
    mCalXStart = mCalXEnd = mCalY = 0.5f;
}

void TQzMiniVecDraw::ClearCache() {
    mCache.clear();
    mCachedSpans = 0;
    // It points into a list that the clear above has just destroyed.
    mRecording = nullptr;
}

bool TQzMiniVecDraw::Start(float x, float y, TPixelBuffer const* target) {
    if (!target) {
        if (mHasTarget) Stop();
        if (mScreen) mScreen->Begin();
    } else if (!mHasTarget || target->pixels != mTarget.pixels || target->width != mTarget.width ||
               target->height != mTarget.height || target->pitch != mTarget.pitch) {
        if (mHasTarget) Stop();
        mTarget = *target;
        mHasTarget = true;
    }
    // Origin = (int)x and phase = (int)(x * 4) mod 4 (remainders keep the sign), both from the
    // quarter pixel.
    int const quarterX = QuarterPlacement(x);
    int const quarterY = QuarterPlacement(y);
    mOriginX = quarterX / 4;
    mOriginY = quarterY / 4;
    mPhaseX = quarterX % 4;
    mPhaseY = quarterY % 4;
    return true;
}

int TQzMiniVecDraw::QuarterPlacement(float v) {
    // The clamp comes before the multiplication: at most 4e7 results, which still fits an int.
    return static_cast<int>(Clamp(v, -kCoordLimit, kCoordLimit) * 4.0f);
}

void TQzMiniVecDraw::Stop() {
    // Has to come before the target is dropped, since Flush picks the destination by mHasTarget.
    Flush();
    mHasTarget = false;
    mTarget = TPixelBuffer();
}

void TQzMiniVecDraw::Flush() {
    if (mVertexCount > 0) {
        if (mHasTarget) {
            FlushToPixelBuffer();
        } else if (mScreen) {
            mScreen->DrawSpans(mVertices, static_cast<unsigned int>(mVertexCount));
        }
    }
    // The batch is emptied even when there was nowhere to send it, so the vertex array cannot run
    // full.
    mVertexCount = 0;
}

void TQzMiniVecDraw::SetColor(int index, TColor const& colour, float alphaScale) {
    TColor32 packed(colour);
    float scaled = Clamp(packed.Alpha() * alphaScale, 0.0f, 255.0f);
    int a = static_cast<int>(scaled);
    int slot = mSlotOf[index & 255];
    for (int level = 0; level < 32; ++level) {
        // Level n stands for n + 1 covered subsamples of 16. With a = 128, level 0 gives alpha 8,
        // level 7 gives 64 and level 15 gives the full 128. Levels from 16 up come from
        // overlapping coverage and stay at about full alpha.
        int alpha = level < 16 ? (16 * level + 16) * a / 256 : 255 * a / 256;
        mRamps[slot][level] =
            TColor32(packed.Red(), packed.Green(), packed.Blue(), static_cast<unsigned char>(alpha));
    }
}

void TQzMiniVecDraw::Draw(unsigned char const* program, int dx, int dy) {
    if (!program) return;
    // A NaN in the key would not equal itself, so each such draw would miss the cache and add
    // another entry. SetEdgeOutline also divides by mScaleY.
    if (!Finite(mScaleX) || !Finite(mScaleY) || !Finite(mCos) || !Finite(mSin) || !Finite(mStroke[0]) ||
        !Finite(mStroke[1]) || mScaleY <= 0.0f) {
        return;
    }
    int gx = mPhaseX + dx;
    // The shift rounds down and the mask gives 0..3 for negative offsets as well: gx = -1 becomes
    // pixel -1 and phase 3, as -4 + 3 = -1.
    mPixelPart = gx >> 2;
    mKeyPhaseX = gx & 3;
    mGy = mPhaseY + dy;

    // Only the quarter-pixel phases enter the key, not whole pixels or colours. Cached spans are
    // relative to the glyph and name a ramp slot, so a hit can be drawn elsewhere or with other
    // ramps.
    TGlyphKey key{program,
                  static_cast<uint8_t>(mKeyPhaseX),
                  static_cast<uint8_t>(mGy & 3),
                  mScaleX,
                  mScaleY,
                  mStroke[0],
                  mStroke[1],
                  static_cast<uint8_t>(mItalic ? 1 : 0),
                  mCos,
                  mSin};
    auto found = mCache.find(key);
    if (found != mCache.end()) {
        // mRecording is null here, so replayed spans are not recorded a second time.
        for (TCachedSpan const& span : found->second)
            EmitSpan(span.x0, span.x1, span.y, span.level, span.slot);
        return;
    }

    // A cache that grew past its bounds (text scaled or turned every frame) starts afresh.
    if (mCache.size() >= kMaxCachedGlyphs || mCachedSpans >= kMaxCachedSpans) ClearCache();
    // The entry exists before the program runs, so a glyph without spans is cached as an empty
    // list and not run again. The pointer to it holds because nothing else is inserted until
    // mRecording is reset.
    std::vector<TCachedSpan>& list = mCache[key];
    mRecording = &list;
    ++mRasterised;

    // Program coordinates stay within 256 units of the baseline. A scale of 1 gives 2048 rows,
    // 1024 on each side, which leaves room for strokes and turned glyphs. The inner minimum keeps
    // the conversion to long in range.
    long rows = static_cast<long>(1.0f + std::min(mScaleY, float(kMaxRows))) * 1024;
    mRowsNeeded = static_cast<int>(std::min<long>(rows, kMaxRows));
    if (static_cast<int>(mRowFirst.size()) < mRowsNeeded) {
        size_t size = mRowFirst.size();
        while (static_cast<int>(size) < mRowsNeeded) size *= 2;
        mRowFirst.assign(size, -1);
    }
    RunProgram(program);
    mCachedSpans += list.size();
    mRecording = nullptr;
}

void TQzMiniVecDraw::RunProgram(unsigned char const* p) {
    mEdges.clear();
    SetColor(0, TColor(0.0f, 0.0f, 0.0f, 0.0f), 1.0f);
    // With no edge added the least row stays above the greatest, and ScanConvert has no rows to
    // visit.
    mLeastRow = 99999;
    mGreatestRow = -99999;
    mMiddleRow = mRowsNeeded / 2;
    int shape = kFirstShape;
    int colourCount = 0;
    int colourBase = 0;
    int fills[2] = {0, 0};
    float curX = 0.0f, curY = 0.0f;

    for (long command = 0; command < kMaxCommands; ++command) {
        switch (p[0]) {
            case 1:
                // Fill numbers of the new shape count from the colours defined so far: after two
                // colours, fill 1 means colour 3.
                colourBase = colourCount;
                shape = std::min(shape + 1, 3);
                fills[0] = fills[1] = 0;
                p += 1;
                break;
            case 2:
            case 3:
                // The opcode picks one of the two fills of the edges that follow. 0 means no fill
                // and is not shifted by the base.
                fills[p[0] - 2] = p[1] == 0 ? 0 : std::min(255, colourBase + p[1]);
                p += 2;
                break;
            case 4:
                curX = ReadS16LE(p + 1) / 128.0f;
                curY = ReadS16LE(p + 3) / 128.0f;
                p += 5;
                break;
            case 5: {
                float x = ReadS16LE(p + 1) / 128.0f, y = ReadS16LE(p + 3) / 128.0f;
                AddSegment(curX, curY, x, y, fills, shape);
                curX = x;
                curY = y;
                p += 5;
                break;
            }
            case 6: {
                float cx = ReadS16LE(p + 1) / 128.0f, cy = ReadS16LE(p + 3) / 128.0f;
                float x = ReadS16LE(p + 5) / 128.0f, y = ReadS16LE(p + 7) / 128.0f;
                float ax = curX - 2.0f * cx + x, ay = curY - 2.0f * cy + y;
                float bx = 2.0f * (cx - curX), by = 2.0f * (cy - curY);
                float px = curX, py = curY;
                // The curve becomes three lines, at t = 1/3, 2/3 and 1. In x, from 0 by control 9
                // back to 0, a = -18 and b = 18, giving 4, 4 and 0. The last point is taken as
                // stored, so rounding cannot open the contour.
                for (int i = 1; i <= 3; ++i) {
                    float t = i / 3.0f;
                    float nx = i == 3 ? x : ax * t * t + bx * t + curX;
                    float ny = i == 3 ? y : ay * t * t + by * t + curY;
                    AddSegment(px, py, nx, ny, fills, shape);
                    px = nx;
                    py = ny;
                }
                curX = x;
                curY = y;
                p += 9;
                break;
            }
            case 7:
                // Stops at 253 because 254 and 255 are the colours of the strokes.
                colourCount = std::min(colourCount + 1, 253);
                SetColor(colourCount, TColor(p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f, 1.0f), 1.0f);
                p += 4;
                break;
            case 8:
                ScanConvert();
                // ScanConvert flushes after the fourth subrow of a pixel; this emits a last pixel
                // row that ended earlier.
                HLineBatchFlush();
                return;
            default:
                return;  // an invalid opcode ends the program with nothing drawn
        }
    }
}

void TQzMiniVecDraw::AddSegment(float x0, float y0, float x1, float y1, int const* fills, int shape) {
    for (int slot = 0; slot < 2; ++slot) {
        // The first zero width ends the loop, so the second stroke is drawn only along with the
        // first.
        if (mStroke[slot] == 0.0f) break;
        SetEdgeOutline(x0, y0, x1, y1, slot);
    }
    SetEdge(x0, y0, x1, y1, fills, shape);
}

void TQzMiniVecDraw::SetEdgeOutline(float x0, float y0, float x1, float y1, int slot) {
    // The width is turned into quarter pixels and divided by the scale below, because SetEdge
    // multiplies the corners by the scale again.
    float w = 4.0f * mStroke[slot];
    float dx = x1 - x0, dy = y1 - y0;
    float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0.0f) || mScaleX == 0.0f) return;
    float ux = dx / length * w / mScaleX;
    float uy = dy / length * w / mScaleY;
    // A hexagon with pointed ends surrounds the segment. From (0,0) to (10,0) with w = 2 and scale
    // 1 the corners are (0,-2), (-2,0), (0,2), (10,2), (12,0) and (10,-2); the points overlap the
    // neighbouring segments and cover the joins.
    float const corners[6][2] = {{x0 + uy, y0 - ux}, {x0 - ux, y0 - uy}, {x0 - uy, y0 + ux},
                                 {x1 - uy, y1 + ux}, {x1 + ux, y1 + uy}, {x1 + uy, y1 - ux}};
    int const fills[2] = {1, 0};
    for (int i = 0; i < 6; ++i) {
        int j = (i + 1) % 6;
        SetEdge(corners[i][0], corners[i][1], corners[j][0], corners[j][1], fills, slot);
    }
}

void TQzMiniVecDraw::SetEdge(float x0, float y0, float x1, float y1, int const* fills, int kind) {
    if (mItalic) {
        // Y is negative above the baseline, so this leans the glyph right: a point 3 units up
        // moves 1 unit right. It is done in font units, before scaling and turning.
        x0 -= y0 / 3.0f;
        x1 -= y1 / 3.0f;
    }
    x0 *= mScaleX;
    x1 *= mScaleX;
    y0 *= mScaleY;
    y1 *= mScaleY;
    if (mSin != 0.0f) {
        float rx0 = x0 * mCos - y0 * mSin, ry0 = y0 * mCos + x0 * mSin;
        float rx1 = x1 * mCos - y1 * mSin, ry1 = y1 * mCos + x1 * mSin;
        x0 = rx0;
        y0 = ry0;
        x1 = rx1;
        y1 = ry1;
    }
    if (!Finite(x0) || !Finite(y0) || !Finite(x1) || !Finite(y1)) return;
    // The direction is noted before the swap, which leaves y0 <= y1 for the scan.
    bool up = y0 > y1;
    if (up) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    int colour = fills[0] != 0 ? fills[0] : fills[1];
    // A stroke edge keeps its direction in the colour: nonzero for up, 0 for down. ScanConvert
    // counts these as +1 and -1.
    if (kind < 2 && !up) colour = 0;

    // Keep the edge inside the row table (turned or slanted glyphs can reach past it).
    float top = static_cast<float>(-mMiddleRow);
    float bottom = static_cast<float>(mRowsNeeded - mMiddleRow - 1);
    if (y1 <= top || y0 >= bottom) return;
    if (y0 < top) {
        x0 += (x1 - x0) * (top - y0) / (y1 - y0);
        y0 = top;
    }
    if (y1 > bottom) {
        x1 = x0 + (x1 - x0) * (bottom - y0) / (y1 - y0);
        y1 = bottom;
    }
    int startRow = static_cast<int>(std::floor(y0));
    int endRow = static_cast<int>(std::floor(y1));
    // Such an edge crosses no sample row, as from 2.2 to 2.8. Dropping it also removes horizontal
    // edges, whose slope would divide by zero.
    if (startRow == endRow) return;

    TEdge edge;
    edge.x0 = x0;
    edge.y0 = y0;
    edge.x1 = x1;
    edge.y1 = y1;
    edge.x = 0.0f;
    edge.step = 0.0f;
    edge.colour = static_cast<unsigned char>(colour);
    edge.kind = static_cast<unsigned char>(kind);
    int bucket = startRow + mMiddleRow;
    // Edges of a row are chained by index rather than pointer, because mEdges may move when it
    // grows.
    edge.nextInRow = mRowFirst[bucket];
    mRowFirst[bucket] = static_cast<int>(mEdges.size());
    mEdges.push_back(edge);
    mLeastRow = std::min(mLeastRow, bucket);
    mGreatestRow = std::max(mGreatestRow, endRow + mMiddleRow);
}

void TQzMiniVecDraw::ScanConvert() {
    mActive.clear();
    int collecting = 0;
    for (int r = mLeastRow; r <= mGreatestRow; ++r) {
        float y = static_cast<float>(r - mMiddleRow);
        int subRow = mGy + r - mMiddleRow;
        mPixelRow = (subRow >> 2) + mOriginY;

        mActive.erase(std::remove_if(mActive.begin(), mActive.end(), [&](int e) { return mEdges[e].y1 < y; }),
                      mActive.end());
        // Done before this row's new edges join, as their x is already worked out for this row.
        for (int e : mActive) mEdges[e].x += mEdges[e].step;
        // Crossing edges can fall out of order after the step. An insertion sort suits a list that
        // is nearly sorted.
        for (size_t i = 1; i < mActive.size(); ++i) {
            for (size_t j = i; j > 0 && mEdges[mActive[j]].x < mEdges[mActive[j - 1]].x; --j)
                std::swap(mActive[j], mActive[j - 1]);
        }
        for (int e = mRowFirst[r]; e != -1; e = mEdges[e].nextInRow) {
            TEdge& edge = mEdges[e];
            edge.step = (edge.x1 - edge.x0) / (edge.y1 - edge.y0);
            // An edge starting between rows is extended back up to this one: with y0 = 2.5 it
            // joins at row 2, is skipped there by the y0 test, and one step brings it to its true
            // x at row 3.
            edge.x = (y - edge.y0) * edge.step + edge.x0 + static_cast<float>(mKeyPhaseX);
            auto at =
                std::find_if(mActive.begin(), mActive.end(), [&](int o) { return !(mEdges[o].x < edge.x); });
            mActive.insert(at, e);
        }
        // Leaves the row table empty for the next glyph.
        mRowFirst[r] = -1;

        int current[4] = {0, 0, 0, 0};
        int winding[2] = {0, 0};
        bool open = false;
        int spanStart = 0, spanEnd = 0;
        for (int e : mActive) {
            TEdge const& edge = mEdges[e];
            // An edge covers rows above y0 up to and including y1. Where one edge ends and the
            // next starts at row 4, only the first counts there, so a shared corner is not crossed
            // twice.
            if (edge.y0 >= y) continue;
            int xi = RoundQuarter(edge.x);
            int c = 0;
            // The colour left of this edge, before the edge changes it. The highest kind wins, so
            // fills hide the strokes beneath them.
            for (int k = 3; k >= 0; --k) {
                if (current[k] != 0) {
                    c = current[k];
                    break;
                }
            }
            if (c == 0) {
                if (open) CloseSpan(spanStart, spanEnd, collecting);
                spanStart = xi;
                open = true;
            } else if (c != collecting) {
                if (open) CloseSpan(spanStart, spanEnd, collecting);
                // The colour changed at the previous edge, so the new span starts there and not at
                // this one.
                spanStart = spanEnd;
                collecting = c;
                open = true;
            }
            if (edge.kind < 2) {
                // Strokes use the nonzero winding rule, so the overlapping hexagons of
                // neighbouring segments merge instead of cancelling out.
                winding[edge.kind] += edge.colour != 0 ? 1 : -1;
                current[edge.kind] = winding[edge.kind] != 0 ? 255 - edge.kind : 0;
            } else {
                // A fill edge toggles its colour: the same colour again ends the fill, and another
                // colour replaces it.
                current[edge.kind] = current[edge.kind] == edge.colour ? 0 : edge.colour;
            }
            spanEnd = xi;
        }
        if (open) CloseSpan(spanStart, spanEnd, collecting);
        if ((subRow & 3) == 3) HLineBatchFlush();
    }
}

void TQzMiniVecDraw::CloseSpan(int start, int end, int colourIndex) {
    if (colourIndex == 0) return;  // no colour: nothing to cover
    int slot = mSlotOf[colourIndex & 255];
    // Columns are biased by 1600 pixels, and the extra 1 includes the end subsample. The row
    // stores differences: start 2 and end 9 add 2, 2, -2, -2 from column 1600, which sum to 2, 4,
    // 2, 0, the 8 subsamples covered.
    long a = long(start) + 6400;
    long b = long(end) + 6401;
    long pa = a < 0 ? 0 : a >> 2;
    long pb = b >> 2;
    if (pa > kColumns - 1 || pb < 0) return;
    // The differences reach column pb + 1, which the two spare entries of each coverage row allow
    // for.
    if (pb > kColumns - 1) pb = kColumns - 1;
    unsigned char* row = mCoverage[slot];
    row[pa] = static_cast<unsigned char>(row[pa] + 4 - (a & 3));
    row[pa + 1] = static_cast<unsigned char>(row[pa + 1] + (a & 3));
    row[pb] = static_cast<unsigned char>(row[pb] + (b & 3) - 4);
    row[pb + 1] = static_cast<unsigned char>(row[pb + 1] - (b & 3));
    mSlotDirty[slot] = true;
    mLeastColumn = std::min(mLeastColumn, static_cast<int>(pa));
    mGreatestColumn = std::max(mGreatestColumn, static_cast<int>(pb + 1));
}

void TQzMiniVecDraw::HLineBatchFlush() {
    // Takes out the origin and the whole-pixel offset that EmitSpan adds back, so the recorded row
    // fits any placement with the same phase.
    int yRelative = mPixelRow - mOriginY - (mGy >> 2);
    // Slots go out in order, so later ones are blended over the strokes in slots 0 and 1.
    for (int slot = 0; slot < 4; ++slot) {
        if (!mSlotDirty[slot]) continue;
        mSlotDirty[slot] = false;
        unsigned char* row = mCoverage[slot];
        // Starting at -1 makes the sum the ramp level itself: 16 covered subsamples give 15, and
        // an uncovered pixel gives 0xFF, which is not emitted.
        unsigned char sum = 0xFF;
        unsigned char runLevel = 0xFF;
        int runStart = 0;
        for (int c = mLeastColumn; c <= mGreatestColumn; ++c) {
            sum = static_cast<unsigned char>(sum + row[c]);
            row[c] = 0;
            if (sum != runLevel) {
                if (runLevel != 0xFF) EmitSpan(runStart - 1600, c - 1600, yRelative, runLevel, slot);
                runStart = c;
                runLevel = sum;
            }
        }
        if (runLevel != 0xFF)
            EmitSpan(runStart - 1600, mGreatestColumn + 1 - 1600, yRelative, runLevel, slot);
    }
    mLeastColumn = kColumns - 1;
    mGreatestColumn = 0;
}

void TQzMiniVecDraw::EmitSpan(int x0, int x1, int yRelative, int level, int slot) {
    if (level > 31) level = 31;  // overlapping coverage saturates
    if (mRecording) {
        mRecording->push_back(TCachedSpan{static_cast<int16_t>(x0), static_cast<int16_t>(x1), yRelative,
                                          static_cast<uint8_t>(level), static_cast<uint8_t>(slot)});
    }
    TColor32 colour = mRamps[slot & 3][level];
    float baseX = static_cast<float>(mPixelPart + mOriginX);
    float y = static_cast<float>(yRelative + (mGy >> 2) + mOriginY) + mCalY;
    mVertices[mVertexCount++] = TSpanVertex{static_cast<float>(x0) + baseX + mCalXStart, y, colour};
    mVertices[mVertexCount++] = TSpanVertex{static_cast<float>(x1) + baseX + mCalXEnd, y, colour};
    // Vertices are added in pairs and the batch size is even, so the array is flushed exactly when
    // full and no pair is split.
    if (mVertexCount >= kBatchVertices) Flush();
}

void TQzMiniVecDraw::FlushToPixelBuffer() {
    if (!mTarget.pixels) return;  // the target could not be locked: its spans are dropped
    for (int i = 0; i + 1 < mVertexCount; i += 2) {
        TSpanVertex const& v0 = mVertices[i];
        TSpanVertex const& v1 = mVertices[i + 1];
        int row = static_cast<int>(v0.y - mCalY);
        if (row < 0 || row >= mTarget.height) continue;
        int xs = static_cast<int>(v0.x - mCalXStart);
        if (xs >= mTarget.width) continue;
        if (xs < 0) xs = 0;
        int xe = std::min(static_cast<int>(v1.x - mCalXEnd), mTarget.width);
        unsigned int A = v0.color.Alpha();
        unsigned int colour[3] = {v0.color.Blue(), v0.color.Green(), v0.color.Red()};
        unsigned char* pixel = mTarget.pixels + static_cast<long>(row) * mTarget.pitch + xs * 4;
        for (int x = xs; x < xe; ++x, pixel += 4) {
            if (mAlphaAccumulate) {
                // With no alpha to add the span changes nothing, and stopping here keeps A + D
                // above 0 in the division.
                if (A == 0) break;
                unsigned int D = pixel[3];
                // Colours are averaged by alpha: with D = 64 and A = 64 each counts half and the
                // alpha becomes 128. On an empty pixel the span's colour is taken whole.
                for (int k = 0; k < 3; ++k)
                    pixel[k] = static_cast<unsigned char>((pixel[k] * D + colour[k] * A) / (A + D));
                pixel[3] = static_cast<unsigned char>(std::min(255u, A + D));
            } else {
                // Blends over the pixel and leaves its alpha byte alone: 100 under 200 with A = 51
                // gives 120.
                for (int k = 0; k < 3; ++k)
                    pixel[k] = static_cast<unsigned char>((pixel[k] * (255 - A) + colour[k] * A) / 255);
            }
        }
    }
}
