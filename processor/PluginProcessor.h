#pragma once
// The plug-in's processor: owns the 329 host parameters, the real-time engine,
// the values the engine publishes for display and the requests and view state
// the user interface leaves with it. Audio thread: processBlock only; every
// other call runs on the message thread. Members shared between the two are
// atomics, read and written whole with relaxed ordering.

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <limits>

#include "processor/BandpassLfo.h"
#include "processor/BlockControl.h"
#include "processor/EngineParameters.h"
#include "processor/HeadEq.h"
#include "processor/HeadFilter.h"
#include "processor/HeadGeometry.h"
#include "processor/HeadReader.h"
#include "processor/LoopLine.h"
#include "processor/MtsEspClient.h"
#include "processor/OutputStage.h"
#include "processor/ParameterIDs.h"
#include "processor/PositionModulator.h"
#include "processor/RandomSeeds.h"
#include "processor/Resonator.h"
#include "processor/HeadRun.h"
#include "processor/SubBlock.h"

class WendrelixAudioProcessor : public juce::AudioProcessor
{
public:
    static constexpr int kDiskRingSize = 360;
    static constexpr int kScopeRingSize = 4096;

    using Resonator = ::Resonator;

    WendrelixAudioProcessor();
    ~WendrelixAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    juce::AudioProcessorValueTreeState apvts;

    // ---- Display values: written by the audio thread once per block ----
    std::atomic<float> loopPhase { 0.0f };              // turns [0, 1)
    std::atomic<float> globalModPhase { 0.0f };         // turns [0, 1)
    std::atomic<float> headModPhase[kNumHeads] {};      // turns [0, 1)
    std::atomic<float> headLevelL[kNumHeads] {};        // linear 0..1
    std::atomic<float> headLevelR[kNumHeads] {};
    float headFbLevel[kNumHeads] {};                    // audio thread only
    std::atomic<float> feedbackLevel { 0.0f };          // 0..1
    std::atomic<float> inputLevel { 0.0f };             // linear peak

    // ---- Requests and view state: written on the message thread ----
    std::atomic<bool> modFineGlobal { false };
    std::atomic<bool> modFineHead[kNumHeads] {};

    // ---- MIDI-to-head assignment: audio thread ----
    int nextHead = 0;
    std::atomic<int> noteOnCounter { 0 };
    int headNote[kNumHeads];                            // -1 none
    std::int8_t headNoteChannel[kNumHeads];             // -1 none
    float headNoteFreq[kNumHeads] {};                   // Hz
    int heldNotes[kNumHeads] {};                        // ascending
    int heldNoteCount = 0;
    std::atomic<int> headLastNote[kNumHeads];           // -1 none; shown by the editor

    // Stop gates of each head: ring modulator mix, resonator mix, whole head.
    juce::SmoothedValue<float> ringGate[kNumHeads], resGate[kNumHeads], headGate[kNumHeads];
    bool stopNoLatched = true;                          // the previous block ran "Stop No"
    float pitchBendSemitones = 0.0f;                    // last pitch-wheel position, -12..12

    // The editor's MIDI-mode change: the audio thread forgets every head's note
    // and the held list at the start of its next block. Message thread.
    void requestMidiAssignmentClear() noexcept { midiAssignmentClearRequested.store (true); }
    std::atomic<bool> midiAssignmentClearRequested { false };

    std::atomic<bool> resetRequested { false };         // PANIC; the audio thread takes it
    std::atomic<bool> freezeLoop { false };
    float frozenLength = 0.0f;                          // samples, audio thread

    std::atomic<int> headTab[kNumHeads] {};             // 0..5
    std::atomic<int> soloedHead { -1 };                 // 0..7, -1 none
    std::atomic<bool> savedEnabled[kNumHeads];

    // Rings: the writer stores the element first, then its index.
    std::atomic<float> diskRing[kDiskRingSize] {};
    std::atomic<int> diskDegree { 0 };
    std::atomic<float> scopeRing[kScopeRingSize] {};
    std::atomic<int> scopeWriteIndex { 0 };

    MTSClient* mtsClient = nullptr;
    std::atomic<bool> mtsConnected { false };

    juce::String lastPresetPath;                        // message thread only

    // A state restore asks the audio thread to restart its transport tracking
    // and modulator run phases at its next block, so the message thread never
    // writes engine state.
    std::atomic<bool> transportResetRequested { false };

    // The engine's handles on the raw parameter values (audio thread).
    const EngineParameters& engineParameters() const noexcept { return params; }

private:
    using Smoother = juce::SmoothedValue<float>;

    // ---- Block control stage, once per block ----
    void beginBlock (BlockControl&, juce::AudioBuffer<float>&, juce::MidiBuffer&);
    void takeResetRequest (juce::AudioBuffer<float>&, juce::MidiBuffer&);
    void readTransportAndRestartPhases (BlockControl&);
    void readHeadFiltersAndLevels (BlockControl&);
    void readLoopAndGlobalModulator (BlockControl&);
    void readHeadModulatorsAndVoices (BlockControl&);
    void runMidiStage (BlockControl&, juce::MidiBuffer&);
    void lockStartPhases (BlockControl&);
    void computeWetNormAndFeedbackLevel (BlockControl&);

