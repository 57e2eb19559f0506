// Returning from a modal dialog or box that is not one of our windows: the
// window it was opened from activates at once, also when it was the active
// one before, and the platform's later report of the same return runs
// nothing. A tool window shown again without activating leaves the active one.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/ui/activation.h"
#include "platform/ui/form.h"

namespace zl::ui {
namespace {

class Counting : public Form {
public:
    explicit Counting(const QString& name) : Form(name) {}
    int activates = 0, deactivates = 0;
    void Form_Activate() override { ++activates; }
    void Form_Deactivate() override { ++deactivates; }
};

TEST(ModalReturn, TheWindowADialogWasOpenedFromActivatesOnceWhenItCloses) {
    Counting owner(QStringLiteral("RetOwner")), other(QStringLiteral("RetOther"));
    owner.Show();
    other.Show();
    QCoreApplication::processEvents();  // whatever the platform reports first
    NotifyWindowActivated(owner);
    const int a0 = owner.activates, o0 = other.activates, od0 = other.deactivates;

    { const ModalReturn back(&owner); }  // a dialog of `owner` opened and closed
    EXPECT_EQ(owner.activates, a0 + 1);
    NotifyWindowActivated(owner);  // the platform's report of that return
    QCoreApplication::processEvents();
    EXPECT_EQ(owner.activates, a0 + 1);

    // Without an owner the window active at the opening comes back; a shown
    // window activated in between deactivates.
    {
        const ModalReturn back(nullptr);
        NotifyWindowActivated(other);
    }
    EXPECT_EQ(owner.activates, a0 + 2);
    EXPECT_EQ(other.deactivates, od0 + 1);
    EXPECT_EQ(LastActiveForm(), &owner);

    // A window unloaded meanwhile is not activated.
    {
        const ModalReturn back(&other);
        other.Unload();
    }
    EXPECT_EQ(other.activates, o0 + 1);  // only the one in between
    EXPECT_EQ(LastActiveForm(), &owner);
}

TEST(ModalReturn, RuleActivatesTheReturnedWindowEvenWhenItWasTheLastActive) {
    ActivationRule rule;
    auto* a = reinterpret_cast<Form*>(0x10);
    auto* b = reinterpret_cast<Form*>(0x20);
    rule.Activated(a, false);
    auto out = rule.Returned(a, true);
    EXPECT_EQ(out.activate, a);
    EXPECT_EQ(out.deactivate, nullptr);
    EXPECT_EQ(rule.Activated(a, true).activate, nullptr);  // the platform's report
    rule.Activated(b, true);
    out = rule.Returned(a, true);
    EXPECT_EQ(out.activate, a);
    EXPECT_EQ(out.deactivate, b);
    EXPECT_EQ(rule.Returned(nullptr, true).activate, nullptr);
}

TEST(ModalReturn, AToolWindowShownWithoutActivatingLeavesTheActiveWindow) {
    Counting main(QStringLiteral("NoActMain")), tool(QStringLiteral("NoActTool"));
    main.Show();
    tool.Show(kModeless, &main);
    QCoreApplication::processEvents();
    NotifyWindowActivated(main);
    tool.Hide();
    const int t0 = tool.activates;
    tool.ShowWithoutActivating();
    EXPECT_TRUE(tool.isVisible());
    EXPECT_EQ(tool.activates, t0);
    EXPECT_EQ(LastActiveForm(), &main);
}

}  // namespace
}  // namespace zl::ui
