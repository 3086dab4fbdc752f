// The block control stage: everything the engine decides once per block
// (requests, transport, parameters, filter LFOs, loop length, modulator rates,
// smoother targets, start phases, wet normalisation). Audio thread.

#include "processor/MidiStage.h"
#include "processor/PluginProcessor.h"

namespace
{
using P = EngineParameters;

// Turns into the current note unit: at beat 5 with a unit of 4 beats, 5 / 4 = 1.25 gives 0.25.
// fmod keeps the sign of its first argument, so callers pass only positions from 0 up.
double phaseOfPosition (double ppq, int noteUnit) noexcept
{
    return std::fmod (ppq / (double) noteUnitToBeats (noteUnit), 1.0);
}
} // namespace

// Requests come first, so that the reads after them see the restarted state. Transport is read
// before the other three readers, which use its tempo and position from bc.
void WendrelixAudioProcessor::beginBlock (BlockControl& bc, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    bc.numChannels = buffer.getNumChannels();
    bc.numSamples = buffer.getNumSamples();

    // exchange reads and clears the flag in one step: a request runs once, and one made just
    // afterwards waits for the next block.
    if (transportResetRequested.exchange (false))
    {
        // If the transport is running, it now looks as if it had just started to
        // readTransportAndRestartPhases.
        wasPlaying = false;
        globalModRunPhase = 0.0;
        for (auto& phase : headModRunPhase)
            phase = 0.0;
    }

    if (resetRequested.exchange (false))
        takeResetRequest (buffer, midi);

    feedbackSmooth.setTargetValue (P::get (params.feedback));
    mixSmooth.setTargetValue (P::get (params.mix));
    wetGainSmooth.setTargetValue (P::get (params.wetGain));

    readTransportAndRestartPhases (bc);
    readHeadFiltersAndLevels (bc);
    readLoopAndGlobalModulator (bc);
    readHeadModulatorsAndVoices (bc);
}

void WendrelixAudioProcessor::takeResetRequest (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // The block's own input goes too, so that nothing of it follows the reset into the cleared
    // lines.
    buffer.clear();

    for (auto& line : loopLines)
        line.clear();
    for (int c = 0; c < 2; ++c)
    {
        feedbackPaths[c].clear();
        recordFeedback[c] = 0.0f;
    }
    // Jumps to the parameter's value instead of ramping from wherever the smoother stood.
    feedbackSmooth.setCurrentAndTargetValue (P::get (params.feedback));

    clearResonators();
    for (int k = 0; k < kNumHeads; ++k)
        clearHeadFilters (k);

    MidiStage::clearAssignment (*this);
    nextHead = 0;

    // JUCE counts MIDI channels from 1 to 16. The events join this block's own MIDI buffer at
    // sample 0.
    for (int channel = 1; channel <= 16; ++channel)
    {
        midi.addEvent (juce::MidiMessage::allNotesOff (channel), 0);
        midi.addEvent (juce::MidiMessage::allSoundOff (channel), 0);
        midi.addEvent (juce::MidiMessage::controllerEvent (channel, 123, 0), 0);
    }
}

void WendrelixAudioProcessor::readTransportAndRestartPhases (BlockControl& bc)
{
    const auto transport = readTransport (getPlayHead());
    bc.transportPlaying = transport.playing;
    bc.beatsPerSecond = transport.beatsPerSecond;
    bc.ppqPosition = transport.ppqPosition;

    // Only the step from stopped to playing restarts the free-running modulators. Synced ones are
    // left alone, since lockStartPhases takes their start from the song position.
    if (bc.transportPlaying && ! wasPlaying)
    {
        if (! P::isOn (params.modRateSync))
            globalModRunPhase = 0.0;
        for (int k = 0; k < kNumHeads; ++k)
            if (! P::isOn (params.heads[k].modRateSync))
                headModRunPhase[k] = 0.0;
    }
    // Stored after the test above, which needs the previous block's state.
    wasPlaying = bc.transportPlaying;
}

