#pragma once
// A media file playing into the program's mix bus (audio_bus.h): WAV and
// MP3 through libsndfile, Standard MIDI Files through a FluidSynth instance
// of the stream's own. Because it plays into the bus, it sounds on whatever
// output the bus has (or none) and the recorder's tap hears it.
//
// Times are milliseconds. The position is what the bus has actually played:
// it advances with the output's clock, stands still while paused, and after
// a natural end stays at the end of the range until Play or Stop.
//
// All calls belong to the user-interface thread; the bus's render thread
// reads the stream's shared state without locks.
#include <QString>
#include <cstdint>
#include <memory>

namespace zl::audio {

class MediaStream {
public:
    virtual ~MediaStream() = default;
    virtual int64_t LengthMs() const = 0;
    virtual int64_t PositionMs() const = 0;
    // Plays from..to (0 <= from <= to <= length). False when the audio
    // output cannot be started.
    virtual bool Play(int64_t fromMs, int64_t toMs) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Silences the stream and moves the position back to 0.
    virtual void Stop() = 0;
    // True from Play until Stop or the end of the range (also while paused).
    virtual bool Playing() const = 0;
};

enum class MediaOpenResult { Ok, NotFound, Unsupported, NoSynthesizer };

// The largest MIDI file that plays. The synthesizer's file player takes a
// MIDI file whole into memory, so it is read whole at open, on the
// user-interface thread; the longest real ones are a few megabytes, and a
// file that claims to be one but is gigabytes long is refused unread.
inline constexpr int64_t kMaxMidiFileBytes = int64_t(64) << 20;

// Opens a file by its contents: "RIFF"/MP3 through libsndfile, "MThd" as a
// MIDI file (Unsupported above kMaxMidiFileBytes). Null with the reason when
// it cannot be played.
std::unique_ptr<MediaStream> OpenMediaFile(const QString& path, MediaOpenResult& result);

}  // namespace zl::audio
