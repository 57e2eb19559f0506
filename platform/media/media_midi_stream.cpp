/*
 * Plays a Standard MIDI File through a FluidSynth synthesizer mixed into the bus. OpenMidiStream
 * reads the file's timing first, then finds a SoundFont and builds a MidiStream whose length comes
 * from that timing. Start sets up the synthesizer and joins the bus; each Play rebuilds the file
 * player in StartAt, and the render thread pulls samples through RenderFrames.
 */
#include "platform/media/media_midi_stream.h"

#include <fluidsynth.h>

#include "platform/audio/audio_bus.h"
#include "platform/audio/audio_fluid_setup.h"
#include "platform/media/media_bus_stream.h"
#include "platform/midi/midi_builtin_synth.h"
#include "platform/media/smf_timing.h"

namespace zl::audio {
namespace {

class MidiStream : public BusStream {
public:
    MidiStream(QByteArray bytes, SmfTiming timing)
        : BusStream(static_cast<int64_t>(timing.LengthMs() + 0.5)), bytes_(std::move(bytes)), timing_(timing) {}

    ~MidiStream() override {
        // Out of the mix before the synthesizer goes; a source that did not
        // leave in time is still rendering, so its synthesizer is kept.
        if (!LeaveBus()) return;
        if (player_) delete_fluid_player(player_);
        if (synth_) delete_fluid_synth(synth_);
        if (settings_) delete_fluid_settings(settings_);
    }

    bool Start(const std::string& soundfont) {
        PrepareFluidSynthLibrary();
        settings_ = new_fluid_settings();
        if (!settings_) return false;
        fluid_settings_setnum(settings_, "synth.sample-rate", kSampleRate);
        fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
        // The file player advances with the samples rendered, not with the
        // wall clock, so pauses and a paced output keep it in step.
        fluid_settings_setstr(settings_, "player.timing-source", "sample");
        synth_ = new_fluid_synth(settings_);
        // Any failure returns false and leaves what was made in the members, which the destructor
        // frees.
        if (!synth_ || fluid_synth_sfload(synth_, soundfont.c_str(), 1) == FLUID_FAILED) return false;
        return JoinBus();
    }

protected:
    // Each play builds a new file player: the old one is stopped and freed, and the system reset
    // silences notes it left sounding.
    void StartAt(int64_t fromMs) override {
        if (player_) {
            fluid_player_stop(player_);
            delete_fluid_player(player_);
            player_ = nullptr;
        }
        fluid_synth_system_reset(synth_);
        player_ = new_fluid_player(synth_);
        if (!player_) return;
        fluid_player_add_mem(player_, bytes_.constData(), static_cast<size_t>(bytes_.size()));
        fluid_player_play(player_);
        // A start past zero seeks to the file tick at that time, since the player counts in ticks,
        // not milliseconds.
        if (fromMs > 0) fluid_player_seek(player_, static_cast<int>(timing_.TickAtMs(double(fromMs))));
    }

    void RenderFrames(int frames, float* left, float* right) override {
        float* dry[2] = {left, right};
        // The effects outputs point at the same two buffers, so reverb and chorus mix straight
        // into the dry left and right.
        float* fx[4] = {left, right, left, right};
        fluid_synth_process(synth_, frames, 4, fx, 2, dry);
    }

private:
    QByteArray bytes_;
    SmfTiming timing_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_player_t* player_ = nullptr;
};

}  // namespace

std::unique_ptr<MediaStream> OpenMidiStream(const QByteArray& bytes, MediaOpenResult& result) {
    const auto timing =
        ReadSmfTiming(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
    // A file the timing reader rejects, or with foreign chunks among its tracks, is refused before
    // any synthesizer is built.
    if (!timing || timing->foreignChunkAmongTracks) {
        result = MediaOpenResult::Unsupported;
        return nullptr;
    }
    const std::string soundfont = midi::FindSoundFont();
    if (soundfont.empty()) {
        result = MediaOpenResult::NoSynthesizer;
        return nullptr;
    }
    auto stream = std::make_unique<MidiStream>(bytes, *timing);
    // A failed start also reports NoSynthesizer; destroying the stream frees what Start had made.
    if (!stream->Start(soundfont)) {
        result = MediaOpenResult::NoSynthesizer;
        return nullptr;
    }
    result = MediaOpenResult::Ok;
    return stream;
}

}  // namespace zl::audio
