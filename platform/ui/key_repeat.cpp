#include "platform/ui/key_repeat.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <optional>

// After Qt: the X11 headers define macros (None, Bool, KeyPress) that Qt's
// own names would collide with.
#include <X11/XKBlib.h>

namespace zl::ui {
namespace {

bool AskServer() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return false;
    // The setting belongs to this client's connection, the one Qt reads
    // its key events from.
    Bool supported = False;
    return XkbSetDetectableAutoRepeat(display, True, &supported) && supported;
}

}  // namespace

bool DetectableKeyRepeat() {
    static std::optional<bool> answer;
    if (!answer) answer = AskServer();
    return *answer;
}

}  // namespace zl::ui
