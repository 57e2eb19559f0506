// The Recording toolbar as a window: its first start, the exact rows of its
// lists, its settings through an unload and a load, the button states, the
// hover buttons, and the recording-input window of its "Volume Control".
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include "core/base/message_box.h"
#include "support/resting_pointer.h"
#include "core/score/shared_state.h"
#include "platform/files/settings_store.h"
#include "platform/ui/form_registry.h"
#include "windows/recorder/record.h"
#include "windows/recorder/recording_input.h"
#include "windows/shell/file_dialog.h"

namespace zl {
namespace {

QStringList rows(const ui::ComboBox& list) {
    QStringList out;
    for (int i = 0; i < list.ListCount(); ++i) out << list.List(i);
    return out;
}

class RecordWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (ui::IsLoaded<Record>()) record().Unload();
        for (const char* key : {"record left", "record top", "autoencode", "Delete WAV", "Show note position",
                                "MP3 bitrate", "MP3 quality", "WAV format", kRecordingInputKey})
            settings::DeleteSetting(key);
    }
    void TearDown() override {
        if (ui::IsLoaded<FrmRecordingInput>()) frmRecordingInput().Unload();
        if (ui::IsLoaded<Record>()) record().Unload();
    }
};

TEST_F(RecordWindow, FirstStartListsAndDefaults) {
    Record& r = record();
    EXPECT_EQ(r.Caption(), "Sound Recorder");
    EXPECT_EQ(Shared().ToolWindowFlags.RecordingToolbarOpen, -1);
    // Its own rule's place (centred, 400 above the screen's foot) lies inside
    // the Setup toolbar on the tests' screen: it opens where the tool windows'
    // first-start arrangement puts it.
    const WindowBox first = Record::DefaultPlace(ui::ScreenWidthTwips(), ui::ScreenHeightTwips());
    EXPECT_NEAR(r.Left(), first.left, 15);
    EXPECT_NEAR(r.Top(), first.top, 15);
    EXPECT_EQ(rows(*r.cbxFormat),
              (QStringList{"44.100Hz, 8bit Mono, 43k/sec", "44.100Hz, 8bit Stereo, 86k/sec",
                           "44.100Hz, 16bit Mono, 86k/sec", "44.100Hz, 16bit Stereo, 172k/sec",
                           "48.000Hz, 16bit Stereo, 192k/sec"}));
    EXPECT_EQ(rows(*r.Combo3),
              (QStringList{"Low", "Normal", "High", "Voice", "Phone", "Radio", "Tape", "Hifi", "CD", "Studio"}));
    EXPECT_EQ(rows(*r.Combo4), (QStringList{"32", "40", "48", "56", "64", "80", "96", "112", "128", "160", "192",
                                            "224", "256", "320"}));
    EXPECT_EQ(r.cbxFormat->Text(), "44.100Hz, 16bit Stereo, 172k/sec");
    EXPECT_EQ(r.Combo3->Text(), "Studio");
    EXPECT_EQ(r.Combo4->Text(), "224");
    for (ui::CheckBox* c : {r.Check2, r.Check3, r.Check4}) EXPECT_EQ(c->Value(), 1) << c->Name().toStdString();
    EXPECT_EQ(settings::GetSetting("WAV format"), "3");  // saved by the load's own choice
    EXPECT_TRUE(r.Optsourcesng->Value());
    EXPECT_EQ(r.SSTab1->TabCaption(0), "Record/Play");
    EXPECT_EQ(r.SSTab1->TabCaption(1), "Preferences");
    EXPECT_EQ(r.InputPath->Text(), "TEMP.WAV");
    EXPECT_EQ(r.OutPutPath->Text(), "TEMP.MP3");
    EXPECT_TRUE(r.CmdrecordSNG->Visible());
    EXPECT_FALSE(r.CmdStopRecording->Visible());
    EXPECT_EQ(r.Erbox->Caption(), "");
    EXPECT_EQ(r.Text2->Text(), "");
}

