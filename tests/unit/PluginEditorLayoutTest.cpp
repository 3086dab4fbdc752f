// The editor window: scroll bars and size limits, fixed places in the pane,
// stacking where controls overlap, the bubble overlay over everything, stored
// tabs, the shared identifier table and the preset-name arrow keys.
#include <gtest/gtest.h>

#include "support/EditorTestHelpers.h"
#include "ui/editor/EditorParamIDs.h"

#include <algorithm>
#include <cstdlib>

using editortest::ProbeEditor;

namespace
{
class EditorLayout : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        home = new editortest::ScopedTempHome();
        processor = new WendrelixAudioProcessor();
        editor = new ProbeEditor (*processor);
    }
    static void TearDownTestSuite()
    {
        processor->editorBeingDeleted (editor);
        delete editor;
        delete processor;
        delete home;
    }
    void TearDown() override { editor->setSize (924, 677); }

    static inline editortest::ScopedTempHome* home = nullptr;
    static inline WendrelixAudioProcessor* processor = nullptr;
    static inline ProbeEditor* editor = nullptr;
};
} // namespace

TEST_F (EditorLayout, ScrollBarsAppearOnlyWhenTheWindowIsSmallerThanThePane)
{
    const int t = editor->mainViewport.getScrollBarThickness();
    struct Case
    {
        int w, h;
        bool horizontal, vertical;
    };
    const Case cases[] = {
        { 924, 677, false, false }, { 920, 673, false, false }, { 919, 677, true, 677 < 673 + t },
        { 900, 673 + t, true, false }, { 900, 672 + t, true, true }, { 924, 600, false, true },
        { 300, 200, true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        editor->setSize (c.w, c.h);
        EXPECT_EQ (editor->mainViewport.getHorizontalScrollBar().isVisible(), c.horizontal);
        EXPECT_EQ (editor->mainViewport.getVerticalScrollBar().isVisible(), c.vertical);
        EXPECT_EQ (editor->mainViewport.getBounds(), editor->getLocalBounds());
        EXPECT_EQ (editor->valueOverlay.getBounds(), editor->getLocalBounds());
    }
}

TEST_F (EditorLayout, WindowIsResizableBetweenTheLimits)
{
    EXPECT_EQ (editor->getWidth(), 924);
    EXPECT_EQ (editor->getHeight(), 677);
    EXPECT_TRUE (editor->isResizable());
    auto* limits = editor->getConstrainer();
    ASSERT_NE (limits, nullptr);
    EXPECT_EQ (limits->getMinimumWidth(), 300);
    EXPECT_EQ (limits->getMinimumHeight(), 200);
    EXPECT_EQ (limits->getMaximumWidth(), 924);
    EXPECT_EQ (limits->getMaximumHeight(), 677);
}

TEST_F (EditorLayout, ControlsSitAtTheirPlacesAndResizingMovesNone)
{
    auto& e = *editor;
    struct Place
    {
        juce::Component* c;
        juce::Rectangle<int> r;
    };
    const Place places[] = {
        { &e.saveButton, { 285, 46, 52, 26 } },        { &e.presetNameButton, { 341, 46, 200, 26 } },
        { &e.presetPrevButton, { 545, 46, 18, 26 } },  { &e.presetNextButton, { 565, 46, 18, 26 } },
        { &e.deleteButton, { 587, 46, 52, 26 } },      { &e.folderButton, { 229, 35, 52, 24 } },
        { &e.folderResetButton, { 229, 61, 52, 24 } }, { &e.infoButton, { 643, 46, 48, 26 } },
        { &e.diskView, { 334, 72, 256, 256 } },        { &e.scope, { 2, 2, 225, 90 } },
        { &e.spectrum, { 697, 2, 225, 90 } },          { &e.loopKnob, { 16, 92, 78, 58 } },
        { &e.loopRateLabel, { 16, 102, 78, 11 } },     { &e.loopRateBox, { 16, 121, 78, 20 } },
        { &e.loopSyncButton, { 16, 154, 78, 16 } },    { &e.spreadKnob, { 100, 92, 78, 78 } },
        { &e.pivotKnob, { 184, 92, 78, 60 } },         { &e.skewKnob, { 184, 182, 78, 78 } },
        { &e.feedbackKnob, { 16, 182, 78, 78 } },      { &e.fbBoostButton, { 80, 182, 14, 14 } },
        { &e.feedbackLed, { 86, 198, 8, 60 } },        { &e.mixKnob, { 100, 182, 78, 78 } },
        { &e.loopFbButton, { 16, 262, 78, 15 } },      { &e.panicButton, { 16, 287, 78, 15 } },
        { &e.wetGainKnob, { 100, 262, 78, 55 } },      { &e.resetButton, { 16, 318, 38, 18 } },
        { &e.randomButton, { 57, 318, 38, 18 } },      { &e.tabsLinkButton, { 98, 318, 38, 18 } },
        { &e.vuWaveButton, { 139, 318, 38, 18 } },     { &e.limiterButton, { 16, 342, 121, 18 } },
        { &e.freezeButton, { 140, 342, 38, 18 } },     { &e.modModeButton, { 746, 92, 162, 18 } },
        { &e.modWaveBox, { 746, 114, 76, 20 } },       { &e.modSyncButton, { 830, 116, 78, 16 } },
        { &e.musicalButton, { 662, 155, 78, 28 } },    { &e.modDepthKnob, { 746, 140, 78, 58 } },
        { &e.modRateKnob, { 830, 140, 78, 58 } },      { &e.modRateLabel, { 830, 146, 78, 11 } },
        { &e.modRateBox, { 830, 159, 78, 20 } },       { &e.pitchKnob, { 662, 202, 78, 58 } },
        { &e.fineDepthButton, { 746, 217, 78, 28 } },  { &e.modDurationKnob, { 830, 202, 78, 58 } },
        { &e.midiEnableButton, { 662, 268, 78, 18 } }, { &e.midiModeBox, { 744, 268, 164, 18 } },
        { &e.mtsLabel, { 662, 288, 132, 38 } },        { &e.stopPrevButton, { 798, 288, 18, 18 } },
        { &e.stopModeLabel, { 816, 288, 74, 18 } },    { &e.stopNextButton, { 890, 288, 18, 18 } },
        { &e.headerHolder, { 6, 372, 912, 112 } },     { &e.stripViewport, { 6, 484, 912, 198 } },
        { &e.tabRowButtons[0], { 234, 346, 54, 18 } }, { &e.tabRowButtons[5], { 614, 346, 54, 18 } },
        { &e.tabRandomButtons[0], { 291, 346, 16, 18 } }, { &e.tabRandomButtons[5], { 671, 346, 16, 18 } },
    };

    for (const auto size : { juce::Point<int> (924, 677), { 300, 200 }, { 611, 433 }, { 924, 677 } })
    {
        editor->setSize (size.x, size.y);
        EXPECT_EQ (e.contentPane.getBounds().getWidth(), 924);
        EXPECT_EQ (e.contentPane.getBounds().getHeight(), 677);
        for (const auto& p : places)
        {
            SCOPED_TRACE (p.c->getName() + " at window " + size.toString());
            EXPECT_EQ (p.c->getParentComponent(), &e.contentPane);
            EXPECT_EQ (p.c->getBounds(), p.r);
        }
    }
}

TEST_F (EditorLayout, OverlapsAndOverlayStackAsTheControlsDemand)
{
    auto& e = *editor;
    // "B" and the feedback LED lie inside the feedback knob's bounds and take its clicks there.
    EXPECT_EQ (e.contentPane.getComponentAt (85, 186), &e.fbBoostButton);
    EXPECT_TRUE (e.feedbackKnob.isParentOf (e.contentPane.getComponentAt (40, 220)));
    EXPECT_GT (e.contentPane.getIndexOfChildComponent (&e.fbBoostButton),
               e.contentPane.getIndexOfChildComponent (&e.feedbackKnob));
    EXPECT_GT (e.contentPane.getIndexOfChildComponent (&e.feedbackLed),
               e.contentPane.getIndexOfChildComponent (&e.feedbackKnob));

    // The views lie above every control; the tooltip window above everything in the pane.
    const int n = e.contentPane.getNumChildComponents();
    ASSERT_TRUE (e.tooltipWindow.has_value());
    EXPECT_EQ (e.contentPane.getChildComponent (n - 1), &*e.tooltipWindow);
    EXPECT_EQ (e.contentPane.getChildComponent (n - 2), &e.spectrum);
    EXPECT_EQ (e.contentPane.getChildComponent (n - 3), &e.scope);

    // Bubbles live on the editor itself, above the viewport, and ignore the mouse.
    EXPECT_EQ (e.valueOverlay.getParentComponent(), editor);
    EXPECT_EQ (e.getChildComponent (e.getNumChildComponents() - 1), &e.valueOverlay);
    EXPECT_TRUE (e.valueOverlay.isAlwaysOnTop());
    bool self = true, children = true;
    e.valueOverlay.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);

    // A global knob's bubble reaches the overlay, placed in the editor's coordinates.
    e.setSize (500, 300);
    e.mainViewport.setViewPosition (400, 100);
    e.modDepthKnob.triggerOverlay();
    ASSERT_EQ (e.valueOverlay.getSlots().count (&e.modDepthKnob), 1u);
    const auto& slot = e.valueOverlay.getSlots().at (&e.modDepthKnob);
    EXPECT_EQ (slot.x, 746 + 39 - 400);
}

