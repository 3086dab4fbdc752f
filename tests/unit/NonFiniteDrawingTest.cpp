// Non-finite values on screen: each control painted with NaN and infinities
// returns and draws nothing outside its bounds, and the open editor with the
// engine running keeps painting while a host sends NaN for one block, one
// parameter at a time. A painting that never returns ends the run with the
// name of what hung instead of leaving it spinning.
#include <gtest/gtest.h>

#include "support/EditorTestHelpers.h"
#include "support/TempHome.h"
#include "support/Watchdog.h"
#include "ui/controls/EQCurveDisplay.h"
#include "ui/controls/FeedbackLedComponent.h"
#include "ui/controls/KnobValueOverlay.h"
#include "ui/controls/LabelledKnob.h"
#include "ui/heads/HeadHeaderBar.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <limits>
#include <mutex>
#include <thread>

namespace
{
using uitest::Watchdog;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A knob at the right edge of its window, showing its value in a bubble.
struct BubbleWindow : juce::Component
{
    explicit BubbleWindow (float v)
    {
        setBounds (0, 0, 200, 120);
        addAndMakeVisible (knob);
        addAndMakeVisible (overlay);
        knob.setBounds (160, 40, 40, 50);
        overlay.setBounds (getLocalBounds());
        knob.slider.setRange (0.0, 1.0);
        knob.slider.setValue (v, juce::sendNotificationSync);
        knob.onValueBubble = [this] (juce::Component* s, const juce::String& t, juce::Colour c) { overlay.showValue (s, t, c); };
        knob.triggerOverlay();
    }

    LabelledKnob knob { "MIX" };
    KnobValueOverlay overlay;
};

// The software renderer, counting every shape, line, glyph, transform or
// gradient with a coordinate that isn't finite; those are not drawn.
class FiniteProbe : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    using LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

    int nonFinite = 0;

    void fillPath (const juce::Path& p, const juce::AffineTransform& t) override
    {
        if (finite (p.getBounds()) && finite (t))
            LowLevelGraphicsSoftwareRenderer::fillPath (p, t);
    }
    void fillRect (const juce::Rectangle<float>& r) override
    {
        if (finite (r))
            LowLevelGraphicsSoftwareRenderer::fillRect (r);
    }
    void fillRectList (const juce::RectangleList<float>& list) override
    {
        if (finite (list.getBounds()))
            LowLevelGraphicsSoftwareRenderer::fillRectList (list);
    }
    void drawLine (const juce::Line<float>& l) override
    {
        if (count (std::isfinite (l.getStartX() + l.getStartY() + l.getEndX() + l.getEndY())))
            LowLevelGraphicsSoftwareRenderer::drawLine (l);
    }
    void drawGlyph (int glyph, const juce::AffineTransform& t) override
    {
        if (finite (t))
            LowLevelGraphicsSoftwareRenderer::drawGlyph (glyph, t);
    }
    void drawImage (const juce::Image& image, const juce::AffineTransform& t) override
    {
        if (finite (t))
            LowLevelGraphicsSoftwareRenderer::drawImage (image, t);
    }
    void addTransform (const juce::AffineTransform& t) override
    {
        if (finite (t))
            LowLevelGraphicsSoftwareRenderer::addTransform (t);
    }
    void setFill (const juce::FillType& fill) override
    {
        if (fill.gradient != nullptr
            && ! count (std::isfinite (fill.gradient->point1.x + fill.gradient->point1.y + fill.gradient->point2.x + fill.gradient->point2.y)))
            return;
        LowLevelGraphicsSoftwareRenderer::setFill (fill);
    }

private:
    bool count (bool isFinite)
    {
        nonFinite += isFinite ? 0 : 1;
        return isFinite;
    }
    bool finite (juce::Rectangle<float> r) { return count (std::isfinite (r.getX() + r.getY() + r.getWidth() + r.getHeight())); }
    bool finite (const juce::AffineTransform& t)
    {
        return count (std::isfinite (t.mat00 + t.mat01 + t.mat02 + t.mat10 + t.mat11 + t.mat12));
    }
};

constexpr int kMargin = 40;

// The component painted as its parent paints it (clipped to its bounds
// unless it paints unclipped) into an image with a margin around it: true
// when nothing but finite shapes reached the renderer and every margin pixel
// stayed untouched.
bool paintsInsideItsBounds (juce::Component& c, const juce::String& what)
{
    juce::Image image (juce::Image::ARGB, c.getWidth() + 2 * kMargin, c.getHeight() + 2 * kMargin, true);
    {
        Watchdog watchdog ("painting " + what, 20);
        FiniteProbe probe (image);
        {
            juce::Graphics g (probe);
            g.setOrigin (kMargin, kMargin);
            if (! c.isPaintingUnclipped())
                g.reduceClipRegion (c.getLocalBounds());
            c.paintEntireComponent (g, false);
        }
        EXPECT_EQ (probe.nonFinite, 0) << "shapes with coordinates that aren't finite";
    }

    const juce::Rectangle<int> inside (kMargin, kMargin, c.getWidth(), c.getHeight());
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (! inside.contains (x, y) && image.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}
} // namespace