TEST_F(RecordWindow, SettingsComeBackAfterAnUnloadAndTheFormatDoesNot) {
    Record& r = record();
    r.Combo4->SetListIndex(2);
    EXPECT_EQ(settings::GetSetting("MP3 bitrate"), "2");  // saved on the choice
    r.Combo3->SetListIndex(4);
    EXPECT_EQ(settings::GetSetting("MP3 quality"), "4");
    r.cbxFormat->SetListIndex(0);
    EXPECT_EQ(settings::GetSetting("WAV format"), "0");
    r.Check2->SetValue(0);
    r.Check4->SetValue(0);
    r.Move(1500, 2250);
    Shared().Run.ShowPlayPosition = 0;  // as a recording may leave it
    settings::SaveSetting("Playing position", "True");
    r.Unload();
    EXPECT_EQ(Shared().ToolWindowFlags.RecordingToolbarOpen, 0);
    EXPECT_EQ(Shared().Run.ShowPlayPosition, -1);
    EXPECT_EQ(settings::GetSetting("autoencode"), "0");
    EXPECT_EQ(settings::GetSetting("Delete WAV"), "1");
    EXPECT_EQ(settings::GetSetting("record left"), "1500");

    Record& again = record();
    EXPECT_EQ(again.Combo4->Text(), "48");
    EXPECT_EQ(again.Combo3->Text(), "Phone");
    EXPECT_EQ(again.Check2->Value(), 0);
    EXPECT_EQ(again.Check3->Value(), 1);
    EXPECT_EQ(again.Check4->Value(), 0);
    EXPECT_NEAR(again.Left(), 1500, 15);
    EXPECT_NEAR(again.Top(), 2250, 15);
    EXPECT_EQ(again.cbxFormat->ListIndex(), 3);  // never restored
    EXPECT_EQ(settings::GetSetting("WAV format"), "3");
}

TEST_F(RecordWindow, StoredValuesOutOfRangeLeaveTheDesignedChoice) {
    const struct {
        const char* bitrate;
        const char* quality;
        const char* check;
    } cases[] = {{"14", "10", "2"}, {"-1", "x", "True"}, {"3.7", "", "-1"}};
    for (const auto& c : cases) {
        settings::SaveSetting("MP3 bitrate", c.bitrate);
        settings::SaveSetting("MP3 quality", c.quality);
        settings::SaveSetting("autoencode", c.check);
        Record& r = record();
        EXPECT_NE(r.Combo4->ListIndex(), 14) << c.bitrate;
        EXPECT_LT(r.Combo3->ListIndex(), 10) << c.quality;
        EXPECT_EQ(r.Check2->Value(), 0) << c.check;  // the designed state: unticked
        r.Unload();
    }
}

TEST_F(RecordWindow, IdleAndRecordingStates) {
    Record& r = record();
    r.DisableRecording();
    EXPECT_FALSE(r.CmdrecordSNG->Visible());
    EXPECT_TRUE(r.CmdStopRecording->Visible());
    EXPECT_FALSE(r.Command20->Enabled());
    EXPECT_FALSE(r.Picture7->Enabled());
    r.EnableRecording();
    EXPECT_TRUE(r.CmdrecordSNG->Visible());
    EXPECT_FALSE(r.CmdStopRecording->Visible());
    EXPECT_TRUE(r.Command20->Enabled());
    EXPECT_TRUE(r.Picture7->Enabled());
}

TEST_F(RecordWindow, HoverShowsTheButtonUnderTheMouseAndHidesItsNeighbours) {
    Record& r = record();
    auto shown = [&] {
        QString s;
        for (int i = 0; i < 5; ++i) s += r.Cmd2(i)->Visible() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(shown(), "00000");
    r.ImgR_MouseMove(1, 0, 0, 1, 1);
    EXPECT_EQ(shown(), "01000");
    r.ImgR_MouseMove(0, 0, 0, 1, 1);
    EXPECT_EQ(shown(), "10000");
    r.ImgR_MouseMove(3, 0, 0, 1, 1);
    EXPECT_EQ(shown(), "10010");  // the first stays until the mouse crosses a panel
    r.ImgR_MouseMove(4, 0, 0, 1, 1);
    EXPECT_EQ(shown(), "10001");
    r.Cmd2_MouseUp(4, 1, 0, 1, 1);
    QCoreApplication::processEvents();  // it hides once the release is over
    EXPECT_EQ(shown(), "10000");
    r.Picture7->MouseMove(0, 0, 1, 1);
    EXPECT_EQ(shown(), "00000");
    // Each face sits centred over its button, 0.4 of the spare height down.
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(r.ImgR(i)->Left(), r.Cmd2(i)->Left() + (r.Cmd2(i)->Width() - r.ImgR(i)->Width()) * 0.5, 1);
        EXPECT_NEAR(r.ImgR(i)->Top(), r.Cmd2(i)->Top() + (r.Cmd2(i)->Height() - r.ImgR(i)->Height()) * 0.4, 1);
    }
}

