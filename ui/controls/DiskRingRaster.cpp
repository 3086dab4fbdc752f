/*
 * Finds once per size and scale which device pixels 360 bars around a circle cover and how
 * strongly, then recolours those pixels from new levels each frame. Both drawing entry points go
 * through prepare, which calls rebuild when the size or scale differs, and then blend. rebuild
 * leaves the same entries in two orders: arrays by segment, from which alphas are worked out, and
 * records by pixel, through which they are mixed in. The records hold byte offsets for one bitmap
 * layout, so blend has placePixels redo them when the strides differ.
 */
#include "ui/controls/DiskRingRaster.h"

#include "ui/controls/DiskPixels.h"
#include "ui/controls/Palette.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// In view units, scaled up in rebuild. The first layer must stay the widest, because the ring's
// bounds are worked out from it alone.
constexpr float kThickness[DiskRingRaster::kLayers] = { 18.0f, 9.0f, 2.5f };
constexpr float kLayerAlpha[DiskRingRaster::kLayers] = { 0.25f, 0.45f, 1.0f };

// Records an edge table's coverage of each pixel of one layer into a scratch grid.
struct CoverageCollector
{
    // Must be all zero when a segment starts, since a zero cell is what marks a pixel as not yet
    // met.
    std::vector<std::array<std::uint8_t, DiskRingRaster::kLayers>>& grid;
    std::vector<std::uint32_t>& touched;
    int width, layerIndex, y = 0;

    void setEdgeTableYPos (int newY) noexcept { y = newY; }
    void handleEdgeTablePixel (int x, int alpha)
    {
        // A pixel is listed on its first contact, whichever layer makes it, so three overlapping
        // layers still give one entry.
        auto& cell = grid[(size_t) (y * width + x)];
        if (cell == std::array<std::uint8_t, DiskRingRaster::kLayers> {})
            touched.push_back ((std::uint32_t) (y * width + x));
        // The limit keeps a coverage above 255 from wrapping round to a small value in the byte.
        cell[(size_t) layerIndex] = (std::uint8_t) std::min (255, alpha);
    }
    void handleEdgeTablePixelFull (int x) { handleEdgeTablePixel (x, 255); }
    void handleEdgeTableLine (int x, int w, int alpha)
    {
        for (int i = 0; i < w; ++i)
            handleEdgeTablePixel (x + i, alpha);
    }
};
} // namespace