TEST_F (EditorLayout, PaneLooksTheSameWhenRepaintedPieceByPiece)
{
    // The pane skips what lies outside the repainted region. Painted tile by tile
    // (tiles that cut through the title, the glow, the MIDI LED and the frame), and
    // as the disk's square together with a far header rectangle, it must come out
    // as one whole paint: a part skipped where it shows leaves a hole.
    auto& e = *editor;
    e.midiLedTicks = 3;   // the lit LED has the widest glow
    const int w = e.contentPane.getWidth(), h = e.contentPane.getHeight();
    const auto paint = [&] (juce::Image& image, const juce::RectangleList<int>& region)
    {
        juce::Graphics g (image);
        g.reduceClipRegion (region);
        e.paintContent (g);
    };

    juce::Image whole (juce::Image::RGB, w, h, true);
    paint (whole, juce::RectangleList<int> ({ 0, 0, w, h }));

    juce::Image tiled (juce::Image::RGB, w, h, true);
    tiled.clear (tiled.getBounds(), juce::Colours::magenta);
    for (int y = 0; y < h; y += 11)
        for (int x = 0; x < w; x += 29)
            paint (tiled, juce::RectangleList<int> ({ x, y, 29, 11 }));

    juce::Image diskAndHeader (juce::Image::RGB, w, h, true);
    diskAndHeader.clear (diskAndHeader.getBounds(), juce::Colours::magenta);
    juce::RectangleList<int> region (e.diskView.getBounds());
    region.addWithoutMerging (e.headerHolder.getBounds().withHeight (8));
    paint (diskAndHeader, region);

    // The radial glow's gradient starts each span afresh, so a span cut at a tile's
    // edge may land one or two steps off; anything skipped is off by far more.
    const auto differs = [] (juce::Colour a, juce::Colour b)
    {
        return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                           std::abs (a.getBlue() - b.getBlue()) }) > 3;
    };
    int tileMisses = 0, regionMisses = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            tileMisses += differs (tiled.getPixelAt (x, y), whole.getPixelAt (x, y)) ? 1 : 0;
            if (region.containsPoint ({ x, y }))
                regionMisses += differs (diskAndHeader.getPixelAt (x, y), whole.getPixelAt (x, y)) ? 1 : 0;
        }
    EXPECT_EQ (tileMisses, 0);
    EXPECT_EQ (regionMisses, 0);
    EXPECT_EQ (whole.getPixelAt (4, 300), juce::Colour (0xff202850)) << "frame, left";
    EXPECT_EQ (whole.getPixelAt (w - 5, 300), juce::Colour (0xff202850)) << "frame, right";
    EXPECT_EQ (whole.getPixelAt (300, h - 5), juce::Colour (0xff202850)) << "frame, bottom";
    EXPECT_EQ (whole.getPixelAt (3, 300), juce::Colour (0xff070810)) << "outside the frame";
    e.midiLedTicks = 0;
}