void WendrelixAudioProcessor::readHeadFiltersAndLevels (BlockControl& bc)
{
    // Hosts can report a negative position during a count-in; the phase then runs on freely, as it
    // does when stopped.
    const bool locked = bc.transportPlaying && bc.ppqPosition >= 0.0;

    for (int k = 0; k < kNumHeads; ++k)
    {
        const auto& h = params.heads[k];
        bc.headEnabled[k] = P::isOn (h.enabled);
        bc.headMidiEnabled[k] = P::isOn (h.midiEnabled);

        auto& lfo = bandpassLfo[k];
        double periodSamples = 0.0;
        if (P::isOn (h.lfoRateSync))
        {
            const int unit = P::index (h.lfoRate);
            if (locked)
                lfo.phase = phaseOfPosition (bc.ppqPosition, unit);
            // Beats over beats per second are seconds: a unit of 1 beat at 2 beats per second and
            // 48000 Hz gives 24000 samples.
            periodSamples = (double) noteUnitToBeats (unit) / bc.beatsPerSecond * sampleRate;
        }
        else
        {
            // Drops whole turns, so the phase doesn't grow and lose precision over a long session.
            lfo.phase = std::fmod (lfo.phase, 1.0);
            periodSamples = sampleRate / (double) P::get (h.lfoRateFree);
        }
        bc.bpfCentreHz[k] = bandpassLfoStep (lfo, P::get (h.freq), P::get (h.lfoDepth), periodSamples,
                                             bc.numSamples, P::index (h.lfoWave));
        bc.bpfQ[k] = P::get (h.q);

        // A NaN never equals what it came from, so it is recomputed each time.
        auto& gain = gainCache[k];
        // The cache starts out as NaN, so the first block computes the gain whatever the parameter
        // holds. The pan below works the same way.
        if (const float dB = P::get (h.gain); ! (dB == gain.from))
        {
            gain.from = dB;
            gain.gain = headGainFromDb (dB);
        }
        bc.headGainTarget[k] = gain.gain;
        headGainSmooth[k].setTargetValue (bc.headGainTarget[k]);

        auto& pan = panCache[k];
        if (const float position = P::get (h.pan); ! (position == pan.from))
        {
            pan.from = position;
            pan.gains = panGains (position);
        }
        headPanLSmooth[k].setTargetValue (pan.gains.left);
        headPanRSmooth[k].setTargetValue (pan.gains.right);
    }

    spreadSmooth.setTargetValue (P::get (params.headSpread));
    pivotSmooth.setTargetValue (P::get (params.spreadPivot));
    skewSmooth.setTargetValue (P::get (params.spreadSkew));
}

void WendrelixAudioProcessor::readLoopAndGlobalModulator (BlockControl& bc)
{
    bc.loopSyncOn = P::isOn (params.loopSync);
    bc.loopLengthTarget = loopLengthSamples (bc.loopSyncOn, P::index (params.loopRate), P::get (params.loopSpeed),
                                             bc.beatsPerSecond, sampleRate, loopBufferLength);
    // The target is also read further down by the musical rate, so it has to be worked out first.
    loopLengthSmooth.setTargetValue (bc.loopLengthTarget);
    bc.minSpan = minSpanSamples (sampleRate, loopBufferLength);

    bc.loopFeedbackOn = P::get (params.loopFeedback);
    bc.fbBoostOn = P::get (params.fbBoost);
    bc.fbRmsOn = P::get (params.fbRms);
    bc.limiterOn = P::get (params.limiterOn);
    bc.modPerHead = P::get (params.modMode);
    bc.modWaveIndex = P::index (params.modWave);
    const float depth = P::get (params.modDepth);
    globalModDepthSmooth.setTargetValue (depth);
    bc.modDuration = P::get (params.modDuration);

    if (P::isOn (params.modRateSync))
    {
        // Cycles per second: 2 beats per second over a unit of 4 beats is 0.5 Hz. The smoother
        // jumps there, so a synced rate doesn't glide and drift off the beat.
        const auto rate = (float) (bc.beatsPerSecond / (double) noteUnitToBeats (P::index (params.modRate)));
        globalModRateSmooth.setCurrentAndTargetValue (rate);
        bc.globalModRateHz = rate;
    }
    else
    {
        globalModRateSmooth.setTargetValue (P::get (params.modRateFree));
        // A negative rate marks a free one, whose moving value is in the smoother.
        bc.globalModRateHz = -1.0f;
    }

    // Fine mode scales the depth to a twentieth, 0.5 to 0.025. The smoother above was given the
    // unscaled depth.
    const float effectiveDepth = depth * (modFineGlobal.load (std::memory_order_relaxed) ? 0.05f : 1.0f);
    const auto musical = musicalModRate (P::isOn (params.musicalMode), P::get (params.musicalPitch), effectiveDepth,
                                         bc.modWaveIndex, bc.loopLengthTarget, sampleRate);
    // Comes last because it overrides the rate and wave chosen above, synced or free. The flag is
    // only ever raised here, so its false has to come in with bc.
    if (musical.active)
    {
        globalModRateSmooth.setCurrentAndTargetValue (musical.rateHz);
        bc.globalModRateHz = musical.rateHz;
        bc.modWaveIndex = musical.wave;
        bc.musicalActive = true;
    }
}

