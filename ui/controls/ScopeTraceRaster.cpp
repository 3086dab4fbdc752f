/*
 * Turns a polyline into per-row coverage of a wide glow, a thin core and an optional area, one
 * device column at a time. A picture begins with start(), which scales the points into sorted
 * segments, finds the columns they can reach and prepares the colours. column() then cuts each
 * column with vertical lines, merges the intervals the strokes cover there and adds their lengths
 * to shared row arrays. Those arrays are reused, so a column must be blended before the next is
 * asked for, and x must rise because passed segments are dropped for good. paint() runs this whole
 * sequence into its own image for a trace without an area.
 */
#include "ui/controls/ScopeTraceRaster.h"

#include <algorithm>
#include <cmath>

namespace
{
const juce::Colour kCyan (0xff20d4c0), kPurple (0xffb040e0);
} // namespace

// Between mid and y 4 the core shades from cyan to purple; below mid the clamped position keeps it
// cyan.
ScopeTraceRaster::Style ScopeTraceRaster::oscilloscopeStyle (float mid)
{
    return { 2.0f, 0.7f, kCyan.withAlpha (0.18f), kCyan, kPurple, mid, 4.0f };
}

void ScopeTraceRaster::start (int deviceWidth, int deviceHeight, float scale, const Style& s,
                              const float* pointX, const float* pointY, const float* areaTop, const float* areaBottom, int n)
{
    style = s;
    deviceScale = scale;
    width = std::max (0, deviceWidth);
    height = std::max (0, deviceHeight);
    glowRadius = style.glowRadius * scale;
    coreRadius = style.coreRadius * scale;
    hasArea = areaTop != nullptr && areaBottom != nullptr;

    segments.clear();
    for (int i = 0; i + 1 < n; ++i)
    {
        float ax = pointX[i] * scale, ay = pointY[i] * scale, bx = pointX[i + 1] * scale, by = pointY[i + 1] * scale;
        if (! (std::isfinite (ax) && std::isfinite (ay) && std::isfinite (bx) && std::isfinite (by)))
            continue;
        float topA = ay, topB = by, bottomA = ay, bottomB = by;
        if (hasArea)
        {
            topA = areaTop[i] * scale;
            topB = areaTop[i + 1] * scale;
            bottomA = areaBottom[i] * scale;
            bottomB = areaBottom[i + 1] * scale;
            // A broken area value flattens the area to zero height at the trace, so the stroke is
            // still drawn here but nothing is filled.
            if (! (std::isfinite (topA) && std::isfinite (topB) && std::isfinite (bottomA) && std::isfinite (bottomB)))
                topA = topB = bottomA = bottomB = ay;
        }
        // The area's ends are swapped with the points, since column() interpolates both from ax
        // towards bx.
        if (ax > bx)
        {
            std::swap (ax, bx);
            std::swap (ay, by);
            std::swap (topA, topB);
            std::swap (bottomA, bottomB);
        }
        Segment seg {};
        seg.ax = ax;
        seg.ay = ay;
        seg.bx = bx;
        seg.by = by;
        // Nearly equal x values count as vertical, which avoids dividing by a tiny width and
        // getting a huge slope.
        seg.vertical = bx - ax < 1.0e-4f;
        seg.slope = seg.vertical ? 0.0f : (by - ay) / (bx - ax);
        const float norm = 1.0f / std::sqrt (1.0f + seg.slope * seg.slope);
        seg.glowReach = glowRadius * norm;
        seg.coreReach = coreRadius * norm;
        seg.areaTopA = topA;
        seg.areaTopB = topB;
        seg.areaBottomA = bottomA;
        seg.areaBottomB = bottomB;
        segments.push_back (seg);
    }
    // The trace runs one way across the view: left to right, or the other way
    // round when the view is narrower than its margins.
    if (! std::is_sorted (segments.begin(), segments.end(), [] (const Segment& a, const Segment& b) { return a.ax < b.ax; }))
    {
        // Points running right to left give exactly reversed segments, so reversing usually saves
        // a sort. The order by ax matters: the loops in column() stop at the first segment that
        // starts too far right.
        std::reverse (segments.begin(), segments.end());
        if (! std::is_sorted (segments.begin(), segments.end(), [] (const Segment& a, const Segment& b) { return a.ax < b.ax; }))
            std::sort (segments.begin(), segments.end(), [] (const Segment& a, const Segment& b) { return a.ax < b.ax; });
    }

    columnsBegin = columnsEnd = 0;
    if (! segments.empty() && width > 0 && height > 0)
    {
        float lo = segments.front().ax, hi = lo;
        // Only ax is sorted, so the furthest right end has to be searched for.
        for (const auto& seg : segments)
            hi = std::max (hi, seg.bx);
        // The glow widens the range on both sides: ends at 10.3 and 50.2 with radius 2 give
        // columns 8 up to, but not including, 54.
        columnsBegin = (int) juce::jlimit (0.0f, (float) width, std::floor (lo - glowRadius));
        columnsEnd = (int) juce::jlimit (0.0f, (float) width, std::ceil (hi + glowRadius) + 1.0f);
    }
    firstActive = 0;

    // A span ending at the bottom edge puts its closing step in row height, so the arrays need
    // room beyond the visible rows. When the size is unchanged, old values stay and column()
    // clears them using lastTop and lastBottom.
    const size_t rows = (size_t) height + 2;
    if (glow.size() != rows)
    {
        for (auto* v : { &glow, &core, &area, &glowSteps, &coreSteps, &areaSteps })
            v->assign (rows, 0.0f);
        lastTop = lastBottom = 0;
    }

    // Room for every segment lets column() write indices without growing the vector.
    nearColumn.resize (segments.size());

    // The core's colours depend only on the rows and the style: a paint of the
    // same panel reuses them.
    const CoreKey key { height, scale, style.zeroY, style.topY, style.coreAtZero.getARGB(), style.coreAtTop.getARGB() };
    if (! (key == coreKey))
    {
        coreKey = key;
        corePixels.resize ((size_t) height);
        const float span = style.zeroY - style.topY;
        for (int y = 0; y < height; ++y)
        {
            // Sampled at the row's centre: with zeroY 54, topY 4 and scale 1, row 43 gives (54 -
            // 43.5) / 50 = 0.21. A zero span can give NaN, which jlimit passes through, hence the
            // finite test below.
            const float position = juce::jlimit (0.0f, 1.0f, (style.zeroY - ((float) y + 0.5f) / scale) / span);
            const auto c = style.coreAtZero.interpolatedWith (style.coreAtTop, std::isfinite (position) ? position : 0.0f);
            corePixels[(size_t) y] = c.getPixelARGB();
        }
    }
    glowPixel = style.glow.getPixelARGB();
}

