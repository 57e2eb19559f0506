#pragma once
// Each tutorial test starts from a fresh main window in a program folder of
// its own, with tips off, pauses and the pop-up's loading wait shortened, and
// reads the score back through a saved score file. Nothing a lesson opens
// can wait for a user: every modal window, message box and file dialog is
// answered (the instrument chooser as `chooserAnswer` says, Cancel unless a
// test chooses; the file dialogs from `dialogs_`'s script, else cancelled).
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

#include "core/base/message_box.h"

#include "core/playback/score_file.h"
#include "core/playback/score_file_io.h"
#include "core/score/shared_state.h"
#include "platform/files/settings_store.h"
#include "platform/ui/form_registry.h"
#include "support/score_file_test_support.h"
#include "windows/shell/file_dialog.h"
#include "windows/shell/info/frminfo.h"
#include "windows/tools/tool_window_fixture.h"
#include "windows/tools/frminst.h"
#include "windows/tutorial/wiz.h"

namespace zl::testing {

class TutorialTest : public ToolWindowTest {
protected:
    void SetUp() override {
        saved_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", data_.path().toLocal8Bit());
        ToolWindowTest::SetUp();
        for (const char* key : {"Wiz left", "Wiz top"}) settings::DeleteSetting(key);
        settings::SaveSetting("Show tips", "0");
        Wiz::PauseSeconds() = 0;
        FrmInfo::LoadWaitSeconds() = 0;
        ui::SetModalHook([this](ui::Form& f) {
            modals_ << f.objectName();
            if (auto* chooser = dynamic_cast<FrmInst*>(&f))
                chooserAnswer(*chooser);
            else
                f.Hide();
        });
        ui::SetMessageBoxHook([this](const ui::MessageBoxCall& call) {
            messages_ << call.text;
            return ui::DefaultResult(call.style);
        });
    }
    void TearDown() override {
        ui::SetModalHook(nullptr);
        ui::SetMessageBoxHook(nullptr);
        if (ui::IsLoaded<Wiz>()) wiz().Unload();
        CloseInfoPopup();
        ToolWindowTest::TearDown();
        qputenv("XDG_DATA_HOME", saved_);
    }

    // The tutorial shown as the main window's command shows it.
    Wiz& openTutorial() {
        wiz().Show(ui::kModeless, &form1());
        return wiz();
    }

    // The score as a saved score file holds it, read back.
    ScoreModel savedScore() {
        const QString path = data_.filePath("saved.sng");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(scorefile::WriteScore(Shared().Score));
        f.close();
        ScoreModel m = MakeScore(Shared().Score.SongLength);
        scorefile::ReadScoreFile(path, m, scorefile::Layout::Full);
        return m;
    }

    // Answers of the instrument chooser, as a user gives them.
    static void cancel(FrmInst& c) { c.CmdCancel_Click(); }
    static std::function<void(FrmInst&)> pickPercussion(int row) {
        return [row](FrmInst& c) {
            c.LstInstruments2->SetListIndex(row);
            c.LstInstruments2_DblClick();
        };
    }
    static std::function<void(FrmInst&)> pickProgram(int program) {
        return [program](FrmInst& c) {
            c.LstInstruments->SetListIndex(program);
            c.CmdOk_Click();
        };
    }

    std::function<void(FrmInst&)> chooserAnswer = cancel;
    QStringList modals_;    // the modal windows shown, by object name
    QStringList messages_;  // the message boxes' texts
    ScopedFileDialogScript dialogs_;
    QTemporaryDir data_;
    QByteArray saved_;
};

}  // namespace zl::testing
