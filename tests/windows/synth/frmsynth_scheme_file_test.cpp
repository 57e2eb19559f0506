// Keyboard scheme files through the synthesizer window: Open and Save answered
// by script, the scheme named in "keyfile" opened at the next load.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "core/base/message_box.h"
#include "core/score/shared_state.h"
#include "platform/midi/midi_out.h"
#include "platform/files/settings_store.h"
#include "platform/ui/form_registry.h"
#include "support/fifo.h"
#include "support/synth_window_fixture.h"
#include "support/typed_save_dialog.h"
#include "windows/main/form1.h"
#include "windows/shell/file_dialog.h"
#include "windows/synth/frmsynth.h"

namespace zl {
namespace {

class SynthSchemeFiles : public testing::SynthWindowFixture {
protected:
    void SetUp() override {
        SynthWindowFixture::SetUp();
        ui::SetMessageBoxHook([this](const ui::MessageBoxCall& call) {
            messages_ << call.text;
            return ui::kMbResultOk;
        });
    }
    void TearDown() override {
        ui::SetMessageBoxHook(nullptr);
        SynthWindowFixture::TearDown();
        settings::DeleteSetting("keyfile");
    }
    QStringList messages_;
};

TEST_F(SynthSchemeFiles, SavedSchemeComesBackWhenOpened) {
    FrmSynth& w = shown();
    const QString saved = dir_.filePath("mine.key");
    ScopedFileDialogScript script;
    script.answer(dir_.filePath("mine"));  // ".key" is appended
    w.Command6_Click();
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_EQ(script.requests().at(0).kind, FileDialogKind::Save);
    EXPECT_EQ(script.requests().at(0).filter, "Keys(*.key)|*.key");
    EXPECT_EQ(w.Label3->Caption(), "keyboard.key");  // saving does not rename

    w.NoteX(0)->SetText("Q");
    script.answer(saved);
    w.Command1_Click();
    EXPECT_EQ(script.requests().at(1).kind, FileDialogKind::Open);
    EXPECT_EQ(w.NoteX(0)->Text(), "Z");
    EXPECT_EQ(w.Scheme(), keyscheme::BuiltInScheme());
    EXPECT_EQ(w.Label3->Caption(), "mine.key");
    EXPECT_TRUE(messages_.isEmpty());
}

// Typed in the real dialog, with or without ".key": the dialog asks about
// the file the scheme is saved to, and "No" keeps it byte for byte.
TEST_F(SynthSchemeFiles, SaveAsksBeforeReplacingTheFileItWrites) {
    shown();
    const int no = ui::kMbResultNo, yes = ui::kMbResultYes;
    testing::CheckTypedSaves(
        {
            {"mine", 0, "mine.key", no, nullptr},
            {"mine.key", 0, "mine.key", no, nullptr},
            {"mine", 0, "mine.key", yes, "mine.key"},
            {"plain", 0, nullptr, no, "plain.key"},
        },
        {{"mine.key", "old scheme"}, {"plain", "plain"}},
        [](const QString& folder) {
            Shared().SaveFolder = folder;
            frmsynth().Command6_Click();
        });
}

TEST_F(SynthSchemeFiles, CancelledOrMissingOpenChangesNothing) {
    FrmSynth& w = shown();
    ScopedFileDialogScript script;
    script.cancel();
    script.answer(dir_.filePath("gone.key"));
    w.Command1_Click();
    w.Command1_Click();
    EXPECT_EQ(w.Scheme(), keyscheme::BuiltInScheme());
    EXPECT_EQ(w.Label3->Caption(), "keyboard.key");
}

// A FIFO picked in Open is not read (that would wait for a writer for good):
// the boxes keep their scheme and a message says why.
TEST_F(SynthSchemeFiles, OpeningAFifoChangesNothingAndSaysItIsNoRegularFile) {
    FrmSynth& w = shown();
    testing::Fifo fifo(QStringLiteral("pipe.key"));
    ASSERT_TRUE(fifo.made());
    w.NoteX(0)->SetText("Q");
    ScopedFileDialogScript script;
    script.answer(fifo.path());
    testing::Fifo::Watch watch(fifo);
    w.Command1_Click();
    EXPECT_FALSE(watch.Stop());
    EXPECT_EQ(w.NoteX(0)->Text(), "Q");
    EXPECT_EQ(w.Label3->Caption(), "keyboard.key");
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_.at(0).contains("not a regular file"));
}

TEST_F(SynthSchemeFiles, FailedSaveKeepsTheOldFileAndTellsTheUser) {
    FrmSynth& w = shown();
    const QString path = dir_.filePath("missing-folder/mine.key");
    ScopedFileDialogScript script;
    script.answer(path);
    w.Command6_Click();
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_.at(0).contains(path));
}

// "keyfile" keeps the full path, so a scheme from a folder other than the
// program's is found at the next start.
TEST_F(SynthSchemeFiles, NextLoadOpensTheKeyfileSchemeFromAnotherFolder) {
    ASSERT_TRUE(QDir(dir_.path()).mkpath("elsewhere"));
    const QString path = dir_.filePath("elsewhere/custom.key");
    {
        FrmSynth& w = shown();
        w.NoteX(0)->SetText("Q");
        w.SaveKeyScheme(path);
        w.OpenKeyScheme(path);
        w.Unload();
    }
    EXPECT_EQ(settings::GetSetting("keyfile"), path);
    FrmSynth& w = shown();
    EXPECT_EQ(w.NoteX(0)->Text(), "Q");
    EXPECT_EQ(w.NoteX(1)->Text(), "S");
    EXPECT_EQ(w.Label3->Caption(), "custom.key");
}

}  // namespace
}  // namespace zl
