// The built-in synthesizer on a real sound server: the test starts a private
// PulseAudio server with a null sink, plays a note into it and hears it back
// from the sink's monitor; the stream's latency stays within 40 ms while a
// play runs and 20 ms while none does, as the server reports it; and the thread that renders into it is asked for real-time
// scheduling. Skips where no server can start; every wait is bounded.
#include "midi_test_support.h"

#include "platform/audio/audio_bus.h"
#include "platform/audio/audio_card_output.h"
#include "platform/audio/audio_sound_output.h"
#include "platform/midi/midi_builtin_synth.h"
#include "platform/realtime/realtime_scheduling.h"

#include <QProcess>
#include <QRegularExpression>
#include <cstring>
#include <QStandardPaths>
#include <QDir>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <csignal>
#include <thread>
#include <vector>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace zl::winmm;
using zl::testing::CollectTap;
using zl::testing::PeakDbfs;
using zl::testing::ScopedMidiEnv;
using zl::testing::WaitUntil;

namespace {

// A PulseAudio server of our own in a temporary folder, stopped when the
// object goes.
class PrivatePulseServer {
public:
    PrivatePulseServer() {
        socket_ = dir_.filePath("native");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", dir_.path());
        env.insert("XDG_CONFIG_HOME", dir_.filePath("config"));
        env.insert("XDG_RUNTIME_DIR", dir_.filePath("run"));
        env.insert("PULSE_RUNTIME_PATH", dir_.filePath("run/pulse"));
        env.remove("PULSE_SERVER");
        QDir(dir_.path()).mkpath("run/pulse");
        QDir(dir_.path()).mkpath("config");
        server_.setProcessEnvironment(env);
        server_.setProcessChannelMode(QProcess::MergedChannels);
        Start();
    }

    ~PrivatePulseServer() {
        if (server_.state() == QProcess::NotRunning) return;
        Continue();
        server_.terminate();
        if (!server_.waitForFinished(3000)) {
            server_.kill();
            server_.waitForFinished(2000);
        }
    }

    // As a crash ends it: no goodbye to its clients.
    void Kill() {
        server_.kill();
        server_.waitForFinished(5000);
    }

    // A server that takes connections and never answers them (SIGSTOP), and
    // the same going on.
    void Freeze() { ::kill(static_cast<pid_t>(server_.processId()), SIGSTOP); }
    void Continue() { ::kill(static_cast<pid_t>(server_.processId()), SIGCONT); }

    // A new server on the same socket (a restart of the service).
    void Start() {
        // As root the server only warns that it is meant for users; it needs
        // no system mode when it runs in the foreground on its own socket.
        server_.start("pulseaudio", {"--daemonize=no", "--system=no", "-n", "--exit-idle-time=-1",
                                     "--use-pid-file=no", "--realtime=no", "--high-priority=no",
                                     "--log-target=stderr",
                                     "--load=module-null-sink sink_name=zl_null rate=44100",
                                     "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket_});
    }

    QString Address() const { return "unix:" + socket_; }

    // True once a client can talk to it; waits at most `limit`.
    bool WaitReady(std::chrono::milliseconds limit, QString& why) {
        if (!server_.waitForStarted(10000)) {
            why = "pulseaudio did not start: " + server_.errorString();
            return false;
        }
        const bool answered = WaitUntil(
            [&] { return server_.state() == QProcess::NotRunning || (QFile::exists(socket_) && Pactl({"info"}, nullptr)); },
            limit);
        if (server_.state() == QProcess::NotRunning) {
            why = "pulseaudio exited: " + QString::fromLocal8Bit(server_.readAll());
            return false;
        }
        if (!answered) why = "pulseaudio did not answer within the time limit";
        return answered;
    }

    bool Pactl(const QStringList& args, QString* out) const {
        QProcess pactl;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PULSE_SERVER", Address());
        pactl.setProcessEnvironment(env);
        pactl.start("pactl", args);
        if (!pactl.waitForFinished(10000)) {
            pactl.kill();
            pactl.waitForFinished(1000);
            return false;
        }
        if (out) *out = QString::fromLocal8Bit(pactl.readAllStandardOutput());
        return pactl.exitStatus() == QProcess::NormalExit && pactl.exitCode() == 0;
    }

private:
    QTemporaryDir dir_;
    QString socket_;
    QProcess server_;
};

// Records the null sink's monitor as raw 16-bit stereo while it lives, and
// keeps the loudest sample seen so far.
class MonitorRecorder {
public:
    explicit MonitorRecorder(const QString& server) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PULSE_SERVER", server);
        parec_.setProcessEnvironment(env);
        parec_.start("parec", {"--device=zl_null.monitor", "--format=s16le", "--rate=44100", "--channels=2",
                               "--latency-msec=20"});
    }
    ~MonitorRecorder() { Stop(); }

    bool Started() { return parec_.waitForStarted(10000); }

    // Reads the recording as it arrives until `done()` holds, the recorder
    // exits or `limit` passes; returns whether `done()` held.
    template <typename Pred>
    bool ReadUntil(Pred done, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            Take(parec_.readAllStandardOutput());
            if (done()) return true;
            if (parec_.state() == QProcess::NotRunning || std::chrono::steady_clock::now() >= deadline) return false;
            parec_.waitForReadyRead(50);
        }
    }

    size_t Samples() const { return raw_.size() / 2; }
    // The loudest sample so far in dB below full scale (-400 for silence).
    double PeakDbfs() const { return peak_ > 0 ? 20.0 * std::log10(peak_ / 32768.0) : -400.0; }