void WendrelixAudioProcessor::readHeadModulatorsAndVoices (BlockControl& bc)
{
    for (int k = 0; k < kNumHeads; ++k)
    {
        const auto& h = params.heads[k];
        bc.headModWave[k] = P::index (h.modWave);
        headModDepthSmooth[k].setTargetValue (P::get (h.modDepth));
        bc.headModDuration[k] = P::get (h.modDuration);
        // Degrees to turns: 90 becomes 0.25.
        bc.headModPhaseOffset[k] = P::get (h.modPhaseOffset) / 360.0f;

        if (P::isOn (h.modRateSync))
        {
            const auto rate = (float) (bc.beatsPerSecond / (double) noteUnitToBeats (P::index (h.modRate)));
            bc.headModRateHz[k] = rate;
            headModRateSmooth[k].setCurrentAndTargetValue (rate);
        }
        else
        {
            bc.headModRateHz[k] = -1.0f;
            headModRateSmooth[k].setTargetValue (P::get (h.modRateFree));
        }
    }

    // Semitones to a frequency ratio: 12 gives 2, -12 gives 0.5 and 0 leaves the pitch as it is.
    const float bend = std::exp2 (pitchBendSemitones / 12.0f);
    for (int k = 0; k < kNumHeads; ++k)
    {
        const auto& h = params.heads[k];
        bc.headDrive[k] = P::get (h.drive);
        bc.tremoloRateHz[k] = P::get (h.tremoloRate);
        bc.tremoloDepth[k] = P::get (h.tremoloDepth);
        // Limited after the bend, so the wheel can't push it out of range: 3000 Hz bent up by 12
        // semitones is 6000 and is held at 5000.
        bc.ringFreqHz[k] = juce::jlimit (10.0f, 5000.0f, P::get (h.ringFreq) * bend);
        bc.ringMix[k] = P::get (h.ringMix);
        bc.resMode[k] = P::index (h.resMode);
        bc.resPitchHz[k] = juce::jlimit (20.0f, 4000.0f, P::get (h.resPitch) * bend);
        bc.resDecay[k] = P::get (h.resDecay);
        bc.resMix[k] = P::get (h.resMix);
        headOffsetSmooth[k].setTargetValue (P::get (h.offset));
        headOffsetLSmooth[k].setTargetValue (P::get (h.offsetL));
        headOffsetRSmooth[k].setTargetValue (P::get (h.offsetR));
        bc.headPhaseInvertL[k] = P::isOn (h.phaseL);
        bc.headPhaseInvertR[k] = P::isOn (h.phaseR);
        bc.headSwapLR[k] = P::isOn (h.swap);
    }

    for (int k = 0; k < kNumHeads; ++k)
    {
        const auto& h = params.heads[k];
        eqLowCutSmooth[k].setTargetValue (P::get (h.eqLowCut));
        eqHighCutSmooth[k].setTargetValue (P::get (h.eqHighCut));
        bc.eqEnabled[k] = P::isOn (h.eqEnable);
    }
}

// Start phases carry on from the last block unless the transport plays at a position from 0 up.
// Then each synced phase is taken afresh from the position, so it follows host loops and jumps and
// gathers no rounding error.
void WendrelixAudioProcessor::lockStartPhases (BlockControl& bc)
{
    bc.loopPhaseStart = loopPhase.load (std::memory_order_relaxed);
    bc.globalModPhaseStart = globalModRunPhase;

    if (! (bc.transportPlaying && bc.ppqPosition >= 0.0))
        return;

    if (bc.loopSyncOn)
        bc.loopPhaseStart = (float) phaseOfPosition (bc.ppqPosition, P::index (params.loopRate));
    if (P::isOn (params.modRateSync))
        bc.globalModPhaseStart = phaseOfPosition (bc.ppqPosition, P::index (params.modRate));
    // The heads' phases are written straight into the running state, while the global modulator's
    // start goes through bc.
    for (int k = 0; k < kNumHeads; ++k)
        if (P::isOn (params.heads[k].modRateSync))
            headModRunPhase[k] = phaseOfPosition (bc.ppqPosition, P::index (params.heads[k].modRate));
}

// Needs the enabled flags and gain targets that readHeadFiltersAndLevels puts into bc.
void WendrelixAudioProcessor::computeWetNormAndFeedbackLevel (BlockControl& bc)
{
    const bool rms = bc.fbRmsOn > 0.5f;
    float sum = 0.0f;
    float fbLevelSum = 0.0f;
    int enabled = 0;
    for (int k = 0; k < kNumHeads; ++k)
    {
        if (! bc.headEnabled[k])
            continue;
        sum += rms ? headFbLevel[k] : bc.headGainTarget[k];
        fbLevelSum += headFbLevel[k];
        ++enabled;
    }
    // The sum counts only above 8: gains adding up to 5 give 8, to 12 give 12. With 8 as the first
    // argument, a NaN sum also gives 8.
    bc.wetNorm = std::max (8.0f, sum);

    // Mean level of the enabled heads times four times the feedback, capped at 1: feedback 0.5 and
    // mean 0.3 give 0.6. With no head enabled the division by zero is avoided.
    const float level = enabled > 0
                            ? std::min (1.0f, 4.0f * feedbackSmooth.getCurrentValue() * (fbLevelSum / (float) enabled))
                            : 0.0f;
    feedbackLevel.store (level, std::memory_order_relaxed);
}