TEST_F (EditorLayout, DiskCoversThePaneUnderItAsThePaneItselfWould)
{
    // The disk view draws the pane's still decorations (background, the preset
    // bar's glow reaching into its top rows) into its own cached still parts and
    // is opaque, so the pane is not painted under it. The result must match the
    // pane painted first and the disk blended over it.
    auto& e = *editor;
    auto& disk = e.diskView;
    ASSERT_TRUE (disk.isOpaque());
    const auto area = disk.getBounds();
    const auto render = [&]
    {
        juce::Image image (juce::Image::RGB, e.contentPane.getWidth(), e.contentPane.getHeight(), true);
        image.clear (image.getBounds(), juce::Colours::magenta);
        juce::Graphics g (image);
        g.reduceClipRegion (area);
        e.contentPane.paintEntireComponent (g, false);
        return image;
    };

    disk.background = {};
    const auto cached = render();

    const auto backdrop = std::move (disk.paintBackdrop);
    disk.paintBackdrop = nullptr;
    disk.setOpaque (false);
    disk.background = {};
    const auto layered = render();
    disk.paintBackdrop = backdrop;
    disk.setOpaque (true);
    disk.background = {};

    int worst = 0, off = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = cached.getPixelAt (x, y), q = layered.getPixelAt (x, y);
            const int d = std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                      std::abs (p.getBlue() - q.getBlue()) });
            worst = std::max (worst, d);
            off += d > 2 ? 1 : 0;
        }
    // The opaque view blends its level ring straight into its frame, the other
    // through a transparent layer of its own; a halo pixel takes some thirty
    // blends, which round apart. Everything else is within a rounding step.
    EXPECT_LE (worst, 24);
    EXPECT_LE (off, area.getWidth() * area.getHeight() / 100);
    // A corner outside the disk shows the pane, and the top row the glow over it.
    EXPECT_EQ (cached.getPixelAt (area.getRight() - 1, area.getBottom() - 1), juce::Colour (0xff070810));
    EXPECT_NE (cached.getPixelAt (area.getCentreX() - 30, area.getY() + 1), juce::Colour (0xff070810));
}