    void Stop() {
        if (parec_.state() == QProcess::NotRunning) return;
        parec_.terminate();
        if (!parec_.waitForFinished(3000)) {
            parec_.kill();
            parec_.waitForFinished(2000);
        }
        Take(parec_.readAllStandardOutput());
    }

private:
    void Take(const QByteArray& bytes) {
        raw_ += bytes;
        // Whole samples only; an odd byte waits for its partner.
        for (; scanned_ + 2 <= raw_.size(); scanned_ += 2) {
            int16_t sample;
            std::memcpy(&sample, raw_.constData() + scanned_, 2);
            peak_ = std::max(peak_, std::abs(int(sample)));
        }
    }

    QProcess parec_;
    QByteArray raw_;
    qsizetype scanned_ = 0;
    int peak_ = 0;
};

// Who asked for real-time scheduling for which thread, standing in for the
// system call (refused, as for an ordinary user) and for RealtimeKit
// (granted).
struct RealtimeAsks {
    std::atomic<int> systemCalls{0};
    std::atomic<pid_t> systemThread{0};
    std::atomic<int> serviceCalls{0};
    std::atomic<pid_t> serviceThread{0};
    std::atomic<int> servicePriority{0};

    zl::realtime::RealtimeWays Ways() {
        zl::realtime::RealtimeWays ways;
        ways.SetFifo = [this](pid_t thread, int) {
            systemThread = thread;
            ++systemCalls;
            return EPERM;
        };
        ways.AskRealtimeKit = [this](pid_t thread, int priority, std::stop_token) {
            serviceThread = thread;
            servicePriority = priority;
            ++serviceCalls;
            zl::rtkit::Answer answer;
            answer.granted = true;
            answer.priority = priority;
            return answer;
        };
        return ways;
    }
};

// A source that notes the thread it is rendered on.
struct ThreadProbe {
    std::atomic<pid_t> thread{0};
    std::atomic<uint64_t> blocks{0};
    static void Render(void* user, int, float*, float*) {
        auto* p = static_cast<ThreadProbe*>(user);
        p->thread = gettid();
        ++p->blocks;
    }
};

// The sink input's "Buffer Latency" plus "Sink Latency" in `pactl list
// sink-inputs`, in microseconds; -1 when none is listed.
long long ServerLatencyUsec(const QString& listing) {
    static const QRegularExpression buffer("Buffer Latency: (\\d+) usec");
    static const QRegularExpression sink("Sink Latency: (\\d+) usec");
    const auto b = buffer.match(listing);
    const auto k = sink.match(listing);
    if (!b.hasMatch() || !k.hasMatch()) return -1;
    return b.captured(1).toLongLong() + k.captured(1).toLongLong();
}

// The number of the first sink input `pactl list sink-inputs` lists: a new
// stream gets a new one. -1 when none is listed.
long long SinkInputNumber(const QString& listing) {
    static const QRegularExpression number("Sink Input #(\\d+)");
    const auto m = number.match(listing);
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

class AudioPulse : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("pulseaudio").isEmpty() || QStandardPaths::findExecutable("pactl").isEmpty())
            GTEST_SKIP() << "pulseaudio or pactl is not installed";
        server_.emplace();
        QString why;
        if (!server_->WaitReady(zl::testing::kPatience, why))
            GTEST_SKIP() << "no PulseAudio server could start here: " << why.toStdString();
    }
    void TearDown() override {
        zl::audio::ShutdownAudio();
        zl::audio::SetRealtimeWaysForTesting(std::nullopt);
        env_.reset();
    }

    // The next output starts on the private server, its render thread's
    // request for real-time scheduling answered by `asks`.
    void UseTheServer(RealtimeAsks& asks) {
        env_.emplace(std::initializer_list<ScopedMidiEnv::Var>{{"PULSE_SERVER", server_->Address().toStdString()},
                                                                {"ZEMBRIO_AUDIO", std::nullopt},
                                                                {"ZEMBRIO_REALTIME", std::nullopt},
                                                                {"ZEMBRIO_MIDI_REALTIME", std::nullopt}});
        zl::audio::ShutdownAudio();
        zl::audio::SetRealtimeWaysForTesting(asks.Ways());
    }

    // The server lists a stream of ours.
    bool StreamOnServer() {
        QString listing;
        return server_->Pactl({"list", "short", "sink-inputs"}, &listing) && !listing.trimmed().isEmpty();
    }

    std::optional<PrivatePulseServer> server_;
    std::optional<ScopedMidiEnv> env_;
};

}  // namespace

TEST_F(AudioPulse, TheThreadThatRendersIntoTheServerIsAskedForRealtimeScheduling) {
    RealtimeAsks asks;
    UseTheServer(asks);
    ThreadProbe probe;
    const int id = zl::audio::AddSource(&ThreadProbe::Render, &probe);
    EXPECT_EQ(zl::audio::OutputDriverName(), "pulseaudio");
    ASSERT_TRUE(WaitUntil([&] { return asks.serviceCalls.load() > 0 && probe.blocks.load() > 0; }))
        << "asked by system call " << asks.systemCalls.load() << " time(s), of RealtimeKit "
        << asks.serviceCalls.load() << " time(s); " << probe.blocks.load() << " block(s) rendered";
    // The system call first, then the service, both for the thread that
    // renders, which is not this one.
    EXPECT_EQ(asks.systemCalls.load(), 1);
    EXPECT_EQ(asks.serviceCalls.load(), 1);
    EXPECT_EQ(asks.systemThread.load(), probe.thread.load());
    EXPECT_EQ(asks.serviceThread.load(), probe.thread.load());
    EXPECT_NE(probe.thread.load(), gettid());
    EXPECT_EQ(asks.servicePriority.load(), zl::realtime::RealtimePriority());
    EXPECT_TRUE(zl::audio::RemoveSource(id));
    zl::audio::ShutdownAudio();
    EXPECT_EQ(asks.serviceCalls.load(), 1);
}

