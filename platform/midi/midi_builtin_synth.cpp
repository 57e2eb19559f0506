#include "platform/midi/midi_builtin_synth.h"

#include "platform/audio/audio_bus.h"
#include "platform/audio/audio_fluid_setup.h"
#include "platform/audio/audio_ring.h"
#include "platform/midi/midi_program_preload.h"

#include <fluidsynth.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace zl::midi {
namespace {

struct SynthEvent {
    enum Kind : uint8_t { kShort, kReset };
    Kind kind = kShort;
    ShortMessage message;
};

// Far more than the user-interface thread can send between two blocks
// (2.9 ms); it only fills when the render thread is stalled.
constexpr size_t kQueueLength = 16384;

// Reads from the soundfont file made while the render thread renders a block.
// Each one stalls the output; none should happen (see midi_program_preload.h).
std::atomic<size_t> renderThreadReads{0};
thread_local bool onRenderThread = false;
std::atomic<void (*)()> readHook{nullptr};

// The soundfont file read through our own callbacks, only to notice reads
// made by the render thread and to let tests hold a read up; otherwise plain
// stdio, as the library's own.
void* OpenFont(const char* path) { return std::fopen(path, "rb"); }
int ReadFont(void* buf, fluid_long_long_t count, void* file) {
    if (onRenderThread) renderThreadReads.fetch_add(1, std::memory_order_relaxed);
    if (void (*hook)() = readHook.load()) hook();
    return std::fread(buf, static_cast<size_t>(count), 1, static_cast<FILE*>(file)) == 1 ? FLUID_OK : FLUID_FAILED;
}
int SeekFont(void* file, fluid_long_long_t offset, int origin) {
    return fseeko(static_cast<FILE*>(file), static_cast<off_t>(offset), origin) == 0 ? FLUID_OK : FLUID_FAILED;
}
fluid_long_long_t TellFont(void* file) { return ftello(static_cast<FILE*>(file)); }
int CloseFont(void* file) { return std::fclose(static_cast<FILE*>(file)) == 0 ? FLUID_OK : FLUID_FAILED; }

// The library tries the loader added last first.
void AddCountingLoader(fluid_synth_t* synth, fluid_settings_t* settings) {
    fluid_sfloader_t* loader = new_fluid_defsfloader(settings);
    if (!loader) return;
    fluid_sfloader_set_callbacks(loader, OpenFont, ReadFont, SeekFont, TellFont, CloseFont);
    fluid_synth_add_sfloader(synth, loader);
}

// A synthesizer of the library with the soundfont loaded, and its settings.
class FontSynth {
public:
    FontSynth() = default;
    FontSynth(const FontSynth&) = delete;
    FontSynth& operator=(const FontSynth&) = delete;
    ~FontSynth() {
        if (synth_) delete_fluid_synth(synth_);
        if (settings_) delete_fluid_settings(settings_);
    }

    // `plays`: false for the reader (midi_program_preload.h), which never
    // renders and so needs neither effects nor more than one voice.
    bool Start(const std::string& soundfont, bool plays) {
        settings_ = new_fluid_settings();
        if (!settings_) return false;
        fluid_settings_setnum(settings_, "synth.sample-rate", audio::kSampleRate);
        // Samples are read when a program first needs them, not all at start.
        fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
        fluid_settings_setint(settings_, "synth.midi-channels", ProgramPreloader::kSynthChannels);
        if (!plays) {
            fluid_settings_setint(settings_, "synth.polyphony", 1);
            fluid_settings_setint(settings_, "synth.reverb.active", 0);
            fluid_settings_setint(settings_, "synth.chorus.active", 0);
        }
        synth_ = new_fluid_synth(settings_);
        if (!synth_) return false;
        AddCountingLoader(synth_, settings_);
        return fluid_synth_sfload(synth_, soundfont.c_str(), 1) != FLUID_FAILED;
    }

    fluid_synth_t* Get() const { return synth_; }

private:
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
};

class Engine {
public:
    // Takes the engine out of the mix. False when the render thread did not
    // leave its block in time: the engine may still be rendering and must not
    // be deleted (it goes only once out of the mix).
    bool Detach() {
        if (sourceId_ && !audio::RemoveSource(sourceId_)) return false;
        sourceId_ = 0;
        return true;
    }