void DiskRingRaster::rebuild (int width, int height, float scale)
{
    const float w = (float) width * scale, h = (float) height * scale;
    const float cx = 0.5f * w, cy = 0.5f * h;
    // The same radius, in device pixels, as the 0.82 * R on which the disk view places its heads.
    // A 400 x 300 view at scale 2 gives 0.3608 * 600, about 216.5.
    const float Rh = 0.82f * 0.44f * std::min (w, h);
    const int deviceWidth = std::max (1, juce::roundToInt (w)), deviceHeight = std::max (1, juce::roundToInt (h));
    // Bars stand one degree apart but are 1.1 degrees long, so neighbours overlap slightly and
    // leave no gaps between them.
    const float halfWidth = 0.0095993f;   // +-0.55 degrees
    const float degree = juce::MathConstants<float>::pi / 180.0f;
    const juce::Rectangle<int> clip (0, 0, deviceWidth, deviceHeight);
    // The wide halo reaches half its thickness beyond the ring in device pixels,
    // so the area grows with the display scale; two more for its soft edge.
    const float reach = 0.5f * kThickness[0] * scale + 2.0f;
    ringBounds = juce::Rectangle<float> (cx, cy, 0.0f, 0.0f).expanded (Rh + reach).getSmallestIntegerContainer()
                     .getIntersection (clip);

    // The scratch grid covers only the ring's bounds; coordinates are made relative to it.
    const int gw = ringBounds.getWidth(), gh = ringBounds.getHeight();
    std::vector<std::array<std::uint8_t, kLayers>> grid ((size_t) (gw * gh));
    std::vector<std::uint32_t> touched, entryCell;
    const auto toGrid = juce::AffineTransform::translation ((float) -ringBounds.getX(), (float) -ringBounds.getY());

    for (auto* v : { &sum1, &sum2, &sum3 })
        v->clear();
    std::vector<std::uint16_t> entrySegment;
    for (int j = 0; j < kSegments; ++j)
    {
        // Entry numbers of one segment are consecutive, so a start per segment is enough to find
        // them.
        segmentStart[(size_t) j] = (std::uint32_t) sum1.size();
        // Segment 0 is at the top; y grows downwards, so a growing angle runs clockwise.
        const float theta = (float) j * degree - juce::MathConstants<float>::halfPi;
        // The line is a short chord along the ring, so its thickness is what extends inwards and
        // outwards.
        const juce::Line<float> seg (cx + Rh * std::cos (theta - halfWidth), cy + Rh * std::sin (theta - halfWidth),
                                     cx + Rh * std::cos (theta + halfWidth), cy + Rh * std::sin (theta + halfWidth));
        touched.clear();
        for (int layerIndex = 0; layerIndex < kLayers; ++layerIndex)
        {
            juce::Path p;
            p.addLineSegment (seg, kThickness[layerIndex] * scale);
            const juce::EdgeTable table ({ 0, 0, gw, gh }, p, toGrid);
            CoverageCollector collector { grid, touched, gw, layerIndex };
            table.iterate (collector);
        }
        for (const auto index : touched)
        {
            float c[kLayers];
            for (int l = 0; l < kLayers; ++l)
                c[l] = kLayerAlpha[l] * (float) grid[index][(size_t) l] / 255.0f;
            // Clearing just the touched cells readies the grid for the next segment without wiping
            // all of it.
            grid[index] = {};
            // Full coverage in all three layers gives sums 435.2, 208 and 28.8, which at level
            // 0.95 make an alpha of about 250. A wide halo coverage of 2 out of 255 gives only s1
            // = 0.5, which stays below half a step and is dropped.
            const float s1 = 256.0f * (c[0] + c[1] + c[2]), s2 = 256.0f * (c[0] * c[1] + c[0] * c[2] + c[1] * c[2]),
                        s3 = 256.0f * c[0] * c[1] * c[2];
            // The alpha grows with the segment's level, which is at most 0.95.
            if (0.95f * (s1 - 0.95f * (s2 - 0.95f * s3)) + 0.5f < 1.0f)
                continue;
            // The sums, entryCell and entrySegment are parallel arrays: one entry has the same
            // index in each, so they must grow together.
            sum1.push_back (s1);
            sum2.push_back (s2);
            sum3.push_back (s3);
            entryCell.push_back (index);
            entrySegment.push_back ((std::uint16_t) j);
        }
    }
    // Closes the last segment, so that segment j always ends where j + 1 starts.
    segmentStart[kSegments] = (std::uint32_t) sum1.size();
    alphas.assign (sum1.size(), 0);

    // Each cell's entries, in the order of their segments, gathered cell by cell.
    std::vector<std::uint32_t> cellStart ((size_t) (gw * gh) + 1, 0), cellEntries (entryCell.size());
    // A counting sort: counts go one place up, so the running sum below turns them into start
    // positions. Entries in cells 5, 2, 5 give cell 2 the range 0 to 1 and cell 5 the range 1 to
    // 3, and cellEntries becomes 1, 0, 2.
    for (const auto cell : entryCell)
        ++cellStart[cell + 1];
    for (size_t i = 1; i < cellStart.size(); ++i)
        cellStart[i] += cellStart[i - 1];
    {
        // A copy serves as the write cursors, because cellStart is still needed unchanged to read
        // the ranges. Going through the entries in rising order keeps each cell's segments in
        // drawing order.
        auto fillAt = cellStart;
        for (std::uint32_t e = 0; e < (std::uint32_t) entryCell.size(); ++e)
            cellEntries[fillAt[entryCell[e]]++] = e;
    }
    pairs.clear();
    singles.clear();
    pairPositions.clear();
    singlePositions.clear();
    for (std::uint32_t cell = 0; cell < (std::uint32_t) (gw * gh); ++cell)
    {
        const juce::Point<std::uint16_t> position ((std::uint16_t) (cell % (std::uint32_t) gw + (std::uint32_t) ringBounds.getX()),
                                                   (std::uint16_t) (cell / (std::uint32_t) gw + (std::uint32_t) ringBounds.getY()));
        auto e = cellStart[cell];
        const auto end = cellStart[cell + 1];
        // Three entries on a pixel become one pair and one single, five become two pairs and one
        // single, so the odd one is always the last segment drawn there.
        for (; e + 1 < end; e += 2)
        {
            const auto first = cellEntries[e], second = cellEntries[e + 1];
            pairs.push_back ({ 0, { first, second }, { entrySegment[first], entrySegment[second] } });
            pairPositions.push_back (position);
        }
        if (e < end)
        {
            singles.push_back ({ 0, cellEntries[e], entrySegment[cellEntries[e]] });
            singlePositions.push_back (position);
        }
    }
    // No bitmap has these strides, so the next blend has to place the new records, whose offsets
    // are still 0.
    offsetLineStride = offsetPixelStride = -1;

    // Also serves prepare as the sign that a rebuild has been done.
    layer = juce::Image (juce::Image::ARGB, deviceWidth, deviceHeight, true);
    builtWidth = width;
    builtHeight = height;
    builtScale = scale;
}

