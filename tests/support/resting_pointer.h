#pragma once
// The pointer as a person leaves it: brought onto a place once and left at
// rest there, with clicks in place that go to whatever lies under it, as the
// window system routes them. For the offscreen platform, whose cursor moves
// only when told.
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWidget>
#include <functional>

namespace zl::testing {

// Pumps events until `done` holds, five seconds at most; whether it holds.
inline bool WaitUntil(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Brings the pointer onto `local` of `w` (from outside every window, so the
// arrival is one) and lets the move it makes be delivered.
inline void RestPointerOn(QWidget* w, QPoint local) {
    QCursor::setPos(QPoint(-10000, -10000));
    QApplication::processEvents();
    QCursor::setPos(w->mapToGlobal(local));
    QApplication::processEvents();
}

inline QWidget* UnderPointer() { return QApplication::widgetAt(QCursor::pos()); }

// A press and release where the pointer rests; false when nothing lies there.
inline bool ClickInPlace() {
    QWidget* target = UnderPointer();
    if (!target) return false;
    const QPointF at = target->mapFromGlobal(QCursor::pos());
    const QPointF global = QCursor::pos();
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    return true;
}

}  // namespace zl::testing
