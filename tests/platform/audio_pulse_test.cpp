// The built-in synthesizer on a real sound server: the test starts a private
// PulseAudio server with a null sink, plays a note into it and hears it back
// from the sink's monitor. Skips where no server can start; every wait is
// bounded.
#include "midi_test_support.h"

#include "platform/midi_builtin_synth.h"

#include <QProcess>
#include <cstring>
#include <QStandardPaths>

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
        // As root the server only warns that it is meant for users; it needs
        // no system mode when it runs in the foreground on its own socket.
        server_.start("pulseaudio", {"--daemonize=no", "--system=no", "-n", "--exit-idle-time=-1",
                                     "--use-pid-file=no", "--realtime=no", "--high-priority=no",
                                     "--log-target=stderr",
                                     "--load=module-null-sink sink_name=zl_null rate=44100",
                                     "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket_});
    }

    ~PrivatePulseServer() {
        if (server_.state() == QProcess::NotRunning) return;
        server_.terminate();
        if (!server_.waitForFinished(3000)) {
            server_.kill();
            server_.waitForFinished(2000);
        }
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

}  // namespace

TEST(AudioPulse, BuiltInSynthesizerPlaysIntoAPrivateServer) {
    if (QStandardPaths::findExecutable("pulseaudio").isEmpty() || QStandardPaths::findExecutable("pactl").isEmpty())
        GTEST_SKIP() << "pulseaudio or pactl is not installed";
    if (zl::midi::FindSoundFont().empty())
        GTEST_SKIP() << "no General MIDI soundfont in /usr/share/sounds/sf2 (install fluid-soundfont-gm)";

    PrivatePulseServer server;
    QString why;
    if (!server.WaitReady(zl::testing::kPatience, why))
        GTEST_SKIP() << "no PulseAudio server could start here: " << why.toStdString();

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
        EXPECT_TRUE(server.Pactl({"list", "short", "sink-inputs"}, &inputs));
        EXPECT_FALSE(inputs.trimmed().isEmpty()) << "no stream plays into the server";

        // The monitor records the sink's silence as soon as its stream runs;
        // the note starts only then, so a slow start cannot miss it.
        if (recording) {
            EXPECT_TRUE(monitor.ReadUntil([&] { return monitor.Samples() > 0; }, zl::testing::kPatience))
                << "the monitor recorded nothing";
        }
        // An organ holds its level while the key is down, so the note is still
        // there however late the server passes it on.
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