// The scale is compared exactly, so even a tiny change rebuilds everything. The rebuilt flag is
// reset first and so describes this call alone, even when nothing is to be drawn.
bool DiskRingRaster::prepare (int width, int height, float scale)
{
    rebuilt = false;
    if (width <= 0 || height <= 0)
        return false;
    if (! layer.isValid() || width != builtWidth || height != builtHeight || scale != builtScale)
    {
        rebuild (width, height, scale);
        rebuilt = true;
    }
    return ! ringBounds.isEmpty();
}

// Turns pixel positions into byte offsets from the bitmap's first pixel. With 1600 bytes a line
// and 4 a pixel, (10, 2) becomes 3240. Only the strides matter, so frames in different images of
// the same layout reuse the offsets.
void DiskRingRaster::placePixels (int lineStride, int pixelStride)
{
    offsetLineStride = lineStride;
    offsetPixelStride = pixelStride;
    const auto offsetOf = [=] (juce::Point<std::uint16_t> p) { return (std::uint32_t) (p.y * lineStride + p.x * pixelStride); };
    for (size_t i = 0; i < pairs.size(); ++i)
        pairs[i].offset = offsetOf (pairPositions[i]);
    for (size_t i = 0; i < singles.size(); ++i)
        singles[i].offset = offsetOf (singlePositions[i]);
}

namespace
{
// Lays opaque colour c over d with an alpha out of 256, each product truncated
// as in the renderer's blends.
inline std::uint64_t mixPixel (std::uint64_t d, std::uint64_t c, std::uint32_t alpha) noexcept
{
    using disk_pixels::kLaneMask;
    // alpha must not exceed 256, or the unsigned subtraction wraps. At 64, a byte of 100 under a
    // colour byte of 200 becomes 75 + 50 = 125; at 256 the colour replaces the pixel exactly.
    return (((d * (256u - alpha)) >> 8) & kLaneMask) + (((c * alpha) >> 8) & kLaneMask);
}
} // namespace

