#pragma once
// The editor's picture of the tape loop: a turning platter, eight heads with their
// taps and glow, input marks and a ring of the last 360 degrees of recorded level.
// Message thread only. Angles in radians (clockwise on screen, -pi/2 is up), phases in turns.

#include <juce_gui_basics/juce_gui_basics.h>

#include "processor/RandomSeeds.h"
#include "ui/controls/DiskRingRaster.h"
#include "ui/controls/SubpixelSprites.h"

#include <functional>
#include <optional>

class DiskVisualizer : public juce::Component
{
public:
    static constexpr int kHeads = 8;
    static constexpr int kDiskRingSize = 360;

    // What the editor's refresh timer gathers from the processor and its parameters
    // each tick. Values are raw parameter values unless noted.
    struct ModelInput
    {
        float rotation = 0.0f;              // loop phase x 2pi
        float spread = 0.0f, pivot = 0.0f, skew = 0.0f;
        bool perHeadMode = false;
        float globalPhase = 0.0f;           // turns
        float globalDepth = 0.0f;
        int globalWave = 0;
        float modPhase[kHeads] {};          // turns
        float modDepth[kHeads] {};
        int modWave[kHeads] {};
        float offset[kHeads] {}, offsetL[kHeads] {}, offsetR[kHeads] {};   // -1..1
        float gain[kHeads] {};              // linear 0..1
        bool enabled[kHeads] {};
        float levelL[kHeads] {}, levelR[kHeads] {};
        float inputLevel = 0.0f;
        float ring[kDiskRingSize] {};
        int ringWriteIndex = 0;             // index of the newest ring entry
    };

    DiskVisualizer() = default;

    // Computes every display field from one tick's input; the caller repaints
    // when changedSincePaint() says the picture would differ.
    void updateModel (const ModelInput& in);

    // True when the display fields would draw something else than the last paint
    // did (or nothing was painted yet). Smoothed values count as unchanged once
    // they move by less than a visible step.
    bool changedSincePaint() const;

    void paint (juce::Graphics& g) override;

    float rotation = 0.0f;
    float pivotPhase = 0.0f;
    float labelAngle[kHeads] {};
    float tapAngleL[kHeads] {};
    float tapAngleR[kHeads] {};
    float headGain[kHeads] {};
    float headBrightness[kHeads] {};
    bool headEnabled[kHeads] {};
    float inputLevel = 0.0f;
    int selectedHead = 0;                   // written by the editor's hover hooks
    float ring[kDiskRingSize] {};
    int ringWriteIndex = 0;
    bool showWaveform = false;              // written by the VU/WAVE toggle
    float randomHeld[kHeads] {};
    float randomTarget[kHeads] {};
    float lastModPhase[kHeads] {};
    juce::Random random = random_seeds::make();

    // The parts of the disk that never turn (body, platter, grooves) are drawn once
    // per size and device scale into this image; true when the last paint drew it anew.
    juce::Image background;
    bool backgroundRebuilt = false;

    // What lies behind the view, in the view's coordinates. When set, it is drawn
    // into the still parts' image under the disk, that image becomes opaque and the
    // view covers its whole bounds, so its owner can mark it opaque and skip
    // painting under it. It is drawn again only when the size or scale changes, so
    // it must show nothing that moves.
    std::function<void (juce::Graphics&)> paintBackdrop;

private:
    // What a paint draws from, with the smoothed glow and input level rounded to
    // steps no pixel shows; compared whole, bit for bit.
    struct Drawn
    {
        float angles[3 + 3 * kHeads] {};
        float ring[kDiskRingSize] {};
        int steps[3 + 3 * kHeads] {};
        bool operator== (const Drawn& other) const;
    };
    Drawn drawnState() const;

    void paintBackground (juce::Graphics& g, float cx, float cy, float R) const;
    void paintTurning (juce::Graphics& g, float cx, float cy, float R);
    void paintWave (juce::Graphics& g, float cx, float cy, float Rh);
    void paintHeads (const juce::Image::BitmapData& data, float scale, float cx, float cy, float Rh);
    void paintMarkers (juce::Graphics& g, float cx, float cy, float R) const;
    void paintPivot (const juce::Image::BitmapData& data, float scale, float cx, float cy, float R);
    void paintDots (const juce::Image::BitmapData& data, float scale, float cx, float cy, float R);
    void makeSprites (float scale);

    // A tap glyph and its outline's stroke, unrotated, kept while its size holds,
    // and their edge tables where the tap stands, kept while it stands still:
    // a head's gain rarely moves, and its angle only while it is modulated.
    struct Glyph
    {
        float l = -1.0f, H = 0.0f, top = 0.0f;
        juce::Path body, outline;
        juce::AffineTransform placed;
        juce::Rectangle<int> clip;
        std::optional<juce::EdgeTable> bodyTable, outlineTable;
    };
    Glyph glyphs[kHeads][2];

    // Each lit head's number, drawn once into a sprite of its own for where its
    // box falls on the device pixels (at scale 1 anywhere, as the box is whole pixels).
    struct Label
    {
        juce::Image sprite;
        juce::Point<int> offset;            // where the cut sprite lies in the box it was drawn in
        juce::Point<float> fraction { -1.0f, -1.0f };
        float scale = 0.0f;
    };
    Label labels[kHeads];

    Drawn painted;
    bool everPainted = false;
    float backgroundScale = 0.0f;
    juce::Image frame;                      // device pixels: the composed frame, of the background's format
    juce::Path scratch;                     // reused by paint so a frame allocates once
    DiskRingRaster ringRaster;
    // The platter's dots, the selected head's dot and the pivot's marker, each
    // drawn once per place it can stand at and blended from there.
    SubpixelSprites dotSprites, selectionSprites, pivotSprites;
    float pivotSpriteAngle = 0.0f, pivotSpriteScale = 0.0f;
    float spriteScale = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DiskVisualizer)
};