TEST_F (EditorLayout, EveryPixelOfTheWindowIsPaintedAtAnySize)
{
    // The editor leaves the pane's area to the pane; whatever the window's size and
    // scroll position, the pane and the editor's own fill together cover it all.
    auto& e = *editor;
    for (const auto size : { juce::Point<int> (924, 677), juce::Point<int> (600, 400), juce::Point<int> (300, 200) })
    {
        SCOPED_TRACE (size.toString());
        e.setSize (size.x, size.y);
        e.mainViewport.setViewPosition (37, 23);
        juce::Image image (juce::Image::RGB, size.x, size.y, true);
        image.clear (image.getBounds(), juce::Colours::magenta);
        {
            juce::Graphics g (image);
            e.paintEntireComponent (g, false);
        }
        int holes = 0;
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                holes += image.getPixelAt (x, y) == juce::Colours::magenta ? 1 : 0;
        EXPECT_EQ (holes, 0);
    }
}

TEST_F (EditorLayout, ScopesCoverThePaneUnderThemAsThePaneItselfWould)
{
    // Like the disk, the two scope panels keep their frame over the pane's still
    // decorations in an opaque image; the result must match the pane painted
    // first and the panel blended over it.
    auto& e = *editor;
    struct Panel
    {
        const char* name;
        juce::Component& view;
        ScopeFrame::Cache& cache;
    };
    for (const auto& panel : { Panel { "scope", e.scope, e.scope.frameCache }, Panel { "spectrum", e.spectrum, e.spectrum.frameCache } })
    {
        SCOPED_TRACE (panel.name);
        ASSERT_TRUE (panel.view.isOpaque());
        const auto area = panel.view.getBounds();
        const auto render = [&]
        {
            juce::Image image (juce::Image::RGB, e.contentPane.getWidth(), e.contentPane.getHeight(), true);
            image.clear (image.getBounds(), juce::Colours::magenta);
            juce::Graphics g (image);
            g.reduceClipRegion (area);
            e.contentPane.paintEntireComponent (g, false);
            return image;
        };

        panel.cache.image = {};
        const auto cached = render();
        const auto backdrop = std::move (panel.cache.paintBackdrop);
        panel.cache.paintBackdrop = nullptr;
        panel.view.setOpaque (false);
        const auto layered = render();
        panel.cache.paintBackdrop = backdrop;
        panel.view.setOpaque (true);
        panel.cache.image = {};

        int worst = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto p = cached.getPixelAt (x, y), q = layered.getPixelAt (x, y);
                worst = std::max ({ worst, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                    std::abs (p.getBlue() - q.getBlue()) });
            }
        EXPECT_LE (worst, 3) << "blending in another order rounds apart by a few steps at most";
        EXPECT_NE (cached.getPixelAt (area.getX(), area.getY()), juce::Colours::magenta) << "a corner outside the frame";
    }
}

