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
using namespace std::chrono_literals;
using zl::testing::CollectTap;
using zl::testing::PeakDbfs;
using zl::testing::ScopedMidiEnv;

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
        if (!server_.waitForStarted(2000)) {
            why = "pulseaudio did not start: " + server_.errorString();
            return false;
        }
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (server_.state() == QProcess::NotRunning) {
                why = "pulseaudio exited: " + QString::fromLocal8Bit(server_.readAll());
                return false;
            }
            if (QFile::exists(socket_) && Pactl({"info"}, nullptr)) return true;
            std::this_thread::sleep_for(100ms);
        }
        why = "pulseaudio did not answer within the time limit";
        return false;
    }

    bool Pactl(const QStringList& args, QString* out) const {
        QProcess pactl;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PULSE_SERVER", Address());
        pactl.setProcessEnvironment(env);
        pactl.start("pactl", args);
        if (!pactl.waitForFinished(2000)) {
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

// Records the null sink's monitor as raw 16-bit stereo while it lives.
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

    bool Started() { return parec_.waitForStarted(2000); }

    std::vector<int16_t> Stop() {
        if (parec_.state() != QProcess::NotRunning) {
            parec_.terminate();
            if (!parec_.waitForFinished(3000)) {
                parec_.kill();
                parec_.waitForFinished(2000);
            }
        }
        const QByteArray raw = parec_.readAllStandardOutput();
        std::vector<int16_t> samples(raw.size() / 2);
        if (!samples.empty()) std::memcpy(samples.data(), raw.constData(), samples.size() * 2);
        return samples;
    }

private:
    QProcess parec_;
};

double PeakDbfs16(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
    return peak > 0 ? 20.0 * std::log10(peak / 32768.0) : -400.0;
}

}  // namespace

TEST(AudioPulse, BuiltInSynthesizerPlaysIntoAPrivateServer) {
    if (QStandardPaths::findExecutable("pulseaudio").isEmpty() || QStandardPaths::findExecutable("pactl").isEmpty())
        GTEST_SKIP() << "pulseaudio or pactl is not installed";
    if (zl::midi::FindSoundFont().empty())
        GTEST_SKIP() << "no General MIDI soundfont in /usr/share/sounds/sf2 (install fluid-soundfont-gm)";

    PrivatePulseServer server;
    QString why;
    if (!server.WaitReady(8000ms, why)) GTEST_SKIP() << "no PulseAudio server could start here: " << why.toStdString();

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

        std::this_thread::sleep_for(200ms);  // let the monitor recording settle
        midiOutShortMsg(h, PackShortMsg(0xC1, 0, 0));
        midiOutShortMsg(h, PackShortMsg(0x91, 60, 100));
        const auto heard = CollectTap(44100 / 2, 5000ms);
        EXPECT_EQ(heard.size(), size_t(44100));
        EXPECT_GT(PeakDbfs(heard.data(), heard.size()), -40.0);
        std::this_thread::sleep_for(200ms);

        const auto recorded = monitor.Stop();
        if (recording) {
            EXPECT_GT(recorded.size(), size_t(44100 / 4)) << "the monitor recorded almost nothing";
            EXPECT_GT(PeakDbfs16(recorded), -40.0) << "the server's sink did not receive the note";
        }
        midiOutReset(h);
        midiOutClose(h);
        zl::audio::StopTap();
    }
}