namespace
{
// Gives the interval where a vertical line at x cuts the capsule around one segment; when it
// returns false, out is not set.
inline bool capsuleOnLine (const ScopeTraceRaster::Segment& s, float x, float radius, float reach, ScopeTraceRaster::Interval& out)
{
    if (s.vertical)
    {
        const float dx = x - s.ax;
        if (std::abs (dx) > radius)
            return false;
        // Half the chord of the round end: radius 2 at distance 1.2 gives 1.6, added beyond both
        // ends of the segment.
        const float half = std::sqrt (radius * radius - dx * dx);
        out = { std::min (s.ay, s.by) - half, std::max (s.ay, s.by) + half };
        return true;
    }
    // The nearest points of the segment lie within the radius of the line; the
    // capsule's lowest and highest points over the line are where its edge,
    // a circle around some point of the segment, is steepest to reach them.
    const float ua = std::max (s.ax - x, -radius), ub = std::min (s.bx - x, radius);
    // An empty range means the whole segment lies further than the radius to one side of the line.
    if (ua > ub)
        return false;
    // With radius 2 and slope 0.75 the reach is 1.6, so uHi is 1.2 and out.hi becomes base + 0.9 +
    // 1.6, or base + 2.5. Near an end the clamp holds the circle's centre on the segment, which
    // makes the cap round.
    const float uLo = juce::jlimit (ua, ub, -s.slope * reach), uHi = juce::jlimit (ua, ub, s.slope * reach);
    const float base = s.ay + s.slope * (x - s.ax);
    out.lo = base + s.slope * uLo - std::sqrt (std::max (0.0f, radius * radius - uLo * uLo));
    out.hi = base + s.slope * uHi + std::sqrt (std::max (0.0f, radius * radius - uHi * uHi));
    return true;
}

// Adds weight times the length of [lo, hi) within each row: the end rows at
// once, the rows between as a step the column's running sum spreads.
void addSpan (float lo, float hi, float weight, int height, float* cover, float* steps, int& top, int& bottom)
{
    // For [2.25, 5.5) at weight 1, row 2 gets 0.75 and row 5 gets 0.5, while steps of +1 at row 3
    // and -1 at row 5 give rows 3 and 4 a full 1 each.
    lo = std::max (lo, 0.0f);
    hi = std::min (hi, (float) height);
    // Written as a negation so that NaN bounds are dropped along with empty spans.
    if (! (hi > lo))
        return;
    const int ia = (int) lo, ib = (int) hi;
    if (ia == ib)
    {
        cover[ia] += (hi - lo) * weight;
    }
    else
    {
        cover[ia] += ((float) (ia + 1) - lo) * weight;
        steps[ia + 1] += weight;
        steps[ib] -= weight;
        // A span clipped to the bottom edge has nothing left in row height, which is outside the
        // picture.
        if (ib < height)
            cover[ib] += (hi - (float) ib) * weight;
    }
    top = std::min (top, ia);
    bottom = std::max (bottom, std::min (height, ib + 1));
}
} // namespace

