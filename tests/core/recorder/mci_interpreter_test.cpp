// The command interpreter over the player device on a fake clock: each case
// is one command text, the code it returns and the reply it gives.
#include "core/recorder/mci_interpreter.h"

#include <gtest/gtest.h>

#include "core/recorder/mci_errors.h"
#include "tests/core/recorder/fake_media.h"

namespace zl::mci {
namespace {

// One row of a command table: the clock is set to atMs, then the command is sent. An empty reply
// still checks the answer, which must then come back empty.
struct Step {
    int64_t atMs;          // the fake clock before the command
    const char* command;
    int code;
    const char* reply;     // expected answer; null: not checked
};

class InterpreterTable : public ::testing::Test {
protected:
    // Registers "MPEGVideo" with the fake opener on this fixture's clock. Any .wav file it opens
    // lasts 3000 ms, any .mid file 1500 ms, a name beginning "missing" is not found, and every
    // other name is unsupported.
    InterpreterTable() { mci.RegisterType("MPEGVideo", MakeMpegVideoFactory(testing::FakeOpener(clock))); }

    void Run(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            clock.nowMs = s.atMs;
            // A command that never writes its answer leaves this text, so it fails a row that
            // expects an empty reply.
            QString answer = "untouched";
            const int code = mci.Send(QString::fromUtf8(s.command), &answer);
            EXPECT_EQ(code, s.code) << s.command << " -> " << ErrorText(code).toStdString();
            if (s.reply) {
                EXPECT_EQ(answer, QString::fromUtf8(s.reply)) << s.command;
            }
        }
    }