TEST (NonFiniteDrawing, ControlsPaintNaNAndInfinityInsideTheirBounds)
{
    WendrelixAudioProcessor processor;

    struct Row
    {
        const char* control;
        std::function<std::unique_ptr<juce::Component> (float value)> make;
        // The part painted on its own, when it isn't the whole.
        std::function<juce::Component& (juce::Component&)> painted = [] (juce::Component& c) -> juce::Component& { return c; };
    };
    const Row rows[] = {
        { "knob", [] (float v) {
             auto knob = std::make_unique<LabelledKnob> ("GAIN");
             knob->setBounds (0, 0, 48, 60);
             knob->slider.setRange (-90.0, 3.0);
             knob->slider.setValue (v, juce::sendNotificationSync);   // as an attachment sets it
             return knob;
         } },
        { "bipolar knob", [] (float v) {
             auto knob = std::make_unique<LabelledKnob> ("PAN");
             knob->setBounds (0, 0, 48, 60);
             knob->slider.getProperties().set ("centerFill", true);
             knob->slider.setRange (-1.0, 1.0);
             knob->slider.setValue (v, juce::sendNotificationSync);
             return knob;
         } },
        { "knob holding its value unannounced", [] (float v) {
             auto knob = std::make_unique<LabelledKnob> ("MIX");
             knob->setBounds (0, 0, 48, 60);
             knob->slider.setRange (0.0, 1.0);
             knob->slider.setValue (v, juce::dontSendNotification);
             return knob;
         } },
        { "value bubble", [] (float v) { return std::make_unique<BubbleWindow> (v); },
          [] (juce::Component& c) -> juce::Component& { return static_cast<BubbleWindow&> (c).overlay; } },
        { "header meters", [&processor] (float v) {
             auto bar = std::make_unique<HeadHeaderBar> (processor);   // at its own size
             const float levels[kNumHeads] = { v, v, v, v, v, v, v, v };
             for (int i = 0; i < 4; ++i)
                 bar->updateLevels (levels, levels);
             return bar;
         } },
        { "feedback LED", [] (float v) {
             auto led = std::make_unique<FeedbackLedComponent>();
             led->setBounds (0, 0, 8, 60);
             led->level = v;
             return led;
         } },
        { "EQ curve, low cut", [] (float v) {
             auto eq = std::make_unique<EQCurveDisplay>();
             eq->setBounds (0, 0, 120, 80);
             eq->enabled = true;
             eq->lowCut = v;
             return eq;
         } },
        { "EQ curve, high cut", [] (float v) {
             auto eq = std::make_unique<EQCurveDisplay>();
             eq->setBounds (0, 0, 120, 80);
             eq->enabled = true;
             eq->highCut = v;
             return eq;
         } },
    };

    for (const auto& row : rows)
        for (float v : { kNaN, kInf, -kInf })
        {
            const auto what = juce::String (row.control) + " at " + juce::String (v);
            SCOPED_TRACE (what);
            auto c = row.make (v);
            EXPECT_TRUE (paintsInsideItsBounds (row.painted (*c), what));
        }
}

namespace
{
// Delivers everything posted so far: the message thread has answered once
// a message posted last comes through.
bool messageThreadAnswers()
{
    bool answered = false;
    juce::MessageManager::callAsync ([&answered] { answered = true; });
    for (int i = 0; i < 1000 && ! answered; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    return answered;
}
} // namespace

TEST (NonFiniteDrawing, TheOpenEditorKeepsPaintingWhileAHostSendsNaNForOneBlock)
{
    uitest::TempHome home;
    WendrelixAudioProcessor processor;
    processor.prepareToPlay (48000.0, 128);
    auto editor = std::make_unique<editortest::ProbeEditor> (processor);

    juce::AudioBuffer<float> buffer (2, 128);
    juce::MidiBuffer midi;
    double phase = 0.0;
    const auto runBlock = [&] {
        for (int i = 0; i < buffer.getNumSamples(); ++i, phase += 0.0575)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, i, 0.5f * (float) std::sin (phase));
        processor.processBlock (buffer, midi);
    };
    for (int i = 0; i < 20; ++i)
        runBlock();

    juce::Image frame (juce::Image::RGB, editor->getWidth(), editor->getHeight(), true);
    for (auto* param : processor.getParameters())
    {
        const auto name = param->getName (64);
        SCOPED_TRACE (name);
        const float before = param->getValue();

        // The host's parameter change arrives with a process call on the audio thread.
        std::thread audio ([&] {
            param->setValueNotifyingHost (kNaN);
            runBlock();
        });
        audio.join();
        {
            Watchdog watchdog ("the message thread after NaN on " + name, 20);
            ASSERT_TRUE (messageThreadAnswers());   // the controls take the change
            editor->timerCallback();
            juce::Graphics g (frame);
            editor->paintEntireComponent (g, false);
            EXPECT_TRUE (messageThreadAnswers());
        }

        param->setValueNotifyingHost (before);
        runBlock();
    }
    ASSERT_TRUE (messageThreadAnswers());
    processor.editorBeingDeleted (editor.get());
}