TEST_F(RecordWindow, TheRecordingInputWindowListsTheProgramsOutputFirstAndKeepsTheChoice) {
    Record& r = record();
    r.Command1_Click();
    FrmRecordingInput& in = frmRecordingInput();
    EXPECT_TRUE(in.isVisible());
    EXPECT_EQ(in.Owner(), &r);
    ASSERT_GE(in.List1->ListCount(), 1);
    EXPECT_EQ(in.List1->List(0), "Program output (what you hear)");
    EXPECT_EQ(in.List1->ListIndex(), 0);
    EXPECT_EQ(in.List1->ListCount(), static_cast<int>(in.RowIds.size()));
    in.CmdOK_Click();
    EXPECT_FALSE(ui::IsLoaded<FrmRecordingInput>());
    EXPECT_TRUE(settings::HasSetting(kRecordingInputKey));
    EXPECT_EQ(settings::GetSetting(kRecordingInputKey, "x"), "");
}

TEST_F(RecordWindow, TheMixerStartsByItsFixedNameOrSaysItCannot) {
    FrmRecordingInput& in = frmRecordingInput();
    QStringList started;
    in.StartProgram = [&](const QString& p) {
        started << p;
        return true;
    };
    in.FindMixer = [] { return QString("/usr/bin/pavucontrol"); };
    in.CmdMixer_Click();
    EXPECT_EQ(started, QStringList{"/usr/bin/pavucontrol"});
    ui::ScopedMessageBoxRecorder boxes;
    in.StartProgram = [](const QString&) { return false; };
    in.CmdMixer_Click();
    in.FindMixer = [] { return QString(); };
    in.CmdMixer_Click();
    ASSERT_EQ(boxes.calls().size(), 2u);
    EXPECT_EQ(boxes.calls()[0].text, "Unable to load pavucontrol");
    EXPECT_EQ(boxes.calls()[0].title, "Zembrio Lumo - Error");
    EXPECT_EQ(boxes.calls()[0].style, ui::kMbExclamation);
    in.Unload();
    // Without the program installed the button is greyed when the window opens.
    EXPECT_EQ(frmRecordingInput().CmdMixer->Enabled(), !QStandardPaths::findExecutable("pavucontrol").isEmpty());
}

// A real click on a media button: the mouse comes over the face, the button
// shows over it, then a press and a release on the button. The command runs
// once, and the button hides again once the release is over.
TEST_F(RecordWindow, AMouseClickOnAMediaButtonRunsItsCommandOnce) {
    Record& r = record();
    r.Show();
    ScopedFileDialogScript dialogs;
    struct Case {
        int index;
        const char* command;
        std::function<void()> before;
        std::function<bool()> ran;  // true once the command has run exactly once
    };
    const Case cases[] = {
        {0, "Open File", [&] { dialogs.cancel(); }, [&] { return dialogs.requests().size() == 1; }},
        {1, "Play", [] { Shared().Run.PauseRequested = -1; }, [] { return Shared().Run.PauseRequested == 0; }},
        {2, "Pause", [] { Shared().Run.PauseRequested = 0; }, [] { return Shared().Run.PauseRequested == -1; }},
        {3, "Stop", [] {}, [&] { return r.Text2->Text().count("Music File was previously stopped.") == 1; }},
        {4, "Save File As", [&] { r.Text6->SetText(QString()); },
         [&] { return r.Erbox->Caption() == "Invalid source file"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        r.Text2->SetText(QString());
        r.Erbox->SetCaption(QString());
        c.before();
        // Through the window system's input path, as the X server delivers it.
        // From the panel onto the face: a move to where the mouse already
        // is would not count as one.
        QWidget* face = r.ImgR(c.index);
        QTest::mouseMove(r.Picture1, QPoint(1, 1));
        QTest::mouseMove(face, face->rect().center());
        ui::CommandButton* b = r.Cmd2(c.index);
        ASSERT_TRUE(b->isVisible());
        const QPoint middle = b->rect().center();
        QTest::mouseMove(b, middle);
        QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, middle);
        QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, middle, 300);
        QCoreApplication::processEvents();
        EXPECT_TRUE(c.ran());
        // It hid after its click and, the pointer resting on it, is back for
        // the next one.
        EXPECT_TRUE(testing::WaitUntil([&] { return QApplication::widgetAt(QCursor::pos()) == b; }));
    }
}

