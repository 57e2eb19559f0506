// Every test program runs inside one application object (a QApplication on
// the offscreen platform for the window tests, a QCoreApplication for the
// widget-free libraries), with its settings and data folder moved to a
// private temporary folder so a test never reads or writes the user's real
// configuration.
//
// The windows and the shared state live as long as the process, so before
// each test the process is put back as it stood at its start: every window
// unloaded, the shared state fresh, no stored settings, the MIDI output on
// the system's own devices. A test then depends only on what its own fixture
// sets up, and the suite passes in any order (the test command shuffles it).
#ifdef ZL_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>

#include "support/known_state.h"

namespace {

class KnownStateBeforeEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { zl::testing::RestoreStartState(); }
};

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    const QByteArray base = home.path().toLocal8Bit();
    setenv("XDG_CONFIG_HOME", (base + "/config").constData(), 1);
    setenv("XDG_DATA_HOME", (base + "/data").constData(), 1);
    setenv("XDG_RUNTIME_DIR", (base + "/run").constData(), 1);
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new KnownStateBeforeEachTest);
    return RUN_ALL_TESTS();
}