// The server goes away mid-play (a crash, a restart of the service) and a
// new one comes up on the same socket: meanwhile the bus keeps rendering at
// the real-time rate (the recorder's tap goes on), then the stream opens on
// the new server from the same thread, and both events are said once.
TEST_F(AudioPulse, TheStreamOpensAgainOnANewServer) {
    RealtimeAsks asks;
    UseTheServer(asks);
    ::testing::internal::CaptureStderr();
    ThreadProbe probe;
    const int id = zl::audio::AddSource(&ThreadProbe::Render, &probe);
    ASSERT_EQ(zl::audio::OutputDriverName(), "pulseaudio");
    const auto playing = [&] { return StreamOnServer(); };
    ASSERT_TRUE(WaitUntil([&] { return playing() && probe.thread.load() != 0; }));
    const pid_t renderThread = probe.thread.load();

    server_->Kill();
    const uint64_t atLoss = probe.blocks.load();
    EXPECT_TRUE(WaitUntil([&] { return probe.blocks.load() > atLoss + 100; }))
        << "the bus stopped rendering while the server was away";
    server_->Start();
    QString why;
    ASSERT_TRUE(server_->WaitReady(zl::testing::kPatience, why)) << why.toStdString();
    EXPECT_TRUE(WaitUntil(playing)) << "no stream on the new server";
    EXPECT_EQ(zl::audio::OutputDriverName(), "pulseaudio");
    const uint64_t atReturn = probe.blocks.load();
    EXPECT_TRUE(WaitUntil([&] { return probe.blocks.load() > atReturn + 100; }));
    EXPECT_EQ(probe.thread.load(), renderThread);
    EXPECT_TRUE(zl::audio::RemoveSource(id));
    zl::audio::ShutdownAudio();
    const std::string said = ::testing::internal::GetCapturedStderr();
    const auto count = [&](const std::string& text) {
        size_t n = 0;
        for (size_t at = said.find(text); at != std::string::npos; at = said.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("the sound server went away"), 1u) << said;
    EXPECT_EQ(count("the sound server is back"), 1u) << said;
    // The same thread renders, so the request was not made again.
    EXPECT_EQ(asks.serviceCalls.load(), 1);
}

namespace {

size_t Occurrences(const std::string& said, const std::string& text) {
    size_t n = 0;
    for (size_t at = said.find(text); at != std::string::npos; at = said.find(text, at + 1)) ++n;
    return n;
}

}  // namespace

// A program that starts before the sound server (a desktop session coming
// up): the output runs at once, renders into silence at the real-time rate,
// and opens its stream when the server comes; each change said once.
TEST_F(AudioPulse, TheStreamOpensWhenTheServerComesAfterTheStart) {
    RealtimeAsks asks;
    server_->Kill();
    UseTheServer(asks);
    ::testing::internal::CaptureStderr();
    ThreadProbe probe;
    const int id = zl::audio::AddSource(&ThreadProbe::Render, &probe);
    EXPECT_EQ(zl::audio::OutputDriverName(), "pulseaudio");
    EXPECT_TRUE(WaitUntil([&] { return probe.blocks.load() > 100; }))
        << "nothing rendered while no server answered";
    server_->Start();
    QString why;
    ASSERT_TRUE(server_->WaitReady(zl::testing::kPatience, why)) << why.toStdString();
    const auto playing = [&] { return StreamOnServer(); };
    EXPECT_TRUE(WaitUntil(playing)) << "no stream on the server that came after the start";
    EXPECT_TRUE(WaitUntil([&] { return zl::audio::OutputBufferFrames() > zl::audio::kBlockFrames; }));
    EXPECT_TRUE(zl::audio::RemoveSource(id));
    zl::audio::ShutdownAudio();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Occurrences(said, "no sound server answers"), 1u) << said;
    EXPECT_EQ(Occurrences(said, "the sound server answers"), 1u) << said;
    EXPECT_EQ(Occurrences(said, "the sound server went away"), 0u) << said;
}

// A server that takes the connection and does not answer (stopped, busy,
// starting): starting the output waits for nothing, the bus renders into
// silence meanwhile, and the stream opens once the server goes on.
TEST_F(AudioPulse, TheStartWaitsForNoServer) {
    RealtimeAsks asks;
    UseTheServer(asks);
    server_->Freeze();
    ThreadProbe probe;
    std::atomic<int> id{0};
    std::thread starting([&] { id = zl::audio::AddSource(&ThreadProbe::Render, &probe); });
    const bool returned = WaitUntil([&] { return id.load() != 0; });
    const bool rendered = WaitUntil([&] { return probe.blocks.load() > 100; });
    server_->Continue();
    starting.join();
    EXPECT_TRUE(returned) << "the start waited for the server";
    EXPECT_TRUE(rendered) << "nothing rendered while the server did not answer";
    EXPECT_EQ(zl::audio::OutputDriverName(), "pulseaudio");
    const auto playing = [&] { return StreamOnServer(); };
    EXPECT_TRUE(WaitUntil(playing)) << "no stream once the server went on";
    EXPECT_TRUE(zl::audio::RemoveSource(id.load()));
}

namespace {

// A sound card that asks for `blocks` blocks on a thread of its own, then
// stops asking (unplugged); it opens once.
class StoppingCard : public zl::audio::CardDevice {
public:
    StoppingCard(zl::audio::SoundOutput& owner, ThreadProbe& probe, int blocks)
        : owner_(owner), probe_(probe), blocks_(blocks) {}
    ~StoppingCard() override { Close(); }

