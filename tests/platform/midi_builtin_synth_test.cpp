// The built-in synthesizer heard through the mix bus's tap, on the paced
// silent output (no sound card needed): a note sounds, and a reset silences it
// while the programs stay.
#include "midi_test_support.h"

#include "platform/midi/midi_builtin_synth.h"

#include <QDir>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace zl::winmm;
using zl::testing::CollectTap;
using zl::testing::PeakDbfs;
using zl::testing::ScopedMidiEnv;
using zl::testing::WaitUntil;

namespace {

constexpr size_t kHalfSecond = 44100 / 2;
constexpr size_t kTenthSecond = 44100 / 10;

class MidiBuiltinSynth : public ::testing::Test {
protected:
    void SetUp() override {
        zl::audio::ForceSilentOutputForTesting(true);
        env_.emplace(std::initializer_list<ScopedMidiEnv::Var>{
            {"ZEMBRIO_MIDI_LOG", std::nullopt}, {"ZEMBRIO_MIDI_DEVICES", std::nullopt}, {"ZEMBRIO_SF2_DIR", std::nullopt}});
        if (zl::midi::FindSoundFont().empty())
            GTEST_SKIP() << "no General MIDI soundfont in /usr/share/sounds/sf2 (install fluid-soundfont-gm)";
    }
    void TearDown() override {
        zl::audio::StopTap();
        env_.reset();
        zl::audio::ForceSilentOutputForTesting(false);
    }

    // Half a second of the mix after the calls made so far.
    std::vector<float> HalfSecond() {
        auto frames = CollectTap(kHalfSecond, zl::testing::kPatience);
        EXPECT_EQ(frames.size(), kHalfSecond * 2) << "the paced output stopped delivering";
        return frames;
    }
    // The same, from now on: what the tap holds from before is dropped. On a
    // busy machine this thread may wake long after the output rendered its
    // last reading, and what the mix did before the call would be judged as
    // what followed it.
    std::vector<float> HalfSecondFromNow() {
        zl::audio::StartTap();
        return HalfSecond();
    }

    std::optional<ScopedMidiEnv> env_;
};

// Holds up the first read from the soundfont file after Arm(), on whatever
// thread makes it, until Release() or the object goes.
class HeldRead {
public:
    HeldRead() { zl::midi::SetSoundFontReadHookForTesting(&HeldRead::Hook); }
    ~HeldRead() {
        Release();
        zl::midi::SetSoundFontReadHookForTesting(nullptr);
    }
    void Arm() {
        State& s = Shared();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.armed = true;
        s.held = s.released = false;
    }
    bool WaitHeld() {
        State& s = Shared();
        std::unique_lock<std::mutex> lock(s.mutex);
        return s.changed.wait_for(lock, zl::testing::kPatience, [&s] { return s.held; });
    }
    void Release() {
        State& s = Shared();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.released = true;
        s.changed.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool armed = false;
        bool held = false;
        bool released = false;
    };
    static State& Shared() {
        static State state;
        return state;
    }
    static void Hook() {
        State& s = Shared();
        std::unique_lock<std::mutex> lock(s.mutex);
        if (!s.armed) return;
        s.armed = false;
        s.held = true;
        s.changed.notify_all();
        s.changed.wait_for(lock, zl::testing::kPatience, [&s] { return s.released; });
    }
};

// A send on a thread of its own that chooses a violin (nothing reads it at
// the opening) on `h`, held up in its read of the samples; returned once it
// is held.
std::thread HeldChooser(HMIDIOUT h, HeldRead& read) {
    read.Arm();
    std::thread chooser([h] { midiOutShortMsg(h, PackShortMsg(0xC1, 40, 0)); });
    EXPECT_TRUE(read.WaitHeld());
    return chooser;
}

// Counts the output's blocks, as one more source of the mix.
class BlockCounter {
public:
    BlockCounter() : id_(zl::audio::AddSource(&BlockCounter::Count, &blocks_)) {}
    ~BlockCounter() { zl::audio::RemoveSource(id_); }
    uint64_t Blocks() const { return blocks_.load(); }

private:
    static void Count(void* user, int, float*, float*) { static_cast<std::atomic<uint64_t>*>(user)->fetch_add(1); }
    std::atomic<uint64_t> blocks_{0};
    int id_;
};

}  // namespace

TEST_F(MidiBuiltinSynth, MapperIsTheBuiltInSynthesizerAndDeviceZero) {
    std::string name;
    ASSERT_EQ(midiOutGetDevCapsA(0, name), MMSYSERR_NOERROR);
    EXPECT_EQ(name, zl::midi::BuiltinSynthName());
    ASSERT_EQ(midiOutGetDevCapsA(MIDI_MAPPER, name), MMSYSERR_NOERROR);
    EXPECT_EQ(name, "MIDI Mapper");
}