    // ---- Per-sample engine, one sub-block at a time ----
    void runSampleEngine (const BlockControl&, juce::AudioBuffer<float>&);
    void stepSharedValues (SubBlock&, const BlockControl&, float& loopPhaseNow, double& globalRunPhase, int numEnabled);
    float recordSample (float loopLength, float* const channels[2], int numChannels, int sample, float& level);
    void recordSubBlock (const SubBlock&, float* const channels[2], int numChannels,
                         const float (&feedbackOut)[2][SubBlock::kMaxSamples], float* recorded0, float& level);
    // A head's modulator, read and voice up to its filter; the filters of all
    // heads side by side; the rest of each head's voice.
    void runHeadFront (int head, int enabledRank, int numEnabled, const BlockControl&, SubBlock&);
    // Inside the front: the head's modulator, duration gate and read
    // distances (true when it reads one place all through the sub-block),
    // then its loop reads into the head's voice.
    bool moveHead (int head, int enabledRank, int numEnabled, const BlockControl&, SubBlock&, bool offsetHolds,
                   bool offsetLHolds, bool offsetRHolds);
    void readHead (int head, const BlockControl&, const SubBlock&, bool steadyRead);
    void modulatorPhases (int head, int enabledRank, int numEnabled, const BlockControl&, const SubBlock&,
                          double& runPhase, float* phases, float* depths) noexcept;
    void filterHeads (const BlockControl&, const SubBlock&);
    void runHeadBack (int head, const BlockControl&, SubBlock&);
    void finishSubBlock (const SubBlock&, const BlockControl&, float* const channels[2], int numChannels,
                         bool recordedFirst, float recordedFirstSample, float& inputLevelNow);
    void publishDiskAndScope (const SubBlock&, const float* recorded0, const float* output);
    void publishBlockEnd (const BlockControl&);

    // ---- Recovery from non-finite values ----
    // At the block's end: clears every recursive state that is not finite.
    void healNonFiniteState() noexcept;
    void healHead (int head, bool voiceFinite) noexcept;
    void clearHeadFilters (int head) noexcept;  // memories of the head's filter and EQ

    // ---- Resonator slot of the voice chain ----
    // The head's resonators over its shaped voice; right is null for a mono buffer.
    void applyResonatorSlots (int head, float* left, float* right, const float* gates, int numSamples,
                              const BlockControl&) noexcept;
    void clearResonators() noexcept;
    void prepareResonators (double newSampleRate);

    // ---- Engine state: audio thread ----
    EngineParameters params;
    double sampleRate = 44100.0;
    int loopBufferLength = 0;

    // Physical-model resonators, head k channel c at 2k + c.
    Resonator resonators[2 * kNumHeads];

    // Working space of the per-sample engine, kept here so that a block does
    // not set up its 7 kB again.
    SubBlock subBlock;
    HeadRun headRuns[kNumHeads];      // each head's values between its stages

    // Loop and feedback
    LoopLine loopLines[2];
    FeedbackPath feedbackPaths[2];    // second loop-feedback line and DC blocker per channel
    float recordFeedback[2] {};
    float dcCoeff = 0.99715f;
    bool freezeWasOn = false;

    // Transport and modulator phases
    bool wasPlaying = false;
    double globalModRunPhase = 0.0;
    double headModRunPhase[kNumHeads] {};
    BandpassLfoState bandpassLfo[kNumHeads];
    juce::Random modRandom = random_seeds::make(); // S&H and smooth-random draws of the position modulators

    // Smoothers whose targets the block stage sets
    Smoother feedbackSmooth, mixSmooth, wetGainSmooth;
    Smoother loopLengthSmooth, spreadSmooth, pivotSmooth, skewSmooth;
    Smoother globalModRateSmooth, globalModDepthSmooth;
    Smoother headModRateSmooth[kNumHeads], headModDepthSmooth[kNumHeads];
    Smoother headOffsetSmooth[kNumHeads], headOffsetLSmooth[kNumHeads], headOffsetRSmooth[kNumHeads];
    Smoother headGainSmooth[kNumHeads], headPanLSmooth[kNumHeads], headPanRSmooth[kNumHeads];
    Smoother eqLowCutSmooth[kNumHeads], eqHighCutSmooth[kNumHeads];

    // Heads
    PositionModState headMods[kNumHeads];
    HeadReader headReaders[kNumHeads];
    HeadFilterState headFilters[kNumHeads][2];
    HeadEqState headEqs[kNumHeads][2];
    double tremPhase[kNumHeads] {};
    double ringPhase[kNumHeads] {};

    // Meters
    float meterStateL[kNumHeads] {};
    float meterStateR[kNumHeads] {};
    float headAbsSumL[kNumHeads] {};
    float headAbsSumR[kNumHeads] {};
    float meterDecay = 1.0f;          // for blocks of meterDecayBlock samples at meterDecayRate
    int meterDecayBlock = -1;
    double meterDecayRate = 0.0;

    // Pan and gain of each head as last computed, with the parameter value
    // they came from: most blocks leave them alone.
    struct CachedPan
    {
        float from = std::numeric_limits<float>::quiet_NaN();
        PanGains gains;
    };
    struct CachedGain
    {
        float from = std::numeric_limits<float>::quiet_NaN();
        float gain = 0.0f;
    };
    CachedPan panCache[kNumHeads];
    CachedGain gainCache[kNumHeads];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WendrelixAudioProcessor)
};