// Merges overlapping intervals so that neighbouring capsules don't count twice where they meet:
// [1, 4), [3, 6) and [8, 9) add 6 rows of length, not 7. The caller's array is sorted in place.
void ScopeTraceRaster::addUnion (Interval* spans, int count, float weight, float* cover, float* steps, int& top, int& bottom) const
{
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && spans[j].lo < spans[j - 1].lo; --j)
            std::swap (spans[j], spans[j - 1]);
    for (int i = 0; i < count;)
    {
        float lo = spans[i].lo, hi = spans[i].hi;
        for (++i; i < count && spans[i].lo <= hi; ++i)
            hi = std::max (hi, spans[i].hi);
        addSpan (lo, hi, weight, height, cover, steps, top, bottom);
    }
}

ScopeTraceRaster::Column ScopeTraceRaster::column (int x)
{
    // Clearing just the rows the last column wrote keeps the cost tied to the trace's height, not
    // the panel's.
    if (lastTop < lastBottom)
        for (auto* v : { &glow, &core, &area })
            std::fill (v->begin() + lastTop, v->begin() + lastBottom, 0.0f);
    // Steps are cleared one row further, because a span reaching the bottom edge leaves its
    // closing step in row height while lastBottom stops at height.
    const int stepsEnd = std::min (lastBottom + 1, height + 2);
    if (lastTop < stepsEnd)
        for (auto* v : { &glowSteps, &coreSteps, &areaSteps })
            std::fill (v->begin() + lastTop, v->begin() + stepsEnd, 0.0f);

    int top = height, bottom = 0;
    // Stops at the first segment whose glow still reaches this column; shorter ones behind it are
    // skipped by the tests in the loops below.
    while (firstActive < (int) segments.size() && segments[(size_t) firstActive].bx + glowRadius < (float) x)
        ++firstActive;
    // Enough for any window of segments a line can meet; a fuller window is
    // added in parts, which only a trace folded onto itself could need.
    Interval spans[64];
    const int end = (int) segments.size();
    float coreLineX[kCoreLines];
    for (int k = 0; k < kCoreLines; ++k)
        coreLineX[k] = (float) x + ((float) k + 0.5f) / (float) kCoreLines;
    // The segments any of the core lines can meet, in order; each line then
    // looks at these alone, as it would have found them among all.
    int near = 0;
    for (int j = firstActive; j < end && segments[(size_t) j].ax - coreRadius <= coreLineX[kCoreLines - 1]; ++j)
        if (! (segments[(size_t) j].bx + coreRadius < coreLineX[0]))
            nearColumn[(size_t) near++] = j;
    for (int k = 0; k < kCoreLines; ++k)
    {
        const float lineX = coreLineX[k];
        int count = 0;
        for (int i = 0; i < near && segments[(size_t) nearColumn[(size_t) i]].ax - coreRadius <= lineX; ++i)
        {
            const auto& seg = segments[(size_t) nearColumn[(size_t) i]];
            if (seg.bx + coreRadius < lineX)
                continue;
            // The full batch is added before the next interval is stored, which keeps the index
            // within spans. Merging works within a batch only.
            if (count == 64)
                count = 0, addUnion (spans, 64, 1.0f / kCoreLines, core.data(), coreSteps.data(), top, bottom);
            if (capsuleOnLine (seg, lineX, coreRadius, seg.coreReach, spans[count]))
                ++count;
        }
        // Each line carries an eighth of the coverage, so a row wholly covered on four of the
        // eight lines ends at 0.5.
        addUnion (spans, count, 1.0f / kCoreLines, core.data(), coreSteps.data(), top, bottom);
    }

    Interval areaOnLine[kGlowLines];
    bool areaEverywhere = hasArea;
    for (int k = 0; k < kGlowLines; ++k)
    {
        const float lineX = (float) x + ((float) k + 0.5f) / (float) kGlowLines;
        int count = 0;
        bool areaFound = false;
        for (int j = firstActive; j < end && segments[(size_t) j].ax - glowRadius <= lineX; ++j)
        {
            const auto& seg = segments[(size_t) j];
            if (seg.bx + glowRadius < lineX)
                continue;
            if (count == 64)
                count = 0, addUnion (spans, 64, 1.0f / kGlowLines, glow.data(), glowSteps.data(), top, bottom);
            if (capsuleOnLine (seg, lineX, glowRadius, seg.glowReach, spans[count]))
                ++count;
            // The first segment over the line supplies the area; at a shared joint the next one
            // would match too.
            if (hasArea && ! areaFound && seg.ax <= lineX && lineX <= seg.bx)
            {
                const float t = seg.vertical ? 0.0f : (lineX - seg.ax) / (seg.bx - seg.ax);
                areaOnLine[k] = { seg.areaTopA + t * (seg.areaTopB - seg.areaTopA),
                                  seg.areaBottomA + t * (seg.areaBottomB - seg.areaBottomA) };
                areaFound = true;
            }
        }
        addUnion (spans, count, 1.0f / kGlowLines, glow.data(), glowSteps.data(), top, bottom);
        // A line beyond the trace's ends has no area, so no row of this column can count as wholly
        // covered.
        if (! areaFound)
        {
            areaOnLine[k] = { 0.0f, 0.0f };
            areaEverywhere = false;
        }
    }

    // Rows the area covers on every line are whole; only its ends are blended.
    int fullTop = 0, fullBottom = 0;
    if (areaEverywhere)
    {
        float lo = areaOnLine[0].lo, hi = areaOnLine[0].hi;
        for (const auto& span : areaOnLine)
        {
            lo = std::max (lo, span.lo);
            hi = std::min (hi, span.hi);
        }
        // Rounded inwards to whole rows common to both lines: tops 10.2 and 10.8 with bottoms 20.5
        // and 20.1 give rows 11 to 19.
        fullTop = (int) juce::jlimit (0.0f, (float) height, std::ceil (lo));
        fullBottom = (int) juce::jlimit (0.0f, (float) height, std::floor (hi));
    }
    if (fullTop >= fullBottom)
        fullTop = fullBottom = 0;
    if (hasArea)
    {
        const float weight = 1.0f / (float) kGlowLines;
        for (const auto& span : areaOnLine)
        {
            if (fullTop < fullBottom)
            {
                // Only the ragged ends go into the area array; in the example above row 10 gets
                // (0.8 + 0.2) / 2 = 0.5 and row 20 gets 0.3. The whole rows read 0 there, so a
                // caller has to take them from fullTop and fullBottom.
                addSpan (span.lo, (float) fullTop, weight, height, area.data(), areaSteps.data(), top, bottom);
                addSpan ((float) fullBottom, span.hi, weight, height, area.data(), areaSteps.data(), top, bottom);
            }
            else
            {
                addSpan (span.lo, span.hi, weight, height, area.data(), areaSteps.data(), top, bottom);
            }
        }
    }

    // Nothing was added if top is still at height, so the range becomes a plain empty one.
    if (top >= bottom)
        top = bottom = 0;
    // The running sums turn steps into coverage. Starting at top misses nothing, as a span's first
    // step comes after its first row.
    float glowRun = 0.0f, coreRun = 0.0f, areaRun = 0.0f;
    for (int y = top; y < bottom; ++y)
    {
        glowRun += glowSteps[(size_t) y];
        coreRun += coreSteps[(size_t) y];
        areaRun += areaSteps[(size_t) y];
        glow[(size_t) y] += glowRun;
        core[(size_t) y] += coreRun;
        area[(size_t) y] += areaRun;
    }
    lastTop = top;
    lastBottom = bottom;
    return { top, bottom, fullTop, fullBottom, glow.data(), core.data(), area.data() };
}

