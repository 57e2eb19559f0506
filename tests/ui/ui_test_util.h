#pragma once
// Mouse events delivered straight to a widget, as the window system would
// deliver them, for tests on the offscreen platform.
#include <QApplication>
#include <QColor>
#include <QMouseEvent>
#include <QWidget>
#include <cstdlib>

namespace zl::ui::testing {

inline void SendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                      Qt::MouseButtons held, QPoint global = QPoint(-1, -1),
                      Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPoint g = global == QPoint(-1, -1) ? w->mapToGlobal(pos) : global;
    QMouseEvent e(type, QPointF(pos), QPointF(g), button, held, mods);
    QApplication::sendEvent(w, &e);
}

inline void Press(QWidget* w, QPoint pos, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier) {
    SendMouse(w, QEvent::MouseButtonPress, pos, b, b, QPoint(-1, -1), m);
}
inline void Release(QWidget* w, QPoint pos, Qt::MouseButton b = Qt::LeftButton) {
    SendMouse(w, QEvent::MouseButtonRelease, pos, b, Qt::NoButton);
}
inline void MoveTo(QWidget* w, QPoint pos, Qt::MouseButtons held = Qt::NoButton) {
    SendMouse(w, QEvent::MouseMove, pos, Qt::NoButton, held);
}
inline void DoubleClick(QWidget* w, QPoint pos) {
    SendMouse(w, QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::LeftButton);
}

// Colour match within a tolerance per channel (blends may round either way).
inline bool Near(const QColor& a, const QColor& b, int tol = 2) {
    return std::abs(a.red() - b.red()) <= tol && std::abs(a.green() - b.green()) <= tol &&
           std::abs(a.blue() - b.blue()) <= tol;
}

}  // namespace zl::ui::testing
