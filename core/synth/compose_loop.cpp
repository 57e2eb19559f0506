#include "core/synth/compose_loop.h"

#include <algorithm>

#include "core/base/message_box.h"
#include "core/base/vb_math.h"

namespace zl::takes {
namespace {

bool quitting(const ComposeIo& io) { return io.Quitting && io.Quitting(); }

// The user agrees to lose a take that was not saved. One or two entries are
// too little to ask about.
bool mayOverwrite(const TakeLists& lists) {
    if (lists.TakeCount() <= 2) return true;
    const int answer = ui::MessageBox(QString::fromLatin1(kOverwriteQuestion), ui::kMbYesNo,
                                      QString::fromLatin1(kOverwriteTitle));
    return answer == ui::kMbResultYes;
}

// The pitch row the keyboard last published; a text that is no number reads 0.
int64_t sampledRow(const ComposeKeyState& keys) {
    return VbRoundToInt64(Num(keys.Text7)).value_or(0);
}

}  // namespace

void StartComposing(ComposeState& state, TakeLists& lists, ComposeKeyState& keys, const ComposeIo& io) {
    if (!mayOverwrite(lists)) return;
    lists.List1.Clear();
    lists.List3.Clear();
    lists.List4.Clear();
    if (io.ShowComposingStarted) io.ShowComposingStarted();
    state.Composing = true;
    if (io.ShowLamp) io.ShowLamp(true);

    // The take starts with the next key that goes down on the window; a stop
    // request meanwhile takes effect only after that.
    keys.KeyDownFlag = 0;
    while (keys.KeyDownFlag == 0) {
        if (quitting(io)) return;
        if (io.PumpIfInput) io.PumpIfInput();
    }

    const QString reference = keys.CurrentKeyChar;
    int64_t hold = 0;
    while (state.Composing && !quitting(io)) {
        hold = std::min(hold + 1, kMaxHoldCount);
        if (keys.CurrentKeyChar != reference) hold = 0;
        lists.List1.Append(hold);
        lists.List3.Append(sampledRow(keys));
        if (io.WaitTick) io.WaitTick();
    }
}

void StopComposing(ComposeState& state, const ComposeIo& io) {
    state.Composing = false;
    if (io.ShowLamp) io.ShowLamp(false);
}

void ToggleComposing(ComposeState& state, TakeLists& lists, ComposeKeyState& keys, const ComposeIo& io) {
    if (!state.Composing)
        StartComposing(state, lists, keys, io);
    else
        StopComposing(state, io);
}

}  // namespace zl::takes