TEST_F(MidiBuiltinSynth, NoteSoundsThroughTheBusAndResetSilencesIt) {
    HMIDIOUT h = 0;
    ASSERT_EQ(midiOutOpen(&h, MIDI_MAPPER), MMSYSERR_NOERROR);
    EXPECT_EQ(zl::audio::OutputDriverName(), "none");
    // Tapping starts after the opening: the silence played while the
    // soundfont loaded is not part of what the note is judged on.
    zl::audio::StartTap();

    midiOutShortMsg(h, PackShortMsg(0xC1, 0, 0));
    midiOutShortMsg(h, PackShortMsg(0x91, 60, 100));
    const auto playing = HalfSecond();
    EXPECT_GT(PeakDbfs(playing.data(), playing.size()), -40.0);

    ASSERT_EQ(midiOutReset(h), MMSYSERR_NOERROR);
    const auto after = HalfSecondFromNow();
    ASSERT_GE(after.size(), kTenthSecond * 2);
    const float* lastTenth = after.data() + after.size() - kTenthSecond * 2;
    EXPECT_LT(PeakDbfs(lastTenth, kTenthSecond * 2), -60.0);

    // Programs survive the reset: the same note sounds again without one.
    midiOutShortMsg(h, PackShortMsg(0x91, 60, 100));
    const auto again = HalfSecond();
    EXPECT_GT(PeakDbfs(again.data(), again.size()), -40.0);
    midiOutShortMsg(h, PackShortMsg(0x81, 60, 0));
    EXPECT_EQ(midiOutClose(h), MMSYSERR_NOERROR);
    EXPECT_EQ(zl::midi::BuiltinSynthDroppedEvents(), 0u);
}

TEST_F(MidiBuiltinSynth, SustainedNotesAreReleasedByReset) {
    HMIDIOUT h = 0;
    ASSERT_EQ(midiOutOpen(&h, 0), MMSYSERR_NOERROR);
    zl::audio::StartTap();
    midiOutShortMsg(h, PackShortMsg(0xC0, 0, 0));
    midiOutShortMsg(h, PackShortMsg(0xB0, 64, 127));
    midiOutShortMsg(h, PackShortMsg(0x90, 67, 110));
    midiOutShortMsg(h, PackShortMsg(0x80, 67, 0));  // held by the pedal
    const auto held = HalfSecond();
    EXPECT_GT(PeakDbfs(held.data() + held.size() - kTenthSecond * 2, kTenthSecond * 2), -50.0);

    midiOutReset(h);
    const auto after = HalfSecondFromNow();
    EXPECT_LT(PeakDbfs(after.data() + after.size() - kTenthSecond * 2, kTenthSecond * 2), -60.0);
    midiOutClose(h);
}

TEST_F(MidiBuiltinSynth, ClosingTheLastHandleReleasesItsNotes) {
    HMIDIOUT a = 0, b = 0;
    ASSERT_EQ(midiOutOpen(&a, 0), MMSYSERR_NOERROR);
    ASSERT_EQ(midiOutOpen(&b, MIDI_MAPPER), MMSYSERR_NOERROR);
    zl::audio::StartTap();
    midiOutShortMsg(a, PackShortMsg(0xC0, 16, 0));  // an organ holds its level
    midiOutShortMsg(a, PackShortMsg(0x90, 60, 100));
    midiOutClose(b);
    const auto stillOpen = HalfSecond();
    EXPECT_GT(PeakDbfs(stillOpen.data() + stillOpen.size() - kTenthSecond * 2, kTenthSecond * 2), -40.0);

    midiOutClose(a);
    const auto closed = HalfSecondFromNow();
    EXPECT_LT(PeakDbfs(closed.data() + closed.size() - kTenthSecond * 2, kTenthSecond * 2), -60.0);
}

TEST_F(MidiBuiltinSynth, ShutdownJoinsEveryThreadItStarted) {
    const auto threads = [] { return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); };
    const auto before = threads();
    HMIDIOUT h = 0;
    ASSERT_EQ(midiOutOpen(&h, MIDI_MAPPER), MMSYSERR_NOERROR);
    midiOutShortMsg(h, PackShortMsg(0x90, 60, 100));
    // The render thread has taken the note: the synthesizer is running.
    EXPECT_TRUE(WaitUntil([] { return zl::midi::BuiltinSynthPendingEvents() == 0; }));
    EXPECT_GT(threads(), before);
    ShutdownMidiOut();
    EXPECT_EQ(threads(), before);
    EXPECT_EQ(zl::audio::OutputDriverName(), "");
    EXPECT_EQ(midiOutShortMsg(h, PackShortMsg(0x80, 60, 0)), MMSYSERR_INVALHANDLE);
}