// Every caption of the window shows whole in the room its control gives it:
// frame titles (drawn from 8 pixels in, with 2 pixels on each side), labels,
// buttons (with their edges), check boxes and option buttons (with their
// indicators), in the window's own fonts.
TEST_F(RecordWindow, EveryCaptionShowsWhole) {
    Record& r = record();
    QStringList cut;
    for (QWidget* w : r.findChildren<QWidget*>()) {
        if (w->window() != &r) continue;  // a window it owns
        int needed = 0, room = w->width();
        QString text;
        if (auto* f = dynamic_cast<ui::Frame*>(w)) {
            text = f->Caption();
            needed = 8 + QFontMetrics(f->font()).horizontalAdvance(text) + 4 + 2;
        } else if (auto* l = dynamic_cast<ui::Label*>(w)) {
            text = l->Caption();
            if (l->WordWrap()) continue;
            needed = QFontMetrics(l->font()).horizontalAdvance(text);
        } else if (auto* b = dynamic_cast<ui::CommandButton*>(w)) {
            text = b->text();
            needed = QFontMetrics(b->font()).horizontalAdvance(text) + 8;  // the face's edges
        } else if (auto* b = dynamic_cast<QAbstractButton*>(w)) {
            text = b->text();
            needed = b->sizeHint().width();  // indicator, gap and text
        }
        if (text.trimmed().isEmpty()) continue;
        if (needed > room) cut << QString("%1 \"%2\": %3 > %4").arg(w->objectName(), text).arg(needed).arg(room);
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();
}

// The status line has room for two lines: a text naming a file by a long
// path shows its folder shortened in the middle, the file's name and the
// reason whole, and the whole text in the line's tooltip and in the log.
TEST_F(RecordWindow, TheStatusLineShowsTheNameAndTheReasonOfALongPath) {
    Record& r = record();
    const auto folderOf = [](int length) {  // "/tmp/zl-…/", `length` characters
        return "/tmp/zl-" + QString(length - 10, 'f') + "/x/";
    };
    const struct Case {
        const char* name;
        QString head, tail;  // the text is head + folder + tail
    } cases[] = {
        {"a refused write", "Encoding failed: the MP3 file ", "take 1.mp3 could not be written: Permission denied"},
        {"a failed save", "File was NOT saved as ", "take 1.wav: No space left on device"},
        {"a path on its own line", "Recording to a Temp file: \r\n", "zl-rec-20261215-221500.wav"},
        {"a finished encoding", "Finished Encoding ", "take 1.wav"},
    };
    const QFontMetrics metrics(r.Erbox->font());
    const QRect box = r.Erbox->contentsRect();
    for (const Case& c : cases) {
        for (const int length : {54, 70, 200}) {
            SCOPED_TRACE(QString("%1, a folder of %2 characters").arg(c.name).arg(length).toStdString());
            const QString text = c.head + folderOf(length) + c.tail;
            const QString whole = QString(text).replace("\r\n", "\n");
            r.Erbox->SetCaption(text);
            EXPECT_EQ(r.Erbox->Caption(), text);
            const QString shown = r.Erbox->text();
            EXPECT_TRUE(shown.startsWith(QString(c.head).replace("\r\n", "\n") + "/")) << shown.toStdString();
            EXPECT_TRUE(shown.endsWith("/" + c.tail)) << shown.toStdString();
            const QRect needed = metrics.boundingRect(QRect(0, 0, box.width(), 1 << 20), Qt::TextWordWrap, shown);
            EXPECT_LE(needed.width(), box.width()) << shown.toStdString();
            EXPECT_LE(needed.height(), 2 * metrics.lineSpacing()) << shown.toStdString();
            EXPECT_EQ(r.Erbox->ToolTipText(), shown == whole ? QString() : whole);
            r.AppendLog(Record::LogEntry::Plain);
            EXPECT_TRUE(r.Text2->Text().endsWith(text + "\r\n"));
        }
    }
    EXPECT_NE(r.Erbox->ToolTipText(), QString());
    // A short text shows as it is, without a tooltip.
    r.Erbox->SetCaption("Finished Encoding /tmp/take.wav");
    EXPECT_EQ(r.Erbox->text(), "Finished Encoding /tmp/take.wav");
    EXPECT_EQ(r.Erbox->ToolTipText(), QString());
}

}  // namespace
}  // namespace zl