    bool Open(std::string& why) override {
        if (opens++ > 0) {
            why = "gone";
            return false;
        }
        thread_ = std::thread([this] {
            float left[128], right[128];
            for (int i = 0; i < blocks_ && !stop_.load(); ++i) {
                ++asked_;
                if (owner_.Choice().EnterCardMix()) {
                    ThreadProbe::Render(&probe_, 128, left, right);
                    owner_.Choice().LeaveCardMix();
                    ++rendered;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(3));  // the card's pace
            }
        });
        return true;
    }
    uint64_t Blocks() const override { return asked_.load(); }
    void Close() override {
        if (!thread_.joinable()) return;
        ++closes;
        stop_ = true;
        thread_.join();
    }

    std::atomic<int> opens{0};
    std::atomic<int> closes{0};
    std::atomic<uint64_t> rendered{0};

private:
    zl::audio::SoundOutput& owner_;
    ThreadProbe& probe_;
    int blocks_;
    std::atomic<uint64_t> asked_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

// Where no server runs, a sound card stands in; when the card stops asking
// for sound, the output renders into silence again, closes the card, and
// opens the stream once a server comes.
TEST_F(AudioPulse, ACardStandsInUntilItStopsThenTheServerIsTriedAgain) {
    server_->Kill();
    ScopedMidiEnv env({{"PULSE_SERVER", server_->Address().toStdString()}});
    ::testing::internal::CaptureStderr();
    zl::audio::SoundOutput output;
    ThreadProbe probe;
    auto shared = std::make_shared<StoppingCard>(output, probe, 300);
    StoppingCard& card = *shared;
    zl::audio::SoundOutput::Options options;
    options.card = shared;
    std::string why;
    ASSERT_TRUE(output.Start(&ThreadProbe::Render, &probe, 44100, 128, options, why)) << why;
    EXPECT_TRUE(WaitUntil([&] { return card.rendered.load() > 50; })) << "the card never rendered";
    EXPECT_TRUE(WaitUntil([&] { return card.closes.load() == 1 && !output.RendersOnCard(); }))
        << "the card that stopped was kept";
    const uint64_t atClose = probe.blocks.load();
    EXPECT_TRUE(WaitUntil([&] { return probe.blocks.load() > atClose + 100; }))
        << "nothing rendered after the card stopped";
    server_->Start();
    QString ready;
    ASSERT_TRUE(server_->WaitReady(zl::testing::kPatience, ready)) << ready.toStdString();
    EXPECT_TRUE(WaitUntil([&] { return output.TargetFrames() > 0; })) << "no stream after the card stopped";
    output.Stop();
    EXPECT_EQ(card.opens.load(), 1);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Occurrences(said, "plays on the sound card"), 1u) << said;
    EXPECT_EQ(Occurrences(said, "the sound card stopped"), 1u) << said;
    EXPECT_EQ(Occurrences(said, "the sound server answers"), 1u) << said;
}

namespace {

// A sound card stuck in the device until the test lets it go: its open never
// returns (an ALSA device whose open blocks), or it opens and its driver's
// thread never comes back from its first write, so it asks for no block and
// its close, which joins that thread, never returns either.
class HangingCard : public zl::audio::CardDevice {
public:
    enum class Hangs { Open, Writes };
    explicit HangingCard(Hangs hangs) : hangs_(hangs) {}
    ~HangingCard() override {
        Release();
        if (driver_.joinable()) driver_.join();
    }

    bool Open(std::string&) override {
        const Call call(*this);
        ++opens;
        if (hangs_ == Hangs::Open) {
            WaitReleased();
            return true;
        }
        driver_ = std::thread([this] { WaitReleased(); });
        return true;
    }
    uint64_t Blocks() const override { return 0; }
    void Close() override {
        const Call call(*this);
        ++closes;
        if (driver_.joinable()) driver_.join();
    }

    // Lets every call return; true once none is under way.
    void Release() {
        std::lock_guard<std::mutex> lock(lock_);
        released_ = true;
        changed_.notify_all();
    }
    bool Idle() const { return calls_.load() == 0; }
    // Releases the card when the test ends, however it ends.
    struct ReleasedAtEnd {
        ~ReleasedAtEnd() { card.Release(); }
        HangingCard& card;
    };

    std::atomic<int> opens{0};
    std::atomic<int> closes{0};

private:
    struct Call {
        explicit Call(HangingCard& card) : card(card) { ++card.calls_; }
        ~Call() { --card.calls_; }
        HangingCard& card;
    };
    void WaitReleased() {
        std::unique_lock<std::mutex> lock(lock_);
        changed_.wait(lock, [this] { return released_; });
    }

    Hangs hangs_;
    std::mutex lock_;
    std::condition_variable changed_;
    bool released_ = false;
    std::atomic<int> calls_{0};
    std::thread driver_;
};

size_t ThreadsOfTheProcess() { return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); }

}  // namespace