// Works in two passes: first an alpha for each entry, segment by segment, then the mixing, pixel
// by pixel. The second pass needs all alphas ready, as a pixel's entries come from different
// segments.
template <typename DestPixel>
void DiskRingRaster::blend (const juce::Image::BitmapData& data, const float* ring, int newestIndex)
{
    constexpr int numBytes = (int) sizeof (DestPixel);
    static_assert (numBytes == 3 || numBytes == 4);
    if (data.lineStride != offsetLineStride || data.pixelStride != offsetPixelStride)
        placePixels (data.lineStride, data.pixelStride);

    std::array<std::uint64_t, kSegments> colours;
    for (int j = 0; j < kSegments; ++j)
    {
        // Segment j shows the value j steps old. Adding kSegments keeps the index from going
        // negative: newest 3 and j = 5 give slot 358.
        const int slot = (newestIndex - j + kSegments) % kSegments;
        const float v = ring[slot];
        std::uint32_t bits;
        std::memcpy (&bits, &v, sizeof bits);
        auto& level = levels[(size_t) slot];
        // Bits are compared rather than floats because a NaN never equals itself and would be
        // worked out again each frame. levelsKnown covers the first frame, when a stored 0 would
        // wrongly match a value of 0 whose colour was never made.
        if (! levelsKnown || bits != level.bits)
        {
            const bool over = v < -1.0f || v > 1.0f;
            const float m = over ? 1.0f : std::abs (v);
            level.bits = bits;
            // Values beyond +-1 count as 1, so the alpha tops out at 0.95; magnitudes below about
            // 0.0105 draw nothing.
            level.alpha = 0.95f * m;
            if (! (level.alpha >= 0.01f))    // also skips NaN
                level.alpha = 0.0f;
            level.colour = meterRampColour (m).getPixelARGB();
        }
        const float a = level.alpha;

        // Three layers of one colour over a pixel leave it as one layer would with
        // alpha 1 - (1 - a1)(1 - a2)(1 - a3).
        DestPixel colour;
        colour.set (level.colour);
        // Going through DestPixel puts the colour's bytes in the same order as the bitmap's own
        // pixels.
        colours[(size_t) j] = disk_pixels::unpackLanes<numBytes> (reinterpret_cast<const juce::uint8*> (&colour));
        const auto first = segmentStart[(size_t) j], end = segmentStart[(size_t) j + 1];
        const float* s1 = sum1.data();
        const float* s2 = sum2.data();
        const float* s3 = sum3.data();
        std::int32_t* alpha = alphas.data();
        // Adding 0.5 rounds to the nearest step, and the limit of 256 is what mixPixel relies on.
        for (auto i = first; i < end; ++i)
            alpha[i] = std::min (256, (std::int32_t) (a * (s1[i] - a * (s2[i] - a * s3[i])) + 0.5f));
    }

    levelsKnown = true;

    const std::int32_t* alpha = alphas.data();
    // entry[0] belongs to the earlier segment and must be mixed in first, so the later bar lies on
    // top.
    for (const auto& p : pairs)
    {
        auto* pixel = data.data + p.offset;
        auto d = disk_pixels::unpackLanes<numBytes> (pixel);
        d = mixPixel (d, colours[p.segment[0]], (std::uint32_t) alpha[p.entry[0]]);
        d = mixPixel (d, colours[p.segment[1]], (std::uint32_t) alpha[p.entry[1]]);
        disk_pixels::packLanes<numBytes> (pixel, d);
    }
    // Must follow the pairs: where a pixel has an odd number of entries, its single one is the
    // last to be drawn.
    for (const auto& p : singles)
    {
        auto* pixel = data.data + p.offset;
        disk_pixels::packLanes<numBytes> (pixel, mixPixel (disk_pixels::unpackLanes<numBytes> (pixel), colours[p.segment], (std::uint32_t) alpha[p.entry]));
    }
}

void DiskRingRaster::paint (juce::Graphics& g, int width, int height, const float* ring, int newestIndex)
{
    const float scale = juce::jlimit (0.25f, 4.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    if (! prepare (width, height, scale))
        return;

    // blend touches no pixel outside the ring's bounds, so the rest of the layer stays clear by
    // itself.
    layer.clear (ringBounds);
    blend<juce::PixelARGB> (juce::Image::BitmapData (layer, juce::Image::BitmapData::readWrite), ring, newestIndex);
    // At scale 1 view and device pixels coincide and the ring's rectangle is enough. Otherwise the
    // layer is shrunk by 1 / scale, which the context's own scaling cancels.
    if (scale == 1.0f)
        g.drawImage (layer, ringBounds.getX(), ringBounds.getY(), ringBounds.getWidth(), ringBounds.getHeight(),
                     ringBounds.getX(), ringBounds.getY(), ringBounds.getWidth(), ringBounds.getHeight());
    else
        g.drawImageTransformed (layer, juce::AffineTransform::scale (1.0f / scale));
}

void DiskRingRaster::paintInto (juce::Image& frame, int width, int height, float deviceScale, const float* ring,
                                int newestIndex)
{
    if (! prepare (width, height, deviceScale))
        return;
    // The coverages were made for an image of the view at this scale.
    jassert (frame.getWidth() == layer.getWidth() && frame.getHeight() == layer.getHeight());
    // The offsets are not checked while blending, so an image too small to hold the ring is
    // refused here, also where the assertion is compiled out.
    if (frame.getWidth() < ringBounds.getRight() || frame.getHeight() < ringBounds.getBottom())
        return;

    const juce::Image::BitmapData data (frame, juce::Image::BitmapData::readWrite);
    // The two formats differ in bytes per pixel, hence two versions of blend; an image of another
    // format is left untouched.
    if (frame.getFormat() == juce::Image::RGB)
        blend<juce::PixelRGB> (data, ring, newestIndex);
    else if (frame.getFormat() == juce::Image::ARGB)
        blend<juce::PixelARGB> (data, ring, newestIndex);
}
