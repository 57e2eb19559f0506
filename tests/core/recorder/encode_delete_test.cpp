// Encode File with "Delete WAV file" ticked, from the file box's text to the
// delete, on sources whose header, name or file says something other than a
// plain take does: the file the user named has its own sound in the MP3
// before it goes, or it is kept; no other file in its folder is touched,
// and no scratch file is left.
#include "mp3_test_support.h"

#include "core/base/message_box.h"
#include "core/recorder/mp3_encode.h"
#include "core/recorder/mp3_naming.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/stat.h>

#include "support/file_bytes.h"
#include "support/qt_printers.h"

using namespace zl::recorder;

namespace {

constexpr int kRate = 44100;

// `seconds` of a tone of `hz` at half scale, 16-bit stereo samples.
QByteArray ToneSamples(double seconds, double hz) {
    QByteArray data;
    const auto frames = static_cast<int64_t>(kRate * seconds);
    for (int64_t i = 0; i < frames; ++i) {
        const auto s = static_cast<int16_t>(std::lrint(0.5 * 32767 * std::sin(2 * M_PI * hz * static_cast<double>(i) / kRate)));
        for (int c = 0; c < 2; ++c) data.append(static_cast<char>(s & 0xFF)).append(static_cast<char>((s >> 8) & 0xFF));
    }
    return data;
}

// A plain 16-bit stereo WAV of the tone.
QByteArray ToneWav(double seconds, double hz) {
    const QByteArray samples = ToneSamples(seconds, hz);
    return zl::wav::PcmHeader(kRate, 2, 16, static_cast<uint64_t>(samples.size())) + samples;
}

// The tone's 16-bit samples in 4-byte containers, as a header of 24 bits
// with a block align of 8 and 352,800 bytes a second says: at the top
// (`top`, the WAVE rule for a narrower sample, the bytes below zero), or in
// the low three bytes and the sign in the fourth, as some capture drivers
// hold them.
QByteArray TwentyFourIn32(double seconds, double hz, bool top) {
    const QByteArray s16 = ToneSamples(seconds, hz);
    QByteArray data;
    for (qsizetype i = 0; i + 1 < s16.size(); i += 2) {
        if (top) {
            data.append('\0').append('\0').append(s16.mid(i, 2));
        } else {
            data.append('\x5a').append(s16.mid(i, 2)).append((s16[i + 1] & 0x80) ? '\xff' : '\0');
        }
    }
    QByteArray header = zl::wav::PcmHeader(kRate, 2, 32, static_cast<uint64_t>(data.size()));
    header[34] = 24;  // bits per sample; block align 8 and byte rate 352,800 stay
    return header + data;
}

// A take whose recorder was killed: RIFF and data sizes 0, 0.3 s of sound
// whose first eight bytes read as a chunk header with a size that reaches
// exactly to the file's end.
QByteArray NeverFinished(double hz) {
    QByteArray samples = ToneSamples(0.3, hz);
    samples.replace(0, 8, "tone" + zl::testing::LeBytes32(static_cast<uint32_t>(samples.size() - 8)));
    QByteArray header = zl::wav::PcmHeader(kRate, 2, 16, 0);
    header.replace(4, 4, zl::testing::LeBytes32(0));
    return header + samples;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every entry of the folder: a file's bytes, a link's target.
std::map<QString, QByteArray> Entries(const QString& folder) {
    std::map<QString, QByteArray> all;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                         QDir::NoDotAndDotDot)) {
        all[f.fileName()] = f.isSymLink() ? "-> " + QFile::encodeName(f.symLinkTarget()) : ReadAll(f.filePath());
    }
    return all;
}

void PutMtime(const QString& path, const struct timespec& when) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