// A card whose open never returns holds neither the server nor a Stop: the
// open is given up after a bound, the server is tried meanwhile and takes
// the sound when it comes, and Stop returns without waiting for the card.
TEST_F(AudioPulse, ACardWhoseOpenNeverReturnsHoldsNeitherTheServerNorAStop) {
    server_->Kill();
    ScopedMidiEnv env({{"PULSE_SERVER", server_->Address().toStdString()}});
    auto card = std::make_shared<HangingCard>(HangingCard::Hangs::Open);
    {
        HangingCard::ReleasedAtEnd released{*card};
        zl::audio::SoundOutput output;
        ThreadProbe probe;
        zl::audio::SoundOutput::Options options;
        options.card = card;
        std::string why;
        ASSERT_TRUE(output.Start(&ThreadProbe::Render, &probe, 44100, 128, options, why)) << why;
        ASSERT_TRUE(WaitUntil([&] { return card->opens.load() == 1; })) << "the card was never tried";
        server_->Start();
        QString ready;
        ASSERT_TRUE(server_->WaitReady(zl::testing::kPatience, ready)) << ready.toStdString();
        EXPECT_TRUE(WaitUntil([&] { return output.TargetFrames() > 0; }))
            << "the server was not tried while the card's open hung";
        std::atomic<bool> stopped{false};
        std::thread stopping([&] {
            output.Stop();
            stopped = true;
        });
        const bool returned = WaitUntil([&] { return stopped.load(); });
        card->Release();
        stopping.join();
        EXPECT_TRUE(returned) << "Stop waited for the card's open";
        EXPECT_EQ(card->opens.load(), 1);
    }
    // The open that came back late is closed again: nobody plays on it.
    EXPECT_TRUE(WaitUntil([&] { return card->Idle() && card->closes.load() == 1; }));
}

// A card whose writes never return (it opened, then its driver stopped in
// the device) is given back and its close given up after a bound; while
// that close has not ended the card is not opened again, however many retry
// periods pass, and no thread piles up.
TEST_F(AudioPulse, ACardStuckInItsWritesIsNotOpenedAgainWhileStuck) {
    server_->Kill();
    ScopedMidiEnv env({{"PULSE_SERVER", server_->Address().toStdString()}});
    auto card = std::make_shared<HangingCard>(HangingCard::Hangs::Writes);
    {
        HangingCard::ReleasedAtEnd released{*card};
        zl::audio::SoundOutput output;
        ThreadProbe probe;
        zl::audio::SoundOutput::Options options;
        options.card = card;
        options.cardCallLimit = std::chrono::milliseconds(50);
        options.cardRetryPace = std::chrono::milliseconds(20);
        std::string why;
        ASSERT_TRUE(output.Start(&ThreadProbe::Render, &probe, 44100, 128, options, why)) << why;
        ASSERT_TRUE(WaitUntil([&] { return card->closes.load() == 1 && output.CardTriesHeldBack() > 0; }))
            << "the card was not given back and held back (opened " << card->opens.load() << " time(s))";
        const size_t threads = ThreadsOfTheProcess();
        ASSERT_TRUE(WaitUntil([&] { return output.CardTriesHeldBack() >= 50; }));
        EXPECT_EQ(card->opens.load(), 1);
        EXPECT_LE(ThreadsOfTheProcess(), threads);
        const uint64_t rendered = probe.blocks.load();
        EXPECT_TRUE(WaitUntil([&] { return probe.blocks.load() > rendered + 100; }))
            << "nothing rendered while the card was stuck";
        output.Stop();
    }
    EXPECT_TRUE(WaitUntil([&] { return card->Idle(); }));
}

