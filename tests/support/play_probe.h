#pragma once
// Acting during a real play of the main window: the play runs inside the
// handler that started it, so a test schedules what it wants to do from the
// event loop the play pumps, when the play has reached a column. The tests
// follow the play, not the clock, so they hold on a slow machine.
#include <QCoreApplication>
#include <QTimer>

#include <functional>

#include "core/score/shared_state.h"

namespace zl::testing {

// Owns the probes still waiting; a probe whose play never came dies with
// the test that set it (see DropPendingPlayProbes), so it can never act on
// a later test's play with the earlier test's references.
inline QObject& PendingPlayProbes() {
    static QObject* owner = new QObject(QCoreApplication::instance());
    return *owner;
}

inline void DropPendingPlayProbes() {
    for (QObject* probe : PendingPlayProbes().children()) delete probe;
}

// Runs `f` once, from the event loop, as soon as the play has reached
// `column`.
inline void atColumn(int column, std::function<void()> f) {
    auto* poll = new QTimer(&PendingPlayProbes());
    QObject::connect(poll, &QTimer::timeout, [poll, column, f = std::move(f)] {
        if (Shared().Run.ScorePlaying == 0 || Shared().Main.PlayColumn < column) return;
        poll->stop();
        poll->deleteLater();
        f();
    });
    poll->start(1);
}

}  // namespace zl::testing
