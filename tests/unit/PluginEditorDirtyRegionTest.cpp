// What a frame of the open editor draws again: the refresh tick and the scope's
// and spectrum's ticks mark nothing when nothing shown has moved, and a moved
// value marks only its own rectangle. The editor draws into an image as a
// window would, so each paint records what is on screen.
#include <gtest/gtest.h>

#include "support/DirtyRegionProbe.h"
#include "support/EditorTestHelpers.h"
#include "ui/heads/HeadColumns.h"

using editortest::ProbeEditor;

namespace
{
class EditorDirtyRegion : public ::testing::Test
{
protected:
    EditorDirtyRegion()
    {
        window = juce::Image (juce::Image::RGB, editor->getWidth(), editor->getHeight(), true);
        juce::Graphics g (window);
        editor->paintEntireComponent (g, false);
    }
    ~EditorDirtyRegion() override
    {
        editor->setCachedComponentImage (nullptr);
        processor.editorBeingDeleted (editor.get());
    }

    // One 60 Hz frame with the views' ticks at their rates; returns what it marked.
    juce::RectangleList<int> frame()
    {
        editor->timerCallback();
        if (frameCount % 2 == 0)
            editor->scope.refresh();
        if (frameCount % 3 == 0)
            editor->spectrum.refresh();
        ++frameCount;
        auto marked = probe.dirty;
        probe.paintDirtyInto (window);
        return marked;
    }

    // Until the meters, glows and bands have settled.
    void settle()
    {
        for (int i = 0; i < 400; ++i)
            frame();
    }

    editortest::ScopedTempHome home;
    WendrelixAudioProcessor processor;
    std::unique_ptr<ProbeEditor> editor = std::make_unique<ProbeEditor> (processor);
    uitest::DirtyRegionProbe& probe = uitest::DirtyRegionProbe::installOn (*editor);
    juce::Image window;
    int frameCount = 0;
};
} // namespace

TEST_F (EditorDirtyRegion, AStillEditorMarksNothing)
{
    // The loop, the scope ring and the meters keep what the last block left.
    processor.loopPhase.store (0.3f);
    processor.headLevelL[1].store (0.2f);
    for (int i = 0; i < WendrelixAudioProcessor::kScopeRingSize; ++i)
        processor.scopeRing[i].store (0.5f * std::sin (0.05f * (float) i));
    for (int j = 0; j < 360; ++j)
        processor.diskRing[j].store (0.4f);
    settle();

    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE ("frame " + std::to_string (i));
        const auto marked = frame();
        EXPECT_TRUE (marked.isEmpty()) << marked.getBounds().toString();
    }
}

TEST_F (EditorDirtyRegion, OneMovedValueMarksOnlyItsOwnRectangle)
{
    settle();
    const auto inEditor = [this] (juce::Component& c, juce::Rectangle<int> area) {
        return editor->getLocalArea (&c, area);
    };
    const auto column = [&] (int head) {
        return inEditor (editor->headerBar, { kColumnPitch * head, 0, kColumnPitch, editor->headerBar.getHeight() });
    };

    struct Case
    {
        const char* name;
        std::function<void()> move;
        std::function<juce::Rectangle<int>()> area;
    };
    // Head 3 is off: its meter still shows its level, its glow on the disk does not.
    editortest::setParam (processor, "headEnabled_3", 0.0f);
    settle();
    const Case cases[] = {
        { "header meter of head 3", [this] { processor.headLevelL[3].store (0.5f); },
          [&] { return column (3); } },
        { "feedback LED", [this] { processor.feedbackLevel.store (0.6f); },
          [&] { return inEditor (editor->feedbackLed, editor->feedbackLed.getLocalBounds()); } },
        { "note of head 5", [this] { processor.headLastNote[5].store (64); },
          [&] { return column (5); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.move();
        const auto marked = frame();
        const auto expected = c.area();
        EXPECT_FALSE (marked.isEmpty());
        EXPECT_TRUE (expected.contains (marked.getBounds()))
            << marked.getBounds().toString() << " outside " << expected.toString();
        // A meter row or a title, not the column's knobs and buttons.
        EXPECT_LE (marked.getBounds().getWidth() * marked.getBounds().getHeight(), 2000);
        settle();
    }
}
