// The lessons "Recording a score" and "Create a MIDI file": they drive the
// Recording toolbar through its own controls and button handlers.
#include "core/base/file_helpers.h"
#include "core/score/shared_state.h"
#include "core/shell/sample_songs.h"
#include "core/tutorial/lesson_tables.h"
#include "core/tutorial/step_engine.h"
#include "platform/files/data_folder.h"
#include "windows/main/form1.h"
#include "windows/recorder/record.h"
#include "windows/tools/form3.h"
#include "windows/tutorial/lesson_support.h"
#include "windows/tutorial/wiz.h"

namespace zl {

using lesson::Actions;

// Builds "Recording a score" step Index. Step 6, and anything outside 1..9, returns before
// RunStep.
void Wiz::L1R_Click(int16_t Index) {
    auto pause = [this] { pause1(); };
    // ShowFor is passed the tutorial window itself.
    auto showRecorder = [this] { record().ShowFor(*this); };
    auto frontRecorder = [] { lesson::BringToFront(record()); };
    Actions a;
    switch (Index) {
        case 1: a = {[] { form1().Cmd2_Click(1); }, showRecorder}; break;
        case 2:
            // Following the header's meanings, this turns auto-encode on, turns WAV deletion on
            // and turns the note position off, all on tab 1. Tab 0 is restored before the recorder
            // is raised.
            a = {showRecorder,
                 pause,
                 [] { record().SSTab1->SetTab(1); },
                 pause,
                 [] { record().Check2->SetValue(1); },
                 pause,
                 [] { record().Check3->SetValue(1); },
                 pause,
                 [] { record().Check4->SetValue(0); },
                 pause,
                 [] { record().SSTab1->SetTab(0); },
                 frontRecorder};
            break;
        case 3:
        case 7: a = {frontRecorder}; break;
        case 4:
            a = {[this] {
                     // The callback given to LoadDemoScore copies DemoFilePath into Text6. The
                     // score is then chosen as the recording source.
                     LoadDemoScore("\\media\\104.sng", [this] { record().Text6->SetText(DemoFilePath); });
                 },
                 [] { record().Optsourcesng->SetValue(true); }, frontRecorder};
            break;
        case 5:
        // Recording starts between two raises of the recorder window.
        case 9: a = {frontRecorder, [] { record().CmdrecordSNG_Click(); }, frontRecorder}; break;
        case 8:
            a = {[this] {
                     // The MIDI demo path is built from the program folder. When that file is
                     // missing, the sample files are extracted before the path goes into Text6.
                     DemoFilePath = tutorial::DemoFilePath(datafolder::ProgramFolder(), "\\media\\333.mid");
                     if (!FileExists(DemoFilePath)) ExtractSampleFiles();
                 },
                 [this] { record().Text6->SetText(DemoFilePath); },
                 [] { record().Optsourcemid->SetValue(true); }, frontRecorder};
            break;
        default: return;
    }
    RunStep(tutorial::kRecording, Index, {}, a);
}

// Builds "Create a MIDI file" step Index. Only 1 to 5 reach RunStep, and only step 1 passes an
// ahead action, which shows the Setup toolbar.
void Wiz::L1M_Click(int16_t Index) {
    Actions a;
    std::function<void()> ahead;
    switch (Index) {
        case 1:
            ahead = [] { lesson::ShowToolbar(form3()); };
            a = {[] { form1().Cmd2_Click(1); }, [this] { LoadDemoScore("\\media\\104.sng"); },
                 [this] { lesson::BringToFront(*this); }};
            break;
        case 2: a = {[] { form1().mSaveAs_Click(); }}; break;
        case 3: a = {[this] { record().ShowFor(*this); }}; break;
        case 4: a = {[] { record().C4_Click(); }}; break;
        case 5:
            a = {[] {
                // Only a file whose name ends in "mid" (any case) is played.
                if (record().Text6->Text().right(3).toLower() != QLatin1String("mid")) return;
                Shared().Run.PauseRequested = 0;
                record().Cmd2_Click(1);
            }};
            break;
        default: return;
    }
    RunStep(tutorial::kMidi, Index, ahead, a);
}

}  // namespace zl
