// The recorder's command layer: the texts it sends, how it reads replies,
// the refused file names, the frame rate, the header probe and the poll's
// display values.
#include "core/recorder/multimedia_commands.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/recorder/media_progress.h"
#include "core/recorder/mci_interpreter.h"
#include "core/recorder/mpeg_header_probe.h"
#include "support/fifo.h"
#include "tests/core/recorder/fake_media.h"

namespace zl::mci {
namespace {

// A device that records the commands it gets and answers status queries
// with fixed texts.
class ScriptedDevice : public Device {
public:
    // The log is held by reference, so every command the interpreter sends lands in the fixture's
    // list that the tests compare.
    explicit ScriptedDevice(QStringList& log) : log_(log) {}
    // The log line prints both ends of the range; the status test expects a "to" of 0 to arrive
    // here as the length in frames, 3000.
    int Play(std::optional<int64_t> from, std::optional<int64_t> to) override {
        log_ << QString("play %1 %2").arg(*from).arg(*to);
        return kMciOk;
    }
    // Only the first item is logged and read.
    int Set(const std::vector<SetItem>& items) override {
        log_ << "set " + items[0].keyword + " " + items[0].value;
        // The time format set last decides which length text Status gives, so the order of set and
        // status commands shows in the answers.
        ms_ = items[0].value == "ms";
        return kMciOk;
    }
    int Status(const QString& item, QString& answer) override {
        log_ << "status " + item;
        // A length query answers in the current time format; any other item answers with the
        // position text.
        if (item == "length") answer = ms_ ? lengthMs : lengthFrames;
        else answer = position;
        // A reply of "fail" returns kErrNotReady, which is how the tests drive the -1 results.
        return answer == "fail" ? kErrNotReady : kMciOk;
    }
    // Public so a test can change the replies through the fixture's device pointer while the
    // device is open.
    QString lengthFrames = "3000", lengthMs = "100000", position = "0";

private:
    QStringList& log_;
    bool ms_ = false;
};

class CommandLayer : public ::testing::Test {
protected:
    void SetUp() override {
        // The factory records the file name exactly as it reached it, keeps a raw pointer, and
        // hands ownership to the interpreter through d; returning 0 reports success.
        TheInterpreter().RegisterType("scripted", [this](const OpenRequest& r, std::unique_ptr<Device>& d) {
            opened << r.element;
            auto dev = std::make_unique<ScriptedDevice>(log);
            device = dev.get();
            d = std::move(dev);
            return 0;
        });
        // The MPEG device is built over a fake opener and the fixture's clock, so the first test
        // opens without real media.
        TheInterpreter().RegisterType("MPEGVideo", MakeMpegVideoFactory(testing::FakeOpener(clock)));
    }
    void TearDown() override {
        // Devices are closed before the scripted factory is cleared, so no open device is left
        // from a type whose factory has gone.
        TheInterpreter().CloseAll();
        TheInterpreter().RegisterType("scripted", nullptr);
    }
    QStringList log, opened;
    // Points at the device the interpreter owns; it is set on each scripted open.
    ScriptedDevice* device = nullptr;
    testing::FakeClock clock;
};

TEST_F(CommandLayer, ActionsAnswerSuccessOrTheErrorText) {
    EXPECT_EQ(MciOpenDevice(77, "audiomp3", "take one.wav", "MPEGVideo"), "Success");
    // A second open under the same alias is refused, even with another file.
    EXPECT_EQ(MciOpenDevice(77, "audiomp3", "take two.wav", "MPEGVideo"), "A device is already open under that name.");
    EXPECT_EQ(MciPlayRange("audiomp3", "0", "0"), "Success");  // to 0 = the whole file
    EXPECT_EQ(MciPause("audiomp3"), "Success");
    EXPECT_EQ(MciResume("audiomp3"), "Success");
    EXPECT_EQ(MciStop("audiomp3"), "Success");
    EXPECT_EQ(MciCloseDevice("audiomp3"), "Success");
    EXPECT_EQ(MciCloseDevice("audiomp3"), "No device is open under that name.");
    EXPECT_EQ(MciStop("audiomp3"), "No device is open under that name.");
    // Closing everything reports success even when nothing is open.
    EXPECT_EQ(MciCloseAll(), "Success");
    // The capture is not wired yet: its commands fail with clean texts,
    // whatever path the caller passes.
    EXPECT_EQ(MciStopCapture("ignored"), "No device is open under that name.");
    EXPECT_EQ(MciCloseCapture(""), "No device is open under that name.");
    EXPECT_EQ(MciSaveCapture("/tmp/a b.wav"), "No device is open under that name.");
}

TEST_F(CommandLayer, NamesGoWholeAndOnlyThoseNoCommandCanCarryAreRefused) {
    const QString refused = "The file name holds a line break or a NUL character.";
    for (const QString& name :
         {QString("a.wav\r\nClose All"), QString("a\n.wav"), QString("a") + QChar(0) + ".wav"}) {
        EXPECT_EQ(MciOpenDevice(0, "x", name, "scripted"), refused);
        EXPECT_EQ(MciSaveCapture(name), refused);
    }
    // Nothing reached the factory, so the refusal happens before any device is made.
    EXPECT_TRUE(opened.isEmpty());
    // Double quotes are a legal part of a name: it goes whole, and what the
    // command does stays what its own words say.
    for (const QString& name : {QString("my \"best\" take.wav"), QString("a\".wav\" type scripted alias x"),
                                QString("\"\""), QString("end\"")}) {
        SCOPED_TRACE(name.toStdString());
        opened.clear();
        // The second name reads like extra command words, yet it still opens with the scripted
        // type and reaches the factory whole.
        EXPECT_EQ(MciOpenDevice(0, "x", name, "scripted"), "Success");
        EXPECT_EQ(opened, QStringList{name});
        EXPECT_EQ(MciCloseDevice("x"), "Success");
    }
    // A long name goes whole, blanks and all: nothing is cut at any length.
    opened.clear();
    // 5 characters of folder, 300 of name and 16 of tail: 321 characters in all.
    const QString longName = "/tmp/" + QString(300, 'n') + " with blanks.wav";
    EXPECT_EQ(MciOpenDevice(0, "x", longName, "scripted"), "Success");
    EXPECT_EQ(opened, QStringList{longName});
}

TEST_F(CommandLayer, StatusQueriesAndTheTimeFormatTheyLeave) {
    ASSERT_EQ(MciOpenDevice(0, "dev", "a", "scripted"), "Success");
    EXPECT_EQ(MciLengthMs("dev"), 100000);
    EXPECT_EQ(MciPosition("dev"), 0);
    // The length in milliseconds switches to ms, and the position query sets frames back before
    // asking.
    EXPECT_EQ(log, (QStringList{"set time format ms", "status length", "set time format frames", "status position"}));
    log.clear();
    EXPECT_EQ(MciPlayRange("dev", "0", "0"), "Success");
    // A "to" of 0 makes the play ask for the length in frames, 3000, and play from 0 to it.
    EXPECT_EQ(log, (QStringList{"set time format frames", "status length", "play 0 3000"}));
    EXPECT_EQ(MciFrameRate("dev"), 30);  // 3000 frames in 100 s
    device->lengthMs = "0";
    EXPECT_EQ(MciFrameRate("dev"), std::nullopt);  // the caller traps the division
    device->lengthMs = "fail";
    // A failed ms length gives -1, apart from the nullopt of a zero length.
    EXPECT_EQ(MciFrameRate("dev"), -1);
    device->position = "fail";
    EXPECT_EQ(MciPosition("dev"), -1);
    // An alias with nothing open gives -1 like a failed query.
    EXPECT_EQ(MciPosition("nothing"), -1);
    EXPECT_EQ(MciLengthFrames("nothing"), -1);
}

TEST(StatusNumbers, TheLeadingNumberRoundedHalfToEven) {
    const struct {
        const char* reply;
        int32_t value;
    } cases[] = {{"3000", 3000}, {"12.5", 12}, {"13.5", 14}, {"  42 frames", 42}, {"", 0},
                 {"stopped", 0}, {"99999999999", -1}};
    for (const auto& c : cases) EXPECT_EQ(StatusNumber(c.reply), c.value) << c.reply;
}

TEST(HeaderProbe, TheThirdAndFourthBytesAsAnMpegHeader) {
    const struct {
        uint8_t b2, b3;
        const char* khz;  // null: left as it was
        const char* mode;
        const char* bitrate;
    } cases[] = {{0x90, 0x64, "44", "stereo", "128"}, {0x92, 0xC4, "44", "mono", "128"},
                 {0xF0, 0x00, "44", "stereo", "0"},   {0x00, 0x00, "44", "stereo", "0"},
                 {0x94, 0x80, "48", "stereo", "128"}, {0xE8, 0x40, "32", "stereo", "320"},
                 {0x1C, 0xC0, nullptr, "mono", "32"}};
    for (const auto& c : cases) {
        // Each case feeds the same two leading bytes and changes the third and fourth; the failure
        // message prints the byte the checked field depends on.
        const MpegFrameInfo info = ProbeMpegHeader(0xFF, 0xFB, c.b2, c.b3);
        EXPECT_EQ(info.khz, c.khz ? std::optional<QString>(c.khz) : std::nullopt) << int(c.b2);
        EXPECT_EQ(info.mode, c.mode) << int(c.b3);
        EXPECT_EQ(info.bitrate, c.bitrate) << int(c.b2);
    }
}

TEST(HeaderProbe, ShortFilesReadZerosAndMissingFilesGiveNothing) {
    QTemporaryDir dir;
    QFile f(dir.filePath("short.mp3"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xFF\xFB", 2);
    f.close();
    const auto info = ProbeMpegFile(f.fileName());
    // A two-byte file still probes: the missing bytes read as zeros, giving the same 44, stereo
    // and 0 as the all-zero case in the table.
    ASSERT_TRUE(info);
    EXPECT_EQ(info->khz, QString("44"));
    EXPECT_EQ(info->mode, "stereo");
    EXPECT_EQ(info->bitrate, "0");
    EXPECT_FALSE(ProbeMpegFile(dir.filePath("absent.mp3")));
    // A FIFO gives nothing, without waiting for a writer.
    zl::testing::Fifo fifo("pipe.mp3");
    ASSERT_TRUE(fifo.made());
    std::optional<MpegFrameInfo> probed;
    // The probe runs inside the helper, which fails if opening the pipe waits for a writer.
    EXPECT_TRUE(fifo.ReturnsWithoutAWriter([&] { probed = ProbeMpegFile(fifo.path()); }));
    EXPECT_FALSE(probed);
}

TEST(PollDisplay, PercentBarAndRoundedTime) {
    const struct {
        int32_t position, length;
        double rate;
        const char* status;
        double bar;
        const char* time;
    } cases[] = {{450, 1000, 25, "45 %", 0.45, "00:18"},  {59600, 100000, 1000, "60 %", 0.596, "01:00"},
                 {61200, 100000, 1000, "61 %", 0.612, "01:01"}, {0, 1000, 1000, " %", 0, "00:00"},
                 {1000, 1000, 1000, "100 %", 1, "00:01"}, {6000000, 6000000, 1000, "100 %", 1, "100:00"}};
    for (const auto& c : cases) {
        const auto d = PollDisplayFor(c.position, c.length, c.rate);
        ASSERT_TRUE(d) << c.position;
        EXPECT_EQ(d->status, c.status) << c.position;
        EXPECT_DOUBLE_EQ(d->barShare, c.bar) << c.position;
        EXPECT_EQ(d->time, c.time) << c.position;
    }
    // A zero rate or a zero length gives no display at all rather than a division.
    EXPECT_FALSE(PollDisplayFor(10, 100, 0));
    EXPECT_FALSE(PollDisplayFor(10, 0, 1000));
}

}  // namespace
}  // namespace zl::mci
