/*
 * Finds controls on the Setup toolbar (form3) and the Recording toolbar (record) by name when
 * called, then fires their events or sets their values. When no control of that name and type is
 * found, a call point does nothing or returns an empty result, and the lesson step carries on
 * without it.
 */
#include "windows/tutorial/lesson_targets.h"

#include "platform/ui/controls.h"
#include "windows/recorder/record.h"
#include "windows/tools/form3.h"

namespace zl::lesson_targets {
namespace {

// T narrows the lookup to one control type. The callers treat a null result as "no such control".
template <typename T = ui::Control>
T* setupControl(const char* name) {
    return form3().Named<T>(QString::fromLatin1(name));
}

template <typename T = ui::Control>
T* recorderControl(const char* name) {
    return record().Named<T>(QString::fromLatin1(name));
}

}  // namespace

void SetupChooseMelodicInstrument() {
    if (ui::Control* c = setupControl("LblInst1")) ui::Control::Fire(c->DblClick);
}

void SetupChoosePercussionInstrument() {
    if (ui::Control* c = setupControl("LblInst2")) ui::Control::Fire(c->DblClick);
}

void SetupApplyMelodicInstrument() {
    if (ui::Control* c = setupControl("Combo1")) ui::Control::Fire(c->Click);
}

bool SetupSelectChordRow(int16_t row) {
    ui::ComboBox* list = setupControl<ui::ComboBox>("Combo3");
    // With no list, the call returns false without touching any index. Otherwise the result is
    // whatever SetListIndex returns.
    return list && list->SetListIndex(row);
}

std::optional<int16_t> SetupChordRow() {
    // ListIndex is narrowed to int16_t to match the row type that SetupSelectChordRow takes.
    if (ui::ComboBox* list = setupControl<ui::ComboBox>("Combo3")) return static_cast<int16_t>(list->ListIndex());
    return std::nullopt;
}

void RecorderSelectTab(int tab) {
    if (auto* tabs = recorderControl<ui::TabContainer>("SSTab1")) tabs->SetTab(tab);
}

void RecorderSetPreference(const char* box, int value) {
    if (auto* check = recorderControl<ui::CheckBox>(box)) check->SetValue(value);
}

void RecorderSetFileBox(const QString& path) {
    if (auto* text = recorderControl<ui::TextBox>("Text6")) text->SetText(path);
}

QString RecorderFileBox() {
    auto* text = recorderControl<ui::TextBox>("Text6");
    // An empty QString stands for both a missing box and an empty one, so callers cannot tell the
    // two apart.
    return text ? text->Text() : QString();
}

void RecorderSelectSource(const char* option) {
    if (auto* button = recorderControl<ui::OptionButton>(option)) button->SetValue(true);
}

void RecorderStartRecording() {
    if (ui::Control* c = recorderControl("CmdrecordSNG")) ui::Control::Fire(c->Click);
}

void RecorderChooseFile() {
    if (ui::Control* c = recorderControl("C4")) ui::Control::Fire(c->Click);
}

void RecorderPlay() {
    // Cmd2 is a control array and element 1 is the one clicked. A missing array or a missing
    // element skips the click.
    if (auto* buttons = record().NamedArray("Cmd2"))
        if (ui::Control* play = buttons->ControlAt(1)) ui::Control::Fire(play->Click);
}

}  // namespace zl::lesson_targets