// A program's samples are read from the soundfont when it is first chosen.
// Read while a block renders, that stalls the output on a busy disk: a gap in
// the sound and a take shorter than the play. Every program and drum kit,
// chosen while notes sound, is read before it reaches the render thread, and
// still sounds.
TEST_F(MidiBuiltinSynth, ChoosingProgramsReadsNothingOnTheRenderThread) {
    HMIDIOUT h = 0;
    ASSERT_EQ(midiOutOpen(&h, MIDI_MAPPER), MMSYSERR_NOERROR);
    const size_t before = zl::midi::BuiltinSynthRenderThreadReads();
    for (int program = 0; program < 128; ++program) {
        const int channel = program % 16;
        midiOutShortMsg(h, PackShortMsg(0xB0 | channel, 0, 0));
        midiOutShortMsg(h, PackShortMsg(0xC0 | channel, program, 0));
        midiOutShortMsg(h, PackShortMsg(0x90 | channel, 60, 90));
        midiOutShortMsg(h, PackShortMsg(0x80 | channel, 60, 0));
    }
    EXPECT_TRUE(WaitUntil([] { return zl::midi::BuiltinSynthPendingEvents() == 0; }));
    EXPECT_EQ(zl::midi::BuiltinSynthRenderThreadReads(), before);

    // The drum channel still plays a kit: a bass drum on channel 10 sounds.
    midiOutReset(h);
    zl::audio::StartTap();
    midiOutShortMsg(h, PackShortMsg(0xC9, 25, 0));
    midiOutShortMsg(h, PackShortMsg(0x99, 36, 120));
    const auto drum = HalfSecond();
    EXPECT_GT(PeakDbfs(drum.data(), drum.size()), -40.0);
    EXPECT_EQ(zl::midi::BuiltinSynthRenderThreadReads(), before);
    midiOutClose(h);
}

// A program's samples are read on the sending side, and that read may take
// long on a busy disk. Meanwhile the output goes on: with a read held up in
// the middle of choosing a program not used before, the output still renders
// its blocks and applies a reset sent meanwhile.
TEST_F(MidiBuiltinSynth, OutputGoesOnWhileAProgramIsRead) {
    HMIDIOUT h = 0;
    ASSERT_EQ(midiOutOpen(&h, MIDI_MAPPER), MMSYSERR_NOERROR);
    BlockCounter counter;
    HeldRead read;
    std::thread chooser = HeldChooser(h, read);

    midiOutReset(h);
    // A block that began before the reset was queued may still end; two
    // more mean the render thread took the reset and went on.
    const uint64_t from = counter.Blocks();
    EXPECT_TRUE(
        WaitUntil([&] { return zl::midi::BuiltinSynthPendingEvents() == 0 && counter.Blocks() >= from + 2; }));
    read.Release();
    chooser.join();
    midiOutClose(h);
}

// Every call may come from any thread: a shutdown while a send on another
// thread is still reading a program's samples waits for that send, so it
// never reads into a synthesizer that is gone.
TEST_F(MidiBuiltinSynth, ShutdownWaitsForASendStillReadingAProgram) {
    HMIDIOUT h = 0;
    ASSERT_EQ(midiOutOpen(&h, MIDI_MAPPER), MMSYSERR_NOERROR);
    HeldRead read;
    std::thread chooser = HeldChooser(h, read);

    std::thread closer([] { ShutdownMidiOut(); });
    // The handle is gone once the shutdown has begun (a message with no
    // status is only checked, never sent).
    EXPECT_TRUE(WaitUntil([h] { return midiOutShortMsg(h, 0) == MMSYSERR_INVALHANDLE; }));
    EXPECT_EQ(zl::audio::OutputDriverName(), "none") << "the synthesizer went while a send was reading into it";
    read.Release();
    chooser.join();
    closer.join();
    EXPECT_EQ(zl::audio::OutputDriverName(), "");
}

// The port a shutdown forgot while a send still readied it goes when that
// send lets it go, on the sending thread, while another thread may open and
// close the synthesizer: the count of openings is kept under a lock, so the
// ThreadSanitizer build finds no race here and the last opening to go still
// silences the synthesizer.
TEST_F(MidiBuiltinSynth, OpeningsMayComeAndGoWhileASendLetsAForgottenPortGo) {
    HMIDIOUT h = 0;
    ASSERT_EQ(midiOutOpen(&h, MIDI_MAPPER), MMSYSERR_NOERROR);
    HeldRead read;
    std::thread chooser = HeldChooser(h, read);
    std::thread closer([] { ShutdownMidiOut(); });
    EXPECT_TRUE(WaitUntil([h] { return midiOutShortMsg(h, 0) == MMSYSERR_INVALHANDLE; }));
    read.Release();
    HMIDIOUT other = 0;
    if (midiOutOpen(&other, MIDI_MAPPER) == MMSYSERR_NOERROR) midiOutClose(other);
    chooser.join();
    closer.join();
    ShutdownMidiOut();
    EXPECT_EQ(zl::audio::OutputDriverName(), "");
}