TEST(EncodeAndDelete, TheNamedFilesSoundIsInItsMp3OrTheFileIsKept) {
    const struct Case {
        const char* name;
        std::map<QString, QByteArray> files;  // the folder before
        QString typed;                         // the file box's text, in the folder
        QString named;                         // the file the user named
        double hz, seconds;                    // its sound
        bool deleted;
        QString status;  // %1: the named file; empty: not checked
        // At the fifth chunk: what another program does to the folder.
        std::function<void(const QString& dir)> during = {};
        QString link = {};  // a symbolic link to make at the name first: its target
    } cases[] = {
        {"a plain take", {{"take.wav", ToneWav(1.0, 441)}}, "take.wav", "take.wav", 441, 1.0, true, ""},
        {"a name ending in a blank beside its namesake",
         {{"take.wav ", ToneWav(1.0, 441)}, {"take.wav", ToneWav(1.0, 882)}}, "take.wav ", "take.wav ", 441, 1.0,
         true, ""},
        {"a 24-bit take in 4-byte frames", {{"wide.wav", TwentyFourIn32(1.0, 441, true)}}, "wide.wav", "wide.wav",
         441, 1.0, true, ""},
        {"24 bits at the bottom of 4-byte frames", {{"low.wav", TwentyFourIn32(1.0, 441, false)}}, "low.wav",
         "low.wav", 441, 1.0, false,
         "Encoding Cancelled: %1 does not hold 24-bit samples at the top of 4 bytes as its header says; it is kept."},
        {"rewritten in place with its time put back",
         {{"take.wav", ToneWav(3.0, 441)}}, "take.wav", "take.wav", 441, 3.0, false,
         "Finished Encoding %1, but it was written to meanwhile; the WAV file is kept.",
         [](const QString& dir) {
             const QString wav = dir + "/take.wav";
             struct stat st {};
             ASSERT_EQ(::stat(QFile::encodeName(wav).constData(), &st), 0);
             QFile f(wav);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.seek(44);
             f.write(ToneSamples(0.1, 882));  // bytes the encoding has read already
             f.close();
             PutMtime(wav, st.st_mtim);
         }},
        {"a never-finished take whose first frame reads as a chunk to the end",
         {{"killed.wav", NeverFinished(441)}}, "killed.wav", "killed.wav", 441, 0.3, false,
         "Finished Encoding %1, but its header gives no length (a take never finished); the WAV file is kept."},
        {"a link put at its name",
         {{"take.wav", ToneWav(1.0, 441)}}, "take.wav", "take.wav", 441, 1.0, false,
         "Finished Encoding %1, but a symbolic link took its name meanwhile; nothing was deleted.",
         [](const QString& dir) {
             ASSERT_TRUE(QFile::rename(dir + "/take.wav", dir + "/real.wav"));
             ASSERT_TRUE(QFile::link("real.wav", dir + "/take.wav"));
         }},
        {"a name that is a link", {{"real.wav", ToneWav(1.0, 441)}}, "take.wav", "take.wav", 441, 1.0, false,
         "Finished Encoding %1, but its name is a symbolic link; neither it nor its file was deleted.", {},
         "real.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir tmp;
        const QString dir = tmp.path();
        for (const auto& [name, bytes] : c.files) ASSERT_TRUE(zl::testing::WriteFileBytes(dir + "/" + name, bytes));
        if (!c.link.isEmpty()) {
            ASSERT_TRUE(QFile::link(c.link, dir + "/" + c.named));
        }
        const QString named = dir + "/" + c.named;
        const std::map<QString, QByteArray> before = Entries(dir);

        zl::ui::ScopedMessageBoxRecorder boxes;
        const EncodeSource source = CheckEncodeSource(dir + "/" + c.typed);
        if (!source.Usable()) {
            ADD_FAILURE() << "refused before encoding: " << source.error.toStdString();
            continue;
        }
        EXPECT_EQ(source.path, named);
        EncodeIo io;
        int chunks = 0;
        io.showProgress = [&](const QString&) {
            if (++chunks == 5 && c.during) c.during(dir);
        };
        const EncodeToMp3Result result = EncodeToMp3(EncodeRequest{source.path, "", 9, "128"}, io, {});
        std::map<QString, QByteArray> changed = Entries(dir);  // what the other program left
        const SourceDeletion deletion = DeleteEncodedSource(result.outcome);
        EXPECT_EQ(deletion.deleted, c.deleted);
        const QString status = deletion.status.isEmpty() ? result.status : deletion.status;
        if (!c.status.isEmpty()) {
            EXPECT_EQ(status, c.status.arg(named));
        }
        EXPECT_TRUE(boxes.calls().empty());

        std::map<QString, QByteArray> after = Entries(dir);
        const QString mp3File = result.outcome.WroteMp3() ? result.fileBoxText : QString();
        const QString mp3 = QFileInfo(mp3File).fileName();
        if (deletion.deleted) {
            // Its own sound is in the MP3 beside it.
            EXPECT_EQ(after.count(c.named), 0u);
            changed.erase(c.named);
            EXPECT_TRUE(zl::testing::HaveMpg123());
            QTemporaryDir scratch;
            const auto decoded = zl::testing::DecodeWithMpg123(mp3File, scratch.filePath("decoded.wav"));
            EXPECT_TRUE(decoded.has_value()) << "its MP3 holds no sound mpg123 decodes";
            if (decoded) {
                EXPECT_GE(decoded->frames, static_cast<int64_t>(kRate * c.seconds));
                EXPECT_NEAR(static_cast<double>(decoded->crossings), c.hz * c.seconds, c.hz * c.seconds * 0.03);
            }
        }
        // Nothing else changed but the MP3 written, if any; no scratch file.
        if (!mp3.isEmpty()) {
            after.erase(mp3);
            changed.erase(mp3);
        }
        EXPECT_EQ(after, changed);
        if (!c.during) {
            std::map<QString, QByteArray> untouched = before;
            if (deletion.deleted) untouched.erase(c.named);
            EXPECT_EQ(after, untouched);
        }
    }
}

}  // namespace
