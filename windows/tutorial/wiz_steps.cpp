// The protocol every lesson step follows: the prologue, the tip, the demo
// song load and the half-second pause.
#include <QDir>

#include "core/base/file_helpers.h"
#include "core/shell/sample_songs.h"
#include "core/tutorial/lesson_tables.h"
#include "core/tutorial/step_engine.h"
#include "core/tutorial/tip_texts.h"
#include "platform/files/data_folder.h"
#include "platform/system/clock.h"
#include "platform/ui/twips.h"
#include "windows/main/form1.h"
#include "windows/shell/info/frminfo.h"
#include "windows/tutorial/wiz.h"

namespace zl {

double& Wiz::PauseSeconds() {
    static double seconds = 0.5;
    return seconds;
}

void Wiz::pause1() { WaitTimeOfDay(PauseSeconds()); }

void Wiz::ShowStepTip(int lesson, const ui::Label* label, int16_t index, const std::function<void()>& ahead) {
    if (!TipsOn() || !label) return;
    const QString tip = tutorial::TipText(lesson, index);
    const tutorial::TipPlace place = tutorial::TipPlacement(Left(), Top(), label->Top() * ui::kTwipsPerPixel);
    // Touching the pop-up loads it (with its one-second wait) when it is
    // not; a step clicked meanwhile waits its turn (StepQueue).
    FrmInfo& info = frminfo();
    // Something else may close the pop-up during a wait (the main window's
    // command bar does): it is loaded again first, so that no load's design
    // wipes this tip's text and place once they are set.
    const auto write = [&] {
        while (!info.Loaded() && !clock::Quitting()) info.Load();
        info.Label1->SetCaption(tip);
        info.Move(place.left, place.top);
    };
    write();
    if (ahead) {
        ahead();
        if (!info.Loaded()) write();
    }
    info.Show(ui::kModal);
}

void Wiz::LoadDemoScore(const QString& demo, const std::function<void()>& beforeDelete) {
    DemoFilePath = tutorial::DemoFilePath(datafolder::ProgramFolder(), demo);
    tutorial::RunEach({
        [this] {
            if (!FileExists(DemoFilePath)) ExtractSampleFiles();
        },
        [this] { form1().OpenFile(DemoFilePath); },
        beforeDelete,
        [this] { DeleteFileAndWait(DemoFilePath); },
    });
}

void Wiz::RunStep(int lesson, int16_t index, const std::function<void()>& ahead,
                  const std::vector<std::function<void()>>& actions, const std::vector<std::function<void()>>& after) {
    datafolder::MakeProgramFolderCurrent();
    const bool isStep = !actions.empty() && !tutorial::TipText(lesson, index).isEmpty();
    if (!isStep && after.empty()) return;  // no step with that index
    steps_.Click([this, lesson, index, ahead, actions, after, isStep] {
        if (isStep) {
            tutorial::RunEach({[&] { ShowStepTip(lesson, StepList(lesson)(index), index, ahead); }});
            tutorial::RunEach(actions);
        }
        tutorial::RunEach(after);
    });
}

}  // namespace zl
