// Input waiting for the user-interface thread is seen whichever event
// dispatcher Qt runs: GLib's, or its own when GLib is switched off
// (QT_NO_GLIB=1). A play pumps events only when it is told input waits, so
// a dispatcher that is never asked would leave the window dead for the
// whole play.
#include "platform/system/clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QProcess>
#include <gtest/gtest.h>

#include <thread>

namespace {

// Runs in a child started by the test below, with the dispatcher chosen there.
TEST(InputPendingChild, SeesAnEventPostedForTheUserInterfaceThread) {
    const QByteArray expected = qgetenv("ZL_EXPECT_DISPATCHER");
    if (expected.isEmpty()) GTEST_SKIP() << "runs only inside InputPending.IsSeenUnderEitherDispatcher";
    const bool glib = QAbstractEventDispatcher::instance()->inherits("QEventDispatcherGlib");
    ASSERT_EQ(glib ? QByteArray("glib") : QByteArray("qt"), expected);

    bool delivered = false;
    struct Probe : QObject {
        bool* seen;
        explicit Probe(bool* s) : seen(s) {}
        bool event(QEvent* e) override {
            if (e->type() == QEvent::User) *seen = true;
            return QObject::event(e);
        }
    } probe(&delivered);
    QCoreApplication::processEvents();
    QCoreApplication::postEvent(&probe, new QEvent(QEvent::User));
    bool pending = false;
    for (QDeadlineTimer deadline(10'000); !pending && !deadline.hasExpired();) {
        pending = zl::clock::InputPending();
        if (!pending) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(pending);
    zl::clock::PumpMessages();
    EXPECT_TRUE(delivered);
}

TEST(InputPending, IsSeenUnderEitherDispatcher) {
    for (const char* dispatcher : {"glib", "qt"}) {
        SCOPED_TRACE(dispatcher);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZL_EXPECT_DISPATCHER", dispatcher);
        if (QByteArray(dispatcher) == "qt")
            env.insert("QT_NO_GLIB", "1");
        else
            env.remove("QT_NO_GLIB");
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=InputPendingChild.SeesAnEventPostedForTheUserInterfaceThread"});
        ASSERT_TRUE(child.waitForFinished(60'000));
        const QByteArray out = child.readAll();
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    }
}

}  // namespace