    bool Start(const std::string& soundfont) {
        audio::PrepareFluidSynthLibrary();
        if (!player_.Start(soundfont, true) || !reader_.Start(soundfont, false)) return false;
        sourceId_ = audio::AddSource(&Engine::RenderThunk, this);
        return true;
    }

    void Post(const SynthEvent& event) {
        if (!queue_.Push(event)) dropped_.fetch_add(1, std::memory_order_relaxed);
    }

    // Sending side; one thread at a time (the output layer's senders).
    void Preload(const ShortMessage& message) {
        std::lock_guard<std::mutex> lock(preloading_);
        preloader_.Follow(message, reader_.Get(), player_.Get(), playerLock_);
    }

    // An opening more; and one less, true when it was the last. Ports go
    // under the MIDI layer's lock (a close) and outside it (the last
    // reference to a port, dropped by a send that readied it), so the
    // count has a lock of its own.
    void Opened() {
        std::lock_guard<std::mutex> lock(opensLock_);
        ++opens_;
    }
    bool Closed() {
        std::lock_guard<std::mutex> lock(opensLock_);
        return --opens_ == 0;
    }
    size_t Pending() const { return queue_.Size(); }
    size_t MostInABlock() const { return mostInABlock_.load(std::memory_order_relaxed); }
    size_t Dropped() const { return dropped_.load(std::memory_order_relaxed); }

private:
    static void RenderThunk(void* user, int frames, float* left, float* right) {
        static_cast<Engine*>(user)->Render(frames, left, right);
    }

    void Render(int frames, float* left, float* right) {
        onRenderThread = true;
        // While the sending side chooses a program on the synthesizer the
        // events wait for a later block; rendering takes no lock of the
        // library's, so the sound goes on.
        if (playerLock_.try_lock()) {
            // A slice at a time: a backlog (the output stalled, the machine
            // suspended) is worked off over the next blocks in the order it
            // was sent, never in one block that would keep a real-time thread
            // on the CPU past its limit.
            SynthEvent event;
            size_t applied = 0;
            while (applied < kBuiltinSynthEventsPerBlock && queue_.Pop(event)) {
                Apply(event);
                ++applied;
            }
            playerLock_.unlock();
            if (applied > mostInABlock_.load(std::memory_order_relaxed))
                mostInABlock_.store(applied, std::memory_order_relaxed);
        }
        // The drivers give us no separate effect buffers: reverb and chorus
        // are mixed into the dry pair.
        float* dry[2] = {left, right};
        float* fx[4] = {left, right, left, right};
        fluid_synth_process(player_.Get(), frames, 4, fx, 2, dry);
        onRenderThread = false;
    }

    void Apply(const SynthEvent& event) {
        fluid_synth_t* synth = player_.Get();
        if (event.kind == SynthEvent::kReset) {
            // Sustain off first, so held notes are released too; programs
            // and other controllers stay as they are.
            for (int ch = 0; ch < 16; ++ch) {
                fluid_synth_cc(synth, ch, 64, 0);
                fluid_synth_all_notes_off(synth, ch);
            }
            return;
        }
        const ShortMessage& m = event.message;
        const int ch = m.Channel();
        switch (m.Kind()) {
            case 0x80: fluid_synth_noteoff(synth, ch, m.data1); break;
            case 0x90: fluid_synth_noteon(synth, ch, m.data1, m.data2); break;
            case 0xA0: fluid_synth_key_pressure(synth, ch, m.data1, m.data2); break;
            case 0xB0: fluid_synth_cc(synth, ch, m.data1, m.data2); break;
            case 0xC0: fluid_synth_program_change(synth, ch, m.data1); break;
            case 0xD0: fluid_synth_channel_pressure(synth, ch, m.data1); break;
            case 0xE0: fluid_synth_pitch_bend(synth, ch, m.data1 | (m.data2 << 7)); break;
            default: break;
        }
    }