TEST (EditorLifecycle, StoredTabsAreClampedAndWrittenBack)
{
    editortest::ScopedTempHome home;
    WendrelixAudioProcessor processor;
    processor.headTab[2].store (7);
    processor.headTab[4].store (-3);
    processor.headTab[6].store (3);
    {
        ProbeEditor editor (processor);
        EXPECT_EQ (processor.headTab[2].load(), 5);
        EXPECT_EQ (editor.headStrip.tabForHead[2], 5);
        EXPECT_TRUE (editor.headStrip.eqOnButtons[2].isVisible()) << "head 3 opens on EQ";
        EXPECT_EQ (editor.headStrip.tabForHead[4], 0);
        EXPECT_EQ (processor.headTab[4].load(), 0);
        EXPECT_EQ (processor.headTab[6].load(), 3);
        processor.editorBeingDeleted (&editor);
    }
}

TEST (EditorLifecycle, EveryEditorReadsTheOneIdentifierTable)
{
    editortest::ScopedTempHome home;
    WendrelixAudioProcessor first, second;
    const EditorParamIDs* table = nullptr;
    for (auto* p : { &first, &second })
    {
        ProbeEditor editor (*p);
        if (table == nullptr)
            table = &EditorParamIDs::get();
        EXPECT_EQ (&EditorParamIDs::get(), table);
        p->editorBeingDeleted (&editor);
    }
    EXPECT_EQ (table->headGain[3], "headGain_3");
    EXPECT_EQ (table->headOffsetR[7], "headOffsetR_7");
    EXPECT_EQ (table->resTranspose[0], "resMidiTranspose_0");
    for (int h = 0; h < kNumHeads; ++h)
        EXPECT_NE (first.apvts.getParameter (table->headModWave[h]), nullptr);
}

TEST (EditorLifecycle, TwoOpenEditorsShareStylesAndEitherMayCloseFirst)
{
    // Two instances' windows draw with the same style objects; the one that
    // stays open looks the same after the other has closed.
    editortest::ScopedTempHome home;
    WendrelixAudioProcessor a, b;
    const auto picture = [] (juce::Component& e)
    {
        juce::Image image (juce::Image::RGB, e.getWidth(), e.getHeight(), true);
        juce::Graphics g (image);
        e.paintEntireComponent (g, false);
        return image;
    };

    auto first = std::make_unique<ProbeEditor> (a);
    ProbeEditor second (b);
    EXPECT_EQ (&first->tabLnf.get(), &second.tabLnf.get());
    EXPECT_EQ (&first->headerBar.enableButtons[0].getLookAndFeel(), &second.headerBar.enableButtons[0].getLookAndFeel());
    const auto before = picture (second);

    a.editorBeingDeleted (first.get());
    first.reset();
    const auto after = picture (second);
    int differing = 0;
    for (int y = 0; y < before.getHeight(); ++y)
        for (int x = 0; x < before.getWidth(); ++x)
            differing += before.getPixelAt (x, y) != after.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);
    b.editorBeingDeleted (&second);
}

TEST (EditorKeys, ArrowsStepPresetsOthersPassOn)
{
    struct Case
    {
        int key;
        int step;
    };
    const Case cases[] = {
        { juce::KeyPress::leftKey, -1 }, { juce::KeyPress::downKey, -1 }, { juce::KeyPress::rightKey, 1 },
        { juce::KeyPress::upKey, 1 },    { juce::KeyPress::spaceKey, 0 }, { 'a', 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (WendrelixAudioProcessorEditor::presetStepForKey (juce::KeyPress (c.key)), c.step) << c.key;
}