namespace {

// ALSA's configuration with `device` as the default, for as long as it lives.
class AlsaDefault {
public:
    explicit AlsaDefault(const char* device) {
        const QString config = dir_.filePath("asound.conf");
        QFile file(config);
        ok_ = file.open(QIODevice::WriteOnly) &&
              file.write(QString("pcm.!default { %1 }\n").arg(device).toUtf8()) > 0;
        file.close();
        env_.emplace(std::initializer_list<ScopedMidiEnv::Var>{{"ALSA_CONFIG_PATH", config.toStdString()}});
    }
    bool Ok() const { return ok_; }

private:
    QTemporaryDir dir_;
    bool ok_ = false;
    std::optional<ScopedMidiEnv> env_;
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// The system's default ALSA device decides whether the card may stand in:
// a device of its own (here ALSA's null device) plays, the sound server
// again through ALSA's plug-in is never opened; either way the server is
// what the output plays on once it answers.
TEST_F(AudioPulse, TheCardIsADeviceOfItsOwnNotTheServerAgain) {
    struct Case {
        const char* device;
        bool plays;
    };
    for (const Case& c : {Case{"type null", true}, Case{"type pulse", false}}) {
        SCOPED_TRACE(c.device);
        server_->Kill();
        RealtimeAsks asks;
        UseTheServer(asks);
        AlsaDefault alsa(c.device);
        ASSERT_TRUE(alsa.Ok());
        EXPECT_EQ(zl::audio::DefaultPcmType(), c.plays ? "null" : "pulse");
        ThreadProbe probe;
        const int id = zl::audio::AddSource(&ThreadProbe::Render, &probe);
        if (c.plays)
            EXPECT_TRUE(WaitUntil([] { return zl::audio::OutputDriverName() == "alsa"; }));
        else
            EXPECT_TRUE(WaitUntil([&] { return probe.blocks.load() > 100; }));
        EXPECT_EQ(zl::audio::OutputDriverName(), c.plays ? "alsa" : "pulseaudio");
        server_->Start();
        QString ready;
        ASSERT_TRUE(server_->WaitReady(zl::testing::kPatience, ready)) << ready.toStdString();
        EXPECT_TRUE(WaitUntil([] { return zl::audio::OutputBufferFrames() > zl::audio::kBlockFrames; }));
        const uint64_t before = probe.blocks.load();
        EXPECT_TRUE(WaitUntil([&] { return probe.blocks.load() > before + 100; }));
        EXPECT_TRUE(zl::audio::RemoveSource(id));
        zl::audio::ShutdownAudio();
    }
}

// The card stands in only while no server answers: a server that comes
// while the card plays gets the stream, the card is closed, and the move is
// said once.
TEST_F(AudioPulse, AServerThatAnswersWhileTheCardPlaysTakesTheSoundOver) {
    server_->Kill();
    RealtimeAsks asks;
    UseTheServer(asks);
    AlsaDefault alsa("type null");
    ASSERT_TRUE(alsa.Ok());
    ::testing::internal::CaptureStderr();
    ThreadProbe probe;
    const int id = zl::audio::AddSource(&ThreadProbe::Render, &probe);
    EXPECT_TRUE(WaitUntil([&] { return zl::audio::OutputDriverName() == "alsa" && probe.blocks.load() > 100; }));
    const pid_t cardThread = probe.thread.load();
    server_->Start();
    QString ready;
    ASSERT_TRUE(server_->WaitReady(zl::testing::kPatience, ready)) << ready.toStdString();
    const auto playing = [&] { return StreamOnServer(); };
    EXPECT_TRUE(WaitUntil(playing)) << "no stream on the server that answered while the card played";
    EXPECT_TRUE(WaitUntil([] { return zl::audio::OutputDriverName() == "pulseaudio"; }));
    const uint64_t before = probe.blocks.load();
    EXPECT_TRUE(WaitUntil([&] { return probe.blocks.load() > before + 100; }));
    EXPECT_NE(probe.thread.load(), cardThread) << "the card still renders";
    EXPECT_TRUE(zl::audio::RemoveSource(id));
    zl::audio::ShutdownAudio();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Occurrences(said, "plays on the sound card"), 1u) << said;
    EXPECT_EQ(Occurrences(said, "moves from the sound card to it"), 1u) << said;
    EXPECT_EQ(Occurrences(said, "the sound card stopped"), 0u) << said;
}

// A device that takes every write at once (ALSA's null device) is played at
// the real-time rate, as a card that waits for its buffer would be: no
// thread renders as fast as the CPU allows.
TEST_F(AudioPulse, ACardWhoseWritesReturnAtOnceIsPacedByTheClock) {
    server_->Kill();
    RealtimeAsks asks;
    UseTheServer(asks);
    AlsaDefault alsa("type null");
    ASSERT_TRUE(alsa.Ok());
    ThreadProbe probe;
    const int id = zl::audio::AddSource(&ThreadProbe::Render, &probe);
    // Past the card's first buffer, which it fills at once.
    ASSERT_TRUE(WaitUntil([&] { return zl::audio::OutputDriverName() == "alsa" && probe.blocks.load() > 50; }));
    const uint64_t start = probe.blocks.load();
    const auto startedAt = std::chrono::steady_clock::now();
    // Two seconds' worth of blocks at the real-time rate.
    const uint64_t blocks = 2 * zl::audio::kSampleRate / zl::audio::kBlockFrames;
    ASSERT_TRUE(WaitUntil([&] { return probe.blocks.load() >= start + blocks; }));
    const double seconds = SecondsSince(startedAt);
    // Never ahead of the clock; a busy machine may only make it later,
    // which the bounded wait above already limits.
    EXPECT_GE(seconds, 1.9) << blocks / seconds << " blocks a second";
    EXPECT_TRUE(zl::audio::RemoveSource(id));
}

// No server needed: nobody hears the silent output, so its thread stays at
// normal priority.
TEST(AudioRealtime, TheSilentOutputsThreadIsNotAsked) {
    struct Restore {
        ~Restore() {
            zl::audio::ShutdownAudio();
            zl::audio::SetRealtimeWaysForTesting(std::nullopt);
        }
    } restore;
    RealtimeAsks asks;
    ScopedMidiEnv env({{"ZEMBRIO_AUDIO", "none"}, {"ZEMBRIO_MIDI_REALTIME", std::nullopt}});
    zl::audio::ShutdownAudio();
    zl::audio::SetRealtimeWaysForTesting(asks.Ways());
    ThreadProbe probe;
    const int id = zl::audio::AddSource(&ThreadProbe::Render, &probe);
    EXPECT_EQ(zl::audio::OutputDriverName(), "none");
    ASSERT_TRUE(WaitUntil([&] { return probe.blocks.load() > 20; }));
    EXPECT_TRUE(zl::audio::RemoveSource(id));
    zl::audio::ShutdownAudio();
    EXPECT_EQ(asks.systemCalls.load(), 0);
    EXPECT_EQ(asks.serviceCalls.load(), 0);
}

// The middle one of five readings of the stream's latency as the server
// reports it (its queue and the sink's buffer), in microseconds; each
// catches the queue somewhere between two top-ups. -1 when the server listed
// no stream five times within a few seconds.
long long MiddleServerLatencyUsec(PrivatePulseServer& server, QString& listing) {
    std::vector<long long> readings;
    for (int tries = 0; tries < 50 && readings.size() < 5; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const long long latency = server.Pactl({"list", "sink-inputs"}, &listing) ? ServerLatencyUsec(listing) : -1;
        if (latency > 0) readings.push_back(latency);
    }
    if (readings.size() < 5) return -1;
    std::sort(readings.begin(), readings.end());
    return readings[2];
}

// While a play runs the stream keeps several blocks queued, at most 40 ms,
// as the output says and as the server reports it; while none runs a person
// plays live and the queue is short (20 ms at most in all), so a key sounds
// soon. A stream that opens during a play asks for the play's queue from the
// start, a play's start takes a new stream without a word to the user, its
// end shortens the living one, and each change follows, nested plays
// counted.
TEST_F(AudioPulse, TheStreamKeepsALongQueueWhileAPlayRunsAndAShortOneWhileNoneDoes) {
    ScopedMidiEnv env({{"PULSE_SERVER", server_->Address().toStdString()}, {"ZEMBRIO_AUDIO", std::nullopt}});
    zl::audio::ShutdownAudio();
    ::testing::internal::CaptureStderr();
    const auto queuedMs = [] { return 1000.0 * zl::audio::OutputBufferFrames() / zl::audio::kSampleRate; };
    const auto longQueue = [&] { return queuedMs() >= 20.0 && queuedMs() <= 40.0; };
    // Blocks of silence until the stream is ready, then the server's queue.
    const auto shortQueue = [&] {
        return zl::audio::OutputBufferFrames() > zl::audio::kBlockFrames &&
               zl::audio::OutputBufferFrames() <= zl::audio::kLiveLatency.targetFrames;
    };
    ThreadProbe probe;
    std::optional<zl::audio::PlayRunning> play(std::in_place);
    const int id = zl::audio::AddSource(&ThreadProbe::Render, &probe);
    ASSERT_EQ(zl::audio::OutputDriverName(), "pulseaudio");
    ASSERT_TRUE(WaitUntil([] { return zl::audio::OutputBufferFrames() > zl::audio::kBlockFrames; }));
    EXPECT_TRUE(longQueue()) << queuedMs() << " ms";
    QString listing;
    // A null sink that played alone renders up to 2 s ahead, and the new
    // stream's first blocks wait for that to pass (a sound card's sink takes
    // it back at once): the figures settle within seconds.
    EXPECT_TRUE(WaitUntil([&] {
        const long long latency = server_->Pactl({"list", "sink-inputs"}, &listing) ? ServerLatencyUsec(listing) : -1;
        return latency > 0 && latency <= 40000;
    })) << listing.toStdString();
    long long latency = MiddleServerLatencyUsec(*server_, listing);
    EXPECT_GT(latency, 0) << listing.toStdString();
    EXPECT_LE(latency, 40000) << listing.toStdString();

    const long long playStream = SinkInputNumber(listing);
    play.reset();
    EXPECT_TRUE(WaitUntil(shortQueue)) << queuedMs() << " ms";
    EXPECT_TRUE(WaitUntil([&] {
        const long long now = server_->Pactl({"list", "sink-inputs"}, &listing) ? ServerLatencyUsec(listing) : -1;
        return now > 0 && now <= 20000;
    })) << listing.toStdString();
    latency = MiddleServerLatencyUsec(*server_, listing);
    EXPECT_GT(latency, 0) << listing.toStdString();
    EXPECT_LE(latency, 20000) << listing.toStdString();
    // The living stream took the short queue: a new one would have dropped
    // what the old one still had queued, the end of the play's sound.
    EXPECT_EQ(SinkInputNumber(listing), playStream) << listing.toStdString();

    {
        zl::audio::PlayRunning outer;
        EXPECT_TRUE(WaitUntil(longQueue)) << queuedMs() << " ms";
        // The server keeps the play's queue filled, more than the live one.
        EXPECT_TRUE(WaitUntil([&] { return MiddleServerLatencyUsec(*server_, listing) > 20000; }))
            << listing.toStdString();
        { zl::audio::PlayRunning inner; }
        // The outer play still runs: its queue stays.
        EXPECT_TRUE(longQueue()) << queuedMs() << " ms";
    }
    EXPECT_TRUE(WaitUntil(shortQueue)) << queuedMs() << " ms";
    EXPECT_TRUE(zl::audio::RemoveSource(id));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Occurrences(said, "sound server"), 0u) << said;
}