void ScopeTraceRaster::paint (juce::Graphics& g, int viewWidth, int viewHeight, const float* pointX, const float* pointY, int n, float mid)
{
    if (viewWidth <= 0 || viewHeight <= 0 || n < 2)
        return;
    const float scale = juce::jlimit (0.25f, 4.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const int W = std::max (1, juce::roundToInt ((float) viewWidth * scale));
    const int H = std::max (1, juce::roundToInt ((float) viewHeight * scale));
    // A reused image must be emptied first, because the trace is blended over whatever it holds.
    if (! image.isValid() || image.getWidth() != W || image.getHeight() != H)
        image = juce::Image (juce::Image::ARGB, W, H, true);
    else
        image.clear (image.getBounds());

    // Without area lines hasArea is false, so the area coverage stays zero and only the strokes
    // are worked out.
    start (W, H, scale, oscilloscopeStyle (mid), pointX, pointY, nullptr, nullptr, n);
    {
        // The inner scope ends the pixel access before the image is drawn.
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
        for (int x = firstColumn(); x < endColumn(); ++x)
        {
            const auto c = column (x);
            for (int y = c.top; y < c.bottom; ++y)
                blendOver (*reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (x, y)), y, c.glow[y], c.core[y]);
        }
    }
    // The image is in device pixels, so it is shrunk by 1 / scale to cancel the context's own
    // scaling.
    if (scale == 1.0f)
        g.drawImageAt (image, 0, 0);
    else
        g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale));
}
