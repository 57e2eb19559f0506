#pragma once
// The Setup toolbar on a fresh main window, with its own settings removed
// and the shared values its handlers change put back.
#include <QPixmap>

#include "core/base/message_box.h"
#include "support/main_window_fixture.h"
#include "windows/tools/form3.h"

namespace zl::testing {

class SetupToolbarTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        for (const char* key : {"Show_Sharp_guides", "form3 left", "form3 top", "Intrumentval", "Intrumentval2"})
            settings::DeleteSetting(key);
        SharedState& s = Shared();
        s.Run.SelectionStart = s.Run.SelectionEnd = -1;
        s.Run.CurrentInstrumentName.clear();
        s.Run.CurrentDrumName.clear();
    }
    void TearDown() override {
        ui::SetModalHook(nullptr);
        ui::SetMessageBoxHook(nullptr);
        MainWindowTest::TearDown();
    }

    // The toolbar's slider tracks, pressed, moved and released at a point
    // (x, y) of the track, with a button.
    static void drag(ui::Label& track, int button, double x, double y) {
        track.MouseDown(button, 0, static_cast<float>(x), static_cast<float>(y));
        track.MouseUp(button, 0, static_cast<float>(x), static_cast<float>(y));
    }
};

}  // namespace zl::testing