TEST_F(AudioPulse, BuiltInSynthesizerPlaysIntoAPrivateServer) {
    if (zl::midi::FindSoundFont().empty())
        GTEST_SKIP() << "no General MIDI soundfont in /usr/share/sounds/sf2 (install fluid-soundfont-gm)";
    PrivatePulseServer& server = *server_;

    {
        // Destroyed before the server, so our stream closes while it still
        // answers.
        ScopedMidiEnv env({{"PULSE_SERVER", server.Address().toStdString()},
                           {"ZEMBRIO_AUDIO", std::nullopt},
                           {"ZEMBRIO_MIDI_LOG", std::nullopt},
                           {"ZEMBRIO_MIDI_DEVICES", std::nullopt},
                           {"ZEMBRIO_SF2_DIR", std::nullopt}});
        MonitorRecorder monitor(server.Address());
        const bool recording = monitor.Started();

        HMIDIOUT h = 0;
        ASSERT_EQ(midiOutOpen(&h, MIDI_MAPPER), MMSYSERR_NOERROR);
        EXPECT_EQ(zl::audio::OutputDriverName(), "pulseaudio");
        zl::audio::StartTap();

        QString inputs;
        EXPECT_TRUE(WaitUntil([&] {
            return server.Pactl({"list", "short", "sink-inputs"}, &inputs) && !inputs.trimmed().isEmpty();
        })) << "no stream plays into the server";

        // The monitor records the sink's silence as soon as its stream runs;
        // the note starts only then, so a slow start cannot miss it.
        if (recording) {
            EXPECT_TRUE(monitor.ReadUntil([&] { return monitor.Samples() > 0; }, zl::testing::kPatience))
                << "the monitor recorded nothing";
        }
        // An organ holds its level while the key is down, so the note is still
        // there however late the server passes it on. What the tap holds from
        // before it (the mix goes on into silence while the server holds off
        // its first requests) is not the note.
        zl::testing::DrainTap();
        midiOutShortMsg(h, PackShortMsg(0xC1, 16, 0));
        midiOutShortMsg(h, PackShortMsg(0x91, 60, 100));
        const auto heard = CollectTap(44100 / 2, zl::testing::kPatience);
        EXPECT_EQ(heard.size(), size_t(44100));
        EXPECT_GT(PeakDbfs(heard.data(), heard.size()), -40.0);

        if (recording) {
            EXPECT_TRUE(monitor.ReadUntil([&] { return monitor.PeakDbfs() > -40.0; }, zl::testing::kPatience))
                << "the server's sink did not receive the note (peak " << monitor.PeakDbfs() << " dB after "
                << monitor.Samples() / 2 << " frames)";
            monitor.Stop();
            EXPECT_GT(monitor.Samples(), size_t(44100 / 4)) << "the monitor recorded almost nothing";
        }
        midiOutReset(h);
        midiOutClose(h);
        zl::audio::StopTap();
    }
}

