// The Setup toolbar's tempo label and row-height box are read by the number
// their text starts with: sign, digits and decimal point after leading
// blanks, nothing more (no exponent, no blanks inside the number).
#include "support/main_window_fixture.h"
#include "windows/tools/form3.h"

using namespace zl;
using zl::testing::MainWindowTest;

TEST_F(MainWindowTest, TheSetupToolbarReadsOnlyThePlainLeadingNumberOfItsTexts) {
    settings::SaveSetting("Form3", "True");
    form1();
    const struct {
        const char* text;
        int16_t value;
    } cases[] = {{"12e1", 12}, {"9 5", 9}, {"10.5e1", 10}, {" 14", 14}, {"1d1", 1}};
    for (const auto& c : cases) {
        form3().TempoLabel->SetCaption(c.text);
        EXPECT_EQ(Shared().Score.Tempo, c.value) << c.text;
        form3().Text3->SetText(c.text);
        EXPECT_EQ(Shared().Run.LineHeight, c.value) << c.text;
    }
}