    // Declared before mci, so it is destroyed after mci and after the streams that hold a
    // reference to it.
    testing::FakeClock clock;
    Interpreter mci;
};

TEST_F(InterpreterTable, KeywordsWithoutCaseQuotedNamesAndTheAliasTable) {
    // Keywords and aliases match without regard to case. The clock arithmetic: play starts at 0,
    // so at 1200 the position is 1200. Pause at 1300 freezes it at 1300. Resume at 2000 restarts
    // the count, so at 2500 the position is 1300 + 500 = 1800. At 9000 the position is capped at
    // the play's end, 3000, and the mode reads stopped. A "to" of 3001 is one past the length and
    // is refused.
    Run({
        {0, "open \"my songs/take one.wav\" type MPEGVideo Alias audiomp3 parent 12 Style 1073741824", kMciOk, ""},
        {0, "OPEN \"other.wav\" TYPE mpegvideo ALIAS AudioMP3", kErrAliasInUse, ""},
        {0, "set AUDIOMP3 time format frames", kMciOk, ""},
        {0, "STATUS audiomp3 LENGTH", kMciOk, "3000"},
        {0, "status audiomp3 position", kMciOk, "0"},
        {0, "status audiomp3 time format", kMciOk, "frames"},
        {0, "play audiomp3 from 0 to 3000", kMciOk, ""},
        {1200, "status audiomp3 position", kMciOk, "1200"},
        {1200, "status audiomp3 mode", kMciOk, "playing"},
        {1300, "Pause audiomp3", kMciOk, ""},
        {2000, "status audiomp3 position", kMciOk, "1300"},
        {2000, "status audiomp3 mode", kMciOk, "paused"},
        {2000, "Resume audiomp3", kMciOk, ""},
        {2500, "status audiomp3 position", kMciOk, "1800"},
        // A natural end: the position stays at the length until stop.
        {9000, "status audiomp3 position", kMciOk, "3000"},
        {9000, "status audiomp3 mode", kMciOk, "stopped"},
        {9500, "status audiomp3 position", kMciOk, "3000"},
        {9500, "Stop audiomp3", kMciOk, ""},
        {9500, "status audiomp3 position", kMciOk, "0"},
        {9500, "play audiomp3 from 0 to 3001", kErrOutOfRange, ""},
        {9500, "play audiomp3 from 2000 to 1000", kErrOutOfRange, ""},
        {9500, "status audiomp3 volume", kErrUnrecognizedKeyword, ""},
        {9500, "set audiomp3 time format smpte", kErrUnrecognizedKeyword, ""},
        {9500, "record audiomp3", kErrUnsupportedFunction, ""},
        {9500, "Close audiomp3", kMciOk, ""},
        {9500, "Close audiomp3", kErrNoSuchAlias, ""},
        {9500, "status audiomp3 position", kErrNoSuchAlias, ""},
    });
}

TEST_F(InterpreterTable, OpenFailuresAndTheCaptureDeviceBeforeItIsWired) {
    // A type nobody registered is refused at open, so the alias "capture" never exists and each
    // later capture command fails on the alias alone.
    Run({
        {0, "open \"missing.wav\" type MPEGVideo alias a", kErrFileNotFound, ""},
        {0, "open \"notes.txt\" type MPEGVideo alias a", kErrUnsupportedFile, ""},
        {0, "open \"song.wav\" alias a", kErrMissingParameter, ""},
        {0, "open new type MPEGVideo alias a", kErrFileNotFound, ""},
        // Until the capture device registers its type, every capture command
        // fails cleanly.
        {0, "open new type waveaudio alias capture", kErrUnknownDeviceType, ""},
        {0, "set capture samplespersec 44100 channels 2", kErrNoSuchAlias, ""},
        {0, "record capture", kErrNoSuchAlias, ""},
        {0, "stop capture", kErrNoSuchAlias, ""},
        {0, "Save capture \"/tmp/x.wav\"", kErrNoSuchAlias, ""},
        {0, "capability capture can save", kErrNoSuchAlias, ""},
        {0, "close capture ", kErrNoSuchAlias, ""},
        {0, "Close All", kMciOk, ""},
        {0, "close all now", kErrUnrecognizedKeyword, ""},
    });
    // None of the refused opens left a device behind.
    EXPECT_EQ(mci.OpenCount(), 0);
}

TEST_F(InterpreterTable, MalformedTextsAreRefusedWhole) {
    // Quotes may only wrap a whole word, and a CR/LF is refused so a second command cannot ride
    // along. "status a" and "play a from -5" fail on their arguments even though no device "a" is
    // open.
    Run({
        {0, "", kErrUnrecognizedCommand, ""},
        {0, "   ", kErrUnrecognizedCommand, ""},
        {0, "rewind audiomp3", kErrUnrecognizedCommand, ""},
        {0, "\"open\" \"a.wav\" type MPEGVideo", kErrUnrecognizedCommand, ""},
        {0, "open \"a.wav type MPEGVideo alias a", kErrUnterminatedQuote, ""},
        {0, "open \"a.wav\"x type MPEGVideo alias a", kErrUnterminatedQuote, ""},
        {0, "open a\"b.wav type MPEGVideo alias a", kErrUnterminatedQuote, ""},
        {0, "open \"a.wav\" type MPEGVideo alias a\r\nClose All", kErrBadCharacter, ""},
        {0, "open \"a.wav\" type MPEGVideo alias", kErrMissingParameter, ""},
        {0, "open \"a.wav\" type MPEGVideo alias a wait", kErrMissingParameter, ""},
        {0, "open \"a.wav\" type MPEGVideo alias a notify x", kErrUnrecognizedKeyword, ""},
        {0, "open \"a.wav\" type MPEGVideo alias a parent 1x", kErrBadNumber, ""},
        {0, "play", kErrMissingParameter, ""},
        {0, "status a", kErrMissingParameter, ""},
        {0, "play a from -5 to 10", kErrBadNumber, ""},
        {0, "play a from 0 to", kErrMissingParameter, ""},
    });
    // None of these texts opened a device.
    EXPECT_EQ(mci.OpenCount(), 0);
}

// Only a quoted word ends at its closing quote, so the keywords inside this name stay part of it.
// An open without an alias is addressed by its file name.
TEST_F(InterpreterTable, AQuotedNameWithBlanksAndKeywordsIsOneWord) {
    // The file's name holds words of the grammar; quoted, they are its name.
    Run({{0, "open \"Close All type x alias y.mid\" type MPEGVideo alias \"my player\"", kMciOk, ""},
         {0, "status \"MY PLAYER\" length", kMciOk, "1500"},
         {0, "open \"second.mid\" type MPEGVideo", kMciOk, ""},
         {0, "status second.mid length", kMciOk, "1500"},
         // A doubled quote inside quotes is one quote of the name.
         {0, "open \"say \"\"hi\"\" alias z.mid\" type MPEGVideo", kMciOk, ""},
         {0, "status \"say \"\"hi\"\" alias z.mid\" length", kMciOk, "1500"},
         {0, "open \"a\"\"b.mid type MPEGVideo alias q", kErrUnterminatedQuote, ""}});
    // The alias keeps its blank and is found again under any case.
    EXPECT_TRUE(mci.IsOpen("my player"));
    // The stored name holds one quote wherever the command text had a doubled quote.
    EXPECT_TRUE(mci.IsOpen("say \"hi\" alias z.mid"));
    // Three opens succeed; the last is refused because its quote is never closed.
    EXPECT_EQ(mci.OpenCount(), 3);
}

TEST_F(InterpreterTable, TheAnswerIsEmptiedOnFailureAndEveryErrorHasAText) {
    QString answer = "old";
    // A failed command clears the answer rather than leaving the caller's old text.
    EXPECT_EQ(mci.Send("status nothing length", &answer), kErrNoSuchAlias);
    EXPECT_TRUE(answer.isEmpty());
    // Every code from just above kMciErrBase through kErrLast must have a text.
    for (int code = kMciErrBase + 1; code <= kErrLast; ++code) {
        const QString text = ErrorText(code);
        EXPECT_FALSE(text.isEmpty()) << code;
        EXPECT_LT(text.size(), 128) << code;  // fits an answer buffer of 128
    }
    // Code 0 and codes beyond kErrLast give no text.
    EXPECT_TRUE(ErrorText(0).isEmpty());
    EXPECT_TRUE(ErrorText(kErrLast + 1).isEmpty());
    QString text;
    // An unknown code returns false.
    EXPECT_FALSE(GetErrorString(12345, text));
    EXPECT_TRUE(GetErrorString(kErrAliasInUse, text));
    EXPECT_EQ(text, "A device is already open under that name.");
}

}  // namespace
}  // namespace zl::mci