// The server stopped for 3 s mid-play (SIGSTOP: a wedged or suspended
// server): once the stream has not been asked for sound for a second it
// counts as lost and the bus renders into silence at the real-time rate; the
// burst of events sent meanwhile is applied a bounded slice per block, and
// the stream opens again once the server goes on.
TEST_F(AudioPulse, AStalledStreamRendersSilenceInRealTimeAndItsBacklogInSlices) {
    if (zl::midi::FindSoundFont().empty())
        GTEST_SKIP() << "no General MIDI soundfont in /usr/share/sounds/sf2 (install fluid-soundfont-gm)";
    RealtimeAsks asks;
    UseTheServer(asks);
    ScopedMidiEnv midi(
        {{"ZEMBRIO_MIDI_LOG", std::nullopt}, {"ZEMBRIO_MIDI_DEVICES", std::nullopt}, {"ZEMBRIO_SF2_DIR", std::nullopt}});
    ::testing::internal::CaptureStderr();
    ThreadProbe probe;
    const int id = zl::audio::AddSource(&ThreadProbe::Render, &probe);
    HMIDIOUT h = 0;
    ASSERT_EQ(midiOutOpen(&h, MIDI_MAPPER), MMSYSERR_NOERROR);
    const auto playing = [&] { return StreamOnServer() && zl::audio::OutputBufferFrames() > zl::audio::kBlockFrames; };
    ASSERT_TRUE(WaitUntil(playing));

    server_->Freeze();
    const auto frozenAt = std::chrono::steady_clock::now();
    constexpr int kNotes = 1000;
    for (int i = 0; i < kNotes; ++i) {
        midiOutShortMsg(h, PackShortMsg(0x90, 48 + i % 24, 1));
        midiOutShortMsg(h, PackShortMsg(0x80, 48 + i % 24, 0));
    }
    // The render thread goes on in silence once the stream counts as lost.
    const uint64_t atFreeze = probe.blocks.load();
    ASSERT_TRUE(WaitUntil([&] { return probe.blocks.load() > atFreeze + 100; }))
        << "nothing rendered while the server was stopped";
    const uint64_t start = probe.blocks.load();
    const auto startedAt = std::chrono::steady_clock::now();
    const uint64_t second = zl::audio::kSampleRate / zl::audio::kBlockFrames;
    ASSERT_TRUE(WaitUntil([&] { return probe.blocks.load() >= start + second; }));
    const double seconds = SecondsSince(startedAt);
    // Never ahead of the clock (a busy machine may only make it later).
    EXPECT_GE(seconds, 0.9) << second / seconds << " blocks a second";
    EXPECT_TRUE(WaitUntil([&] { return SecondsSince(frozenAt) >= 3.0; }));
    server_->Continue();

    EXPECT_TRUE(WaitUntil(playing)) << "no stream once the server went on";
    EXPECT_TRUE(WaitUntil([] { return zl::midi::BuiltinSynthPendingEvents() == 0; }));
    EXPECT_EQ(zl::midi::BuiltinSynthDroppedEvents(), 0u);
    EXPECT_LE(zl::midi::BuiltinSynthMostEventsInABlock(), zl::midi::kBuiltinSynthEventsPerBlock);
    midiOutReset(h);
    midiOutClose(h);
    EXPECT_TRUE(zl::audio::RemoveSource(id));
    zl::audio::ShutdownAudio();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Occurrences(said, "the sound server stopped answering"), 1u) << said;
    EXPECT_EQ(Occurrences(said, "the sound server is back"), 1u) << said;
}

// A server that answers but asks for no sound (its sink suspended): after a
// second the mix goes on into silence at the real-time rate, so the
// recorder's tap and the synthesizer's queue keep moving, and the stream is
// kept, not taken for a server that stopped answering; it plays again once
// the sink does.
TEST_F(AudioPulse, ASuspendedSinkLeavesTheMixRunningAndTheStreamKept) {
    RealtimeAsks asks;
    UseTheServer(asks);
    ::testing::internal::CaptureStderr();
    ThreadProbe probe;
    const int id = zl::audio::AddSource(&ThreadProbe::Render, &probe);
    const auto playing = [&] { return StreamOnServer() && zl::audio::OutputBufferFrames() > zl::audio::kBlockFrames; };
    ASSERT_TRUE(WaitUntil(playing));
    ASSERT_TRUE(server_->Pactl({"suspend-sink", "zl_null", "1"}, nullptr));
    const uint64_t atSuspend = probe.blocks.load();
    // Well past the second the server may hold off.
    const uint64_t threeSeconds = 3 * zl::audio::kSampleRate / zl::audio::kBlockFrames;
    EXPECT_TRUE(WaitUntil([&] { return probe.blocks.load() > atSuspend + threeSeconds; }))
        << "the mix stopped while the sink was suspended (" << probe.blocks.load() - atSuspend << " blocks)";
    ASSERT_TRUE(server_->Pactl({"suspend-sink", "zl_null", "0"}, nullptr));
    EXPECT_TRUE(WaitUntil(playing));
    EXPECT_TRUE(zl::audio::RemoveSource(id));
    zl::audio::ShutdownAudio();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Occurrences(said, "the sound server stopped answering"), 0u) << said;
}