    // The playing synthesizer renders; the reader only reads samples for it.
    // Members go in reverse order: the reader, then the player.
    FontSynth player_;
    FontSynth reader_;
    int sourceId_ = 0;
    std::mutex preloading_;
    // Held by the render thread while it applies events, and by the sending
    // side while it chooses a program on the playing synthesizer.
    std::mutex playerLock_;
    ProgramPreloader preloader_;
    audio::SpscRing<SynthEvent> queue_{kQueueLength};
    std::atomic<size_t> dropped_{0};
    std::atomic<size_t> mostInABlock_{0};  // the render thread's
    std::mutex opensLock_;
    int opens_ = 0;  // openings alive; guarded by opensLock_
};

// The one synthesizer of the process. Created and deleted by the
// user-interface side under this lock; the render thread reaches the engine
// only through the mix bus, which stops calling it before it is deleted. The
// holder is never destroyed, so the exit path may still use it after static
// destructors began.
struct EngineSlot {
    std::mutex lock;
    Engine* engine = nullptr;
};

EngineSlot& Slot() {
    static EngineSlot* slot = new EngineSlot;
    return *slot;
}

class BuiltinPort : public MidiOutPort {
public:
    explicit BuiltinPort(Engine* e) : engine_(e) { engine_->Opened(); }
    // May run on a sending thread without the MIDI layer's lock (see
    // Engine::Opened); a closed port was counted out by its Close.
    ~BuiltinPort() override {
        if (!closed_.load(std::memory_order_acquire)) engine_->Closed();
    }
    void Prepare(const ShortMessage& message) override { engine_->Preload(message); }
    void Send(const ShortMessage& message) override { engine_->Post({SynthEvent::kShort, message}); }
    void Reset() override { engine_->Post({SynthEvent::kReset, {}}); }
    void Close() override {
        closed_.store(true, std::memory_order_release);
        // The last opening going away releases whatever still sounds, as a
        // closed device would fall silent. Under the MIDI layer's lock, like
        // every post.
        if (engine_->Closed()) Reset();
    }

private:
    Engine* engine_;
    std::atomic<bool> closed_{false};
};

class BuiltinDevice : public MidiOutDevice {
public:
    explicit BuiltinDevice(std::string soundfont) : soundfont_(std::move(soundfont)) {}
    std::string Name() const override { return BuiltinSynthName(); }
    winmm::MMRESULT Open(int32_t, std::unique_ptr<MidiOutPort>& port) override {
        EngineSlot& slot = Slot();
        std::lock_guard<std::mutex> lock(slot.lock);
        if (!slot.engine) {
            auto fresh = std::make_unique<Engine>();
            if (!fresh->Start(soundfont_)) return winmm::MMSYSERR_ERROR;
            slot.engine = fresh.release();
        }
        port = std::make_unique<BuiltinPort>(slot.engine);
        return winmm::MMSYSERR_NOERROR;
    }

private:
    std::string soundfont_;
};

bool IsReadableFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), R_OK) == 0;
}

}  // namespace

std::string FindSoundFont() {
    const char* dirEnv = std::getenv("ZEMBRIO_SF2_DIR");
    const std::string dir = dirEnv ? dirEnv : "/usr/share/sounds/sf2";
    for (const char* name : {"default-GM.sf2", "FluidR3_GM.sf2", "TimGM6mb.sf2"}) {
        const std::string path = dir + "/" + name;
        if (IsReadableFile(path)) return path;
    }
    return {};
}

std::string BuiltinSynthName() { return "Built-in GM Synthesizer"; }

std::unique_ptr<MidiOutDevice> MakeBuiltinSynthDevice(std::string soundfont) {
    return std::make_unique<BuiltinDevice>(std::move(soundfont));
}

void ShutdownBuiltinSynth() {
    EngineSlot& slot = Slot();
    std::lock_guard<std::mutex> lock(slot.lock);
    // An engine still inside a hung block is left alive rather than freed
    // under the render thread; the next opening starts a fresh one.
    if (slot.engine && slot.engine->Detach()) delete slot.engine;
    slot.engine = nullptr;
}

size_t BuiltinSynthPendingEvents() {
    EngineSlot& slot = Slot();
    std::lock_guard<std::mutex> lock(slot.lock);
    return slot.engine ? slot.engine->Pending() : 0;
}

size_t BuiltinSynthMostEventsInABlock() {
    EngineSlot& slot = Slot();
    std::lock_guard<std::mutex> lock(slot.lock);
    return slot.engine ? slot.engine->MostInABlock() : 0;
}

size_t BuiltinSynthRenderThreadReads() { return renderThreadReads.load(std::memory_order_relaxed); }

void SetSoundFontReadHookForTesting(void (*hook)()) { readHook.store(hook); }

size_t BuiltinSynthDroppedEvents() {
    EngineSlot& slot = Slot();
    std::lock_guard<std::mutex> lock(slot.lock);
    return slot.engine ? slot.engine->Dropped() : 0;
}

}  // namespace zl::midi
